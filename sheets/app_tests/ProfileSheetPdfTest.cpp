#include "app/tests/AppFixture.h"

#include "core/EwExtraCommands.h"
#include "sheets/ProfileSheetPrinter.h"
#include "sheets/TeachInProfiles.h"
#include "sheets/tests/SheetsSupport.h"

#include <QDir>

#include <algorithm>

namespace {

using apptest::AppTest;

class ProfileSheetPdfTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        sheet_settings = ProfileSheetSettings{};
        TeachInProfiles::m_bPRINTPRFloaded = false;
        sheet_check_offset = 0;  // plain Code 128, which any reader checks
    }
    void TearDown() override
    {
        sheet_check_offset = kProfileSheetOffset;
        AppTest::TearDown();
    }

    // What zbarimg reads on each page of the PDF rendered at 600 dpi, each page's symbols sorted.
    std::vector<std::vector<std::string>> symbolsPerPage(const QString& pdf)
    {
        int code = 0;
        const QString prefix = m_dir.filePath("page");
        sheettest::runProgram("pdftoppm", {"-r", "600", "-gray", "-png", pdf, prefix}, code);
        EXPECT_EQ(code, 0);
        QStringList pages = QDir(m_dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
        std::vector<std::vector<std::string>> result;
        for (const QString& page : pages) {
            const std::string out = sheettest::runProgram("zbarimg", {"--raw", "-q", m_dir.filePath(page)}, code);
            std::vector<std::string> symbols;
            size_t start = 0;
            // The runner appends the reader's stderr; symbols are the lines before it.
            while (code == 0 && start < out.size()) {
                const size_t end = out.find('\n', start);
                const std::string line = out.substr(start, end - start);
                if (line.rfind("Connection", 0) == 0)
                    break;
                symbols.push_back(line);
                start = end == std::string::npos ? out.size() : end + 1;
            }
            std::sort(symbols.begin(), symbols.end());
            result.push_back(symbols);
        }
        return result;
    }

    // The word as the reader returns it: the first two check symbols read as data.
    static std::string asRead(const GwString& word)
    {
        const auto checks = code128_check_symbols(word, 0);
        return word.str() + static_cast<char>(32 + checks[0]) + static_cast<char>(32 + checks[1]);
    }
};

}  // namespace

TEST_F(ProfileSheetPdfTest, TheDocumentPrintsTheDifferencesAsSymbolsAReaderDecodes)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    m_frame->Refresh();  // as the device-type list does after a choice
    ASSERT_TRUE(child("PROFILES")->is_visible());
    ASSERT_TRUE(child("PROFILE_SHEET")->is_visible());
    EwRepository* repository = doc()->GetRepository();
    ASSERT_TRUE(repository->set_value("LTW", "3000", true));
    ASSERT_TRUE(repository->set_value("HSB", "7", true));
    ASSERT_NE(doc()->GetExtraCommands(), nullptr);
    doc()->GetExtraCommands()->add_item("3XY1");
    doc()->GetExtraCommands()->add_item("3XZ2");

    const QString pdf = m_dir.filePath("sheet.pdf");
    GwTest::print_to_pdf(GwString::fromQString(pdf));
    // Three symbols a page (the layout set here, not the default file's): five words, two pages.
    TeachInProfiles::m_bPRINTPRFloaded = true;
    sheet_settings.codes_per_page = 3;
    ASSERT_TRUE(GwTest::click(child("PROFILE_SHEET")));

    const std::vector<GwString> expected = {"3PRF1", "3PRH0", "3LTW3000", "3XY1", "3XZ2"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(GwTest::boxes().size(), 0u);
    ASSERT_EQ(GwTest::printed_pages().size(), 2u);

    const auto pages = symbolsPerPage(pdf);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> first = {asRead(expected[0]), asRead(expected[1]), asRead(expected[2])};
    std::vector<std::string> second = {asRead(expected[3]), asRead(expected[4])};
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(pages[0], first);
    EXPECT_EQ(pages[1], second);

    int code = 0;
    const std::string text = sheettest::runProgram("pdftotext", {"-layout", pdf, "-"}, code);
    ASSERT_EQ(code, 0);
    for (const char* seen : {"Kopfzeile aus Code-File", "Fu\xC3\x9Fzeile aus Code-File", "Page 1 of 2", "Page 2 of 2",
                             "3LTW3000", "3PRH0"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
    // The border numbers, left and right of each symbol.
    EXPECT_NE(text.find("5"), std::string::npos);
}

TEST_F(ProfileSheetPdfTest, TheOptionsRunModallyAndTheItemsFollowTheFamily)
{
    startProgram();
    EXPECT_FALSE(child("PROFILES")->is_visible());  // no device type: no profiles
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    m_frame->Refresh();
    ASSERT_TRUE(child("PROFILES")->is_visible());
    GwTest::script_dialog("TeachInOptions", [](GwCore* d) {
        d->child("codes_per_page")->set_text("5");
        GwTest::queue_answer(GwANSWER_NO);  // not saved in a file now
        GwTest::click(d->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("PROFILES")));
    EXPECT_EQ(GwTest::pending_scripts("TeachInOptions"), 0);
    EXPECT_EQ(sheet_settings.codes_per_page, 5);
    EXPECT_EQ(UnsavedOptions, 1);
}
