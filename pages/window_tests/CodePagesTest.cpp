// The code configuration and code-type pages of the demo line scanner, on the program's own
// windows: which controls each page binds, the choices that write a related parameter, and the
// rules that switch code types, their pages and the optimisation.

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CodeConfPages.h"
#include "pages/CodeTypePages.h"
#include "views/EwComboBox.h"
#include "views/EwIntArrayCont.h"
#include "views/EwScaledCtrlVw.h"

#include <typeinfo>

using namespace apptest;

namespace {

class CodePagesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        gb_InitMgr->set_unit("METRIC");
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    }

    CDlgHandler* page(const char* name) const { return doc()->GetPageRoot()->FindPageByName(name); }
    GwCore* widget(const char* pageName, const char* name) const { return page(pageName)->child(name); }
    EwRepository* repository() const { return doc()->GetRepository(); }

    GwTreeEntry* entry(const GwString& name) const
    {
        GwTreeEntry* found = nullptr;
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) {
            if (!found && e->user_data().text() == name)
                found = e;
        });
        return found;
    }
    // The page as the user sees it switched: its tree entry and its button on the code page.
    bool pageEnabled(const char* pageName) const
    {
        GwTreeEntry* e = entry(pageName);
        GwCore* button = widget("Edit Code Conf", ("BT " + GwString(pageName)).c_str());
        EXPECT_NE(e, nullptr) << pageName;
        EXPECT_NE(button, nullptr) << pageName;
        const bool treeOn = e && e->text_colour() != "grey";
        const bool buttonOn = button && button->is_enabled();
        EXPECT_EQ(treeOn, buttonOn) << pageName;
        return treeOn;
    }

    static int countOf(GwView& view, const std::type_info& type)
    {
        int count = 0;
        for (EwCtrlVw* ctrlVw : *view.GetCtrlArray())
            count += typeid(*ctrlVw) == type ? 1 : 0;
        return count;
    }
    static bool binds(GwView& view, const char* id)
    {
        for (EwCtrlVw* ctrlVw : *view.GetCtrlArray())
            if (ctrlVw->control() && ctrlVw->control()->id() == id)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(CodePagesTest, CodeTypePagesBindWhatTheirDialogsHold)
{
    // 2/5 interleaved: the demo's ten length controls, or one compound choice without "CEeA".
    CPage25IL& demo = dynamic_cast<CPage25IL&>(*page("Edit 25IL"));
    EXPECT_EQ(countOf(demo, typeid(EwComboBox)), 5);
    EXPECT_TRUE(binds(demo, "CEeA") && binds(demo, "CEee"));
    EXPECT_EQ(countOf(demo, typeid(EwCEeCCont)), 0);
    ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/CodePages.cgw")));
    CPage25IL compound(repository(), "25IL compound", doc(), ErrorHandler::AppFrm());
    ASSERT_TRUE(compound.is_valid());
    EXPECT_EQ(countOf(compound, typeid(EwCEeCCont)), 1);
    EXPECT_EQ(countOf(compound, typeid(EwComboBox)), 0);
    EXPECT_EQ(compound.ctrlSize(), 3);  // "CEeM", "CEeC", "CEeR"

    // Code 128 shows the Code 93 group's "I" as its fifth control.
    CDlgHandler& code128 = *page("Edit Code128");
    ASSERT_GE(code128.ctrlSize(), 5);
    EXPECT_EQ(code128.GetCtrlArray()->at(4)->control()->id(), "COiI");

    // Pharma's bar width in 1/100 mm under the metric unit.
    EwCtrlVw* width = page("Edit Pharma")->GetCtrlVwFromCtrl(widget("Edit Pharma", "COoS"));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(typeid(*width), typeid(EwScaledEdtBtn));
    EXPECT_EQ(width->GetUnitText(), "1/100mm");
    EXPECT_EQ(widget("Edit Pharma", "COoS")->text(), "50");
}

TEST_F(CodePagesTest, ChoiceOnUpcOrEanWritesItsNameIntoTheRelatedParameter)
{
    struct Case {
        const char* from;
        const char* choice;
        const char* target;
        const char* shownOn;
    };
    const Case cases[] = {
        {"Edit UPC", "2", "COdS", "Edit EAN"},
        {"Edit EAN", "1", "COcG", "Edit UPC"},
    };
    for (const Case& c : cases) {
        GwCore* choice = widget(c.from, "RELATED")->child(c.choice);
        ASSERT_NE(choice, nullptr) << c.from;
        ASSERT_TRUE(GwTest::click(choice)) << c.from;
        EXPECT_EQ(repository()->value(c.target, false), c.choice) << c.from;
        // Shown on the other page after its next reading, not before.
        CDlgHandler* other = page(c.shownOn);
        ASSERT_TRUE(other->lesen());
        EXPECT_EQ(other->value(c.target), c.choice) << c.shownOn;
    }
}

TEST_F(CodePagesTest, PharmaSwitchesTheOtherCodeTypesAndTheirPages)
{
    const char* conf = "Edit Code Conf";
    ASSERT_EQ(page(conf)->value("COaA"), "1");  // on by default, its page usable
    ASSERT_EQ(page(conf)->value("COfA"), "0");
    ASSERT_TRUE(pageEnabled("Edit Codabar"));
    ASSERT_FALSE(pageEnabled("Edit 25IND"));  // the reading ran the toggles' rules

    ASSERT_TRUE(GwTest::toggle(widget(conf, "COoA"), true));
    for (const char* toggle : {"COaA", "CObA", "COcA", "COdA", "UPCActive", "EANActive", "COfA", "TDvA"})
        EXPECT_FALSE(widget(conf, toggle)->is_enabled()) << toggle;
    EXPECT_TRUE(widget(conf, "COoA")->is_enabled());
    // Pages of the code types that are on go grey; those of code types off stay grey.
    EXPECT_FALSE(pageEnabled("Edit Codabar"));
    EXPECT_FALSE(pageEnabled("Edit Code128"));
    EXPECT_FALSE(pageEnabled("Edit 25IND"));

    ASSERT_TRUE(GwTest::toggle(widget(conf, "COoA"), false));
    for (const char* toggle : {"COaA", "CObA", "UPCActive", "COfA", "TDvA"})
        EXPECT_TRUE(widget(conf, toggle)->is_enabled()) << toggle;
    EXPECT_TRUE(pageEnabled("Edit Codabar"));
    EXPECT_TRUE(pageEnabled("Edit Code128"));
    EXPECT_FALSE(pageEnabled("Edit 25IND"));
    EXPECT_FALSE(pageEnabled("Edit Pharma"));  // its own rule follows its toggle
}

TEST_F(CodePagesTest, OptimizationIsUsableWhileAnyCodeTypeIsOn)
{
    const char* conf = "Edit Code Conf";
    const char* codeTypes[] = {"COaA", "CObA", "COcA", "COdA", "COeA", "COfA", "COiA",
                               "COjA", "COnA", "COoA", "COqA", "COrA", "TDvA"};
    for (const char* toggle : codeTypes) {
        if (GwCore* w = widget(conf, toggle)) {
            ASSERT_TRUE(GwTest::toggle(w, false)) << toggle;
        }
    }
    EXPECT_FALSE(pageEnabled("Edit Optimization"));

    ASSERT_TRUE(GwTest::toggle(widget(conf, "COiA"), true));
    EXPECT_TRUE(pageEnabled("Edit Optimization"));
    EXPECT_TRUE(pageEnabled("Edit Code93"));

    // PDF417 switches the optimisation on in the device's parameters.
    repository()->set_value("OIM", "0", false);
    ASSERT_TRUE(GwTest::toggle(widget(conf, "TDvA"), true));
    EXPECT_EQ(repository()->value("OIM", false), "1");
}

TEST_F(CodePagesTest, AddOnFlagsFollowTheFirstCharacterOfTheirCodeSetting)
{
    CDlgHandler& conf = *page("Edit Code Conf");
    GwCore* upc = conf.child("UPCActive");
    ASSERT_TRUE(GwTest::toggle(upc, false));
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"1", 0},              // one character says nothing: unchanged
        {"1000000000000", 1},  // first character sets it
        {"0000000000000", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(repository()->set_value("COcC", c.value, true)) << c.value;
        ASSERT_TRUE(conf.lesen());
        EXPECT_EQ(upc->value(), c.expected) << c.value;
    }
}

