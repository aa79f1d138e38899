#!/usr/bin/env python3
"""Times XLIFF and PO export and import of a large project against `qmlang resave` of the same
project, each as a whole qmlang process: the exchange commands should take at most three times
as long as a resave.

Usage: bench_exchange.py QMLANG [STRINGS]   (STRINGS defaults to 200000)
"""
import json
import os
import subprocess
import sys
import tempfile
import time

qmlang = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
runs = int(os.environ.get("QM_BENCH_REPETITIONS", "3"))


def project(count):
    words = ["Open", "file", "brush", "layer", "colour", "Save", "the", "selection", "image", "tool"]
    groups = []
    for g in range(0, count, 100):
        items = []
        for i in range(g, min(g + 100, count)):
            text = " ".join(words[(i * 7 + k) % len(words)] for k in range(2 + i % 6))
            if i % 13 == 0:
                text += "\r" + text
            items.append({
                "OValueCRC": (i * 2654435761) & 0xFFFFFFFF, "OwnerCRC": i % 3, "OValue": text,
                "TValue": text.upper() if i % 2 else text, "Comment": "note %d" % i if i % 5 == 0 else "",
                "IsTranslated": i % 2 == 1, "Flags": ["lfNewValue"] if i % 11 == 0 else [],
            })
        groups.append({"GroupName": "Group %d" % (g // 100), "Items": items})
    return {"LangAuthor": "Bench", "LangName": "Bench", "LangComment": "", "LangCode": 1031,
            "LangVersion": "1.0.0.0", "LangType": "ltChild", "Groups": groups}


def best(args):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([qmlang] + args, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times)


with tempfile.TemporaryDirectory() as tmp:
    path = lambda name: os.path.join(tmp, name)
    with open(path("p.json"), "w") as f:
        json.dump(project(count), f)
    subprocess.run([qmlang, "from-json", path("p.json"), path("p.qlp")], check=True)
    resave = best(["resave", path("p.qlp"), path("r.qlp")])
    rows = [("resave", resave)]
    for fmt, ext in (("xliff", "xlf"), ("po", "po")):
        rows.append(("export-" + fmt, best(["export-" + fmt, path("p.qlp"), path("p." + ext)])))
        rows.append(("import-" + fmt, best(["import-" + fmt, path("p.qlp"), path("p." + ext), path("i.qlp")])))
        with open(path("p.qlp"), "rb") as a, open(path("i.qlp"), "rb") as b:
            if a.read() != b.read():
                sys.exit("import-%s of an unchanged export did not give the same project" % fmt)
    print(f"\nExchange formats, {count} strings, whole qmlang processes (best of {runs}):")
    worst = 0.0
    for name, seconds in rows:
        ratio = seconds / resave
        worst = max(worst, ratio)
        print(f"  {name:14} {seconds:8.3f} s  {ratio:5.2f} x resave")
    print(f"  worst ratio {worst:.2f} (target: at most 3)")
