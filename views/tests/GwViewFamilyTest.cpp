// The DXP73x sample dialogs bound to the family repository: reading shows display forms, typing
// and storing gives device forms, range checks colour on key release.

#include "ViewsFixture.h"
#include "platform/testing/TestPaths.h"

namespace {

// Binds the sample family dialogs to the family repository through FamilyPage views and checks the
// round trip between the two. lesen fills widgets with display forms, and speichern writes typed
// or chosen values back in device form. CheckRange, run on key release, colours a field together
// with its label and unit without storing anything. The fixture loads the repository and the
// dialogs for each test and hands out pages through page(), which keeps each page alive until
// teardown. Other tests cover refused values while storing, clearing and defaults, tool tips, and
// the script a toggle runs while its page is shown.
struct Shown {
    const char* dialog;
    const char* widget;
    const char* text;
};

class GwViewFamilyTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_repo = familyRepository();
        m_pParent = useFamilyDialogs();
        ASSERT_TRUE(m_repo);
        ASSERT_NE(m_pParent, nullptr);
    }
    void TearDown() override
    {
        // The pages hold a raw pointer to the repository, so they are destroyed before it.
        m_pages.clear();
        m_repo.reset();
        ViewTest::TearDown();
    }

    FamilyPage* page(const char* name)
    {
        // Every call makes a new page, even for a name used before, and all of them stay alive
        // until TearDown.
        m_pages.push_back(std::make_unique<FamilyPage>(name, m_pParent, m_repo.get()));
        EXPECT_TRUE(m_pages.back()->is_valid()) << name;
        return m_pages.back().get();
    }

    std::unique_ptr<EwRepository> m_repo;
    GwCore* m_pParent = nullptr;
    std::vector<std::unique_ptr<FamilyPage>> m_pages;
};

TEST_F(GwViewFamilyTest, ReadingShowsTheDisplayFormOfEveryValueType)
{
    const Shown cases[] = {
        {"Laser", "LKS", "400"},   // enumerated character, mapped text
        {"Laser", "LKX", "100"},           // ranged integer without its padding
        {"Laser", "LKL", "01 02 03 04 "}, // integer list
        {"Laser", "LKV", "3"},             // spin button with its own items
        {"Host", "LTM", "Off"},            // enumerated integer, mapped text
        {"Host", "LTW", "2000"},           // digit range
        {"Host", "HSB", "9600"},           // shared baud-rate texts
        {"Host", "HSH", "None"},           // spin button filled from the mapping
        {"Host", "SPB", "02"},             // hex byte
        {"Host", "SPN", "DXP73X"},         // station name
        {"Output", "TFA", "CR"},           // control character by name
        {"Output", "TFQ", "HELLO"},        // length-prefixed text without its prefix
        {"Output", "AFA", "5"},            // signed integer
        {"Output", "ENA", "192.168.0.20"}, // dotted list
        {"Output", "DIN", "DXP73X DEMO UNIT 001"},
        {"DataProcessing", "DPL", "10"},   // first of several parameters
    };
    for (const char* name : {"Laser", "Host", "Output", "DataProcessing"})
        EXPECT_TRUE(page(name)->lesen()) << name;
    for (const Shown& c : cases) {
        GwCore* w = gw_def_mgr()->load(c.dialog)->child(c.widget);
        ASSERT_NE(w, nullptr) << c.widget;
        EXPECT_EQ(w->text(), GwString(c.text)) << c.widget;
    }
    // Toggles and radio buttons are checked by their numeric state rather than by text.
    EXPECT_EQ(gw_def_mgr()->load("Host")->child("LTI")->value(), 1);
    EXPECT_EQ(gw_def_mgr()->load("Host")->child("SPX")->value(), 0);
    EXPECT_EQ(gw_def_mgr()->load("DataProcessing")->child("DPp")->value(), 1);
}

