#!/usr/bin/env python3
"""Times `qmlang check` (every check) against `qmlang stats` on the same project, as whole
processes: both load the file, so the difference is what the checks cost on top of a load.

Usage: scripts/bench_check.py QMLANG [COUNT...]   (default counts: 1000 200000)

The project is made with `qmlang from-json` from menu-like strings with accelerators, place
markers and paragraph breaks, most of them complete, a tenth of the native texts repeated.
The two commands run in turn, five times each; the medians and their ratio are printed.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

NATIVE = ["&Open the file %1...", "Save &all %d images", "E&xport as:",
          "Could not read \"%s\".\rThe file is damaged.", "&Help"]
GERMAN = ["Datei %1 Ö&ffnen...", "&Alle %d Bilder speichern", "E&xportieren als:",
          "„%s“ konnte nicht gelesen werden.\rDie Datei ist beschädigt.", "&Hilfe"]


def make_project(count, path):
    groups = []
    for i in range(count):
        text = (i * 7919) % max(count // 2, 1) if i % 10 == 9 else i
        if i % 100 == 0:
            groups.append({"GroupName": "Group %d" % (i // 100), "Items": []})
        groups[-1]["Items"].append({
            "OValueCRC": text, "OwnerCRC": i,
            "OValue": "%s #%d" % (NATIVE[text % 5], text),
            "TValue": "%s #%d" % (GERMAN[text % 5], text),
            "IsTranslated": i % 10 != 3})
    project = {"LangAuthor": "Benchmark", "LangName": "Deutsch", "LangComment": "", "LangCode": 1031,
               "LangVersion": "4.0.0.0", "LangType": "ltChild", "Groups": groups}
    with open(path + ".json", "w", encoding="utf-8") as f:
        json.dump(project, f, ensure_ascii=False)
    return path + ".json"


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if result.returncode not in (0, 1):
        sys.exit("%s failed with exit code %d" % (" ".join(command), result.returncode))
    return elapsed


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    qmlang = sys.argv[1]
    counts = [int(a) for a in sys.argv[2:]] or [1000, 200000]
    with tempfile.TemporaryDirectory() as folder:
        for count in counts:
            qlp = os.path.join(folder, "check-%d.qlp" % count)
            subprocess.run([qmlang, "from-json", make_project(count, qlp), qlp], check=True)
            stats, check = [], []
            for _ in range(5):
                stats.append(timed([qmlang, "stats", qlp]))
                check.append(timed([qmlang, "check", qlp]))
            s, c = statistics.median(stats), statistics.median(check)
            print("qmlang check / stats at %7d strings: %5.2fx (target <= 2x)  [%.0f ms vs %.0f ms]"
                  % (count, c / s, c * 1000, s * 1000))


if __name__ == "__main__":
    main()
