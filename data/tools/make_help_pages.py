#!/usr/bin/env python3
"""Writes the help pages of the demo families: data/Help (or the folder given as the argument).

For every page of a demo family, a help page in the family's own help folder that describes each
parameter the page shows: its text, its command, its range or its choices with their meanings,
its default value and unit, and the page it is on (the page's title in the page tree). A topic of
a help callback on a field ("Reading distance") gets a page of the parameters of the fields that
name it. The topics of the program's own dialogs (dxpmain.cgw, dxpdll.cgw) have pages in the top
help folder; each family folder also holds the device page "Device_000.htm", which lists the
family's pages. The top folder holds the indexes "Index_000.htm" and "Index_049.htm": the pages
by their titles in the page tree, family by family.

The inputs are the generated family resource files (data/DevDescr/<family>/<family>.cgw, written
by make_family_pages.py), the families' profiles and first default command files, the display
texts of data/cmdtxt.ngw and the meanings of data/tools/pages-choices.xml. Regenerate after any of
them changes.

The program opens a page with the parameters "?Topic=", "?RelPath=" (the way from the page's
folder down to the family's folder), "?Dev=" and "?Lang=" behind its address; every page shows
them and links the family's device page through RelPath.
"""

import html
import os
import re
import sys
import urllib.parse
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..")
sys.path.insert(0, HERE)
import make_family_pages as pages  # noqa: E402  (the profile and display-text readers)

# The help folders the family classes name, below the data folder's "Help".
FAMILY_FOLDERS = {
    "DXP73x": "Devices/DXP_xxx/DXP_73x_72x/DXP_73x",
    "KWR755": "Devices/DXP_xxx/DXPX_715_705/KWR_755",
    "MPT17x": "Devices/MPT_xxx/MPT_17x",
    "MPT12x": "Devices/MPT_xxx/MPT_12x",
    "WQE755": "Devices/WQE_755",
}
SHARED_RESOURCES = ["dxpmain.cgw", "dxpdll.cgw"]
HELP_CALLBACK = "HelpManager::ContextHelp"
DEVICE_PAGE = "Device_000.htm"
CHANNEL_PREFIX = re.compile(r"^\{\d\d\}")
# What the values of parameters with choices mean, for all families.
MEANINGS = pages.read_choices(ET.parse(os.path.join(HERE, "pages-choices.xml")).getroot())

# Reads the parameters behind the page's address ("?Name=value" each) into the page, and links the
# device page through RelPath when it is a plain way down ("." or "./a/b"). One file for every page.
SCRIPT_FILE = "help.js"
SCRIPT = """(function () {
  var search = location.search;
  document.getElementById("search").textContent = search;
  var parameters = {};
  search.split("?").forEach(function (part) {
    var equals = part.indexOf("=");
    if (equals > 0) {
      try { parameters[part.substring(0, equals)] = decodeURIComponent(part.substring(equals + 1)); }
      catch (e) { parameters[part.substring(0, equals)] = part.substring(equals + 1); }
    }
  });
  ["Topic", "RelPath", "Dev", "Lang"].forEach(function (name) {
    if (name in parameters)
      document.getElementById(name).textContent = parameters[name];
  });
  var way = parameters["RelPath"];
  if (way !== undefined && /^\\.(\\/[^\\/?#:\\\\]+)*$/.test(way) && way.indexOf("/..") < 0) {
    var link = document.getElementById("device");
    link.href = way + "/%s";
    link.textContent = parameters["Dev"] ? parameters["Dev"] : "Device";
    link.parentNode.hidden = false;
  }
})();
""" % DEVICE_PAGE

TEXTS = {
    "000": {"parameters": "Opened with", "device": "Device page:", "index": "Help contents",
            "intro": "The parameter pages of each device family, by their titles in the page tree, "
                     "and the program's dialogs:",
            "program": "Program dialogs", "back": "Contents"},
    "049": {"parameters": "Geöffnet mit", "device": "Geräteseite:", "index": "Inhalt der Hilfe",
            "intro": "Die Parameterseiten jeder Gerätefamilie, mit ihren Titeln im Seitenbaum, "
                     "und die Dialoge des Programms:",
            "program": "Dialoge des Programms", "back": "Inhalt"},
}
# The names of the value types of the profiles, as a technician reads them.
TYPE_NAMES = {
    "INT": "whole number", "SIGNEDINT": "whole number with sign", "RANGEDIGIT": "digits",
    "BOOLEAN": "on (1) or off (0)", "ENUMERATEDINT": "one of the choices",
    "ENUMERATEDSTRING": "one of the choices", "STRING": "text", "HEX": "hexadecimal number",
    "HEXLIST": "list of hexadecimal numbers", "INTLIST": "list of numbers", "DOTLIST": "dotted address",
}


