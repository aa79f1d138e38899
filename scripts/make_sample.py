#!/usr/bin/env python3
"""Writes examples/sample.json, the sample language project: Quillmark's interface strings with a
German translation in progress.

The strings are kept here, in a form that is easy to edit; the JSON is what the build turns into
sample.qlp with `qmlang from-json`. The script writes the JSON exactly as `qmlang to-json` would,
so that `qmlang to-json sample.qlp` reproduces examples/sample.json byte for byte.

Run it from anywhere after changing a string:  python3 scripts/make_sample.py
"""

import os
import sys

M32 = 0xFFFFFFFF
PRESET = "preset"  # owner marker: the string is a preset (owner hash 0xFFFFFFFF)


def super_fast_hash(data: bytes) -> int:
    """The text hash of project files: SuperFastHash, with the single tail byte read as signed."""
    n = len(data)
    if n == 0:
        return 0

    def signed(b):
        return (b - 256 if b >= 128 else b) & M32

    h = n
    i = 0
    for _ in range(n >> 2):
        w0 = data[i] | (data[i + 1] << 8)
        w1 = data[i + 2] | (data[i + 3] << 8)
        h = (h + w0) & M32
        t = ((w1 << 11) ^ h) & M32
        h = ((h << 16) ^ t) & M32
        h = (h + (h >> 11)) & M32
        i += 4
    rem = n & 3
    if rem == 3:
        h = (h + (data[i] | (data[i + 1] << 8))) & M32
        h ^= (h << 16) & M32
        h ^= (signed(data[i + 2]) << 18) & M32
        h = (h + (h >> 11)) & M32
    elif rem == 2:
        h = (h + (data[i] | (data[i + 1] << 8))) & M32
        h ^= (h << 11) & M32
        h = (h + (h >> 17)) & M32
    elif rem == 1:
        h = (h + signed(data[i])) & M32
        h ^= (h << 10) & M32
        h = (h + (h >> 1)) & M32
    h ^= (h << 3) & M32
    h = (h + (h >> 5)) & M32
    h ^= (h << 4) & M32
    h = (h + (h >> 17)) & M32
    h ^= (h << 25) & M32
    h = (h + (h >> 6)) & M32
    return h


def text_crc(text: str) -> int:
    # Windows-1252 stands in for the ANSI code page, '?' for what it cannot represent.
    return super_fast_hash(text.encode("cp1252", errors="replace"))


assert super_fast_hash(b"abc") == 0xD2BE198A
assert super_fast_hash(b"abcde") == 0x51ED072E
assert super_fast_hash(b"\xe4") == 0xF00972BF


def S(native, german=None, comment="", owner=0, flags=(), done=None):
    """One string. german None: not translated yet. done defaults to True for a translation."""
    if owner == PRESET:
        owner_crc = M32
    elif isinstance(owner, str):
        owner_crc = text_crc(owner)
    else:
        owner_crc = owner
    translated = german is not None
    return {
        "OValueCRC": text_crc(native),
        "OwnerCRC": owner_crc,
        "OValue": native,
        "TValue": german if translated else native,
        "Comment": comment,
        "IsTranslated": (translated if done is None else done),
        "Flags": [f for f in ("lfDontTranslate", "lfProVersion", "lfNewValue") if f in flags],
    }


DONT = "lfDontTranslate"
PRO = "lfProVersion"
NEW = "lfNewValue"

