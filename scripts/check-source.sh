#!/usr/bin/env bash
# Rules of the source tree that the build keeps, not people; ./test.sh runs this after configure.
#   scripts/check-source.sh [<file>...]      default: every C++ file and CMakeLists.txt git knows here
#
# Checks, each named in its findings:
#   layering     an #include that goes up the folder order (the table below, README's layout), or a
#                library of a folder's CMakeLists.txt (dxp_library ... LINKS) that links one above it:
#                pages/ and tools/ thus reach the main program only through views/CDocumentSeam.h
#   cctype       a <cctype> call (isdigit, toupper, ...) on a plain char: undefined for bytes >= 0x80
#   raw-owner    "return new", or a local made by "new" and returned by the same function: an owning raw
#                pointer handed to the caller instead of a std::unique_ptr
#   wording      a word naming the documents the code was written from, in code or comments
#   test-paths   a test or bench source writing a literal beside a path name of
#                platform/testing/TestPaths.h (they are C strings): scripts/convert-test-paths.py mends it
#
# The rare right exception says so where it stands, with its reason, in a comment on the line or on
# the line above:   // check-source: allow <check> (<why>)
# or for a whole file, in its first 30 lines:   // check-source: allow <check> in this file (<why>)
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 - "$@" <<'PY'
import pathlib
import re
import subprocess
import sys

# Which project folders a folder's own code may include (tests, fuzz targets and bench programs are
# programs on top and may include what they link). The longest matching folder decides.
LAYERS = {
    "kit": [],
    "platform": [],
    "xml": [],
    "portserver": [],
    "core": ["kit", "platform"],
    "sim": ["kit", "platform"],
    "devicelink": ["core", "kit", "platform", "portserver", "xml"],
    "views": ["devicelink", "core", "kit", "platform"],
    "monitor": ["views", "devicelink", "core", "kit", "platform"],
    "devicedialogs": ["views", "devicelink", "core", "kit", "platform"],
    "sheets": ["views", "devicelink", "core", "kit", "platform"],
    # pages/ and tools/ reach the device document through views/CDocumentSeam.h, never app/.
    "pages": ["views", "devicelink", "core", "kit", "platform"],
    "tools": ["pages", "monitor", "views", "devicelink", "core", "kit", "platform"],
    "app": ["tools", "pages", "sheets", "monitor", "devicedialogs", "views", "devicelink", "core", "kit",
            "platform"],
    "readerbasis": ["devicedialogs", "sheets", "views", "devicelink", "core", "kit", "platform"],
    "plugins": ["readerbasis", "devicedialogs", "sheets", "views", "devicelink", "core", "kit", "platform"],
    # PictureDrop: its two engines, the FTP side (server/) and the image side (viewer/), sit side by side on
    # the settings, accounts and files of base/; neither includes the other. Only imagetransfer/app/ takes
    # in both.
    "imagetransfer/base": ["platform"],
    "imagetransfer/server": ["imagetransfer/base", "platform"],
    "imagetransfer/server/ftpclient": ["imagetransfer/server", "imagetransfer/base", "platform"],
    "imagetransfer/viewer/gridcheck": [],
    "imagetransfer/viewer": ["imagetransfer/viewer/gridcheck", "imagetransfer/base", "platform"],
    "imagetransfer/gui": ["imagetransfer/base", "platform"],
    "imagetransfer/viewer/gui": ["imagetransfer/gui", "imagetransfer/viewer", "imagetransfer/viewer/gridcheck",
                                 "imagetransfer/base", "platform"],
    "imagetransfer/app/gui": ["imagetransfer/gui", "imagetransfer/server", "imagetransfer/base", "platform"],
    "imagetransfer/app": ["imagetransfer/app/gui", "imagetransfer/viewer/gui", "imagetransfer/gui",
                          "imagetransfer/server/ftpclient", "imagetransfer/viewer", "imagetransfer/viewer/gridcheck",
                          "imagetransfer/server", "imagetransfer/base", "platform"],
}
# Headers that include no project header and need no library, which every folder may include: the
# one place of a helper that kit/ and xml/, which sit beside platform/, share with the rest.
FREE_HEADERS = {"platform/HexDigit.h"}
PROGRAM_PARTS = re.compile(r"(^|/)(bench|[A-Za-z_]*tests|fuzz)(/|$)")