TEST_F(GwViewFamilyTest, TypedValuesAreStoredInDeviceForm)
{
    struct Typed {
        const char* dialog;
        const char* widget;
        const char* text;
        const char* param;
        const char* device;
    };
    // The device form adds what the display form leaves out: zero padding to the stored width (250
    // becomes 0250, -7 becomes -07) and upper-case hex (1b becomes 1B). Text gets a two-digit
    // length in front, so the six characters of WORLD! become 06WORLD!. DPL is stored under the
    // parameter DPdL.
    const Typed cases[] = {
        {"Laser", "LKX", "250", "LKX", "0250"},
        {"Host", "LTW", "0150", "LTW", "0150"},
        {"Host", "SPB", "1b", "SPB", "1B"},
        {"Output", "AFA", "-7", "AFA", "-07"},
        {"Output", "TFQ", "WORLD!", "TFQ", "06WORLD!"},
        {"Output", "ENA", "10.0.0.1", "ENA", "10.0.0.1"},
        {"DataProcessing", "DPL", "42", "DPdL", "42"},
    };
    for (const Typed& c : cases) {
        GwView* view = page(c.dialog);
        GwCore* w = view->child(c.widget);
        ASSERT_NE(w, nullptr) << c.widget;
        // Reading first puts the current repository values into the page before the field is
        // retyped.
        view->lesen();
        w->set_text("");
        ASSERT_TRUE(GwTest::type(w, c.text)) << c.widget;
        EXPECT_TRUE(view->speichern()) << c.widget;
        EXPECT_EQ(m_repo->value(c.param, true), GwString(c.device)) << c.widget;
    }
    // Choices made by the user go the same way.
    GwView* host = page("Host");
    ASSERT_TRUE(host->lesen());
    ASSERT_TRUE(GwTest::choose(host->child("HSB"), GwString("19200")));
    ASSERT_TRUE(GwTest::toggle(host->child("SPX"), true));
    EXPECT_TRUE(host->speichern());
    EXPECT_EQ(m_repo->value("HSB", true), GwString("7"));  // its place in the list of rates
    EXPECT_EQ(m_repo->value("SPX", true), GwString("1"));
}

TEST_F(GwViewFamilyTest, RangeCheckOnKeyReleaseColoursFieldAndLabels)
{
    GwView* laser = page("Laser");
    ASSERT_TRUE(laser->lesen());
    GwCore* field = laser->child("LKX");
    GwCore* label = laser->child("L_LKX");
    GwCore* unit = laser->child("U_LKX");
    GwCore* other = laser->child("L_LKY");
    const GwPixel red = [] { GwPixel c = 0; GwCore::colour_by_name("red", &c); return c; }();

    field->set_text("");
    ASSERT_TRUE(GwTest::type(field, "9999"));  // above 2500
    // The field, its L_ label and its U_ unit text turn red together, while the label of another
    // field gets no colour.
    for (GwCore* w : {field, label, unit})
        EXPECT_EQ(w->foreground(), red) << w->id();
    EXPECT_FALSE(other->has_foreground());
    // Nothing was stored by the check: value and profile value are as before.
    EXPECT_EQ(m_repo->value("LKX", true), GwString("0100"));
    EXPECT_EQ(m_repo->prf_value("LKX", true), GwString("0100"));

    ASSERT_TRUE(GwTest::key(field, GwKEY_BACKSPACE));  // "999" is valid again
    EXPECT_EQ(field->text(), GwString("999"));
    for (GwCore* w : {field, label, unit})
        EXPECT_FALSE(w->has_foreground()) << w->id();
    // Clearing the colour stores nothing either, and only speichern writes the padded 0999.
    EXPECT_EQ(m_repo->value("LKX", true), GwString("0100"));
    EXPECT_TRUE(laser->speichern());
    EXPECT_EQ(m_repo->value("LKX", true), GwString("0999"));
}

