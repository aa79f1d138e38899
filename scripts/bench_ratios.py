"""Prints per-item times and the ratios between the core's operations and their baselines."""
import json
import sys

times = {}
ratios = {}
memory = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") not in (None, "median"):
                continue
            name = b["run_name"] if "run_name" in b else b["name"]
            if "ratio" in b:
                ratios[name] = b
                continue
            if "undo_MB" in b:
                memory[name] = b
                continue
            # real time per iteration in nanoseconds
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            times[name] = b["real_time"] * scale

def per_item(name):
    n = int(name.rsplit("/", 1)[1])
    return times[name] / n

print(f"{'benchmark':32} {'per item':>12}")
for name in sorted(times):
    print(f"{name:32} {per_item(name):10.1f}ns")

# The judged ratios come from the paired benchmarks, which time an operation and its baseline in
# turn within one run; the separate runs above drift with the host.
print()
checks = [("load / plain read", "BM_PairLoadVsPlainRead", 2.0),
          ("save / plain write", "BM_PairSaveVsPlainWrite", 2.0),
          ("export-lng / raw zlib", "BM_PairExportLngVsRawZlib", 1.3)]
for label, bench, target in checks:
    for n in (1000, 10000, 100000):
        b = ratios.get(f"{bench}/{n}")
        if b:
            print(f"{label:24} at {n:>6}: {b['ratio']:5.2f}x (target <= {target}x)"
                  f"  [{b['op_ns_per_item']:.0f} vs {b['base_ns_per_item']:.0f} ns per item]")
for n in (1000, 200000):
    b = ratios.get(f"BM_PairOpenVsLoad/{n}/min_time:2.000")
    if b:
        print(f"{'editor open / load':24} at {n:>6}: {b['ratio']:5.2f}x (target <= 1.2x at 200000)"
              f"  [{b['op_ns_per_item']:.0f} vs {b['base_ns_per_item']:.0f} ns per item]")
for label, a, b in (("save / QSaveFile write", "BM_Save", "BM_PlainSafeWrite"),):
    for n in (1000, 10000, 100000):
        ka, kb = f"{a}/{n}", f"{b}/{n}"
        if ka in times and kb in times:
            print(f"{label:24} at {n:>6}: {times[ka] / times[kb]:5.2f}x (separate runs)")
if "BM_Merge/1000" in times and "BM_Merge/100000" in times:
    r = per_item("BM_Merge/100000") / per_item("BM_Merge/1000")
    print(f"{'merge per item 100k/1k':24}        : {r:5.2f}x (target <= 1.5x)")
if "BM_Merge/100000" in times and "BM_Merge/1000000" in times:
    r = per_item("BM_Merge/1000000") / per_item("BM_Merge/100000")
    print(f"{'merge per item 1M/100k':24}        : {r:5.2f}x")
for a, b in (("BM_TreeUpdateDBView/1000", "BM_TreeUpdateDBView/200000"), ("BM_TreeVisiblePage/1000", "BM_TreeVisiblePage/200000")):
    if a in times and b in times:
        print(f"{a.split('/')[0] + ' 200k/1k':24}        : {times[b] / times[a]:5.2f}x")
for name, b in sorted(memory.items()):
    print(f"{'undo memory':24}        : {b['undo_MB']:5.2f} MB for {b['steps_kept']:.0f} typing steps kept"
          f" on 200000 strings (target <= 5 MB)  [{b['bytes_per_step']:.0f} bytes per step]")
for bench, n, target in (("BM_CheckStringChanged", 1000, 200), ("BM_CheckStringChanged", 200000, 200),
                         ("BM_CheckGroupOf2000Changed", 2000, 2000), ("BM_CheckGroupOf2000Changed", 200000, 2000)):
    name = f"{bench}/{n}"
    if name in times:
        print(f"{bench[3:]:24} at {n:>6}: {times[name] / 1000:7.1f} us per change (target <= {target} us)")
for n in (1000, 200000):
    if f"BM_CheckAll/{n}" in times:
        print(f"{'CheckAll':24} at {n:>6}: {times[f'BM_CheckAll/{n}'] / 1e6:7.1f} ms")