def literal_beside_test_path():
    """The older form of the tests' paths: a literal beside a name, or a name inside QStringLiteral."""
    try:
        header = pathlib.Path("platform/testing/TestPaths.h").read_text(encoding="utf-8")
    except OSError:
        return None
    names = "|".join(re.findall(r"^#define ([A-Z_]+) ::testpaths::", header, re.M))
    return re.compile(rf'\b({names})\s*"|"\s*({names})\b|QStringLiteral\(\s*({names})\b')


TEST_PATH_LITERAL = literal_beside_test_path()
# The sources that take their paths from that header (fuzz targets and the programs keep their own).
TEST_PATH_PARTS = re.compile(r"(^|/)(bench|tests|device_tests|app_tests|window_tests)(/|$)")

CCTYPE = re.compile(r"(?<![\w.>:])(?:std::|::)?(isalnum|isalpha|isblank|iscntrl|isdigit|isgraph|islower|isprint|"
                    r"ispunct|isspace|isupper|isxdigit|tolower|toupper)\(\s*([^()]*(?:\([^()]*\))?[^()]*)\)")
UNSIGNED_ARG = re.compile(r"^\s*(static_cast<\s*unsigned char\s*>|\(\s*unsigned char\s*\)|static_cast<\s*int\s*>"
                          r"\(\s*static_cast<\s*unsigned char)")
RAW_OWNER = re.compile(r"\breturn\s+new\b")
# "T* x = new", "auto* x = new", "auto x = new": a local that holds what new made.
NEW_LOCAL = re.compile(r"(?:\bauto\s*\*?|[\w:>]\s*\*)\s*(\w+)\s*=\s*new\b")
# Made with a parent, which owns it (Qt's objects and the kit's): a Qt or kit class given arguments, or
# a last argument that names the parent.
PARENTED = re.compile(r"\bnew\s+(?:Q|Gw)[A-Z]\w*\s*\((?!\s*\))|[(,]\s*(?:this|&\w+|\w*[pP]arent|owner)\s*\)\s*;")
RETURN_NAME = re.compile(r"\breturn\s+(\w+)\s*;")
QUOTED = re.compile(r'"(?:[^"\\]|\\.)*"' + r"|'(?:[^'\\]|\\.)*'")
# The words are spelt with a class so that this file does not name them itself.
SOURCE_WORDS = re.compile(r"\b(sp[e]cs?|sp[e]cifications?)\b|\bPart[s]?\s+\d+\.\d+|\bpi[e]ce-\d+",
                        re.IGNORECASE)
ALLOW = re.compile(r"check-source:\s*allow\s+([\w-]+)")
ALLOW_FILE = re.compile(r"check-source:\s*allow\s+([\w-]+)\s+in this file")


def source_files(args):
    if args:
        return args
    try:
        out = subprocess.run(["git", "ls-files", "*.cpp", "*.h", "*.hpp", "*.cc", "CMakeLists.txt", "*/CMakeLists.txt"],
                             capture_output=True, text=True, check=True).stdout
        files = out.splitlines()
    except (OSError, subprocess.CalledProcessError):  # not a git checkout: every source file but the builds'
        files = [str(p) for pattern in ("*.cpp", "*.h", "*.hpp", "*.cc", "CMakeLists.txt")
                 for p in pathlib.Path(".").rglob(pattern)]
    return sorted(f for f in files if not f.startswith("build/"))


LIBRARY = re.compile(r"\b(?:dxp_library|add_library)\s*\(\s*([\w-]+)")
LIBRARY_LINKS = re.compile(r"\bdxp_library\s*\(\s*([\w-]+)([^)]*)\)")


def library_folders():
    """The folder whose CMakeLists.txt makes each library of the tree."""
    folders = {}
    for cmake in pathlib.Path(".").rglob("CMakeLists.txt"):
        folder = cmake.parent.as_posix()
        if folder.startswith("build"):
            continue
        for m in LIBRARY.finditer(cmake.read_text(encoding="utf-8", errors="replace")):
            folders[m.group(1)] = folder
    return folders


LIBRARY_FOLDERS = library_folders()


