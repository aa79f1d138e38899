#!/usr/bin/env python3
"""Turns gettext PO files (real, reviewed translations) into one language project for measuring
the checks: each PO file becomes a group, each translated, non-fuzzy message a complete string.

Usage: scripts/po_corpus.py QMLANG LANGCODE OUT.qlp FILE.po...

GTK marks accelerators with "_" where this program uses "&": a "_" before a letter becomes "&"
(and a literal "&" becomes "&&") when the native text has such a "_" too, so the strings read as
this program's would. A line break in a message becomes a paragraph break. Plural forms give
one string each (the singular's native text for the first, the plural's for the others). Texts
longer than the 511 characters a project file holds are left out.
"""

import json
import os
import re
import subprocess
import sys
import tempfile


def unquote(text):
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f",
               "v": "\v"}
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append(escapes.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def messages(path):
    """Yields (msgid, msgid_plural, [msgstr...], fuzzy) of each entry but the header."""
    entry = {}
    field = None
    fuzzy = False

    def flush():
        nonlocal entry, fuzzy
        if "msgid" in entry and entry["msgid"] != "":
            strs = [entry[k] for k in sorted(k for k in entry if k.startswith("msgstr"))]
            yield entry["msgid"], entry.get("msgid_plural"), strs, fuzzy
        entry = {}
        fuzzy = False

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#,") and "fuzzy" in line:
                yield from flush()
                fuzzy = True
                continue
            if line.startswith("#~"):
                continue
            if line.startswith("#") or not line.strip():
                if line.startswith("#") and entry:
                    yield from flush()
                continue
            m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+"(.*)"$', line)
            if m:
                if m.group(1) in ("msgctxt", "msgid") and "msgstr" in "".join(entry):
                    keep = fuzzy
                    yield from flush()
                    fuzzy = keep
                field = m.group(1)
                entry[field] = unquote(m.group(2))
            elif line.startswith('"') and field:
                entry[field] += unquote(line.strip()[1:-1])
        yield from flush()


def to_accelerators(native, translation):
    if not re.search(r"_\w", native):
        return native, translation

    def convert(text):
        text = text.replace("&", "&&")
        return re.sub(r"_(?=\w)", "&", text)
    return convert(native), convert(translation)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    qmlang, code, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    groups = []
    hash_ = 0
    for path in sys.argv[4:]:
        items = []
        for msgid, plural, strs, fuzzy in messages(path):
            natives = [msgid] + [plural] * (len(strs) - 1) if plural else [msgid]
            for native, translation in zip(natives, strs):
                # A project file holds 511 characters a text.
                if fuzzy or not translation or len(native) > 511 or len(translation) > 511:
                    continue
                native, translation = to_accelerators(native, translation)
                hash_ += 1
                items.append({"OValueCRC": hash_, "OwnerCRC": 0, "OValue": native.replace("\n", "\r"),
                              "TValue": translation.replace("\n", "\r"), "IsTranslated": True})
        groups.append({"GroupName": os.path.basename(path)[:-3], "Items": items})
    project = {"LangAuthor": "Corpus", "LangName": "Corpus", "LangComment": "", "LangCode": code,
               "LangVersion": "4.0.0.0", "LangType": "ltChild", "Groups": groups}
    with tempfile.NamedTemporaryFile("w", suffix=".json", encoding="utf-8", delete=False) as f:
        json.dump(project, f, ensure_ascii=False)
    try:
        subprocess.run([qmlang, "from-json", f.name, out], check=True)
    finally:
        os.unlink(f.name)
    print("%s: %d strings in %d groups" % (out, sum(len(g["Items"]) for g in groups), len(groups)))


if __name__ == "__main__":
    main()