def fail(message):
    sys.stderr.write(f"make_help_pages: {message}\n")
    sys.exit(1)


def plain_topic(topic):
    """A topic names a file: no separators, no leading dot, no control characters."""
    return (topic and not topic.startswith(".") and "/" not in topic and "\\" not in topic
            and all(ord(c) >= 0x20 for c in topic))


def checked_topic(path, topic):
    if not plain_topic(topic):
        fail(f"{path}: the help topic {topic!r} cannot name a page")
    return topic


def callback_topics(root):
    """{topic: [widget elements]} of the help callbacks, in file order."""
    found = {}
    for element in root.iter():
        for callback in element.findall("callback"):
            if callback.get("event") == "help" and callback.get("name") == HELP_CALLBACK:
                topic = (callback.text or "").split("\n")[0]
                if topic:
                    found.setdefault(topic, []).append(element)
    return found


def shared_topics(path):
    """The help topics of one of the program's resource files, in file order without repeats."""
    root = ET.parse(path).getroot()
    return [checked_topic(path, t) for t in callback_topics(root)]


# ---- A family's data


def read_data_sets(path):
    """{data-set name: {own code: length}} of a profile: the names its default commands use."""
    sets = {}
    for code, sub, key, fields in pages.profile_parameters(path):
        length = int(fields[2]) if len(fields) > 2 and fields[2].isdigit() else 0
        sets.setdefault(code + sub, {})[key] = length
    return sets


def read_defaults(path, sets):
    """{parameter: device value} of a default command file: each line cut by the profile's own
    codes and lengths; a line that does not cut cleanly gives what it held before the fault."""
    defaults = {}
    names = sorted(sets, key=len, reverse=True)
    with open(path, encoding="latin-1") as source:
        for raw in source:
            line = raw.rstrip("\r\n")
            if not line.startswith("3"):
                continue
            body = line[1:]
            name = next((n for n in names if body.startswith(n)), None)
            if name is None:
                continue
            rest, codes = body[len(name):], sets[name]
            if list(codes) == ["NONAME"]:  # the group's one parameter goes without its code
                defaults[name + "NONAME"] = rest
                continue
            while rest:
                code = next((c for c in sorted(codes, key=len, reverse=True) if rest.startswith(c)), None)
                if code is None or not codes[code] or len(rest) < len(code) + codes[code]:
                    break
                defaults[name + code] = rest[len(code):len(code) + codes[code]]
                rest = rest[len(code) + codes[code]:]
    return defaults


def read_offsets(path):
    """{parameter: display offset} of a profile's ranged numbers whose offset is a number: the page
    shows the device number plus the offset, so the help gives ranges and defaults that way too."""
    offsets = {}
    for code, sub, key, fields in pages.profile_parameters(path):
        offset = fields[7] if len(fields) > 7 else "NA"
        if re.fullmatch(r"[+-]?\d+", offset) and int(offset) != 0:
            offsets[code + sub + key] = int(offset)
    return offsets


def shown_number(family, parameter, value):
    """A device number as the page shows it; a text that is no number stays as it is."""
    offset = family.offsets.get(parameter, 0)
    if not offset or not re.fullmatch(r"[+-]?\d+", value.strip()):
        return value
    return str(int(value) + offset)


def first_default_file(family):
    folder = os.path.join(DATA, "DevDescr", family)
    files = sorted(f for f in os.listdir(folder) if re.fullmatch(r"3PRF\w*", f) and not f.endswith("_code"))
    return os.path.join(folder, files[0]) if files else None


class Family:
    def __init__(self, family):
        profile = os.path.join(DATA, "DevDescr", family, family + ".prf")
        self.name = family
        self.folder = FAMILY_FOLDERS[family]
        self.cgw_path = os.path.join(DATA, "DevDescr", family, family + ".cgw")
        self.root = ET.parse(self.cgw_path).getroot()
        self.params = pages.read_profile(profile)
        self.offsets = read_offsets(profile)
        self.texts = pages.read_display_texts(os.path.join(DATA, "cmdtxt.ngw"), family)
        default_file = first_default_file(family)
        self.defaults = read_defaults(default_file, read_data_sets(profile)) if default_file else {}
        self.dialogs = {d.get("name"): d for d in self.root.findall("dialog")}
        self.tree = self.read_tree()

    def read_tree(self):
        """[(dialog name, title, help topic)] of the page tree, in tree order."""
        entries = []
        for frame in self.root.findall("frame"):
            if frame.get("name") != "ParentDialog":
                continue
            for entry in frame.iter("container"):
                if entry.get("name") != "AllDialogs":
                    entries.append((entry.get("name"), entry.get("text") or entry.get("name"),
                                    checked_topic(self.cgw_path, entry.get("help") or entry.get("name"))))
        return entries

    def parameter_of(self, widget):
        """The parameter a widget names (by its name or its help id), or None."""
        for name in (widget.get("name") or "", widget.get("help") or ""):
            if name in self.params:
                return name
            found = pages.parameter_of(name, self.params) if name else None
            if found:
                return found
        return None


