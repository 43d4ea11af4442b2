#pragma once
// What the sheet tests share: outside readers (zint, zbarimg, the poppler tools, Python) run
// through the script-file tests' program runner, and a symbol drawn as a PBM picture.

#include "platform/testing/TestPaths.h"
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

#include "core/InitMgr.h"
#include "sheets/ProfileSheetPrinter.h"
#include "sheets/TeachInProfiles.h"

namespace sheettest {

inline const GwFuncDesc kSheetFuncDesc[] = {
    {"TeachInProfiles::Show_CB", &GwView::Show_CB},
    {"TeachInProfiles::Create_CB", &TeachInProfiles::Create_CB},
    {"TeachInProfiles::Ok_CB", &TeachInProfiles::Ok_CB},
    {"TeachInProfiles::Cancel_CB", &TeachInProfiles::Cancel_CB},
    {"TeachInProfiles::FileOpen_CB", &TeachInProfiles::FileOpen_CB},
    {"TeachInProfiles::FileSave_CB", &TeachInProfiles::FileSave_CB},
    {"TeachInProfiles::FileSaveAs_CB", &TeachInProfiles::FileSaveAs_CB},
    {nullptr, nullptr},
};

inline GwString sheetTestData(const char* name)
{
    return GwString(testpaths::Join(DXP_SOURCE_DIR, "/sheets/tests/data/")) + name;
}

// The script-file set-up (private settings folder, message texts, the driver recording boxes) with
// the main program's dialogs and the printer module back at its defaults.
class SheetTest : public scripttest::ScriptFileTest {
protected:
    void SetUp() override
    {
        ScriptFileTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(scripttest::sourceData("dxpmain.cgw"))) << gw_def_mgr()->last_error();
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(kSheetFuncDesc));
        resetModule();
    }

    void TearDown() override
    {
        resetModule();
        gb_InitMgr->SetDataDir(GwString());
        ScriptFileTest::TearDown();
    }

    static void resetModule()
    {
        sheet_settings = ProfileSheetSettings{};
        words.clear();
        words_nbr = 0;
        UnsavedOptions = 0;
        prfsettingfile.clear();
        TeachInProfiles::m_bPRINTPRFloaded = false;
        sheet_check_offset = kProfileSheetOffset;
    }

    static void setWords(const std::vector<GwString>& texts)
    {
        words = texts;
        words_nbr = static_cast<int>(texts.size());
    }

    // Texts of the recorded pages, page by page.
    static std::vector<std::vector<GwString>> pageTexts()
    {
        std::vector<std::vector<GwString>> pages;
        for (const GwTest::PrintedPage& page : GwTest::printed_pages()) {
            pages.emplace_back();
            for (const GwTest::PrintedText& text : page.texts)
                pages.back().push_back(text.text);
        }
        return pages;
    }

    static std::vector<GwString> errorTexts()
    {
        std::vector<GwString> texts;
        for (const GwTest::BoxRecord& box : GwTest::boxes())
            texts.push_back(box.text);
        return texts;
    }
};

}  // namespace sheettest
