#!/usr/bin/python3
"""Writes a family's report templates, DevDescr/<family>/prt_<lang>.tpl (printed report) and
rtf_<lang>.tpl (RTF report), from its profile and the display texts of cmdtxt.ngw.

A report has a title with the device type, software version and date, then per parameter group a
heading and one "name: value unit" line per parameter, the operating data and the extra commands.
Values with display texts are translated (DECODE, the raw value as default); switches read as words
(IF/ELSE/ENDIF); single hex bytes show their character (INDEX_CHAR); the output element order is
spelt out (DECODE_INDEX, INDEX, CONTAINS). The RTF templates are the same lines as RTF paragraphs:
template text is RTF as it stands, so the texts written here are escaped here. Run it after changing
a profile or the display texts:

    /usr/bin/python3 data/tools/make_report_templates.py            # every family
    /usr/bin/python3 data/tools/make_report_templates.py --check    # compare, write nothing
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_family_pages import MODEL_UNITS  # noqa: E402
from make_scl_template import OPERATING_DATA, UNNAMED_GROUPS, read_profile  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The languages each family has templates for; "000" is the neutral one every family needs.
LANGUAGES = {"DXP73x": ["000", "049"], "MPT17x": ["000"], "KWR755": ["000"], "MPT12x": ["000"], "WQE755": ["000"]}

WORDS = {
    "000": {"title": "Parameter report", "type": "Device type", "version": "Software version",
            "date": "Date", "on": "on", "off": "off", "character": "character", "opdata": "Operating data",
            "extras": "Extra commands", "first": "First output element", "last": "Last output element",
            "code_out": "The code itself is part of the output."},
    "049": {"title": "Parameterbericht", "type": "Ger\u00e4tetyp", "version": "Softwarestand",
            "date": "Datum", "on": "ein", "off": "aus", "character": "Zeichen", "opdata": "Betriebsdaten",
            "extras": "Zusatzbefehle", "first": "Erstes Ausgabeelement", "last": "Letztes Ausgabeelement",
            "code_out": "Der Code selbst wird ausgegeben."},
}
# Group headings in German; groups not listed keep their profile name.
GROUPS_049 = {"Laser": "Laser", "ReadingGate": "Lesetor", "OutputCondition": "Ausgabebedingung",
              "HostInterface": "Hostschnittstelle", "HostProtocol": "Hostprotokoll", "Alignment": "Ausrichtung",
              "OutputFormat": "Ausgabeformat", "DeviceIdentity": "Ger\u00e4tekennung", "BusAddress": "Busadresse",
              "BusType": "Bustyp", "CodeLength": "Codel\u00e4nge", "MatchCodes": "Vergleichscodes",
              "Network": "Netzwerk", "DeviceNumber": "Ger\u00e4tenummer", "OperatingMode": "Betriebsart",
              "QuickStart": "Schnellstart", "PermanentStorage": "Speicherung",
              "DataProcessing": "Datenaufbereitung", "Illumination": "Beleuchtung",
              "OutputRule": "Ausgaberegeln"}

OPDATA_NAMES = {"ID": "Identification", "TX": "Notebook", "DD": "Diagnostics", "CN": "Counters",
                "CC": "Code counters"}

# The unit of a parameter, from words of its name.
UNITS = [("distance", "mm"), ("time", "ms"), ("height", "mm"), ("width", "mm"), ("offset", "mm")]
# A length the pages show in a unit of their own is reported in that unit: the unit label beside its
# field on the family's pages, else the unit of its shape in pagebindings.txt.
PAGE_UNITS = {"SE": "mm", "SE100": "1/100mm", "SE10": "1/10mm", "SECM": "cm", "SEV": "mm/s"}
# A number the pages show multiplied ("SC10" in pagebindings.txt: the device counts in tens of the
# unit) is reported as the device holds it, its unit saying so ("50 x 10 ms" where the page shows
# 500 ms).
SCALED = re.compile(r"^SC(\d+)$")


def page_shapes():
    """{parameter: shape} of the first page of pagebindings.txt that shows it with a unit, multiplied
    or as a graph."""
    shapes = {}
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pagebindings.txt"), encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#") or ": " not in line:
                continue
            for row in line.split(": ", 1)[1].split("; "):
                widgets, _, shape = row.partition(" ")
                for widget in widgets.split(","):
                    name, _, own = widget.partition(":")
                    kind = own or shape
                    if kind == "G" or kind in PAGE_UNITS or SCALED.match(kind):
                        shapes.setdefault(name, kind)
    return shapes


PAGE_SHAPES = page_shapes()
PAGE_UNIT_LABEL = re.compile(r'<label name="([^"]+)_L"[^>]*? text="([^"]*)"')


def page_units(family):
    """{widget: unit} of the family's pages: a length or speed field's unit label "<id>_L" holds the
    metric unit its control view shows, which the report then gives the device's number. Two
    pages that label one field with two units leave the report nothing to follow: an error."""
    units, clashes = {}, set()
    with open(os.path.join(DATA, "DevDescr", family, family + ".cgw"), encoding="utf-8") as f:
        for name, unit in PAGE_UNIT_LABEL.findall(f.read()):
            if not unit or PAGE_SHAPES.get(name) == "G":
                continue
            if units.setdefault(name, unit) != unit:
                clashes.add(f"{name} ({units[name]}, {unit})")
    if clashes:
        raise SystemExit(f"{family}: one field in two units on its pages: " + ", ".join(sorted(clashes)))
    return units


def model_unit(family, key, unit):
    """The report's unit expression of a field: its unit, or, where the pages show another unit on
    one model, a translation by the device's model ("Model")."""
    bare = key[4:] if key.startswith("{") else key
    if bare not in MODEL_UNITS.get(family, {}) or not unit:
        return unit
    model, own = MODEL_UNITS[family][bare]
    return f"$$DECODE(Model,{model},{own},{unit})"


