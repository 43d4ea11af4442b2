#!/usr/bin/env bash
# The pages and the device functions reach the main program's document only through
# views/CDocumentSeam.h: no file of pages/ or tools/ outside their tests includes "app/", and
# neither library links the program library dxp_app (only dxp_app and the tests link both).
#   scripts/check-below-app.sh [<tree>]      default: this tree
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec /usr/bin/python3 - "$root" <<'PY'
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
findings = []
for folder in ("pages", "tools"):
    for path in sorted((root / folder).rglob("*")):
        relative = path.relative_to(root)
        if path.suffix not in (".h", ".cpp", ".inc") or "tests" in relative.parts:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").split("\n"), 1):
            if re.match(r'\s*#\s*include\s+"app/', line):
                findings.append(f"{relative}:{number}: includes the main program: {line.strip()}")
    cmake = root / folder / "CMakeLists.txt"
    if cmake.exists():
        text = cmake.read_text(encoding="utf-8")
        for call in re.finditer(r"dxp_library\s*\(([^)]*)\)", text):
            if re.search(r"\bdxp_app\b", call.group(1)):
                number = text.count("\n", 0, call.start()) + 1
                findings.append(f"{folder}/CMakeLists.txt:{number}: the library links dxp_app")
for finding in findings:
    print("check-below-app: " + finding)
sys.exit(1 if findings else 0)
PY
