#!/usr/bin/env python3
"""Turns folders of PO files (scripts/corpus makes them) into language projects and reports what
`qmlang check` finds in them: findings per 10,000 strings for each check, and a random sample of
findings per check for judging by hand.

Usage: scripts/corpus_project.py QMLANG OUT PO_FOLDER... [--sample N] [--seed S] [--checks IDS]

Each PO file becomes one project, as a project holds one program's strings: OUT/LANG-NAME.json
and OUT/LANG-NAME.qlp (LANG is the folder's name, "de" or "fr"; NAME the file's), one group, every
translated message a complete string. A message catalog names no owner control nor which strings
share a menu, so every string is a plain text (owner 0). GTK marks a
mnemonic with "_"; programs that use "&" are what the checks are made for, so a text with exactly
one "_" before a letter or digit gets "&" there instead, after every literal "&" is doubled
(entities such as "&amp;" stay as they are). A blank line is a paragraph break; a single line
feed, which wraps a line, stays as it is. A text the project file cannot hold (over 511
characters) is left out and counted. A message with plural forms becomes one string: the plural
with the second form (the one every count but one uses).

The report goes to standard output; OUT/sample.txt holds the sampled findings with their texts,
and OUT/findings.json every finding.
"""

import argparse
import collections
import json
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sample import text_crc  # noqa: E402

LANG_CODES = {"de": 1031, "fr": 1036, "es": 1034, "it": 1040, "nl": 1043, "pl": 1045, "pt": 2070, "sv": 1053}
MAX_TEXT = 511
ENTITY = re.compile(r"&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);")


