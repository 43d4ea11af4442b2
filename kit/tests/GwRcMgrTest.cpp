/*
 * Tests for the default resource manager: registering resource files from disk, from text in
 * memory or through search folders, binding callback names to function tables, and choosing
 * between two files that define the same name. Each test writes its resources into the fixture's
 * temporary folder and then checks load, free, unuse and the error reports. A table given to
 * use_func_desc goes with the file registered just before it, so the calls must come in the order
 * use, then use_func_desc.
 */
#include "KitFixture.h"

#include "kit/GwCore.h"
#include "kit/GwQt.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each function returns its own character, so a test can tell which table supplied the function
// bound to a name.
int fromA(GwCore*, GwEvent*, const GwUD&) { return 'A'; }
int fromB(GwCore*, GwEvent*, const GwUD&) { return 'B'; }
int onlyB(GwCore*, GwEvent*, const GwUD&) { return 'b'; }

// Both tables bind X::Same_CB and only B binds X::Other_CB; each table ends with a null pair.
const GwFuncDesc kTableA[] = {{"X::Same_CB", fromA}, {nullptr, nullptr}};
const GwFuncDesc kTableB[] = {{"X::Same_CB", fromB}, {"X::Other_CB", onlyB}, {nullptr, nullptr}};

class GwRcMgrTest : public KitTest {
protected:
    // Writes content into name inside the temporary folder and returns the full path; a failed
    // open is only a non-fatal failure, and the path is returned anyway.
    GwString write(const char* name, const char* content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return GwFromQString(path);
    }
    // Removed with the fixture, so files of one test never reach the next.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(GwRcMgrTest, NamesResolveInTheFilesOwnTablesFirstThenInAll)
{
    const GwString a = write("a.cgw",
        "<gwresource><dialog name=\"DA\"><button name=\"B\">"
        "<callback event=\"activate\" name=\"X::Same_CB\"/>"
        "<callback event=\"activate\" name=\"X::Other_CB\"/>"
        "</button></dialog><dialog name=\"Twice\" title=\"from a\"/></gwresource>");
    const GwString b = write("b.cgw", "<gwresource><dialog name=\"Twice\" title=\"from b\"/></gwresource>");
    GwRcMgr* mgr = gw_def_mgr();
    // This order pairs kTableA with a.cgw and kTableB with b.cgw.
    ASSERT_TRUE(mgr->use(a));
    ASSERT_TRUE(mgr->use_func_desc(kTableA));
    ASSERT_TRUE(mgr->use(b));
    ASSERT_TRUE(mgr->use_func_desc(kTableB));

    GwCore* da = mgr->load("DA");
    const auto callbacks = da->child("B")->callbacks(GwCB_ACTIVATE);
    ASSERT_EQ(callbacks.size(), 2u);
    // X::Same_CB in a.cgw comes from a's own table although B's has it too; X::Other_CB is missing
    // from A's table and falls back to B's, giving 'b'.
    EXPECT_EQ(callbacks[0].call(nullptr, nullptr), 'A');
    EXPECT_EQ(callbacks[1].call(nullptr, nullptr), 'b');
    EXPECT_EQ(callbacks[1].name, "X::Other_CB");

    // The file registered later wins.
    EXPECT_EQ(mgr->load("Twice")->title(), "from b");
    // Freeing drops the loaded instance, so the next load reads the resource again from the files
    // still registered.
    ASSERT_TRUE(mgr->free("Twice"));
    ASSERT_TRUE(mgr->unuse(b));
    EXPECT_EQ(mgr->load("Twice")->title(), "from a");
}

TEST_F(GwRcMgrTest, TablesGoOnlyWithASuccessfulRegistration)
{
    GwRcMgr* mgr = gw_def_mgr();
    // Refused because there is no registered file for the table to go with.
    EXPECT_FALSE(mgr->use_func_desc(kTableA));  // no file yet
    // A nameless, unclosed dialog makes the file fail, and the table after a refused file is
    // refused as well.
    EXPECT_FALSE(mgr->use(write("bad.cgw", "<gwresource><dialog></gwresource>")));
    EXPECT_FALSE(mgr->use_func_desc(kTableA));
    EXPECT_FALSE(mgr->use(""));
    // Nothing is registered, so the name stays unresolved and is recorded in unknown_names.
    EXPECT_EQ(mgr->resolve("X::Same_CB", ""), nullptr);
    EXPECT_EQ(mgr->unknown_names().size(), 1u);
    EXPECT_EQ(mgr->resolve("X::Same_CB", ""), nullptr);
    EXPECT_EQ(mgr->unknown_names().size(), 1u);  // reported once
}

TEST_F(GwRcMgrTest, RelativeNamesAreFoundInTheSearchFolders)
{
    write("texts.ngw", "<gwresource><text name=\"T\">here</text></gwresource>");
    GwRcMgr* mgr = gw_def_mgr();
    // With the folder added, the bare name "texts.ngw" is found, and is_used answers for that same
    // bare name.
    mgr->add_search_dir(GwFromQString(dir.path()));
    ASSERT_TRUE(mgr->use("texts.ngw"));
    EXPECT_TRUE(mgr->is_used("texts.ngw"));
    EXPECT_EQ(mgr->load("T")->text(), "here");
    // Leaves no temporary folder in the manager's search list after the test.
    mgr->clear_search_dirs();
}

TEST_F(GwRcMgrTest, UnknownElementsAreSkippedWithTheirContents)
{
    GwRcMgr* mgr = gw_def_mgr();
    // The unknown hologram element is skipped with its nested button, and parsing goes on at its
    // sibling Kept.
    ASSERT_TRUE(mgr->use(write("future.cgw",
        "<gwresource><dialog name=\"D\"><hologram name=\"H\"><button name=\"Inner\"/></hologram>"
        "<button name=\"Kept\"/></dialog></gwresource>")));
    GwCore* d = mgr->load("D");
    EXPECT_EQ(d->child("Inner"), nullptr);
    EXPECT_NE(d->child("Kept"), nullptr);
}

TEST_F(GwRcMgrTest, ResourceTextInMemoryRegistersLikeAFile)
{
    ASSERT_TRUE(gw_def_mgr()->use_text("fixture", R"(<gwresource>
  <dialog name="Tabs" title="Pages" title.049="Seiten"><tabcontainer name="ID_TAB" indent="32"/>
    <container name="BOX" border="1"/><button name="CLOSE_BUTTON" buttontype="2" style="17"/>
    <menuitem name="CHECK" checkable="1" text="Check" text.033="Cocher"/></dialog></gwresource>)"));
    // Language 49 picks the attributes ending in .049; CHECK has only a .033 variant, so its plain
    // text is used.
    gw_def_mgr()->set_language(49);
    ASSERT_TRUE(gw_def_mgr()->use_func_desc(kTableA));
    // A second text under a registered name still returns true and keeps the first content.
    EXPECT_TRUE(gw_def_mgr()->use_text("fixture", "ignored: already registered"));
    GwCore* tabs = gw_def_mgr()->load("Tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->child("ID_TAB")->indent(), 32);
    EXPECT_TRUE(tabs->child("CHECK")->is_checkable());
    EXPECT_TRUE(tabs->child("BOX")->has_border());
    EXPECT_EQ(tabs->child("CLOSE_BUTTON")->button_type(), 2);
    EXPECT_EQ(tabs->child("CLOSE_BUTTON")->style(), 17);
    // Texts of the language chosen, else the plain ones.
    EXPECT_EQ(tabs->title(), "Seiten");
    EXPECT_EQ(tabs->child("CHECK")->text(), "Check");
    // A truncated text is refused, leaves an error message and is not recorded under its name.
    EXPECT_FALSE(gw_def_mgr()->use_text("broken", "<gwresource><dialog name="));
    EXPECT_FALSE(gw_def_mgr()->last_error().isEmpty());
    EXPECT_FALSE(gw_def_mgr()->is_used("broken"));
}
