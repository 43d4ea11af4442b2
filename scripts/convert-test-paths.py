#!/usr/bin/python3
"""Moves test sources from path literals to platform/testing/TestPaths.h.

The tests' paths (DXP_SOURCE_DIR, DXPSIM_PROGRAM, ...) were once string literals put on the compiler's
command line, so test code joined them to literals by writing them side by side:
    DXP_SOURCE_DIR "/data"            " " DXP_SOURCE_DIR "/x.py "          QStringLiteral(FANLINK_PROGRAM)
They are C strings now (see the header), and these become
    testpaths::Join(DXP_SOURCE_DIR, "/data")    testpaths::Join(" ", DXP_SOURCE_DIR, "/x.py ")    QString(FANLINK_PROGRAM)
and every file that names one includes the header. Files already converted are left as they are, so
the script can run again over the tree after a merge brought tests written the old way.

    scripts/convert-test-paths.py            every test and bench source of the tree (tests/, bench/, ...)
    scripts/convert-test-paths.py FILE...    these files only
It prints each file it changed; --check changes nothing and exits 1 if a file would change.
"""
import os
import re
import sys

HEADER = "platform/testing/TestPaths.h"


def header_names():
    """The path names the header defines (its #define lines), so the two never drift apart."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, HEADER), encoding="utf-8") as f:
        return set(re.findall(r"^#define ([A-Z_]+) ::testpaths::", f.read(), re.M))


PATHS = header_names()
# Literal macros that may stand in a run of literals beside a path (their value is the same everywhere).
LITERALS = {"SYSTEM_PYTHON"}
# Folders whose sources are compiled into test and bench programs only.
TEST_FOLDERS = {"tests", "device_tests", "app_tests", "bench"}

TOKEN = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])*')
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<space>\s+)
  | (?P<other>.)
''', re.S | re.X)


def tokens(text):
    """(kind, text) pairs; preprocessor lines are one token each, so #define bodies stay untouched."""
    out = []
    pos = 0
    at_line_start = True
    while pos < len(text):
        if at_line_start:
            m = re.match(r"[ \t]*#(?:[^\n\\]|\\.)*", text[pos:], re.S)
            if m:
                out.append(("directive", m.group(0)))
                pos += m.end()
                continue
        m = TOKEN.match(text, pos)
        kind = m.lastgroup
        out.append((kind, m.group(0)))
        pos = m.end()
        if kind == "space":
            at_line_start = "\n" in m.group(0)
        elif kind != "comment":
            at_line_start = False
    return out


def is_literal(tok):
    return tok[0] == "string" or (tok[0] == "name" and tok[1] in LITERALS)


def is_path(tok):
    return tok[0] == "name" and tok[1] in PATHS


def join_runs(toks):
    """Each run of adjacent literals holding a path name becomes one testpaths::Join call."""
    out = []
    i = 0
    while i < len(toks):
        if not (is_literal(toks[i]) or is_path(toks[i])):
            out.append(toks[i])
            i += 1
            continue
        # The run: literal-like tokens separated by blanks only.
        run = [i]
        j = i + 1
        while True:
            k = j
            while k < len(toks) and toks[k][0] == "space":
                k += 1
            if k < len(toks) and (is_literal(toks[k]) or is_path(toks[k])):
                run.append(k)
                j = k + 1
            else:
                break
        members = [toks[r] for r in run]
        if len(members) == 1 or not any(is_path(t) for t in members):
            out.extend(toks[i:j])
            i = j
            continue
        parts = []
        for t in members:
            if is_path(t):
                parts.append(t[1])
            elif parts and parts[-1] not in PATHS:
                parts[-1] += " " + t[1]
            else:
                parts.append(t[1])
        out.append(("name", "testpaths::Join(" + ", ".join(parts) + ")"))
        i = j
    return out


def unliteral_qstrings(toks):
    """QStringLiteral needs a literal: around a path it becomes QString."""
    out = list(toks)
    for i, tok in enumerate(out):
        if tok != ("name", "QStringLiteral"):
            continue
        depth = 0
        for k in range(i + 1, len(out)):
            if out[k] == ("other", "("):
                depth += 1
            elif out[k] == ("other", ")"):
                depth -= 1
                if depth == 0:
                    break
            elif is_path(out[k]) or (out[k][0] == "name" and out[k][1].startswith("testpaths::")):
                out[i] = ("name", "QString")
                break
    return out


def add_include(text):
    line = f'#include "{HEADER}"\n'
    if line in text:
        return text
    lines = text.splitlines(keepends=True)
    quoted = [n for n, l in enumerate(lines) if l.startswith('#include "')]
    if quoted:
        # Into the first block of project includes, in its order.
        block = [quoted[0]]
        while block[-1] + 1 < len(lines) and lines[block[-1] + 1].startswith('#include "'):
            block.append(block[-1] + 1)
        at = next((n for n in block if lines[n] > line), block[-1] + 1)
        lines.insert(at, line)
    else:
        # A block of its own after the last include.
        includes = [n for n, l in enumerate(lines) if l.startswith("#include") or l.startswith("#pragma once")]
        at = includes[-1] + 1 if includes else 0
        lines[at:at] = ["\n", line]
    return "".join(lines)


def convert(text):
    toks = tokens(text)
    if not any(is_path(t) for t in toks):
        return text
    toks = unliteral_qstrings(join_runs(toks))
    return add_include("".join(t[1] for t in toks))


def test_sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
        parts = set(os.path.relpath(folder, root).split(os.sep))
        if parts & TEST_FOLDERS:
            for name in files:
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(folder, name)


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not files:
        files = sorted(test_sources(root))
    changed = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            old = f.read()
        new = convert(old)
        if new != old:
            changed += 1
            print(os.path.relpath(path, root))
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(new)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
