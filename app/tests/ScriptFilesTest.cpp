// Script files in the document: the save question, saving, opening from the menu and the recent
// list, a new document for a chosen type, and closing.

#include "AppFixture.h"

#include "app/AppConstants.h"

#include "pages/CDlgHandler.h"

#include "views/FileRepositoryInterface.h"

using namespace apptest;

namespace {

class ScriptFilesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({.askForSave = true});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        GwTest::reset();
    }

    // An edit that the repository accepts.
    void edit(const char* name, const char* value)
    {
        ASSERT_TRUE(doc()->GetRepository()->set_value(name, value, true)) << name;
        ASSERT_NE(doc()->GetRepository()->HasChanged(), 0);
        doc()->GetPageRoot()->ReadAll();  // the pages show it, as if it had been typed there
    }

    // The parameters whose values differ from the profile's, "name=value;" each.
    std::string differences_of_profile() const
    {
        const EwRepository& r = *doc()->GetRepository();
        std::string text;
        for (int s = 0; s < r.size(); ++s)
            for (int p = 0; p < r.at(s)->size(); ++p) {
                const GwString name = r.at(s)->at(p)->name();
                if (r.value(name, true) != r.prf_value(name, true))
                    text += name.str() + "=" + r.value(name, true).str() + ";";
            }
        return text;
    }
};

}  // namespace

TEST_F(ScriptFilesTest, SaveQuestionWithoutAFileNameOffersANewScript)
{
    edit("LKX", "0123");
    GwTest::queue_answer(17);  // no: go on without saving
    EXPECT_EQ(doc()->QuerySave(false), 17);
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::warning(51, 1) + "\n" + ErrorHandler::warning(107));
    EXPECT_EQ(GwTest::boxes()[0].title, "DXPMain");
}

TEST_F(ScriptFilesTest, WithoutAskForSaveNothingIsAskedNorSaved)
{
    writeIni({.askForSave = false});
    gb_InitMgr->ReadInitFile();
    edit("LKX", "0123");
    EXPECT_EQ(doc()->QuerySave(false), 6);
    EXPECT_TRUE(GwTest::boxes().empty());
    EXPECT_TRUE(GwTest::file_selectors().empty());
}

TEST_F(ScriptFilesTest, SaveThatDoesNotHappenCountsAsCancel)
{
    edit("LKX", "0123");
    GwTest::queue_answer(10);  // yes, save
    GwTest::queue_file_cancel();
    EXPECT_EQ(doc()->QuerySave(false), 15);
    EXPECT_NE(doc()->GetRepository()->HasChanged(), 0);  // the edit is still there
    // A name in a folder that does not exist cannot be written: cancel too, and it says so.
    GwTest::queue_answer(10);
    GwTest::queue_file(path("no/such/folder/x.scl"));
    EXPECT_EQ(doc()->QuerySave(false), 15);
    EXPECT_NE(doc()->GetRepository()->HasChanged(), 0);
    // Closing the program stops there.
    GwTest::queue_answer(10);
    GwTest::queue_file_cancel();
    EXPECT_FALSE(doc()->CanClose());
    EXPECT_NE(doc()->GetRepository(), nullptr);
}

