// Help in the running program: F1 on a field and on a tab, the control pop-up's help and quick info,
// and the Help menu, each reaching a stand-in browser with the topic, the family's folder and the
// family; the device type sets the help folder and dropping it resets it.

#include "AppFixture.h"

#include "pages/CDlgHandler.h"
#include "views/HelpManager.h"
#include "views/tests/HelpBrowserStandIn.h"

using namespace apptest;

namespace {

class HelpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({});
        startProgram();
        m_pBrowser = std::make_unique<HelpBrowserStandIn>(m_dir.filePath("bin"));
        gb_InitMgr->set_browser(GwString::fromQString(m_pBrowser->program()));
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    }
    void TearDown() override
    {
        m_pBrowser.reset();
        AppTest::TearDown();
    }

    GwCore* field(const char* name) const { return doc()->GetPageRoot()->FindPageByName("Edit Reading Conf")->child(name); }

    // Topic, RelPath, Dev and Lang the browser got after the action.
    QStringList helpFor(const std::function<void()>& action)
    {
        m_pBrowser->arm();
        action();
        QStringList values;
        for (const QJsonValue& v : m_pBrowser->report()["values"].toArray())
            values.append(v.toString());
        return values;
    }

    std::unique_ptr<HelpBrowserStandIn> m_pBrowser;
};

TEST_F(HelpTest, HelpKeyOnFieldsAndTabsOpensTheirTopics)
{
    EXPECT_EQ(HelpManager::m_sDevice, "DXP73x");
    // A field with a topic of its own, one without (its tab's), and the tab itself: each family has
    // its own pages, found in its own folder.
    EXPECT_EQ(helpFor([&] { GwTest::key(field("LKX"), GwKEY_F1); }),
              (QStringList{"Reading distance", ".", "DXP73x", "000"}));
    EXPECT_EQ(helpFor([&] { GwTest::key(field("LKB"), GwKEY_F1); }),
              (QStringList{"Edit Reading Conf", ".", "DXP73x", "000"}));
    EXPECT_EQ(helpFor([&] { GwTest::key(child("ID_TAB")->child("Edit Reading Conf"), GwKEY_F1); }),
              (QStringList{"Edit Reading Conf", ".", "DXP73x", "000"}));
    EXPECT_TRUE(GwTest::boxes().empty());

    // The Help menu opens the contents without parameters; it stays bound when the device goes.
    EXPECT_TRUE(helpFor([&] { GwTest::click(child("ID_HELP_CONTENTS")); }).isEmpty());
    doc()->RebuildViews();
    EXPECT_EQ(HelpManager::m_sHelpSubDir, "help");
    EXPECT_EQ(HelpManager::m_sDevice, "");
    EXPECT_TRUE(helpFor([&] { GwTest::click(child("ID_HELP_CONTENTS")); }).isEmpty());
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(HelpTest, ControlPopupOpensHelpAndQuickInfo)
{
    CDlgHandler* page = doc()->GetPageRoot()->FindPageByName("Edit Reading Conf");
    EwCtrlVw* distance = page->GetCtrlVwFromCtrl(field("LKX"));
    ASSERT_NE(distance, nullptr);
    GwView::m_pcoPopUpCallCtrlVw = distance;
    GwTest::queue_popup_choice("ID_CONTEXT_HELP");
    EXPECT_EQ(helpFor([&] { page->OpenCtrlVwPopup(); }).value(0), "Reading distance");

    GwTest::queue_popup_choice("ID_QUICK_INFO");
    page->OpenCtrlVwPopup();
    GwCore* info = field("LKX")->child("QuickInfoDlg");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->is_visible());
    EXPECT_EQ(info->child("ID_LBL_QUICK_INFO")->text(), "Nearest reading distance");
    GwView::m_pcoPopUpCallCtrlVw = nullptr;
}

}  // namespace
