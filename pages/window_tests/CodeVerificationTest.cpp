// The code verification page of the demo line scanner: the country text spread over seven
// parameters, the pop-up of the codes a list lacks, moving rows both ways, the limit of what the
// parameters hold, and a missing code table.

#include "app/tests/AppFixture.h"

#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "pages/CPageCodeVerification.h"

#include <QTemporaryDir>

using namespace apptest;

namespace {

// Fixture for the DXP73x "Edit Code Verification" page; a failed ASSERT in SetUp stops the test
// before its body, so each test may use m_page.
class CodeVerificationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        m_page = dynamic_cast<CPageCodeVerification*>(doc()->GetPageRoot()->FindPageByName("Edit Code Verification"));
        ASSERT_NE(m_page, nullptr);
        ASSERT_TRUE(m_page->is_valid());
    }

    EwRepository* repository() const { return doc()->GetRepository(); }
    GwCore* countries() const { return m_page->child("MxC"); }
    // AddDialog() is null while no pop-up is open, so this also returns null then.
    GwCore* popupList() const { return m_page->AddDialog() ? m_page->AddDialog()->child("MxC") : nullptr; }
    // The country text as the page shows it after reading these parameter values.
    void readCountries(const GwString& text)
    {
        // Writing every part to M0C..M6C before lesen() makes the page read exactly this text
        // instead of the device type's values.
        const std::vector<GwString> parts = CPageCodeVerification::SplitCountryText(text);
        for (int k = 0; k < 7; ++k)
            ASSERT_TRUE(repository()->set_value("M" + GwString::number(k) + "C", parts[static_cast<size_t>(k)], false));
        ASSERT_TRUE(m_page->lesen());
    }
    // Column 0 of each row holds the two-letter code; a null list gives an empty vector rather
    // than a crash.
    static std::vector<GwString> codesOf(GwCore* list)
    {
        std::vector<GwString> codes;
        for (int i = 0; list && i < list->item_count(); ++i)
            codes.push_back(list->item_text(i, 0));
        return codes;
    }

    CPageCodeVerification* m_page = nullptr;
};

// Zero or fewer repetitions give an empty string.
GwString repeated(const GwString& text, int times)
{
    GwString all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

}  // namespace

TEST_F(CodeVerificationTest, CountryTextSpreadsOverTheSevenParameters)
{
    struct Case {
        std::vector<GwString> parts;
        GwString joined;
    };
    // Each part is a three-digit length followed by that many characters, and "000" adds nothing,
    // so "005DE276" and "005FR250" join to "DE276FR250".
    const Case reading[] = {
        {{"004DE27", "000", "000", "000", "000", "000", "000"}, "DE27"},
        {{"005DE276", "005FR250", "000", "000", "000", "000", "000"}, "DE276FR250"},
    };
    for (const Case& c : reading)
        EXPECT_EQ(CPageCodeVerification::JoinCountryParts(c.parts), c.joined);

    // 600 characters fill the parts 250 at a time: 250, 250, then the remaining 100, leaving four
    // parts "000", so seven parts hold at most 1750 characters.
    const std::vector<GwString> stored = CPageCodeVerification::SplitCountryText(repeated("x", 600));
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored[0], "250" + repeated("x", 250));
    EXPECT_EQ(stored[1], "250" + repeated("x", 250));
    EXPECT_EQ(stored[2], "100" + repeated("x", 100));
    for (size_t k = 3; k < 7; ++k)
        EXPECT_EQ(stored[k], "000") << k;

    // Through the page: "0004" and the four characters reach the list; storing gives them back.
    repository()->set_value("M0C", "010DE276FR250", false);
    for (const char* name : {"M1C", "M2C", "M3C", "M4C", "M5C", "M6C"})
        repository()->set_value(name, "000", false);
    ASSERT_TRUE(m_page->lesen());
    EXPECT_EQ(codesOf(countries()), (std::vector<GwString>{"DE", "FR"}));
    // Without DE one five-character entry is left, so M0C gets length "005" and M1C stays empty.
    countries()->delete_item(0);
    ASSERT_TRUE(m_page->speichern());
    EXPECT_EQ(repository()->value("M0C", false), "005FR250");
    EXPECT_EQ(repository()->value("M1C", false), "000");
}