def unit_of(dialog, widget_name):
    for label in dialog.iter("label"):
        if label.get("name") in ("U_" + widget_name, widget_name + "_L") and label.get("text"):
            return label.get("text")
    return ""


def choices_of(family, widget, parameter):
    """[(value as the device has it, what it means)] of a parameter with choices."""
    label, enum, ptype, _ = family.params[parameter]
    shown = family.texts(CHANNEL_PREFIX.sub("", parameter)) or {}
    buttons = {}
    if widget is not None and widget.tag == "radiocontainer":
        buttons = {b.get("name"): b.get("text") for b in widget.findall("radiotoggle")}
    meanings = MEANINGS.get(CHANNEL_PREFIX.sub("", parameter), {})
    if ptype == "BOOLEAN":
        meanings = {"0": "Off", "1": "On", **meanings}
    result = []
    for value in enum:
        display = shown.get(value, value)
        meaning = buttons.get(display) or (display if display != value else meanings.get(value, value))
        result.append((value, meaning))
    return result


def describe(family, dialog, widget, parameter, title):
    """The help of one parameter on one page: a definition list of its facts."""
    label, enum, ptype, length = family.params[parameter]
    facts = [("Command", f"<code>{html.escape(parameter)}</code>")]
    if enum:
        items = "".join(f"<li><code>{html.escape(v)}</code>: {html.escape(m)}</li>" if m != v
                        else f"<li><code>{html.escape(v)}</code></li>" for v, m in choices_of(family, widget, parameter))
        facts.append(("Choices", f"<ul>{items}</ul>"))
    else:
        low, high = pages.RANGES.get(parameter, ("NA", "NA"))
        kind = TYPE_NAMES.get(ptype, ptype.lower())
        if low != "NA" and high != "NA":
            low, high = shown_number(family, parameter, low), shown_number(family, parameter, high)
            facts.append(("Range", f"{html.escape(low)} to {html.escape(high)} ({html.escape(kind)})"))
        else:
            facts.append(("Range", html.escape(kind) + (f", at most {length} characters" if length else "")))
    if parameter in family.defaults:
        value = family.defaults[parameter] if enum else shown_number(family, parameter, family.defaults[parameter])
        meaning = dict(choices_of(family, widget, parameter)).get(value) if enum else None
        shown = f"<code>{html.escape(value)}</code>" + (f" ({html.escape(meaning)})" if meaning and meaning != value else "")
        facts.append(("Default", shown))
    unit = unit_of(dialog, widget.get("name")) if widget is not None and dialog is not None else ""
    model, own = pages.MODEL_UNITS.get(family.name, {}).get(CHANNEL_PREFIX.sub("", parameter), (None, None))
    if unit and model:
        unit += f" ({own} on the {model})"
    if unit:
        facts.append(("Unit", html.escape(unit)))
    facts.append(("Page", html.escape(title)))
    rows = "\n".join(f"<dt>{name}</dt><dd>{value}</dd>" for name, value in facts)
    return (f'<h2 id="{html.escape(parameter)}">{html.escape(label)}</h2>\n<dl>\n{rows}\n</dl>')


def page_parameters(family, dialog):
    """[(widget, parameter)] of the page's widgets that name parameters, in page order."""
    found, seen = [], set()
    body = dialog.find("container") if dialog is not None else None
    for widget in (body.iter() if body is not None else []):
        if widget.tag in ("callback", "item", "plot"):
            continue
        parameter = family.parameter_of(widget)
        if parameter and parameter not in seen:
            seen.add(parameter)
            found.append((widget, parameter))
    return found


# ---- Pages


def href(path):
    """A link's address: the path with its blanks and other characters escaped."""
    return html.escape(urllib.parse.quote(path))


def page(title, language, body):
    lang = "de" if language == "049" else "en"
    return "\n".join([
        "<!DOCTYPE html>",
        f'<html lang="{lang}">',
        "<head>",
        '<meta charset="utf-8">',
        f"<title>{html.escape(title)}</title>",
        "</head>",
        "<body>",
        body,
        "</body>",
        "</html>",
        "",
    ])


