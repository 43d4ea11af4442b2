// The open and save dialog through the kit's test driver: the overwrite question, the default
// extension, the start folder, and the script object's current file name.

#include "views/tests/ScriptFileSupport.h"

#include "views/CFileSelector.h"

namespace scripttest {
namespace {

using scriptfile::kAnswerNo;
using scriptfile::kAnswerYes;

// Uses ScriptFileTest as it is: its temporary folder, frame window and script file object.
class FileSelectorTest : public ScriptFileTest {};

TEST_F(FileSelectorTest, SavingOverAnExistingFileAsksAndNoShowsTheDialogAgain)
{
    const GwString existing = TempPath("old.scl");
    writeBytes(existing, "x");
    // Mode 1 saves, as the save title checked below shows, and only saving asks before
    // overwriting.
    CFileSelector selector(scriptfile::kFileSelectorDialog, &m_frame, 1);
    GwTest::queue_file(existing);
    // The first choice is answered No, so the dialog opens again and the second choice, answered
    // Yes, is accepted.
    GwTest::queue_answer(kAnswerNo);
    GwTest::queue_file(existing);
    GwTest::queue_answer(kAnswerYes);
    EXPECT_EQ(selector.Go(GwString::fromQString(m_dir.path())), scriptfile::kSelectorAccepted);
    EXPECT_EQ(selector.GetFilename(), existing);
    ASSERT_EQ(GwTest::file_selectors().size(), 2u);
    // The second showing starts in the folder of the first.
    EXPECT_EQ(GwTest::file_selectors()[1].directory, GwTest::file_selectors()[0].directory);
    EXPECT_EQ(GwTest::file_selectors()[0].title, ErrorHandler::GetStr(scriptfile::msg::kSaveTitle, "SetupInfos"));
    ASSERT_EQ(GwTest::boxes().size(), 2u) << "once per showing";
    EXPECT_EQ(GwTest::boxes()[0].title, ErrorHandler::error_msg(scriptfile::msg::kOverwriteTitle));
    EXPECT_TRUE(GwTest::boxes()[0].text.endsWith(existing));

    // Without the question, or when opening, nothing is asked.
    GwTest::reset();
    CFileSelector quiet(scriptfile::kFileSelectorDialog, &m_frame, 1);
    quiet.SetCheckOverwrite(false);
    GwTest::queue_file(existing);
    EXPECT_EQ(quiet.Go(GwString()), scriptfile::kSelectorAccepted);
    CFileSelector opener(scriptfile::kFileSelectorDialog, &m_frame, 0);
    GwTest::queue_file(existing);
    EXPECT_EQ(opener.Go(GwString()), scriptfile::kSelectorAccepted);
    EXPECT_TRUE(GwTest::boxes().empty());
    // Index 1 is the opener, the second dialog since the reset.
    EXPECT_EQ(GwTest::file_selectors()[1].title, ErrorHandler::GetStr(scriptfile::msg::kOpenTitle, "SetupInfos"));
}

TEST_F(FileSelectorTest, DefaultExtensionFollowsTheFilterEntry)
{
    // The mode given to the selector, the path picked, the filter entry chosen with it, and the
    // name Go keeps.
    struct Case {
        int mode;
        const char* chosen;
        int entry;
        const char* name;
    } const cases[] = {
        {1, "/a/b|/a/new", 0, "/a/new.scl"},
        {1, "/a/new.txt", 0, "/a/new.txt"},
        {1, "/a.d/new", 1, "/a.d/new.scl"},
        {1, "/a/new", 2, "/a/new"},  // "All files"
        {0, "/a/new", 0, "/a/new"},
    };
    // Saving adds ".scl" unless the name has an extension or entry 2 is chosen; a dot in a folder
    // name does not count, and opening adds nothing.
    for (const Case& c : cases) {
        CFileSelector selector(scriptfile::kFileSelectorDialog, &m_frame, c.mode);
        GwTest::queue_file(c.chosen, c.entry);
        EXPECT_EQ(selector.Go(GwString()), scriptfile::kSelectorAccepted);
        EXPECT_EQ(selector.GetFilename(), c.name) << c.chosen << " entry " << c.entry;
    }
    CFileSelector pictures(scriptfile::kFileSelectorDialog, &m_frame, 1);
    pictures.SetFilter("Bitmap files(*.bmp)|*.bmp|All files(*.*)|*");
    // Without SetDefaultFilter the extension comes from the first filter entry's pattern "*.bmp".
    EXPECT_EQ(pictures.DefaultExtension(), ".bmp");
    pictures.SetDefaultFilter(2);
    EXPECT_EQ(pictures.DefaultExtension(), ".*");
}

TEST_F(FileSelectorTest, StartFolderAndCancel)
{
    CFileSelector selector(scriptfile::kFileSelectorDialog, &m_frame, 0);
    // No file is queued, so each showing ends as cancelled and Go returns kSelectorInitial.
    EXPECT_EQ(selector.Go(TempPath("no-such-folder")), scriptfile::kSelectorInitial);
    EXPECT_EQ(selector.Go(GwString()), scriptfile::kSelectorInitial);
    EXPECT_EQ(selector.Go(GwString::fromQString(m_dir.path())), scriptfile::kSelectorInitial);
    ASSERT_EQ(GwTest::file_selectors().size(), 3u);
    // A missing folder starts the dialog in ".", an empty one passes on as empty, and an existing
    // one as given.
    EXPECT_EQ(GwTest::file_selectors()[0].directory, ".");
    EXPECT_EQ(GwTest::file_selectors()[1].directory, "");
    EXPECT_EQ(GwTest::file_selectors()[2].directory, GwString::fromQString(m_dir.path()));
}

TEST_F(FileSelectorTest, CurrentFileNameAndTitle)
{
    useFamily("DXP73x");
    m_frame.set_title("DXP Setup [old.scl]");
    m_pFiles->update_appl_title();
    // With no file name set the title's bracket reads "No File", replacing the old name.
    EXPECT_EQ(m_frame.title(), "DXP Setup [No File]");

    m_pFiles->set_filename("a.scl");
    // Not forced and a name already set: the name comes back and no dialog is shown.
    EXPECT_EQ(m_pFiles->check_filename(0, false), "a.scl");
    EXPECT_TRUE(GwTest::file_selectors().empty());
    // Forced: asked, and a cancel keeps the current name.
    EXPECT_EQ(m_pFiles->check_filename(0, true), "");
    EXPECT_EQ(m_pFiles->get_filename(), "a.scl");
    GwTest::queue_file(TempPath("b"));
    // Mode 1 with the queued "b" adds the default extension, and the accepted name becomes the
    // current one.
    EXPECT_EQ(m_pFiles->check_filename(1, true), TempPath("b.scl"));
    EXPECT_EQ(m_pFiles->get_filename(), TempPath("b.scl"));
    m_pFiles->update_appl_title();
    EXPECT_EQ(m_frame.title(), "DXP Setup [" + TempPath("b.scl") + "]");
    ASSERT_EQ(GwTest::file_selectors().size(), 2u);
    // The forced dialogs start in the program's data path.
    EXPECT_EQ(GwTest::file_selectors()[1].directory, gb_InitMgr->GetDataPath());
    m_pFiles->reset_filename();
    EXPECT_EQ(m_pFiles->get_filename(), "");
}

}  // namespace
}  // namespace scripttest