TEST_F(CodeVerificationTest, PopupOffersTheMissingCodesAndRowsMoveBothWays)
{
    readCountries("DE276FR250");
    // Insert opens the add pop-up, which offers only the table's codes that the list lacks.
    ASSERT_TRUE(GwTest::key(countries(), GwKEY_INSERT));
    GwCore* offered = popupList();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(m_page->AddDialog()->title().startsWith("Add to Countries"));
    const std::vector<GwString> codes = codesOf(offered);
    EXPECT_EQ(codes.size(), 11u);  // the table's thirteen without DE and FR
    EXPECT_EQ(std::count(codes.begin(), codes.end(), GwString("DE")), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), GwString("FR")), 0);
    EXPECT_EQ(offered->item_text(0), "AT|040|Austria");

    // A double click moves the row into the page's list.

    ASSERT_TRUE(GwTest::double_click(offered, 0));
    EXPECT_EQ(codesOf(countries()), (std::vector<GwString>{"DE", "FR", "AT"}));
    EXPECT_EQ(offered->item_count(), 10);

    // Delete puts the selected rows back into the open pop-up.

    ASSERT_TRUE(GwTest::pick_row(countries(), 0));
    ASSERT_TRUE(GwTest::key(countries(), GwKEY_DELETE));
    EXPECT_EQ(codesOf(countries()), (std::vector<GwString>{"FR", "AT"}));
    EXPECT_EQ(offered->item_count(), 11);
    // The returned row is placed at the end of the pop-up, index 10 of 11.
    EXPECT_EQ(offered->item_text(10, 0), "DE");

    // Storing also closes the pop-up; the two five-character entries left give the length "010".
    ASSERT_TRUE(m_page->speichern());
    EXPECT_EQ(m_page->AddDialog(), nullptr);
    EXPECT_EQ(repository()->value("M0C", false), "010FR250AT040");
}

TEST_F(CodeVerificationTest, CountryThatTheParametersCannotHoldStaysInThePopup)
{
    readCountries(repeated("AA000", 350));  // 1750 characters: full
    ASSERT_EQ(countries()->item_count(), 350);
    ASSERT_TRUE(GwTest::click(m_page->child("ADD_MxC")));
    GwCore* offered = popupList();
    ASSERT_NE(offered, nullptr);
    const int before = offered->item_count();
    const int beeps = GwTest::beeps();
    // One more five-character entry would pass 1750 characters, so the double click only beeps and
    // both lists keep their counts.
    ASSERT_TRUE(GwTest::double_click(offered, 0));
    EXPECT_EQ(GwTest::beeps(), beeps + 1);
    EXPECT_EQ(offered->item_count(), before);
    EXPECT_EQ(countries()->item_count(), 350);
}

TEST_F(CodeVerificationTest, MissingCodeTableShowsOneFatalErrorAndNoPopup)
{
    // An empty data directory holds no code table; QTemporaryDir removes it when the test ends.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    gb_InitMgr->SetDataDir(GwString(empty.path().toStdString()));
    const size_t boxes = GwTest::boxes().size();
    // Opening the pop-up needs the table, so this click gives exactly one message box and no
    // dialog.
    ASSERT_TRUE(GwTest::click(m_page->child("ADD_MJC")));
    ASSERT_EQ(GwTest::boxes().size(), boxes + 1);
    EXPECT_EQ(GwTest::boxes().back().text, "Fatal Error: Code-Verifier table file not found");
    EXPECT_EQ(m_page->AddDialog(), nullptr);
}
