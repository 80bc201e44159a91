#!/usr/bin/env python3
"""Splits the page's assets in two: the files named in FIRST_LIST are copied to FIRST_DIR (the
package the game starts with), every other one goes into REST (one file, the files one after
another) with REST.json telling where each one lies: {"name": [start, end], ...}.

    split-assets.py ASSETS FIRST_LIST FIRST_DIR REST
"""
import json
import os
import shutil
import sys


def main():
    assets, first_list, first_dir, rest = sys.argv[1:]
    with open(first_list) as f:
        first = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    missing = first - set(os.listdir(assets))
    if missing:
        print(f"split-assets: not among the assets: {', '.join(sorted(missing))}", file=sys.stderr)
        return 1
    shutil.rmtree(first_dir, ignore_errors=True)
    os.makedirs(first_dir)
    index, at = {}, 0
    with open(rest + ".new", "wb") as out:
        for name in sorted(os.listdir(assets)):
            path = os.path.join(assets, name)
            if name in first:
                shutil.copy(path, os.path.join(first_dir, name))
                continue
            with open(path, "rb") as f:
                data = f.read()
            out.write(data)
            index[name] = [at, at + len(data)]
            at += len(data)
    with open(rest + ".json", "w") as f:
        json.dump(index, f, indent=0, sort_keys=True)
    os.replace(rest + ".new", rest)
    return 0


if __name__ == "__main__":
    sys.exit(main())
