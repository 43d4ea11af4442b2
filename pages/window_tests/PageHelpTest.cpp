// Help on a field of a page, as F1 gives it: the page the browser gets describes that field's
// parameter, its text and its range or choices, for one field of each demo family.

#include "app/tests/AppFixture.h"
#include "views/tests/HelpBrowserStandIn.h"

#include "pages/CDlgHandler.h"
#include "views/HelpManager.h"

#include <QFile>

using namespace apptest;

namespace {

class PageHelpTest : public AppTest {};

}  // namespace

TEST_F(PageHelpTest, HelpOnAFieldDescribesItsParameter)
{
    startProgram();
    HelpBrowserStandIn browser(QString::fromStdString(path("browser").str()));
    gb_InitMgr->set_browser(GwString::fromQString(browser.program()));
    gb_InitMgr->set_language("000");
    const struct {
        const char* type;
        const char* page;
        const char* field;
        std::vector<const char*> shown;  // the parameter's text and what it may be
    } cases[] = {
        {"DXP73x", "Edit Device Conf", "DCN", {"Device number", "0 to 31"}},
        {"DXP73x", "Edit Reading Conf", "LKX", {"Reading distance near", "0 to 2500", "1/100mm"}},
        // The device's 0 to 98 shown with the profile's offset of 1, as the field takes it.
        {"MPT175", "Edit Reading Conf", "LKB", {"Focus step", "1 to 99"}},
        {"MPT125", "Edit Host Conf", "SPT", {"Protocol type", "Bus protocol"}},
        {"KWR755", "Edit Scanner Position", "OPD", {"Tilt beta", "0 to 359"}},
        {"WQE755", "Edit Network", "DIN", {"Device name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.page + " " + c.field);
        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        doc()->GetPageRoot()->ShowDialog(c.page);
        CDlgHandler* p = doc()->GetPageRoot()->FindPageByName(c.page);
        ASSERT_NE(p, nullptr);
        EwCtrlVw* field = p->GetCtrlVwFromCtrl(p->child(c.field));
        ASSERT_NE(field, nullptr);
        browser.arm();
        HelpManager::ContextHelp(field);
        const QJsonObject opened = browser.report();
        ASSERT_TRUE(opened["exists"].toBool()) << opened["path"].toString().toStdString();
        QFile page(opened["path"].toString());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const std::string text = page.readAll().toStdString();
        for (const char* shown : c.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in " << opened["path"].toString().toStdString();
    }
    EXPECT_TRUE(GwTest::boxes().empty());
}
