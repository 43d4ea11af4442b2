#!/usr/bin/env python3
"""Writes the help pages of the demo families: data/Help (or the folder given as the argument).

A page per help topic of the demo resource files: the topics of the help callbacks
("HelpManager::ContextHelp" with the topic as user data) and the help ids of the page tree's
entries. A topic used by one family only lies in that family's help folder, every other topic in
the top help folder. Each family folder also holds the device page "Device_000.htm". The top folder
holds the indexes "Index_000.htm" and "Index_049.htm".

The program opens a page with the parameters "?Topic=", "?RelPath=" (the way from the page's
folder down to the family's folder), "?Dev=" and "?Lang=" behind its address; every page shows
them and links the family's device page through RelPath.
"""

import html
import os
import sys
import xml.etree.ElementTree as ET

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The help folders the family classes name, below the data folder's "Help".
FAMILY_FOLDERS = {
    "DXP73x": "Devices/DXP_xxx/DXP_73x_72x/DXP_73x",
    "KWR755": "Devices/DXP_xxx/DXPX_715_705/KWR_755",
    "MPT17x": "Devices/MPT_xxx/MPT_17x",
    "MPT12x": "Devices/MPT_xxx/MPT_12x",
}
SHARED_RESOURCES = ["dxpmain.cgw", "dxpdll.cgw"]
HELP_CALLBACK = "HelpManager::ContextHelp"
DEVICE_PAGE = "Device_000.htm"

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
    "000": {"topic": "Help on", "parameters": "Opened with", "device": "Device page:",
            "index": "Help contents", "intro": "Topics of the parameter pages and dialogs:",
            "family": "Help on the device family", "back": "Contents"},
    "049": {"topic": "Hilfe zu", "parameters": "Geöffnet mit", "device": "Geräteseite:",
            "index": "Inhalt der Hilfe", "intro": "Themen der Parameterseiten und Dialoge:",
            "family": "Hilfe zur Gerätefamilie", "back": "Inhalt"},
}


def fail(message):
    sys.stderr.write(f"make_help_pages: {message}\n")
    sys.exit(1)


def plain_topic(topic):
    """A topic names a file: no separators, no leading dot, no control characters."""
    return (topic and not topic.startswith(".") and "/" not in topic and "\\" not in topic
            and all(ord(c) >= 0x20 for c in topic))


def topics_of(path):
    """The help topics of a resource file, in file order without repeats."""
    root = ET.parse(path).getroot()
    found = []
    for callback in root.iter("callback"):
        if callback.get("event") == "help" and callback.get("name") == HELP_CALLBACK:
            found.append((callback.text or "").split("\n")[0])
    for frame in root.findall("frame"):
        if frame.get("name") != "ParentDialog":
            continue
        for entry in frame.iter("container"):
            if entry.get("name") != "AllDialogs" and entry.get("help"):
                found.append(entry.get("help"))
    topics = []
    for topic in found:
        if not topic:
            continue  # an empty topic opens the index
        if not plain_topic(topic):
            fail(f"{path}: the help topic {topic!r} cannot name a page")
        if topic not in topics:
            topics.append(topic)
    return topics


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
        f'<p>{t["parameters"]}: <code id="search"></code></p>',
        f"<dl>\n{rows}\n</dl>",
        f'<p hidden>{t["device"]} <a id="device" href="#"></a></p>',
        f'<script src="{html.escape(top)}{SCRIPT_FILE}"></script>',
    ])


def content_page(title, text, top):
    """A topic's or a family's page; top is the way up to the top help folder."""
    body = "\n".join([
        f"<h1>{html.escape(title)}</h1>",
        f"<p>{text}</p>",
        parameter_block("000", top),
        f'<p><a href="{html.escape(top)}Index_000.htm">{TEXTS["000"]["back"]}</a></p>',
    ])
    return page(title, "000", body)


def index_page(language, links):
    t = TEXTS[language]
    items = "\n".join(f'<li><a href="{html.escape(href)}">{html.escape(text)}</a></li>' for text, href in links)
    body = "\n".join([
        f'<h1>{t["index"]}</h1>',
        f'<p>{t["intro"]}</p>',
        f"<ul>\n{items}\n</ul>",
        parameter_block(language, ""),
    ])
    return page(t["index"], language, body)


def up_to_top(folder):
    return "../" * len(folder.split("/"))


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(DATA, "Help")
    shared = []
    for name in SHARED_RESOURCES:
        shared += [t for t in topics_of(os.path.join(DATA, name)) if t not in shared]
    family_topics = {}
    for family in FAMILY_FOLDERS:
        family_topics[family] = topics_of(os.path.join(DATA, "DevDescr", family, family + ".cgw"))

    # A topic of one family only goes into that family's folder.
    pages = {}  # relative path -> text
    links = []
    all_topics = sorted(set(shared).union(*family_topics.values()))
    for topic in all_topics:
        users = [f for f, topics in family_topics.items() if topic in topics]
        folder = FAMILY_FOLDERS[users[0]] if len(users) == 1 and topic not in shared else ""
        path = (folder + "/" if folder else "") + topic + "_000.htm"
        text = f'{TEXTS["000"]["topic"]} &quot;{html.escape(topic)}&quot;.'
        pages[path] = content_page(topic, text, up_to_top(folder) if folder else "")
        links.append((topic, path))
    for family, folder in sorted(FAMILY_FOLDERS.items()):
        path = folder + "/" + DEVICE_PAGE
        pages[path] = content_page(family, f'{TEXTS["000"]["family"]} {html.escape(family)}.', up_to_top(folder))
        links.append((family, path))
    for language in TEXTS:
        pages[f"Index_{language}.htm"] = index_page(language, links)
    pages[SCRIPT_FILE] = SCRIPT

    for path, text in sorted(pages.items()):
        full = os.path.join(target, *path.split("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
