"""The tally of the asset checks: one line per failure, then "N passed, N failed"."""
import math

passed = failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAIL:", what)
    return ok


def summary():
    """Prints the closing line; the exit status of the check."""
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def db(v):
    return 20 * math.log10(max(v, 1e-9))
