/*
 * Drives GwFileSelectorControl with answers queued through GwTest instead of a real dialog. Each
 * run() takes the next queued answer; with none left it behaves as cancelled. GwTest records the
 * title, directory and answer of every run, and the subclass hooks count the ok, cancel and
 * filter-change calls.
 */
#include "KitFixture.h"

#include "kit/GwFileSelectorControl.h"

namespace {

// Follows the user's steps as a subclass of the kit control does.
class Selector : public GwFileSelectorControl {
public:
    // Overrides the hooks only to count how often each one is called.
    Selector() : GwFileSelectorControl("IDD_FILESELECTOR", nullptr) {}
    void on_ok() override { ++oks; }
    void on_cancel() override { ++cancels; }
    void on_filter_change() override { ++filterChanges; }
    int oks = 0;
    int cancels = 0;
    int filterChanges = 0;
};

}  // namespace

using GwFileSelectorTest = KitTest;

TEST_F(GwFileSelectorTest, ScriptedChoicesAndCancelsAreRecorded)
{
    Selector s;
    s.set_title("Save script");
    s.set_filter("Script language files(*.scl)|*.scl|All files(*.*)|*");
    s.set_directory("/tmp");
    // Filter entries are numbered from 1 over the description|pattern pairs: entry 2 is the second
    // description, and entry 3 does not exist and reads empty.
    EXPECT_EQ(s.filter_text(2), "All files(*.*)");
    EXPECT_EQ(s.filter_text(3), "");

    // Two paths joined by '|' and filter entry 2 form one accepted answer.
    GwTest::queue_file("/tmp/a.scl|/tmp/b.scl", 2);
    GwTest::queue_file_cancel();
    // Consumes the queued choice: one on_ok call and one on_filter_change call for entry 2.
    EXPECT_TRUE(s.run());
    EXPECT_EQ(s.selection(), "/tmp/a.scl|/tmp/b.scl");
    EXPECT_EQ(s.filter_entry(), 2);
    EXPECT_EQ(s.oks, 1);
    EXPECT_EQ(s.filterChanges, 1);
    EXPECT_FALSE(s.run());
    EXPECT_FALSE(s.run());  // nothing queued: cancelled
    EXPECT_EQ(s.cancels, 2);

    const auto& runs = GwTest::file_selectors();
    // All three runs are recorded, including the one with nothing queued.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].title, "Save script");
    EXPECT_EQ(runs[0].directory, "/tmp");
    EXPECT_TRUE(runs[0].answer.accepted);
    EXPECT_FALSE(runs[1].answer.accepted);
}

TEST_F(GwFileSelectorTest, BitmapSelectorGivesTheLastFileChosen)
{
    GwBitmapSelectorControl s("BMP_OPEN", nullptr);
    EXPECT_EQ(s.filter_text(1), "Bitmap files(*.bmp)");
    GwTest::queue_file("/pics/a.bmp|/pics/b.bmp");
    ASSERT_TRUE(s.run());
    // With several paths chosen, file() gives the last one.
    EXPECT_EQ(s.file(), "/pics/b.bmp");
}