TEST_F(ScriptFilesTest, SavedScriptReadsBackIntoTheSameRepository)
{
    edit("LKX", "0123");
    edit("LTW", "0250");
    GwTest::queue_file(path("mine.scl"));
    EXPECT_EQ(doc()->SaveAsFile(), 1);
    EXPECT_EQ(doc()->GetFileTitle(), path("mine.scl"));
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
    EXPECT_EQ(gb_InitMgr->get_filename(0), path("mine.scl"));
    const std::string saved = differences_of_profile();
    EXPECT_TRUE(doc()->CloseFile());
    EXPECT_EQ(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetFileTitle(), "No File");

    GwTest::queue_file(path("mine.scl"));
    EXPECT_GT(doc()->ReadFromFile(child("OPEN")), 0);
    ASSERT_NE(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0123");
    EXPECT_EQ(doc()->GetRepository()->value("LTW", true), "0250");
    EXPECT_EQ(differences_of_profile(), saved);
    EXPECT_EQ(doc()->GetFileTitle(), path("mine.scl"));
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
}

TEST_F(ScriptFilesTest, RecentItemOpensItsEntryWithoutASelector)
{
    for (const char* name : {"a.scl", "b.scl", "c.scl", "d.scl"}) {
        GwTest::queue_file(path(name));
        ASSERT_EQ(doc()->SaveAsFile(), 1);
    }
    // The list now reads d, c, b, a: "FILE3" is the fourth, a.scl.
    GwTest::reset();
    GwCore* item = child("FILE3");
    ASSERT_NE(item, nullptr);
    EXPECT_GT(doc()->ReadFromFile(item), 0);
    EXPECT_TRUE(GwTest::file_selectors().empty());
    EXPECT_EQ(doc()->GetFileTitle(), path("a.scl"));
    EXPECT_TRUE(child("FILE0")->text().contains("a.scl"));
}

TEST_F(ScriptFilesTest, CancelledSelectorWhenOpeningIsSilent)
{
    GwTest::queue_file_cancel();
    EXPECT_EQ(doc()->ReadFromFile(child("OPEN")), 1);
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(ScriptFilesTest, NewFileSetsTheChosenTypeWithoutAName)
{
    GwTest::script_dialog("CreateNewFile", [](GwCore* dialog) {
        GwCore* list = dialog->child("ID_SELECT");
        ASSERT_GT(list->item_count(), 1);
        GwTest::choose(list, "MPT175");
        GwTest::click(dialog->child("ID_OK"));
    });
    EXPECT_EQ(doc()->NewFile(), 1);
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
    EXPECT_EQ(doc()->GetFileTitle(), "No File");
    EXPECT_EQ(gb_InitMgr->LastDeviceType(), "MPT175");
    GwTest::answer_dialog("CreateNewFile", 15);
    EXPECT_EQ(doc()->NewFile(), 1);
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
}

// A script of another device type than the document's opens only when the user agrees. Refused, the
// document stays as it was - its type, its values and the file it is saved to.
TEST_F(ScriptFilesTest, ScriptOfAnotherTypeOpensOnlyWhenAgreed)
{
    writeIni({.askForSave = false});
    gb_InitMgr->ReadInitFile();
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    GwTest::queue_file(path("other.scl"));
    ASSERT_EQ(doc()->Scripts().SaveAsFile(), 1);
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    edit("LKX", "0123");
    GwTest::queue_file(path("mine.scl"));
    ASSERT_EQ(doc()->Scripts().SaveAsFile(), 1);

    struct Case {
        int answer;
        const char* type;
        const char* title;
    };
    for (const Case& c : {Case{app::kAnswerNo, "DXP73x", "mine.scl"}, Case{app::kAnswerYes, "MPT175", "other.scl"}}) {
        SCOPED_TRACE(c.answer);
        GwTest::reset();
        GwTest::queue_file(path("other.scl"));
        GwTest::queue_answer(c.answer);
        doc()->Scripts().ReadFromFile(child("OPEN"));
        const GwString questionTitle = ErrorHandler::error_msg(app::kErrScriptTypeTitle);
        const auto& boxes = GwTest::boxes();
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box.title == questionTitle; }),
                  1);
        EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), c.type);
        EXPECT_EQ(doc()->GetFileTitle(), path(c.title));
        EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
        // Saving now writes the document's own file: a refused script stays as it was and still
        // asks (the next case) when it is opened.
        ASSERT_EQ(doc()->Scripts().WriteToFile(), 1);
    }
    GwTest::queue_answer(app::kAnswerYes);
    GwTest::queue_file(path("mine.scl"));
    ASSERT_GT(doc()->ReadFromFile(child("OPEN")), 0);
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0123");
}
