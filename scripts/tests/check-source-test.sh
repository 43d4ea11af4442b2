#!/usr/bin/env bash
# The source checks on planted files: each check finds its fault, names the check and the line, and
# an opt-out comment with its reason (on the line, the line above, or for the whole file) silences
# exactly that check. The tree as it stands passes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/kit" "$work/pages/tests" "$work/platform/testing"
cp "$here/check-source.sh" "$work/scripts/"
cp "$here/../platform/testing/TestPaths.h" "$work/platform/testing/"

failed=0
expect() {  # <file> <expected findings, one "line: check" per line, or empty>
  local file=$1 want=$2 got
  got=$("$work/scripts/check-source.sh" "$file" 2>/dev/null | sed -E 's/^check-source: [^:]+:([0-9]+): ([a-z-]+):.*/\1: \2/') || true
  if [[ $got != "$want" ]]; then
    printf 'FAIL: %s\n--- expected\n%s\n--- found\n%s\n' "$file" "$want" "$got"
    failed=1
  fi
}

cat >"$work/kit/Planted.cpp" <<'CPP'
#include "kit/GwString.h"
#include "app/CDeviceDoc.h"
#include "platform/SafePath.h"
bool digit(char c) { return std::isdigit(c); }
bool fine(char c) { return std::isdigit(static_cast<unsigned char>(c)); }
bool alsoFine(const std::string& s) { return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); }); }
int* make() { return new int(1); }
// as the SOURCE_WORD says
int* allowed() { return new int(2); }  // check-source: allow raw-owner (a test of the opt-out)
// check-source: allow cctype (a test of the opt-out above the line)
int lower(char c) { return std::tolower(c); }
CPP
# The word the wording check looks for, put together here so that this test does not name it.
word="spe"; word+="cification"
sed -i "s/SOURCE_WORD/$word/" "$work/kit/Planted.cpp"
expect kit/Planted.cpp "2: layering
3: layering
4: cctype
7: raw-owner
8: wording"

cat >"$work/pages/tests/PlantedTest.cpp" <<'CPP'
// check-source: allow raw-owner in this file (a test of the file-wide opt-out)
#include "app/tests/AppFixture.h"
int* make() { return new int(1); }
CPP
expect pages/tests/PlantedTest.cpp ""

# The tests' paths are C strings: a literal beside one (after, before) or one in QStringLiteral is the
# older form; the joined form and a name standing alone are right.
cat >"$work/pages/tests/PathsTest.cpp" <<'CPP'
#include "platform/testing/TestPaths.h"
const char* data = DXP_SOURCE_DIR "/data";
std::string line = std::string(SYSTEM_PYTHON) + " " DXP_SOURCE_DIR;
QString program = QStringLiteral(DXPSIM_PROGRAM);
const char* joined = testpaths::Join(DXP_SOURCE_DIR, "/data");
QString alone = QString(DXPSIM_PROGRAM);
CPP
expect pages/tests/PathsTest.cpp "2: test-paths
3: test-paths
4: test-paths"

# A local made by new and returned by the same function is an owner handed out as well; one whose
# block has closed, one made with its Qt parent or a static one is not.
mkdir -p "$work/core"
cat >"$work/core/PlantedLocal.cpp" <<'CPP'
#include "platform/HexDigit.h"
EwType* make(const char* name)
{
    auto* type = new EwType(name);
    const char* brace = "}";
    if (name) {
        return type;
    }
    return nullptr;
}
DynGwStringPtrArray* list()
{
    DynGwStringPtrArray* names = new DynGwStringPtrArray(10, 10);
    return names;
}
int* scoped(int* p)
{
    {
        int* p = new int(1);
        delete p;
    }
    return p;
}
QLabel* label(QWidget* parent)
{
    auto* l = new QLabel(parent);
    return l;
}
Registry* instance()
{
    static Registry* one = new Registry;
    return one;
}
std::unique_ptr<int> owned()
{
    auto p = std::make_unique<int>(1);
    return p;
}
CPP
expect core/PlantedLocal.cpp "7: raw-owner
14: raw-owner"

# Every folder may include a header that includes nothing of the project; such a header may not.
mkdir -p "$work/xml"
printf '#include "platform/HexDigit.h"\n#include "platform/SafePath.h"\n' >"$work/xml/PlantedHex.cpp"
expect xml/PlantedHex.cpp "2: layering"
printf '#pragma once\n#include "platform/SafePath.h"\n' >"$work/platform/HexDigit.h"
expect platform/HexDigit.h "2: layering"

# A library links only the folders below its own: tools/ never the main program's library.
mkdir -p "$work/app" "$work/tools"
printf 'dxp_library(dxp_app LINKS dxptools kit)\n' >"$work/app/CMakeLists.txt"
printf '# The device functions.\ndxp_library(dxptools LINKS dxp_app\n  kit SOURCES a.cpp)\n' >"$work/tools/CMakeLists.txt"
expect tools/CMakeLists.txt "2: layering"
expect app/CMakeLists.txt ""

# PictureDrop's two engines sit side by side on base/: neither includes the other, nor links it; only
# the program folder above takes in both.
mkdir -p "$work/imagetransfer/viewer" "$work/imagetransfer/server" "$work/imagetransfer/app"
printf '#include "imagetransfer/base/FileUtils.h"\n#include "imagetransfer/server/FtpServer.h"\n' \
  >"$work/imagetransfer/viewer/Planted.cpp"
expect imagetransfer/viewer/Planted.cpp "2: layering"
printf '#include "imagetransfer/base/IniFile.h"\n#include "imagetransfer/viewer/ImageCodec.h"\n' \
  >"$work/imagetransfer/server/Planted.cpp"
expect imagetransfer/server/Planted.cpp "2: layering"
printf '#include "imagetransfer/server/FtpServer.h"\n#include "imagetransfer/viewer/ImageCodec.h"\n' \
  >"$work/imagetransfer/app/Planted.cpp"
expect imagetransfer/app/Planted.cpp ""
printf 'dxp_library(picturedrop_server LINKS platform)\n' >"$work/imagetransfer/server/CMakeLists.txt"
printf 'dxp_library(picturedrop_viewer LINKS picturedrop_server platform)\n' >"$work/imagetransfer/viewer/CMakeLists.txt"
expect imagetransfer/viewer/CMakeLists.txt "1: layering"

if ! out=$("$here/check-source.sh" 2>&1); then
  echo "FAIL: the tree as it stands does not pass:"; echo "$out"; failed=1
fi
exit $failed