def unit_of(key, description, units):
    """The unit a report line gives the value: the pages' where they show one, else from its name."""
    bare = key[4:] if key.startswith("{") else key
    scaled = SCALED.match(PAGE_SHAPES.get(bare, ""))
    if bare in units:
        # A multiplied field's label names the unit of the number shown, not of the device's.
        return f"x {scaled.group(1)} {units[bare]}" if scaled else units[bare]
    if PAGE_SHAPES.get(bare) in PAGE_UNITS:
        return PAGE_UNITS[PAGE_SHAPES[bare]]
    unit = next((u for word, u in UNITS if word in description.lower()), "")
    if scaled:
        return ("x " + scaled.group(1) + " " + unit).strip()
    return unit


# The element order's table: the key the template spells out, by family.
ELEMENT_ORDER = "TFE"


def words(name):
    """"ReadingGate" -> "Reading gate"."""
    parts = re.findall(r"[A-Z]?[a-z]+|[A-Z]+(?![a-z])|\d+", name)
    return " ".join([parts[0]] + [p.lower() if not p.isupper() else p for p in parts[1:]]) if parts else name


def parameters(sections):
    """Per group in profile order: (group name, [(key, description, type), ...])."""
    groups = []
    for name, code in sections.get("ParameterGroups", []):
        entries = sections.get(name, [])
        one_of = entries[0][1] if entries and entries[0][0] == "OneOf" else ""
        rows = [(key, value.split(";")) for key, value in entries if key != "OneOf"]
        for sub in one_of.split(",") if one_of else [""]:
            group = code + sub.strip()
            bare = group[4:] if group.startswith("{") else group
            params = []
            for param, fields in rows:
                key = group if param == "NONAME" and bare in UNNAMED_GROUPS else group + param
                params.append((key, fields[0], fields[1] if len(fields) > 1 else ""))
            heading = name + (" " + sub.strip() if sub.strip() else "")
            groups.append((name, heading, params))
    return groups


def display_texts(family):
    """{parameter name: [(code, text), ...]} of the family's and the general display texts."""
    root = ET.parse(os.path.join(DATA, "cmdtxt.ngw")).getroot()
    texts = {}

    def table(node):
        return [(c.get("name"), (c.text or "").strip()) for c in node]

    for node in root:
        if node.get("name") == "GeneralCmdTxt":
            for param in node:
                texts[param.get("name")] = table(param)
        if node.get("name") == "CmdTxt" + family and len(node):
            shared = {child.get("name"): child for child in node}
            for param in node[0]:
                own = (param.text or "").strip()
                if len(param):
                    texts[param.get("name")] = table(param)
                elif own in shared:
                    texts[param.get("name")] = table(shared[own])
    return texts


def usable(text):
    """A key or text that can stand as an argument: no "," and no bracket, no "$$"."""
    return not any(c in text for c in ",()") and "$$" not in text


