#!/usr/bin/env python3
"""Times `qmlang check --checks spelling` against `qmlang stats` on the same project, as whole
processes, and prints the cost per string of the spell check on top of the load.

Usage: scripts/bench_spelling.py QMLANG CORPUS.qlp DICTIONARY.dic [COUNT]   (default 200000)

The project repeats the strings of CORPUS.qlp (real translations, see scripts/po_corpus.py) until
it holds COUNT strings, each copy with a number of its own at the end, so the words are a real
project's. Five runs of each command in turn; the medians are compared.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_check import timed  # noqa: E402


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    qmlang, corpus, dictionary = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 200000
    source = json.loads(subprocess.run([qmlang, "to-json", corpus], check=True, capture_output=True).stdout)
    items = [item for group in source["Groups"] for item in group["Items"]]
    groups = []
    for i in range(count):
        if i % 100 == 0:
            groups.append({"GroupName": "Group %d" % (i // 100), "Items": []})
        item = dict(items[i % len(items)])
        suffix = " %d" % i
        item["OValue"] = item["OValue"][:511 - len(suffix)] + suffix
        item["TValue"] = item["TValue"][:511 - len(suffix)] + suffix
        item["OValueCRC"] = i
        item["OwnerCRC"] = 0
        groups[-1]["Items"].append(item)
    source["Groups"] = groups
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "spelling.qlp")
        with open(path + ".json", "w", encoding="utf-8") as f:
            json.dump(source, f, ensure_ascii=False)
        subprocess.run([qmlang, "from-json", path + ".json", path], check=True)
        stats, check = [], []
        for _ in range(5):
            stats.append(timed([qmlang, "stats", path]))
            check.append(timed([qmlang, "check", path, "--checks", "spelling", "--dictionary", dictionary]))
        s, c = statistics.median(stats), statistics.median(check)
        print("qmlang check --checks spelling / stats at %d strings: %.2fx  [%.0f ms vs %.0f ms; "
              "%.2f us a string for the spell check]" % (count, c / s, c * 1000, s * 1000, (c - s) * 1e6 / count))


if __name__ == "__main__":
    main()