TEST_F(GwViewFamilyTest, RangeCheckLeavesAnEmptyProfileValueAsItWas)
{
    // Fresh from the profile: no parameter has a profile value yet, and an empty hex byte or
    // control character reads back as "00" in device form.
    ScanRepoBuilder builder;
    builder.SetCommandTextFile(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/cmdtxt.ngw")));
    // A repository built directly from the profile, separate from m_repo.
    std::unique_ptr<EwRepository> fresh(builder.build_repo(familyFile("DXP73x.prf")));
    ASSERT_TRUE(fresh);
    struct Case {
        const char* dialog;
        const char* field;
        const char* typed;
        bool valid;
    };
    const Case cases[] = {
        {"Host", "SPB", "7F", true},
        {"Host", "SPB", "G1", false},
        {"Output", "TFA", "CR", true},
        {"Output", "TFA", "NOPE", false},
        {"Laser", "LKX", "0100", true},
        {"Laser", "LKX", "3000", false},
    };
    for (const Case& c : cases) {
        FamilyPage page(c.dialog, m_pParent, fresh.get());
        GwCore* field = page.child(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        ASSERT_NE(fresh->GetTypePtr(c.field), nullptr) << c.field;
        ASSERT_EQ(fresh->GetTypePtr(c.field)->stored_prf_value(), GwString()) << c.field;
        // Both the device form and the display form of the profile value are kept so they can be
        // compared after the check.
        const GwString keptRaw = fresh->prf_value(c.field, true);
        const GwString keptShown = fresh->prf_value(c.field, false);
        ASSERT_TRUE(field->set_text(c.typed)) << c.field << " " << c.typed;
        // The check must not fill the empty stored profile value or change what prf_value returns,
        // whether the typed text is valid or not.
        EXPECT_EQ(page.CheckRange(field, nullptr, fresh.get()), c.valid) << c.field << " " << c.typed;
        EXPECT_EQ(fresh->GetTypePtr(c.field)->stored_prf_value(), GwString()) << c.field << " " << c.typed;
        EXPECT_EQ(fresh->prf_value(c.field, false), keptShown) << c.field << " " << c.typed;
        EXPECT_EQ(fresh->prf_value(c.field, true), keptRaw) << c.field << " " << c.typed;
    }
}

TEST_F(GwViewFamilyTest, StoringRefusedValuesKeepsThemAndGoesOn)
{
    GwView* laser = page("Laser");
    ASSERT_TRUE(laser->lesen());
    laser->child("LKX")->set_text("3000");
    laser->child("LKY")->set_text("1200");
    // speichern reports the refused LKX but still stores LKY, and LKX keeps its old value.
    EXPECT_FALSE(laser->speichern());
    EXPECT_EQ(m_repo->value("LKX", true), GwString("0100"));
    EXPECT_EQ(m_repo->value("LKY", true), GwString("1200"));
}

TEST_F(GwViewFamilyTest, ClearAndDefaultsChangeOnlyTheWidgets)
{
    GwView* laser = page("Laser");
    ASSERT_TRUE(m_repo->set_default("LKX", "0300", true));
    ASSERT_TRUE(laser->lesen());
    // leeren empties the widgets only. Defaults then shows the repository default 0300 in display
    // form, 300, while the stored value stays 0100.
    laser->leeren();
    EXPECT_EQ(laser->child("LKX")->text(), GwString());
    EXPECT_EQ(laser->child("LKL")->text(), GwString());
    laser->Defaults();
    EXPECT_EQ(laser->child("LKX")->text(), GwString("300"));
    EXPECT_EQ(m_repo->value("LKX", true), GwString("0100"));
}

TEST_F(GwViewFamilyTest, ToolTipsComeFromTheTipTextsDialogUnlessTheFieldHasOne)
{
    GwView* laser = page("Laser");
    GwView* output = page("Output");
    EXPECT_EQ(laser->child("LKX")->tip(), GwString("Nearest distance at which codes are read"));
    // A field without a tip text gets an empty tip.
    EXPECT_EQ(laser->child("LKL")->tip(), GwString());
    EXPECT_EQ(output->child("DIN")->tip(), GwString("Shown in the device list"));
}

TEST_F(GwViewFamilyTest, ShowReadsAndTheToggleRuleReachesTheInterpreter)
{
    GwView* host = page("Host");
    GwClearInterpreterLog();
    // OnShow reads the page, as the HSB text shows. While reading, the LTI toggle's value script
    // passes through the interpreter, so the log's last entry is that script.
    host->OnShow(host->dialog(), nullptr, GwUD());
    EXPECT_EQ(host->child("HSB")->text(), GwString("9600"));
    // The toggle's value script ran through the view while reading.
    ASSERT_FALSE(GwInterpreterLog().empty());
    EXPECT_EQ(GwInterpreterLog().back().object, GwString("LTI"));
    EXPECT_EQ(GwInterpreterLog().back().script, GwString("{ enable LTM }"));
}

}  // namespace
