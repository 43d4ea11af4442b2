/*
 * Tests for text sections read from texts.ngw through the default manager: looking up children by
 * name, caching and freeing loaded sections, depth-first find, verbatim Latin-1 text, database
 * values, refusal of broken or missing files, and a bound on nesting in the parser.
 */
#include "KitFixture.h"
#include "kit/GwQt.h"

#include <QTemporaryDir>
#include <QFile>

using GwTextObjectTest = KitTest;

TEST_F(GwTextObjectTest, SectionChildByNumberWithFallback)
{
    GwRcMgr* mgr = gw_def_mgr();
    ASSERT_TRUE(mgr->use(kitTestData("texts.ngw")));
    // Registering a file already in use still succeeds.
    EXPECT_TRUE(mgr->use(kitTestData("texts.ngw")));  // again: still fine

    GwCore* errors = mgr->load("Errors");
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->kind(), GwKind::TextObject);
    // Children are looked up by their name, here a number as text.
    EXPECT_EQ(errors->child("17")->text(), "Port %1 at %2 baud");
    EXPECT_EQ(errors->child("99"), nullptr);
    EXPECT_EQ(errors->child("0")->text(), "Unknown error");
    // Until it is freed, load returns the same instance.
    EXPECT_EQ(mgr->load("Errors"), errors);  // the cached instance

    // After free, is_loaded is false and the next load builds a new instance from the same
    // registered file.
    EXPECT_TRUE(mgr->free("Errors"));
    EXPECT_FALSE(mgr->is_loaded("Errors"));
    GwCore* again = mgr->load("Errors");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->child("61")->text(), "Yes");
    EXPECT_EQ(mgr->load("NoSuchSection"), nullptr);
}

TEST_F(GwTextObjectTest, FindIsDepthFirstAndIncludesTheStart)
{
    ASSERT_TRUE(gw_def_mgr()->use(kitTestData("texts.ngw")));
    GwCore* nested = gw_def_mgr()->load("Nested");
    ASSERT_NE(nested, nullptr);
    // The search is depth-first, so an X nested deeper in an earlier branch is found before later
    // ones; the start node matches its own name.
    EXPECT_EQ(nested->find("X")->text(), "deep first");
    EXPECT_EQ(nested->find("Nested"), nested);

    GwCore* family = gw_def_mgr()->load("CmdTxtDXP");
    ASSERT_NE(family, nullptr);
    // The first child lists the names, BR and PA, in file order.
    GwCore* names = family->first_child();
    ASSERT_EQ(names->child_count(), 2);
    EXPECT_EQ(names->nth_child(0)->id(), "BR");
    EXPECT_EQ(names->nth_child(1)->id(), "PA");
    // Redirection by a node's own text, as the command texts use it.
    GwCore* pa = family->child("PA");
    // PA's text is the name of another child of the family, looked up with it.
    GwCore* target = family->child(pa->text());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->find("1")->text(), "9600 baud");
}

TEST_F(GwTextObjectTest, VerbatimLatin1TextAndDatabaseValues)
{
    ASSERT_TRUE(gw_def_mgr()->use(kitTestData("texts.ngw")));
    // Leading and trailing blanks, the newline and the bytes above 0x7F are kept exactly.
    EXPECT_EQ(gw_def_mgr()->load("Verbatim")->text(), "  two\nlines \xAB\xDF\xBB ");
    EXPECT_EQ(gw_def_mgr()->database_value("TestTool"), "");
    EXPECT_EQ(gw_def_mgr()->database_value("Browser"), "viewer");
}

TEST_F(GwTextObjectTest, BrokenOrMissingFilesAreRefused)
{
    QTemporaryDir dir;
    struct Case {
        const char* content;  // null: file missing
    } cases[] = {
        {nullptr},
        {""},
        {"<gwresource><text name=\"A\">unclosed</gwresource>"},
        {"<other/>"},
        {"<gwresource><text name=\"A\"><text name=\"B\">x</text></gwresource>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbered names give each case a file of its own.
        const QString path = dir.filePath(QString("f%1.ngw").arg(n++));
        if (c.content) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_FALSE(gw_def_mgr()->use(GwFromQString(path))) << (c.content ? c.content : "missing");
        EXPECT_FALSE(gw_def_mgr()->last_error().isEmpty());
    }
    // None of the refused files made their text A loadable.
    EXPECT_EQ(gw_def_mgr()->load("A"), nullptr);
}

TEST_F(GwTextObjectTest, DeepNestingIsBounded)
{
    QByteArray doc = "<gwresource>";
    // One hundred nested text elements, more than the parser accepts.
    for (int i = 0; i < 100; ++i)
        doc += "<text name=\"n\">";
    for (int i = 0; i < 100; ++i)
        doc += "</text>";
    doc += "</gwresource>";
    // GwResourceFile parses the bytes directly, without the manager.
    GwResourceFile file;
    EXPECT_FALSE(file.parse(doc));
    EXPECT_TRUE(file.error().contains("deeply"));
}
