"""The large project the whole-process benchmarks generate: interface-like texts in groups of 100."""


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
