"""The desktop tests report their checks alike: each check prints one line, "ok" or "FAILED"
with what it checks, and the test ends with the number of checks that failed."""

failed = []


def check(ok, what, detail=""):
    print(("ok     " if ok else "FAILED ") + what + ("" if ok or not detail else f": {detail}"))
    if not ok:
        failed.append(what)
    return ok


def finish():
    """Prints the summary line and returns the test's exit code."""
    print(f"{len(failed)} failed" if failed else "all passed")
    return 1 if failed else 0
