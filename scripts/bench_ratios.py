"""Prints per-item times and the ratios between the core's operations and their baselines."""
import json
import sys

times = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") not in (None, "median"):
                continue
            name = b["run_name"] if "run_name" in b else b["name"]
            # real time per iteration in nanoseconds
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            times[name] = b["real_time"] * scale

def per_item(name):
    n = int(name.rsplit("/", 1)[1])
    return times[name] / n

print(f"{'benchmark':32} {'per item':>12}")
for name in sorted(times):
    print(f"{name:32} {per_item(name):10.1f}ns")

print()
checks = [("load / plain read", "BM_Load", "BM_PlainRead", 2.0),
          ("save / plain write", "BM_Save", "BM_PlainWrite", 2.0),
          ("save / plain safe write", "BM_Save", "BM_PlainSafeWrite", 2.0),
          ("export-lng / raw zlib", "BM_ExportLng", "BM_RawZlib", 1.3),
          ("export-lng to memory / raw zlib", "BM_ExportLngToMemory", "BM_RawZlib", 1.3)]
for label, a, b, target in checks:
    for n in (1000, 10000, 100000):
        ka, kb = f"{a}/{n}", f"{b}/{n}"
        if ka in times and kb in times:
            r = times[ka] / times[kb]
            print(f"{label:32} at {n:>6}: {r:5.2f}x (target <= {target}x)")
if "BM_Merge/1000" in times and "BM_Merge/100000" in times:
    r = per_item("BM_Merge/100000") / per_item("BM_Merge/1000")
    print(f"{'merge per item 100k/1k':24}        : {r:5.2f}x (target <= 1.5x)")
for a, b in (("BM_TreeUpdateDBView/1000", "BM_TreeUpdateDBView/200000"), ("BM_TreeVisiblePage/1000", "BM_TreeVisiblePage/200000")):
    if a in times and b in times:
        print(f"{a.split('/')[0] + ' 200k/1k':24}        : {times[b] / times[a]:5.2f}x")