def unquote(line):
    """The text of one quoted PO line, C escapes resolved."""
    body = line[line.index('"') + 1:line.rindex('"')]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            n = body[i + 1]
            out.append({"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b",
                        "f": "\f", "v": "\v"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The messages of a PO file as msgunfmt writes it: (context, msgid, msgid_plural, [msgstr...])."""
    messages = []
    entry = {}
    key = None

    def flush():
        if "msgid" in entry:
            forms = [entry[k] for k in sorted(k for k in entry if k.startswith("msgstr"))]
            messages.append((entry.get("msgctxt"), entry["msgid"], entry.get("msgid_plural"), forms))
        entry.clear()

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith('"'):
                entry[key] += unquote(line)
                continue
            word = line.split(None, 1)[0]
            if word in ("msgctxt", "msgid") and ("msgstr" in entry or "msgstr[0]" in entry):
                flush()
            key = word
            entry[key] = unquote(line)
    flush()
    return messages


def to_ampersand(text, other=""):
    """GTK's "_" mnemonic as "&", literal ampersands doubled; see the module's description."""
    out = []
    i = 0
    while i < len(text):
        if text[i] == "&" and not ENTITY.match(text, i) and not text[i + 1:i + 2].isspace():
            out.append("&&")
        else:
            out.append(text[i])
        i += 1
    text = "".join(out)
    if text.count("_") == 1:
        at = text.index("_")
        if at + 1 < len(text) and text[at + 1].isalnum() and not is_identifier(text, at, other):
            text = text[:at] + "&" + text[at + 1:]
    return text


def is_identifier(text, at, other):
    """Whether the "_" at text[at] joins the parts of a name ("KP_Down", a name the other text
    keeps as it is) rather than marking a mnemonic ("_Open", "E_xit", "Dese_lect All"). other is
    the message's other text."""
    before = at
    while before > 0 and text[before - 1].isalnum():
        before -= 1
    after = at + 1
    while after < len(text) and text[after].isalnum():
        after += 1
    if before == at:
        return False  # at the start of a word
    # Mid-word before a capital ("Scroll_Lock"), or a name both texts have ("filter_mode").
    return text[at + 1].isupper() or text[before:after] in re.findall(r"\w+", other)


def paragraphs(text):
    """A catalog's blank line (two line feeds or more) is a paragraph break, stored as a project
    stores one: a carriage return. A single line feed only wraps a line, which translators set
    anew for their longer or shorter words; it stays a line feed, which no check counts."""
    return re.sub(r"\n(?:[ \t]*\n)+", "\r", text.replace("\r\n", "\n"))


def make_project(path, language):
    """The project of one PO file: one group, named as the file."""
    items = []
    skipped = 0
    for _, msgid, plural, forms in read_po(path):
        if not msgid or not forms or not any(forms):
            continue
        # A project string has one form for every count: the plural, which keeps the number (a
        # singular form may say "one file" for "%d file").
        native, translated = (plural, forms[1]) if plural is not None and len(forms) > 1 else (msgid, forms[0])
        native, translated = (paragraphs(to_ampersand(native, translated)),
                              paragraphs(to_ampersand(translated, native)))
        if len(native) > MAX_TEXT or len(translated) > MAX_TEXT or not translated:
            skipped += 1
            continue
        items.append({"OValueCRC": text_crc(native), "OwnerCRC": 0, "OValue": native, "TValue": translated,
                      "Comment": "", "IsTranslated": True, "Flags": []})
    name = os.path.basename(path)[:-3]
    project = {"LangAuthor": "Corpus", "LangName": language, "LangComment": "Real reviewed translations of " + name,
               "LangCode": LANG_CODES.get(language, 1031), "LangVersion": "1.0.0.0", "LangType": "ltChild",
               "Groups": [{"GroupName": name, "Items": items}]}
    return project, skipped


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("qmlang")
    parser.add_argument("out")
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--sample", type=int, default=50, help="findings sampled per check (default 50)")
    parser.add_argument("--seed", type=int, default=23)
    parser.add_argument("--checks", help="passed to qmlang check --checks")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    findings = []
    strings = 0
    texts = {}
    for folder in args.folders:
        language = os.path.basename(os.path.normpath(folder))
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".po"):
                continue
            project, skipped = make_project(os.path.join(folder, name), language)
            key = "%s-%s" % (language, name[:-3])
            base = os.path.join(args.out, key)
            with open(base + ".json", "w", encoding="utf-8") as f:
                json.dump(project, f, ensure_ascii=False, indent=1)
            subprocess.run([args.qmlang, "from-json", base + ".json", base + ".qlp"], check=True)
            items = project["Groups"][0]["Items"]
            strings += len(items)
            print("%s: %d strings (%d left out: longer than %d characters or untranslated)"
                  % (key, len(items), skipped, MAX_TEXT))
            command = [args.qmlang, "check", base + ".qlp", "--no-ignore", "--format", "json"]
            if args.checks:
                command += ["--checks", args.checks]
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode not in (0, 1):
                sys.exit("qmlang check failed: " + result.stderr)
            for finding in json.loads(result.stdout):
                finding["project"] = key
                if finding["string"] is not None:
                    item = items[finding["string"] - 1]
                    texts[(key, finding["string"])] = (item["OValue"], item["TValue"])
                findings.append(finding)

    with open(os.path.join(args.out, "findings.json"), "w", encoding="utf-8") as f:
        json.dump(findings, f, ensure_ascii=False, indent=1)
    # A check whose findings have two severities (placeholders, paragraphs) is counted apart by each.
    by_check = collections.defaultdict(list)
    for finding in findings:
        by_check[(finding["id"], finding["severity"])].append(finding)
    print("\n%d strings, %d findings\n" % (strings, len(findings)))
    print("| check | severity | findings | per 10,000 strings |")
    print("|---|---|---:|---:|")
    for (check, severity), found in sorted(by_check.items(), key=lambda kv: -len(kv[1])):
        print("| `%s` | %s | %d | %.1f |" % (check, severity, len(found), len(found) * 10000 / strings))

    rng = random.Random(args.seed)
    with open(os.path.join(args.out, "sample.txt"), "w", encoding="utf-8") as f:
        for (check, severity), found in sorted(by_check.items()):
            sample = rng.sample(found, min(args.sample, len(found)))
            sample.sort(key=lambda F: (F["project"], F["string"] or 0))
            f.write("==== %s (%s): %d of %d findings\n" % (check, severity, len(sample), len(found)))
            for k, finding in enumerate(sample, 1):
                native, translated = texts.get((finding["project"], finding["string"]), ("", ""))
                f.write("%d. %s String-%s (%s): %s\n   N: %s\n   T: %s\n" % (
                    k, finding["project"], finding["string"], finding["group"], finding["message"],
                    native.replace("\r", "¶"), translated.replace("\r", "¶")))
    print("\nsampled findings: %s" % os.path.join(args.out, "sample.txt"))


if __name__ == "__main__":
    main()
