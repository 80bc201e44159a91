#!/usr/bin/env python3
"""Writes the site's service worker: sw.js from its template, with every file of the site
(but the benchmark pages) and its SHA-256, and the build named after all of them.

    site-worker.py TEMPLATE SITE
"""
import hashlib
import json
import os
import sys


def main():
    template, site = sys.argv[1:]
    files = {}
    for folder, dirs, names in os.walk(site):
        dirs[:] = sorted(d for d in dirs if not (folder == site and d == "bench"))
        for name in sorted(names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, site).replace(os.sep, "/")
            if relative == "sw.js" or name.startswith("."):
                continue
            with open(path, "rb") as f:
                files[relative] = hashlib.sha256(f.read()).hexdigest()
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(template) as f:
        text = f.read()
    text = text.replace("@BUILD@", build).replace("@FILES@", json.dumps(files, indent=1, sort_keys=True))
    out = os.path.join(site, "sw.js")
    with open(out + ".new", "w") as f:
        f.write(text)
    os.replace(out + ".new", out)
    print(f"site-worker: build {build}, {len(files)} files")


if __name__ == "__main__":
    sys.exit(main())
