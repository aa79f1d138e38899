#!/usr/bin/env python3
"""Times `qmlang check` (every check) against `qmlang stats` on the same project, as whole
processes: both load the file, so the difference is what the checks cost on top of a load.

Usage: scripts/bench_check.py QMLANG [COUNT...] [--corpus PO_FOLDER]   (default counts: 1000 200000)

The project is made with `qmlang from-json` from menu-like strings with accelerators, place
markers and paragraph breaks, most of them complete, a tenth of the native texts repeated.
With --corpus it is made of real interface texts instead (scripts/corpus makes the folder; GTK's
"_" mnemonics become "&" accelerators as scripts/corpus_project.py does): the folder's messages
over and over, half of the repetitions word for word and half with a word added, in groups of
200 strings whose strings share an owner control eight by eight, every tenth group named one menu
in the ignore file.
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


def make_corpus_project(count, path, folder):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from corpus_project import read_po, to_ampersand, paragraphs
    from make_sample import text_crc
    pairs = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".po"):
            for _, msgid, plural, forms in read_po(os.path.join(folder, name)):
                if msgid and forms and forms[-1]:
                    native, translated = plural or msgid, forms[-1]
                    native, translated = (paragraphs(to_ampersand(native, translated)),
                                          paragraphs(to_ampersand(translated, native)))
                    if len(native) < 480 and len(translated) < 480:
                        pairs.append((native, translated))
    groups = []
    menus = []
    for i in range(count):
        native, translated = pairs[i % len(pairs)]
        round_ = i // len(pairs)
        if round_ % 2 == 1:
            # A word of letters, not a number: real interface texts seldom have digits.
            word = " (" + "abcdefghijklmnopqrstuvwxyz"[round_ % 26] * (1 + round_ // 26) + ")"
            native, translated = native + word, translated + word
        if i % 200 == 0:
            groups.append({"GroupName": "Group %d" % (i // 200), "Items": []})
            if (i // 200) % 10 == 0:
                menus.append(groups[-1]["GroupName"])
        groups[-1]["Items"].append({
            "OValueCRC": text_crc(native), "OwnerCRC": 1 + i // 8,
            "OValue": native, "TValue": translated, "IsTranslated": i % 10 != 3})
    project = {"LangAuthor": "Benchmark", "LangName": "Deutsch", "LangComment": "", "LangCode": 1031,
               "LangVersion": "4.0.0.0", "LangType": "ltChild", "Groups": groups}
    with open(path + ".json", "w", encoding="utf-8") as f:
        json.dump(project, f, ensure_ascii=False)
    with open(path + ".checks.json", "w", encoding="utf-8") as f:
        json.dump({"SwitchedOff": [], "OneMenu": menus, "Ignored": []}, f, ensure_ascii=False)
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
    args = sys.argv[2:]
    corpus = None
    if "--corpus" in args:
        at = args.index("--corpus")
        corpus = args[at + 1]
        del args[at:at + 2]
    counts = [int(a) for a in args] or [1000, 200000]
    with tempfile.TemporaryDirectory() as folder:
        for count in counts:
            qlp = os.path.join(folder, "check-%d.qlp" % count)
            made = make_corpus_project(count, qlp, corpus) if corpus else make_project(count, qlp)
            subprocess.run([qmlang, "from-json", made, qlp], check=True)
            stats, check = [], []
            for _ in range(5):
                stats.append(timed([qmlang, "stats", qlp]))
                check.append(timed([qmlang, "check", qlp]))
            s, c = statistics.median(stats), statistics.median(check)
            print("qmlang check / stats at %7d strings%s: %5.2fx (target <= 2x)  [%.0f ms vs %.0f ms]"
                  % (count, " of real texts" if corpus else "", c / s, c * 1000, s * 1000))


if __name__ == "__main__":
    main()