def parameter_block(language, top):
    """The parameters the page was opened with; top is the way up to the top help folder."""
    t = TEXTS[language]
    rows = "\n".join(f'<dt>{name}</dt><dd id="{name}"></dd>' for name in ("Topic", "RelPath", "Dev", "Lang"))
    return "\n".join([
        f'<p hidden>{t["device"]} <a id="device" href="#"></a></p>',
        "<details>",
        f'<summary>{t["parameters"]}</summary>',
        f'<p><code id="search"></code></p>',
        f"<dl>\n{rows}\n</dl>",
        "</details>",
        f'<script src="{html.escape(top)}{SCRIPT_FILE}"></script>',
    ])


def content_page(title, paragraphs, top):
    """A topic's or a family's page; top is the way up to the top help folder."""
    body = "\n".join([f"<h1>{html.escape(title)}</h1>"] + paragraphs + [
        parameter_block("000", top),
        f'<p><a href="{html.escape(top)}Index_000.htm">{TEXTS["000"]["back"]}</a></p>',
    ])
    return page(title, "000", body)


def family_pages(family, pages_out, index):
    """The family's topic pages and its device page into pages_out; its index entries into index."""
    top = up_to_top(family.folder)
    titles = {name: title for name, title, _ in family.tree}
    listed = []
    for name, title, topic in family.tree:
        dialog = family.dialogs.get(name)
        if dialog is None:
            continue
        described = [describe(family, dialog, w, p, title) for w, p in page_parameters(family, dialog)]
        intro = (f"<p>The page <b>{html.escape(title)}</b> of the {html.escape(family.name)} shows "
                 f"these parameters.</p>" if described else
                 f"<p>The page <b>{html.escape(title)}</b> of the {html.escape(family.name)}.</p>")
        path = f"{family.folder}/{topic}_000.htm"
        pages_out[path] = content_page(title, [intro] + described, top)
        listed.append((title, path))
    # The topics of help callbacks on fields: the parameters of the fields that name them.
    for topic, widgets in callback_topics(family.root).items():
        checked_topic(family.cgw_path, topic)
        path = f"{family.folder}/{topic}_000.htm"
        if path in pages_out:
            continue
        described = []
        for dialog_name, dialog in family.dialogs.items():
            for widget in dialog.iter():
                if widget in widgets and family.parameter_of(widget):
                    described.append(describe(family, dialog, widget, family.parameter_of(widget),
                                              titles.get(dialog_name, dialog_name)))
        pages_out[path] = content_page(topic, [f"<p>{html.escape(topic)} on the {html.escape(family.name)}.</p>"]
                                       + described, top)
    items = "\n".join(f'<li><a href="{href(os.path.basename(p))}">{html.escape(t)}</a></li>' for t, p in listed)
    pages_out[f"{family.folder}/{DEVICE_PAGE}"] = content_page(
        family.name, [f"<p>The parameter pages of the {html.escape(family.name)}:</p>", f"<ul>\n{items}\n</ul>"], top)
    index.append((family.name, f"{family.folder}/{DEVICE_PAGE}", listed))


def index_page(language, families, program):
    t = TEXTS[language]
    parts = [f'<h1>{t["index"]}</h1>', f'<p>{t["intro"]}</p>']
    for name, device_path, listed in families:
        items = "\n".join(f'<li><a href="{href(p)}">{html.escape(title)}</a></li>' for title, p in listed)
        parts += [f'<h2><a href="{href(device_path)}">{html.escape(name)}</a></h2>', f"<ul>\n{items}\n</ul>"]
    items = "\n".join(f'<li><a href="{href(p)}">{html.escape(title)}</a></li>' for title, p in program)
    parts += [f'<h2>{t["program"]}</h2>', f"<ul>\n{items}\n</ul>", parameter_block(language, "")]
    return page(t["index"], language, "\n".join(parts))


def up_to_top(folder):
    return "../" * len(folder.split("/"))


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(DATA, "Help")
    out = {}
    families = []
    for name in sorted(FAMILY_FOLDERS):
        family_pages(Family(name), out, families)
    program = []
    for resource in SHARED_RESOURCES:
        for topic in shared_topics(os.path.join(DATA, resource)):
            path = topic + "_000.htm"
            if path in out:
                continue
            out[path] = content_page(topic, [f"<p>The dialog {html.escape(topic)} of the program.</p>"], "")
            program.append((topic, path))
    for language in TEXTS:
        out[f"Index_{language}.htm"] = index_page(language, families, program)
    out[SCRIPT_FILE] = SCRIPT

    for path, text in sorted(out.items()):
        full = os.path.join(target, *path.split("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as stream:
            stream.write(text)


if __name__ == "__main__":
    main()