class Writer:
    """Template text in the form of one output: plain for print, RTF-escaped for RTF."""

    def __init__(self, rtf):
        self.rtf = rtf

    def text(self, s):
        if not self.rtf:
            return s
        out = []
        for ch in s:
            code = ord(ch)
            if ch in "\\{}":
                out.append("\\" + ch)
            elif code < 0x20 or code >= 0x80:
                out.append("\\'%02x" % code)
            else:
                out.append(ch)
        return "".join(out)

    def line(self, s):
        return "\\par " + s if self.rtf else s


def value_expression(w, key, kind, description, texts, words_, units, family):
    # A key is followed by two blanks where a unit follows: the first one ends the key.
    unit = model_unit(family, key, unit_of(key, description, units))
    if key in texts and key != ELEMENT_ORDER:
        pairs = [(code, text) for code, text in texts[key] if usable(code) and usable(text) and code]
        args = ",".join(f"{code},{w.text(text)}" for code, text in pairs)
        return f"$$DECODE({key},{args},$${key})"
    if kind == "BOOLEAN":
        return f"$$IF({key},1){w.text(words_['on'])}$$ELSE {w.text(words_['off'])}$$ENDIF"
    if kind == "HEX":
        return f"$${key}  ({w.text(words_['character'])} $$INDEX_CHAR({key},0,1))"
    return f"$${key}" + (f"  {unit}" if unit else "")


def template(family, lang, rtf):
    sections = read_profile(os.path.join(DATA, "DevDescr", family, family + ".prf"))
    texts = display_texts(family)
    units = page_units(family)
    words_ = WORDS[lang]
    w = Writer(rtf)
    lines = []
    if rtf:
        lines.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier;}}")
        lines.append("\\f0\\fs20")
    lines.append(w.line(("{\\b " if rtf else "") + w.text(words_["title"]) + ("}" if rtf else "")))
    lines.append(w.line(w.text(words_["type"]) + ": $$Type"))
    lines.append(w.line(w.text(words_["version"]) + ": $$Version"))
    lines.append(w.line(w.text(words_["date"]) + ": $$Date"))
    lines.append("")
    element_table = texts.get(ELEMENT_ORDER)
    for name, heading, params in parameters(sections):
        title = GROUPS_049.get(name, words(name)) if lang == "049" else words(name)
        title += heading[len(name):]
        lines.append(w.line(("{\\b " if rtf else "") + w.text(title) + ("}" if rtf else "")))
        for key, description, kind in params:
            label = w.text(description) + ": "
            lines.append(w.line("  " + label + value_expression(w, key, kind, description, texts, words_, units, family)))
            if key == ELEMENT_ORDER and element_table:
                pairs = ",".join(f"{c},{w.text(t)}" for c, t in element_table if usable(c) and usable(t))
                lines.append(w.line("  " + w.text(words_["first"]) + f": $$DECODE_INDEX({key},0,0,{pairs},?)"))
                lines.append(w.line("  " + w.text(words_["last"]) + f": $$INDEX({key},4,4)"))
                lines.append(f"$$CONTAINS({key},0)" + w.line("  " + w.text(words_["code_out"])) + "$$ENDIF")
        lines.append("")
    lines.append(w.line(("{\\b " if rtf else "") + w.text(words_["opdata"]) + ("}" if rtf else "")))
    for group, fields in OPERATING_DATA[family]:
        bare = group[4:] if group.startswith("{") else group
        label = OPDATA_NAMES.get(bare, bare) + (" " + group[:4] if group.startswith("{") else "")
        values = " ".join(f"$${group}{field} " for field in fields).rstrip()
        lines.append(w.line("  " + w.text(label) + ": " + values))
    lines.append("")
    lines.append(w.line(("{\\b " if rtf else "") + w.text(words_["extras"]) + ("}" if rtf else "")))
    lines.append("$$Extras")
    if rtf:
        lines.append("}")
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def outputs():
    """{path: bytes} of every template."""
    result = {}
    for family, languages in LANGUAGES.items():
        for lang in languages:
            for prefix, rtf in (("prt_", False), ("rtf_", True)):
                path = os.path.join(DATA, "DevDescr", family, f"{prefix}{lang}.tpl")
                result[path] = template(family, lang, rtf)
    return result


def main(argv):
    stale = []
    for path, data in outputs().items():
        if "--check" in argv:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(data)
    for path in stale:
        print("out of date:", os.path.relpath(path, DATA))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
