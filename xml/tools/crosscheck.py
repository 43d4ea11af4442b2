#!/usr/bin/python3
"""Reads every .xml file given (or every .xml file of the folders given) with Python's ElementTree
and with kitbag_dump, and compares the trees: names, attributes in order, and text.

Both sides are brought to the reader's own model first: characters below 0x20 read as blanks and
an element's text loses its blanks at both ends. Non-ASCII text is compared as its UTF-8 bytes.

usage: crosscheck.py KITBAG_DUMP PATH...
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def as_bytes_text(text):
    """ElementTree's str as the 8-bit text the reader keeps: UTF-8 bytes, one char per byte."""
    text = "".join(" " if ord(c) < 0x20 else c for c in (text or ""))
    return text.encode("utf-8").decode("latin-1")


def elementtree_lines(path):
    root = ET.parse(path).getroot()
    lines = []

    def walk(element, depth):
        lines.append({
            "depth": depth,
            "name": as_bytes_text(element.tag),
            "attrs": [[as_bytes_text(k), as_bytes_text(v)] for k, v in element.attrib.items()],
            "text": as_bytes_text(element.text).strip(" "),
        })
        for child in element:
            walk(child, depth + 1)

    walk(root, 0)
    return lines


def kitbag_lines(dump, path):
    out = subprocess.run([dump, path], capture_output=True, timeout=30, check=False)
    return [json.loads(line) for line in out.stdout.decode("ascii").splitlines()]


def files(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".xml"):
                    yield os.path.join(path, name)
        else:
            yield path


def main():
    dump, paths = sys.argv[1], sys.argv[2:]
    failures = 0
    count = 0
    for path in files(paths):
        count += 1
        expected = elementtree_lines(path)
        actual = kitbag_lines(dump, path)
        if expected != actual:
            failures += 1
            print(f"DIFFER {path}")
            for e, a in zip(expected + [None] * len(actual), actual + [None] * len(expected)):
                if e != a:
                    print(f"  ElementTree: {e}\n  Kitbag:      {a}")
                    break
    print(f"{count} documents, {failures} differ")
    if count == 0:
        print("no documents found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
