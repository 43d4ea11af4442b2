#!/usr/bin/python3
"""Compiles data/tools/pagebindings.txt into pages/PageBindings.inc (one C row per page).

Run: /usr/bin/python3 data/tools/make_page_bindings.py [output]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "pagebindings.txt")
TARGET = os.path.join(HERE, "..", "..", "pages", "PageBindings.inc")
KIND = re.compile(r"^(P|R|T|C|S|D|SE|SE100|SC[0-9]+)$")
NAME = re.compile(r"^[A-Za-z0-9_]+$")


def rows(path):
    """(dialog, rows) per line; a malformed row is an error naming its line."""
    result = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            dialog, sep, body = line.partition(":")
            if not sep or not dialog.strip():
                raise SystemExit(f"{path}:{number}: no dialog name")
            for row in (r.strip() for r in body.split(";")):
                if row == "+AddItems" or not row:
                    continue
                widgets, _, kind = row.partition(" ")
                if not KIND.match(kind) or not all(NAME.match(w) for w in widgets.split(",")):
                    raise SystemExit(f"{path}:{number}: bad row {row!r}")
            result.append((dialog.strip(), body.strip()))
    return result


def render(pairs):
    quote = lambda text: '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
    lines = ["// Written by data/tools/make_page_bindings.py from data/tools/pagebindings.txt; edit that file."]
    lines += [f"{{{quote(dialog)}, {quote(body)}}}," for dialog, body in pairs]
    lines.append('{"", ""},')
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else TARGET
    with open(target, "w", encoding="utf-8") as out:
        out.write(render(rows(SOURCE)))