def check_links(path, text, report):
    """A folder's libraries link only the libraries of the folders below it."""
    layer = layer_of(str(pathlib.PurePosixPath(path).parent))
    if not layer:
        return
    for m in LIBRARY_LINKS.finditer(text):
        links = re.search(r"\bLINKS\b(.*?)(?:\bSOURCES\b|$)", m.group(2), re.S)
        for library in links.group(1).split() if links else []:
            target = layer_of(LIBRARY_FOLDERS.get(library, ""))
            if target and target != layer and target not in LAYERS[layer]:
                report("layering", text.count("\n", 0, m.start()),
                       f"{layer}/ library {m.group(1)} links {library} of {target}/, above it")


def layer_of(path):
    best = None
    for folder in LAYERS:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def declared_unsigned(lines, index, argument):
    """The argument is a name declared as unsigned char or int on this line or the three above."""
    name = re.escape(argument.strip())
    window = " ".join(lines[max(0, index - 3): index + 1])
    return re.search(r"\b(unsigned char|int|char32_t|wint_t)\s+" + name + r"\b", window) is not None


def check_file(path, findings):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
    except OSError:
        return
    whole_file = {m.group(1) for line in lines[:30] for m in [ALLOW_FILE.search(line)] if m}

    def allowed(check, i):
        if check in whole_file:
            return True
        for line in lines[max(0, i - 1): i + 1]:
            m = ALLOW.search(line)
            if m and m.group(1) == check:
                return True
        return False

    def report(check, i, text):
        if not allowed(check, i):
            findings.append(f"{path}:{i + 1}: {check}: {text}")

    if pathlib.PurePosixPath(path).name == "CMakeLists.txt":
        check_links(path, "\n".join(lines), report)
        return
    layer = layer_of(path)
    program = PROGRAM_PARTS.search(path) is not None
    depth = 0
    new_locals = {}  # name -> the brace depth of the block that declares it, while that block is open
    for i, line in enumerate(lines):
        include = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
        if include and layer and not program:
            target = layer_of(include.group(1))
            if target and target != layer and target not in LAYERS[layer] and include.group(1) not in FREE_HEADERS:
                report("layering", i, f'{layer}/ includes "{include.group(1)}" from {target}/, above it')
        if include and path in FREE_HEADERS:
            report("layering", i, f'{path} is included by every folder: it includes no project header')
        code = line.split("//", 1)[0]
        for m in CCTYPE.finditer(code):
            argument = m.group(2)
            if not UNSIGNED_ARG.match(argument) and not declared_unsigned(lines, i, argument):
                report("cctype", i, f"{m.group(1)}({argument.strip()}) on what may be a plain char: "
                                    "cast to unsigned char")
        if RAW_OWNER.search(code):
            report("raw-owner", i, "an owning raw pointer handed out: return a std::unique_ptr")
        bare = QUOTED.sub('""', code)
        returned = RETURN_NAME.search(bare)
        if returned and returned.group(1) in new_locals:
            report("raw-owner", i, f"{returned.group(1)}, made by new above, handed out: return a std::unique_ptr")
        if not re.search(r"\bstatic\b", bare) and not PARENTED.search(bare):
            for m in NEW_LOCAL.finditer(bare):
                new_locals[m.group(1)] = depth
        for ch in bare:
            if ch == "{":
                depth += 1
            elif ch == "}":
                depth -= 1
                new_locals = {name: d for name, d in new_locals.items() if d <= depth}
        if TEST_PATH_LITERAL and TEST_PATH_PARTS.search(path):
            m = TEST_PATH_LITERAL.search(code)
            if m:
                report("test-paths", i, f"{next(g for g in m.groups() if g)} is a C string, not a literal: "
                                        "scripts/convert-test-paths.py writes testpaths::Join")
        words = SOURCE_WORDS.search(line)
        if words:
            report("wording", i, f'"{words.group(0)}": say what the code does, not where it was read')


findings = []
for path in source_files(sys.argv[1:]):
    check_file(path, findings)
for finding in findings:
    print("check-source: " + finding)
if findings:
    print(f"check-source: {len(findings)} finding(s); mend them, or mark a right exception "
          "with // check-source: allow <check> (<why>)", file=sys.stderr)
    sys.exit(1)
PY
