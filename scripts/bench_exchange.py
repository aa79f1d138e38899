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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_exchange_project import project  # noqa: E402

qmlang = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
runs = int(os.environ.get("QM_BENCH_REPETITIONS", "3"))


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
