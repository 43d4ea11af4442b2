#include "SheetsSupport.h"

#include "core/EwExtraCommands.h"
#include "sheets/SheetConstants.h"

#include <QDir>

using sheettest::SheetTest;

namespace {

// A dialog whose n-th command-file load fails (the file gone between the search and the reload).
class FailingLoads : public TeachInProfiles {
public:
    FailingLoads(EwRepository* repository, GwCore* parent, int failingLoad)
        : TeachInProfiles(repository, sheets::kOptionsDialog, parent), m_nFailing(failingLoad)
    {
    }
    int loads = 0;

protected:
    int load_command_file(FileRepositoryInterface* files, const GwString& path) override
    {
        return ++loads == m_nFailing ? -1 : TeachInProfiles::load_command_file(files, path);
    }

private:
    int m_nFailing;
};

class TeachInTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        TeachInProfiles::m_bPRINTPRFloaded = true;  // the built-in layout settings
        useFamily("DXP73x");
        // The device's values: the factory defaults, with the reading gate changed.
        ASSERT_EQ(m_pFiles->commandfile_to_repository(defaultCommandFile(), 0), 1);
        ASSERT_TRUE(m_pParameters->set_value("LTW", "3000", true));
        ASSERT_TRUE(m_pParameters->set_value("LTM", "1", true));
        ASSERT_TRUE(m_pParameters->set_value("HSB", "7", true));
        GwTest::reset();
    }

    // A device folder holding these fixture files, as the data folder.
    void deviceFolder(const std::vector<const char*>& names)
    {
        const QString folder = m_dir.filePath("data/DevDescr/DXP73x");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : names)
            ASSERT_TRUE(QFile::copy(sheettest::sheetTestData(name).toQString(), folder + "/" + name)) << name;
        gb_InitMgr->SetDataDir(TempPath("data"));
    }

    void run(TeachInProfiles& view, EwExtraCommands* extras = nullptr)
    {
        EXPECT_EQ(view.OnPrint(extras, m_pFiles.get()), 1);
    }
};

}  // namespace

TEST_F(TeachInTest, ClosestBaseAndAdditionGiveTheWordTableInBothGroupModes)
{
    deviceFolder({"3PRF3", "3PRF5", "3PRF7", "3PRH2", "3PRH4"});
    EwExtraCommands extras;
    extras.add_item("3XY1");
    struct Case {
        int groupFlag;
        std::vector<GwString> words;
    };
    const Case cases[] = {
        {1, {"3PRF3", "3PRH2", "3LTM1W3000", "3SZE1", "3XY1"}},
        {0, {"3PRF3", "3PRH2", "3LTM1", "3LTW3000", "3SZE1", "3XY1"}},
    };
    for (const Case& c : cases) {
        GwTest::reset();
        use_group_flag = c.groupFlag;
        EwRepository* repository = m_pParameters.get();
        TeachInProfiles view(repository, sheets::kOptionsDialog, &m_frame);
        run(view, &extras);
        // Ties keep the lower digit; the addition that does not lower the count is left out.
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(words_nbr, static_cast<int>(c.words.size()));
        // The profile values stay those of the chosen base and addition; the values are unchanged.
        EXPECT_EQ(m_pParameters->prf_value("HSB", true), "7");
        EXPECT_EQ(m_pParameters->prf_value("SZE", true), "2");
        EXPECT_EQ(m_pParameters->value("LTW", true), "3000");
        // The broken base was read without harm; nothing but its refused values was reported.
        for (const GwTest::BoxRecord& box : GwTest::boxes())
            EXPECT_EQ(box.text, ErrorHandler::warning(11));
        // The sheet was printed, one symbol a word, the words written under them.
        std::vector<GwString> printed;
        for (const auto& page : pageTexts())
            for (const GwString& text : page)
                if (std::find(c.words.begin(), c.words.end(), text) != c.words.end())
                    printed.push_back(text);
        EXPECT_EQ(printed, c.words);
    }
}

TEST_F(TeachInTest, MissingFilesAndAFailedReload)
{
    EwRepository* repository = m_pParameters.get();
    use_group_flag = 0;
    // No addition: Errors 44, and the sheet is printed all the same.
    deviceFolder({"3PRF3"});
    {
        TeachInProfiles view(repository, sheets::kOptionsDialog, &m_frame);
        run(view);
    }
    EXPECT_EQ(errorTexts(), std::vector<GwString>{ErrorHandler::error_msg(sheets::kNoAddition)});
    EXPECT_EQ(words, (std::vector<GwString>{"3PRF3", "3LTM1", "3LTW3000", "3SZE1", "3HSB7"}));
    EXPECT_FALSE(GwTest::printed_pages().empty());

    // No base: Errors 8, nothing printed.
    GwTest::reset();
    words.clear();
    deviceFolder({"3PRH2"});
    {
        TeachInProfiles view(repository, sheets::kOptionsDialog, &m_frame);
        run(view);
    }
    EXPECT_EQ(errorTexts(), std::vector<GwString>{ErrorHandler::error_msg(sheets::kNoBaseProfile)});
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(GwTest::printed_pages().empty());

    // The chosen base no longer loads: Errors 45 with its path, nothing printed. Loads: the ten
    // bases, 3PRF3 again with 3PRH2, then the final reload (the 13th).
    GwTest::reset();
    deviceFolder({"3PRF3", "3PRH2"});
    {
        FailingLoads view(repository, &m_frame, 13);
        run(view);
        EXPECT_EQ(view.loads, 13);
    }
    EXPECT_EQ(errorTexts(), std::vector<GwString>{ErrorHandler::error_msg(sheets::kProfileReloadFailed, 1) +
                                                  TempPath("data") + "/DevDescr/DXP73x/3PRF3"});
    EXPECT_TRUE(GwTest::printed_pages().empty());
}

TEST_F(TeachInTest, CommandsNoSymbolHoldsRefuseTheSheet)
{
    deviceFolder({"3PRF3"});
    ASSERT_TRUE(m_pParameters->set_value("DIN", "STRA\xDF" "E", true));
    EwRepository* repository = m_pParameters.get();
    TeachInProfiles view(repository, sheets::kOptionsDialog, &m_frame);
    run(view);
    ASSERT_FALSE(GwTest::boxes().empty());
    EXPECT_TRUE(GwTest::boxes().back().text.startsWith(ErrorHandler::error_msg(sheets::kTextNotCodable)));
    EXPECT_TRUE(GwTest::boxes().back().text.endsWith("STRA\xDF" "E"));
    EXPECT_TRUE(GwTest::printed_pages().empty());
}

TEST(TeachInGroups, ALongGroupIsSplitBetweenParameters)
{
    EwRepository repository;
    auto* group = new EwDataSet("AB");
    for (const char* name : {"ABS", "ABU", "ABV"})
        group->add_item(new EwString(name, "STRING"));
    repository.add_item(group);
    for (const char* name : {"ABS", "ABU", "ABV"}) {
        ASSERT_TRUE(repository.set_prf_value(name, "", true));
        ASSERT_TRUE(repository.set_value(name, std::string(80, name[2]).c_str(), true));
    }
    DynGwStringPtrArray lines;
    TeachInProfiles::difference_lines(repository, true, lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.stringAt(0), "3ABS" + GwString(std::string(80, 'S').c_str()) + "U" + std::string(80, 'U').c_str());
    EXPECT_EQ(lines.stringAt(1), "3ABV" + GwString(std::string(80, 'V').c_str()));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_LE(lines.stringAt(i).length(), kMaxSymbolText);
}
