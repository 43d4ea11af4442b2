#pragma once
// What the sheet tests share: outside readers (zint, zbarimg, the poppler tools, Python) run
// through the script-file tests' program runner, and a symbol drawn as a PBM picture.

#include "sheets/Code128.h"
#include "views/tests/ScriptFileSupport.h"

#include <QFile>

#include <string>

namespace sheettest {

using scripttest::runProgram;

// The element list as a PBM picture: each module `scale` pixels wide, the bars `height` high.
inline bool writeSymbolPbm(const QString& path, const std::vector<BarElement>& elements, int scale = 3,
                           int height = 80)
{
    std::string row;
    for (const BarElement& e : elements)
        row.append(static_cast<size_t>(e.width * scale), e.colour == kBarBlack ? '1' : '0');
    std::string pbm = "P1\n" + std::to_string(row.size()) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (char c : row) {
            pbm += c;
            pbm += ' ';
        }
        pbm += '\n';
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pbm.data(), static_cast<qint64>(pbm.size())) ==
                                                  static_cast<qint64>(pbm.size());
}

// What zbarimg reads in the picture ("" when nothing), without the symbology prefix.
inline std::string zbarDecode(const QString& path)
{
    int code = 0;
    const std::string output = runProgram("zbarimg", {"--raw", "-q", path}, code);
    if (code != 0)
        return {};
    // The runner appends what the program wrote on stderr; the symbol is the first line.
    return output.substr(0, output.find('\n'));
}

}  // namespace sheettest
