#!/usr/bin/python3
"""Lists every numbered message the program's sources show and checks that txts.ngw has its text.

Each call site that names its number (a literal or a named constant) is resolved to section and
number; a number without a text in its section is reported and makes the exit status 1. Call sites
that pass a number computed at run time cannot be resolved here and are counted only.

    /usr/bin/python3 data/tools/check_message_numbers.py [--list] [source root]

--list prints, per call site, the file, line, section, number and the text it gets.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

SOURCE_DIRS = ["app", "core", "devicedialogs", "devicelink", "monitor", "pages", "platform", "portserver",
               "readerbasis", "sheets", "tools", "views", "xml", "plugins"]

# Functions that take a message number first, and the section they read.
FIXED_SECTION_CALLS = {
    "error_msg": "Errors", "warning": "Warnings", "GetInfStr": "SetupInfos", "GetAssistStr": "AssistInfos",
    "ErrorText": "Errors", "WarningText": "Warnings", "AssistText": "AssistInfos",
    "Warning": "Warnings", "warningText": "Warnings", "InfoBox": "Warnings",
}
SECTION_NAMES = {"kSectionErrors": "Errors", "kSectionWarnings": "Warnings",
                 "kSectionSetupInfos": "SetupInfos", "kSectionAssistInfos": "AssistInfos"}

CALL = re.compile(r"\b(" + "|".join(FIXED_SECTION_CALLS) + r")(?:\s+\w+)?\(\s*([A-Za-z_][\w:]*|\d+)\s*[,)]")
GETSTR = re.compile(r"\bGetStr\(\s*([A-Za-z_][\w:]*|\d+)\s*,\s*(\"\w+\"|[\w:]+)")
DECLARATION = re.compile(r"\b(?:constexpr|const)\s+(?:unsigned|int)(?:\s+int)?\s+(k\w+\s*=\s*\d+(?:\s*,\s*k\w+\s*=\s*\d+)*)\s*;")
CONSTANT = re.compile(r"(k\w+)\s*=\s*(\d+)")
NAMESPACE = re.compile(r"^\s*namespace\s+([\w:]+)\s*\{")


def source_files(root):
    for folder in SOURCE_DIRS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if d not in ("tests", "fuzz")]
            for name in files:
                if name.endswith((".cpp", ".h", ".inc")):
                    yield os.path.join(base, name)


def read_constants(files):
    """Every named number: its last name part -> {namespace-qualified name: value}."""
    constants = {}
    for path in files:
        namespaces = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                opened = NAMESPACE.match(line)
                if opened:
                    namespaces.append(opened.group(1))
                declared = [c for d in DECLARATION.findall(line) for c in CONSTANT.findall(d)]
                for name, value in declared:
                    qualified = "::".join(namespaces + [name])
                    constants.setdefault(name, {})[qualified] = int(value)
    return constants


def resolve(token, constants):
    """The number a literal or constant names; None when it is not one number."""
    if token.isdigit():
        return int(token)
    name = token.split("::")[-1]
    candidates = constants.get(name, {})
    if not candidates:
        return None
    matching = {v for q, v in candidates.items() if q.endswith(token)} or set(candidates.values())
    return matching.pop() if len(matching) == 1 else None


def read_texts(path):
    texts = {}
    for section in ET.parse(path).getroot():
        texts[section.get("name")] = {int(t.get("name")): (t.text or "") for t in section}
    return texts


def call_sites(files, constants):
    """(file, line, section, number or None, token) for every numbered-message call."""
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if "GwString ErrorText(unsigned" in line or "GwString WarningText(unsigned" in line:
                    continue  # the wrappers themselves
                for function, token in CALL.findall(line):
                    yield path, number, FIXED_SECTION_CALLS[function], resolve(token, constants), token
                for token, section in GETSTR.findall(line):
                    section = section.strip('"')
                    section = SECTION_NAMES.get(section.split("::")[-1], section)
                    yield path, number, section, resolve(token, constants), token


def main(argv):
    listing = "--list" in argv
    rest = [a for a in argv[1:] if a != "--list"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    root = os.path.normpath(root)
    files = sorted(source_files(root))
    constants = read_constants(files)
    texts = read_texts(os.path.join(root, "data", "txts.ngw"))
    missing = []
    unresolved = 0
    for path, line, section, number, token in call_sites(files, constants):
        where = f"{os.path.relpath(path, root)}:{line}"
        if number is None:
            unresolved += 1
            if listing:
                print(f"{where}\t{section}\t{token}\t(decided at run time)")
            continue
        text = texts.get(section, {}).get(number)
        if listing:
            print(f"{where}\t{section} {number}\t{token}\t{text!r}")
        if text is None:
            missing.append(f"{where}: {section} {number} ({token}) has no text in data/txts.ngw")
    for entry in missing:
        print(entry, file=sys.stderr)
    if listing:
        print(f"{unresolved} call sites pass a number decided at run time", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
