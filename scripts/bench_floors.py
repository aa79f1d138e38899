#!/usr/bin/env python3
"""Times `qmlang resave` and `qmlang export-lng` against their floors, each as whole processes:
a resave against a durable byte copy of the same file (`dd bs=1M conv=fsync`), an export against
a streaming zlib level 1 compression of the same records (the language file's item table, made
beforehand) written and synced. The two sides run in turn, alternating which goes first, so both
see the same machine; the ratio is the sum of one side's times over the other's.

Usage: bench_floors.py QMLANG [STRINGS]   (STRINGS defaults to 50000)
Targets: resave at most 1.5 x the copy, export-lng at most 1.3 x the compression.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_exchange_project import project  # noqa: E402

qmlang = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
runs = int(os.environ.get("QM_BENCH_REPETITIONS", "5"))

# The floor of an export: the records compressed as a stream, written and synced, in a process of
# its own as qmlang is.
ZLIB_FLOOR = r"""
import os, sys, zlib
table, out = sys.argv[1], sys.argv[2]
c = zlib.compressobj(1, zlib.DEFLATED, 15, 8)
with open(table, 'rb') as src, open(out, 'wb') as dst:
    dst.write(src.read(3098))
    while True:
        block = src.read(1 << 20)
        if not block:
            break
        dst.write(c.compress(block))
    dst.write(c.flush())
    dst.flush()
    os.fsync(dst.fileno())
"""


def timed(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def paired(op, floor):
    op_total = floor_total = 0.0
    for i in range(runs):
        if i % 2 == 0:
            floor_total += timed(floor)
            op_total += timed(op)
        else:
            op_total += timed(op)
            floor_total += timed(floor)
    return op_total / runs, floor_total / runs


with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR")) as tmp:
    path = lambda name: os.path.join(tmp, name)
    import json
    with open(path("p.json"), "w") as f:
        json.dump(project(count), f)
    subprocess.run([qmlang, "from-json", path("p.json"), path("p.qlp")], check=True)
    # The raw language file, whose item table the floor compresses: qmlang writes it with --raw.
    subprocess.run([qmlang, "export-lng", path("p.qlp"), path("raw.lng"), "--raw"], check=True)

    rows = []
    resave, copy = paired([qmlang, "resave", path("p.qlp"), path("r.qlp")],
                          ["dd", "if=" + path("p.qlp"), "of=" + path("d.qlp"), "bs=1M", "conv=fsync"])
    rows.append(("resave / dd bs=1M conv=fsync", resave, copy, 1.5))
    export, zlib_floor = paired([qmlang, "export-lng", path("p.qlp"), path("e.lng")],
                                [sys.executable, "-c", ZLIB_FLOOR, path("raw.lng"), path("z.lng")])
    rows.append(("export-lng / zlib-1 stream + fsync", export, zlib_floor, 1.3))
    print(f"\nSave and export against their floors, {count} strings, whole processes (mean of {runs} pairs):")
    for label, op, floor, target in rows:
        print(f"  {label:36} {op:7.3f} s / {floor:7.3f} s = {op / floor:5.2f} (target: at most {target})")