GROUPS = [
    ("Menus", [
        S("&File", "&Datei"),
        S("&New...", "&Neu..."),
        S("&Open...", "Ö&ffnen..."),
        S("Open &Recent", "&Zuletzt geöffnet"),
        S("&Save", "&Speichern"),
        S("Save &As...", "Speichern &unter..."),
        S("&Export...", "E&xportieren..."),
        S("&Print...", "&Drucken..."),
        S("E&xit", "&Beenden"),
        S("&Edit", "&Bearbeiten"),
        S("&Undo", "&Rückgängig"),
        S("&Redo", "&Wiederherstellen"),
        S("Cu&t", "&Ausschneiden"),
        S("&Copy", "&Kopieren"),
        S("&Paste", "&Einfügen"),
        S("Paste as New &Layer", "Als neue &Ebene einfügen"),
        S("Select &All", "&Alles auswählen"),
        S("&Deselect", "Auswahl au&fheben"),
        S("&Image", "B&ild"),
        S("Canvas &Size...", "&Arbeitsfläche...", comment="Changes the canvas, not the pixels"),
        S("Image Si&ze...", "&Bildgröße...", comment="Resamples the pixels"),
        S("&Rotate", "D&rehen"),
        S("Flip &Horizontal", "&Horizontal spiegeln"),
        S("Flip &Vertical", "&Vertikal spiegeln"),
        S("&Layer", "&Ebene"),
        S("&Adjustments", "&Korrekturen"),
        S("Filte&r", "Filte&r"),
        S("&View", "&Ansicht"),
        S("Zoom &In", "Ver&größern"),
        S("Zoom &Out", "Ver&kleinern"),
        S("&Actual Pixels", "&Originalgröße"),
        S("Show &Grid", "&Raster einblenden"),
        S("Show &Rulers", "&Lineale einblenden", done=False),
        S("&Window", "Fenster"),
        S("&Help", "&Hilfe"),
        S("&Keyboard Shortcuts", "&Tastenkürzel", done=False),
        S("&About Quillmark...", "Ü&ber Quillmark..."),
        S("Batch &Processing...", "Stapel&verarbeitung...", flags=(PRO,)),
        S("Check for &Updates...", flags=(NEW,)),
        S("&Record Timelapse", flags=(PRO, NEW), comment="Records every stroke as a video"),
    ]),
    ("Tools", [
        S("Brush", "Pinsel", owner="ToolPalette.BrushButton"),
        S("Pencil", "Bleistift", owner="ToolPalette.PencilButton"),
        S("Eraser", "Radiergummi", owner="ToolPalette.EraserButton"),
        S("Fill Bucket", "Füllwerkzeug", owner="ToolPalette.FillButton"),
        S("Gradient", "Verlauf", owner="ToolPalette.GradientButton"),
        S("Smudge", "Wischfinger", owner="ToolPalette.SmudgeButton"),
        S("Clone Stamp", "Kopierstempel", owner="ToolPalette.CloneButton"),
        S("Eyedropper", "Pipette", owner="ToolPalette.EyedropperButton"),
        S("Rectangle Select", "Rechteckauswahl", owner="ToolPalette.RectSelectButton"),
        S("Ellipse Select", "Ellipsenauswahl", owner="ToolPalette.EllipseSelectButton"),
        S("Lasso", "Lasso", owner="ToolPalette.LassoButton"),
        S("Magic Wand", "Zauberstab", owner="ToolPalette.MagicWandButton"),
        S("Move", "Verschieben", owner="ToolPalette.MoveButton"),
        S("Crop", "Freistellen", owner="ToolPalette.CropButton"),
        S("Text", "Text", owner="ToolPalette.TextButton"),
        S("Hand", "Hand", owner="ToolPalette.HandButton"),
        S("Zoom", "Zoom", owner="ToolPalette.ZoomButton"),
        S("Paints with the current brush (B)", "Malt mit dem aktuellen Pinsel (B)",
          comment="Tool tip; the letter in brackets is the shortcut and stays as it is"),
        S("Picks a colour from the canvas (I)", "Nimmt eine Farbe von der Arbeitsfläche auf (I)"),
        S("Fills an area of similar colour (G)", "Füllt einen Bereich ähnlicher Farbe (G)"),
        S("Hold Shift to draw a straight line.", "Halten Sie die Umschalttaste gedrückt, um eine gerade Linie zu zeichnen."),
        S("Hold Alt and click to set the clone source."),
        S("Tolerance:", "Toleranz: "),
        S("Anti-aliasing", "Glättung"),
        S("Sample all layers", "Alle Ebenen aufnehmen"),
        S("Contiguous", "Benachbart", done=False),
        S("Feather:"),
        S("Font:", "Schrift:"),
        S("Perspective Crop", flags=(PRO,)),
    ]),
    ("Brushes", [
        S("Soft Round", "Weich rund", owner=PRESET),
        S("Hard Round", "Hart rund", owner=PRESET),
        S("Airbrush", "Spritzpistole", owner=PRESET, flags=(DONT,), comment="Product term, keep in English"),
        S("Charcoal", "Kohle", owner=PRESET),
        S("Ink Pen", "Tuschestift", owner=PRESET),
        S("Watercolour Wash", "Aquarelllavierung", owner=PRESET, done=False),
        S("Dry Pastel", owner=PRESET),
        S("Oil Impasto", owner=PRESET, flags=(PRO,)),
        S("Palette Knife", owner=PRESET, flags=(PRO,)),
        S("Size", "Größe", comment="Brush diameter"),
        S("Opacity", "Deckkraft"),
        S("Hardness", "Härte"),
        S("Spacing", "Abstand"),
        S("Flow", "Fluss"),
        S("Jitter"),
        S("Angle"),
        S("Roundness"),
        S("Pressure controls size"),
        S("Pressure controls opacity"),
        S("Tilt controls angle"),
        S("Blend mode:", "Füllmethode:"),
        S("Save Brush Preset..."),
        S("Delete Brush Preset"),
        S("Delete the brush preset \"%s\"?", "Pinselvorgabe „%s“ löschen?", comment="%s is the preset's name"),
        S("Import Brushes...", flags=(NEW,)),
        S("%d brushes imported.", flags=(NEW,), comment="%d is a number"),
    ]),
    ("Layers", [
        S("New Layer", "Neue Ebene"),
        S("Duplicate Layer", "Ebene duplizieren"),
        S("Delete Layer", "Ebene löschen"),
        S("Merge Down", "Auf eine Ebene reduzieren"),
        S("Flatten Image", "Auf Hintergrundebene reduzieren"),
        S("Layer %d", "Ebene %d", comment="Default name of a new layer; %d is its number"),
        S("Background", "Hintergrund"),
        S("Opacity", "Deckkraft:", comment="Label in the layer panel, followed by a slider"),
        S("Blend Mode", "Füllmethode"),
        S("Normal", "Normal", owner=PRESET),
        S("Multiply", "Multiplizieren", owner=PRESET),
        S("Screen", "Negativ multiplizieren", owner=PRESET),
        S("Overlay", "Ineinanderkopieren", owner=PRESET),
        S("Darken", "Abdunkeln", owner=PRESET),
        S("Lighten", "Aufhellen", owner=PRESET),
        S("Difference", owner=PRESET),
        S("Colour Dodge", owner=PRESET),
        S("Colour Burn", owner=PRESET),
        S("Lock Transparency"),
        S("Hide Layer", "Ebene ausblenden"),
        S("Show Layer"),
        S("Layer Properties...", "Ebeneneigenschaften"),
        S("%d layers selected", "%d Ebenen ausgewählt"),
        S("Merge %d of %d layers", "%d Ebenen zusammenführen",
          comment="First %d: selected layers, second %d: all layers"),
        S("Layer Mask", "Ebenenmaske", flags=(PRO,)),
        S("Clipping Group", flags=(PRO,)),
        S("Group Layers"),
    ]),
    ("Filters", [
        S("Blur", "Weichzeichnen"),
        S("Gaussian Blur...", "Gaußscher Weichzeichner..."),
        S("Motion Blur..."),
        S("Sharpen", "Scharfzeichnen"),
        S("Unsharp Mask..."),
        S("Noise", "Rauschen"),
        S("Add Noise..."),
        S("Reduce Noise..."),
        S("Distort"),
        S("Twirl..."),
        S("Pinch..."),
        S("Ripple...", flags=(PRO,)),
        S("Stylize"),
        S("Emboss..."),
        S("Find Edges"),
        S("Oil Paint...", flags=(PRO, NEW)),
        S("Radius:", "Radius:"),
        S("Amount:", "Stärke:"),
        S("Threshold:"),
        S("Angle:"),
        S("Distance:"),
        S("Preview", "Vorschau"),
        S("Last Filter"),
        S("Applying %s...", comment="%s is the filter's name"),
        S("Soft Focus", "Weichzeichner", owner=PRESET, done=False),
        S("Film Grain", owner=PRESET),
        S("Old Photo", owner=PRESET),
    ]),
    ("Dialogs", [
        S("New Image", "Neues Bild", owner="NewImageDialog"),
        S("Width:", "Breite:", owner="NewImageDialog.WidthLabel"),
        S("Height:", "Höhe:", owner="NewImageDialog.HeightLabel"),
        S("Resolution:", "Auflösung:", owner="NewImageDialog.ResolutionLabel"),
        S("pixels/inch", "Pixel/Zoll", owner="NewImageDialog.ResolutionUnit"),
        S("Background:", "Hintergrund:", owner="NewImageDialog.BackgroundLabel"),
        S("White", "Weiß", owner="NewImageDialog.BackgroundCombo"),
        S("Transparent", "Transparent", owner="NewImageDialog.BackgroundCombo"),
        S("Colour mode:", "Farbmodus:", owner="NewImageDialog.ModeLabel"),
        S("RGB", "RGB", flags=(DONT,)),
        S("CMYK", "CMYK", flags=(DONT, PRO)),
        S("Grayscale", "Graustufen"),
        S("OK", "OK", owner="NewImageDialog.OKButton"),
        S("Cancel", "Abbrechen", owner="NewImageDialog.CancelButton",
          comment="Keep short: the button is 75 pixels wide"),
        S("Size", "Abmessungen", comment="Frame around width and height of the canvas"),
        S("Export Image", "Bild exportieren", owner="ExportDialog"),
        S("Format:", "Format:", owner="ExportDialog.FormatLabel"),
        S("Quality:", "Qualität:", owner="ExportDialog.QualityLabel"),
        S("Save metadata", owner="ExportDialog.MetadataCheck"),
        S("Embed colour profile", owner="ExportDialog.ProfileCheck"),
        S("sRGB IEC61966-2.1", flags=(DONT,), comment="Name of a colour profile"),
        S("Image Size", "Bildgröße", owner="ImageSizeDialog"),
        S("Constrain proportions", owner="ImageSizeDialog.ConstrainCheck"),
        S("Resample:", owner="ImageSizeDialog.ResampleLabel"),
        S("Bicubic", owner=PRESET),
        S("Nearest Neighbour", owner=PRESET),
        S("Canvas Size", owner="CanvasSizeDialog"),
        S("Anchor:", owner="CanvasSizeDialog.AnchorLabel"),
        S("Relative", owner="CanvasSizeDialog.RelativeCheck"),
        S("Print", owner="PrintDialog"),
        S("Copies:", owner="PrintDialog.CopiesLabel"),
        S("Fit to page", owner="PrintDialog.FitCheck"),
    ]),
    ("Preferences", [
        S("Preferences", "Einstellungen", owner="PreferencesDialog"),
        S("General", "Allgemein"),
        S("Language:", "Sprache:"),
        S("Show welcome screen at start-up", "Begrüßungsbildschirm beim Start anzeigen"),
        S("Undo steps:", "Rückgängig-Schritte:"),
        S("Scratch disk:"),
        S("Memory usage:"),
        S("Use graphics acceleration"),
        S("Interface", "Oberfläche"),
        S("Theme:", "Design:"),
        S("Light", "Hell", owner=PRESET),
        S("Dark", "Dunkel", owner=PRESET),
        S("Cursors"),
        S("Precise cursors"),
        S("Show brush outline"),
        S("Units:"),
        S("Pixels"),
        S("Centimetres"),
        S("Inches"),
        S("Autosave every %d minutes", "Alle %s Minuten automatisch speichern"),
        S("Restore Defaults", "Standard wiederherstellen", done=False),
        S("Pen Tablet"),
        S("Smooth strokes"),
        S("Pressure curve:"),
        S("Changes to the interface language take effect\rafter Quillmark is restarted.",
          "Die geänderte Sprache der Oberfläche wird\rnach einem Neustart von Quillmark wirksam."),
        S("Plug-in folder:", flags=(PRO,)),
        S("Send anonymous usage statistics", flags=(NEW,)),
        S("OK", "OK", owner="PreferencesDialog.OKButton"),
        S("Cancel", "Abbrechen", owner="PreferencesDialog.CancelButton"),
    ]),
    ("Messages", [
        S("Quillmark", "Quillmark", flags=(DONT,), comment="Product name"),
        S("The image \"%s\" has unsaved changes.\rDo you want to save them before closing?",
          "Das Bild „%s“ enthält ungespeicherte Änderungen.\rMöchten Sie sie vor dem Schließen speichern?",
          comment="%s is the file name"),
        S("Could not open \"%s\".\rThe file is damaged or in an unknown format.",
          "„%s“ konnte nicht geöffnet werden. Die Datei ist beschädigt oder hat ein unbekanntes Format."),
        S("Not enough memory to complete the operation.",
          "Nicht genügend Arbeitsspeicher,  um den Vorgang abzuschließen."),
        S("Saving %s...", "%s wird gespeichert..."),
        S("%d%% done", "%d%% erledigt", comment="%d%% becomes a number followed by a percent sign"),
        S("This feature is available in Quillmark Pro.\rVisit quillmark.example to upgrade.",
          "Diese Funktion ist in Quillmark Pro verfügbar.\rAuf quillmark.example können Sie umsteigen.",
          flags=(PRO,)),
        S("The scratch disk is full.\rFree some space or choose another disk in the preferences.",
          "Das Arbeitsvolume ist voll.\rGeben Sie Speicherplatz frei oder wählen Sie in den Einstellungen ein anderes Volume."),
        S("OK", "OK"),
        S("Cancel", "Abbrechen"),
        S("Yes", "Ja"),
        S("No", "Nein"),
        S("Don't Save"),
        S("Replace the existing file \"%s\"?", "Vorhandene Datei „%s“ ersetzen?"),
        S("The file \"%s\" is read-only.", "Die Datei „%s“ ist schreibgeschützt.", done=False),
        S("%d x %d pixels", "%d × %d Pixel", comment="Image size in the status bar"),
        S("Zoom: %d%%", "Zoom: %d%%"),
        S("Ready", "Bereit"),
        S("Printing page %d of %d..."),
        S("The colour profile of \"%s\" is not supported.\rThe image will be converted to sRGB."),
        S("Recovered %d images from the last session.", flags=(NEW,)),
        S("A newer version of Quillmark is available.", flags=(NEW,)),
        S("Your changes could not be saved.\rCheck that the disk is not full and try again."),
        S("The selection is empty."),
    ]),
]