TEST_F(CodePagesTest, DependencyToggleWritesOnlyAWholeRule)
{
    auto& conf = dynamic_cast<CPageCodeConf&>(*page("Edit Code Conf"));
    GwCore* teach = conf.child("SZT");
    ASSERT_TRUE(GwTest::toggle(teach, true));  // the demo's "SZQ,1,0"
    EXPECT_EQ(repository()->value("SZQ", false), "1");
    ASSERT_TRUE(GwTest::toggle(teach, false));
    EXPECT_EQ(repository()->value("SZQ", false), "0");
    for (const char* rule : {"SZQ,1", ",1,0", "", "SZQ"}) {
        conf.OnSetDependency(teach, nullptr, GwUD(rule));
        EXPECT_EQ(repository()->value("SZQ", false), "0") << rule;
    }
}

TEST_F(CodePagesTest, DecoderChoiceWithoutDecoderSwitchesTheOptimizationOn)
{
    CDlgHandler& optimization = *page("Edit Optimization");
    GwCore* decoders = optimization.child("SZH");
    ASSERT_NE(decoders, nullptr);
    ASSERT_TRUE(GwTest::toggle(optimization.child("OIM"), false));
    EXPECT_FALSE(optimization.child("OIG")->is_enabled());
    ASSERT_TRUE(GwTest::toggle(decoders->child("ToggleStandard"), false));
    ASSERT_TRUE(GwTest::toggle(decoders->child("ToggleKlaro"), false));
    EXPECT_EQ(optimization.value("SZH"), "3");
    EXPECT_EQ(optimization.value("OIM"), "1");
    EXPECT_TRUE(optimization.child("OIG")->is_enabled());
}

TEST_F(CodePagesTest, NearestDistanceUnitFollowsTheProfileLength)
{
    struct Case {
        const char* type;
        const char* unit;
    };
    const Case cases[] = {{"DXP73x", "cm"}, {"MPT175", "mm"}};  // lengths 3 and 4
    for (const Case& c : cases) {
        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        CDlgHandler* conf = page("Edit Code Conf");
        EwCtrlVw* distance = conf->GetCtrlVwFromCtrl(conf->child("OPA"));
        ASSERT_NE(distance, nullptr) << c.type;
        EXPECT_EQ(distance->GetUnitText(), c.unit) << c.type;
    }
    // The camera reader's code types include Data Matrix and QR code.
    EXPECT_EQ(page("Edit Code Conf")->value("TDwA"), "1");
    EXPECT_EQ(page("Edit Code Conf")->value("TDsA"), "0");
}