PROJECT = {
    "LangAuthor": "Quillmark Translation Team",
    "LangName": "Deutsch",
    "LangComment": "Sample project: German translation of Quillmark 4.0, in progress",
    "LangCode": 1031,
    "LangVersion": "4.0.1.2",
    "LangType": "ltChild",
}


def json_string(text: str) -> str:
    out = ['"']
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch in "\b\f\n\r\t":
            out.append({"\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}[ch])
        elif code < 0x20:
            out.append("\\u%04x" % code)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def to_json() -> str:
    """The layout `qmlang to-json` writes: four spaces per level, keys in the model's order."""
    lines = ["{"]
    for key in ("LangAuthor", "LangName", "LangComment"):
        lines.append('    "%s": %s,' % (key, json_string(PROJECT[key])))
    lines.append('    "LangCode": %d,' % PROJECT["LangCode"])
    lines.append('    "LangVersion": %s,' % json_string(PROJECT["LangVersion"]))
    lines.append('    "LangType": %s,' % json_string(PROJECT["LangType"]))
    lines.append('    "Groups": [')
    for g, (name, items) in enumerate(GROUPS):
        lines.append("        {")
        lines.append('            "GroupName": %s,' % json_string(name))
        lines.append('            "Items": [')
        for i, item in enumerate(items):
            lines.append("                {")
            lines.append('                    "OValueCRC": %d,' % item["OValueCRC"])
            lines.append('                    "OwnerCRC": %d,' % item["OwnerCRC"])
            for key in ("OValue", "TValue", "Comment"):
                lines.append('                    "%s": %s,' % (key, json_string(item[key])))
            lines.append('                    "IsTranslated": %s,' % ("true" if item["IsTranslated"] else "false"))
            lines.append('                    "Flags": [%s]' % ", ".join(json_string(f) for f in item["Flags"]))
            lines.append("                }" + ("," if i + 1 < len(items) else ""))
        lines.append("            ]")
        lines.append("        }" + ("," if g + 1 < len(GROUPS) else ""))
    lines.append("    ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# What the project's translators decided is right as it is: the ignore file beside the project,
# which the build puts beside sample.qlp. (native text, owner, check id, note)
IGNORES = [
    # Both strings of each text have the same two hashes, so one entry silences both.
    ("Size", 0, "inconsistent", "Brush diameter here, the canvas's dimensions in the dialog"),
    ("Opacity", 0, "inconsistent", "The layer panel's label takes a colon"),
    ("Opacity", 0, "end-punctuation", "The layer panel's label takes a colon"),
    ("Lasso", "ToolPalette.LassoButton", "identical", "The same word in German"),
    ("Text", "ToolPalette.TextButton", "identical", "The same word in German"),
    ("Hand", "ToolPalette.HandButton", "identical", "The same word in German"),
    ("Zoom", "ToolPalette.ZoomButton", "identical", "The same word in German"),
]
# No check is switched off: accelerator-clash compares only the strings of one owner control, as
# the "Menus" group holds the items of every menu and is not named one menu.
SWITCHED_OFF = []


def ignores_json() -> str:
    """The ignore file as qmlang and the editor write it."""
    entries = []
    seen = set()
    for native, owner, check, note in IGNORES:
        owner_crc = text_crc(owner) if isinstance(owner, str) else owner
        key = (text_crc(native), owner_crc, check)
        assert key not in seen, native
        seen.add(key)
        entries.append('        {"OValueCRC": %d, "OwnerCRC": %d, "Check": %s, "OValue": %s, "Note": %s}'
                       % (key[0], key[1], json_string(check), json_string(native), json_string(note)))
    return '{\n    "SwitchedOff": [%s],\n' % ", ".join(json_string(c) for c in SWITCHED_OFF) + '    "Ignored": [\n' + ",\n".join(entries) + "\n    ]\n}\n"


def main():
    items = [item for _, group in GROUPS for item in group]
    translated = sum(1 for item in items if item["TValue"] != item["OValue"] or item["IsTranslated"])
    complete = sum(1 for item in items if item["IsTranslated"])
    print("%d groups, %d strings, %d translated, %d complete" % (len(GROUPS), len(items), translated, complete),
          file=sys.stderr)
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "sample.json")
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(to_json())
    with open(target.replace("sample.json", "sample.qlp.checks.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(ignores_json())


if __name__ == "__main__":
    main()
