// The reading pulse, KLARO, region, specials and image acquisition condition pages: which control
// view each field gets from the dialog the family file built, and the values they show and store.

#include "pages/tests/PageFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/ScanRepoBuilder.h"
#include "kit/GwRcMgr.h"
#include "pages/ExtrasImageAcqPages.h"
#include "pages/ImageAcqPages.h"
#include "pages/PageFuncDesc.h"
#include "pages/ReadingPulsePages.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpreadViews.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace {

// Directory of the fixture files; SetUp appends the family file and profile names straight onto
// it, so the path must end in a slash.
const GwString kReadingImageFixtures = testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/");

// SetUp loads the family file and the page function table, then builds a repository from the
// profile. make() builds each page on that repository, and the helpers read back the views and
// texts the page bound.
class ReadingImagePagesTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Every dialog named in the tests comes from this family file, so SetUp stops if it cannot
        // be loaded.
        ASSERT_TRUE(gw_def_mgr()->use(kReadingImageFixtures + "ReadingImagePages.cgw"));
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_PageFuncDesc));
        ScanRepoBuilder builder;
        // The tests dereference m_repo without a check, so a profile that fails to build must end
        // the test here.
        m_repo = builder.build_repo(kReadingImageFixtures + "ReadingImagePages.prf");
        ASSERT_NE(m_repo, nullptr);
    }

    template <class Page>
    std::unique_ptr<Page> make(const char* dialog)
    {
        // There is no document, only the fixture's repository and frame. A page that fails to
        // validate is reported with its dialog name, but the test goes on.
        auto page = std::make_unique<Page>(m_repo.get(), dialog, nullptr, frame());
        EXPECT_TRUE(page->is_valid()) << dialog;
        return page;
    }

    // Maps a widget name to the control view the page bound to it; the type checks compare typeid
    // of this result.
    static EwCtrlVw* viewOf(GwView& page, const char* widget)
    {
        return page.GetCtrlVwFromCtrl(page.child(widget));
    }

    // This is the widget's displayed text, which can differ from the repository value it came
    // from.
    static GwString text(GwView& page, const char* widget) { return page.child(widget)->text(); }

    std::unique_ptr<EwRepository> m_repo;
};

}  // namespace

// Device value in, what the fields show, and what an entry stores back.
TEST_F(ReadingImagePagesTest, PulseFieldsShowAndStoreByTheirDialogsShape)
{
    // For each case, device is set in the repository before lesen, and shown lists the widget
    // texts expected after it. The typed text goes into one widget before speichern, and stored is
    // the repository value afterwards.
    struct Case {
        const char* name;
        const char* dialog;
        const char* parameter;
        const char* device;
        std::vector<std::pair<const char*, const char*>> shown;
        std::pair<const char*, const char*> typed;
        const char* stored;
    };
    // Worked values: on "Pulse long", LTX "038" shows 380 and an entry of 385 stores 38. LTK
    // "1234" splits into LTK_60 "12" and LTK "340", so typing 350 stores 1235. LTD "125" shows 2
    // and 5, and typing 6 stores 126.
    const Case cases[] = {
        {"three-character LTX is plain", "Pulse short", "LTX", "038", {{"LTX", "38"}}, {"LTX", "380"}, "380"},
        {"longer LTX is in tenths", "Pulse long", "LTX", "038", {{"LTX", "380"}}, {"LTX", "385"}, "38"},
        {"LTK without partner is plain", "Pulse short", "LTK", "1234", {{"LTK", "1234"}}, {"LTK", "42"}, "42"},
        {"LTK with partner is split", "Pulse long", "LTK", "1234", {{"LTK_60", "12"}, {"LTK", "340"}}, {"LTK", "350"}, "1235"},
        {"LTD in minutes and seconds", "Pulse short", "LTD", "125", {{"LTD_60", "2"}, {"LTD", "5"}}, {"LTD", "6"}, "126"},
        {"SZF on the reading pulse page", "Pulse short", "SZF", "07", {{"SZF", "70"}}, {"SZF", "90"}, "9"},
    };
    for (const Case& c : cases) {
        auto page = make<NorvLTDialogMgr>(c.dialog);
        ASSERT_TRUE(m_repo->set_value(c.parameter, c.device, false)) << c.name;
        page->lesen();
        for (const auto& [widget, shown] : c.shown)
            EXPECT_EQ(text(*page, widget), shown) << c.name << " " << widget;
        // Only the typed widget changes. speichern then writes every field back, so a split value
        // keeps its untouched partner; for LTK that partner is "12".
        ASSERT_TRUE(page->child(c.typed.first)->set_text(c.typed.second)) << c.name;
        page->speichern();
        EXPECT_EQ(m_repo->value(c.parameter, false), c.stored) << c.name;
    }

    // The loop's last case left SZF at "9", so it is set back to "07" for the KLARO page.
    ASSERT_TRUE(m_repo->set_value("SZF", "07", false));
    auto klaro = make<CKLARODlgMgr>("Klaro");
    klaro->lesen();
    EXPECT_EQ(text(*klaro, "SZF"), "7");
    // The comparison is exact, so the KLARO page must bind the plain EwCtrlVw. That matches its
    // unscaled "7".
    EXPECT_EQ(typeid(*viewOf(*klaro, "SZF")), typeid(EwCtrlVw));
}

TEST_F(ReadingImagePagesTest, RegionPageBindsItsFieldsRegionByRegion)
{
    auto page = make<CPageRoiSettings>("Regions");
    std::vector<GwString> bound;
    for (EwCtrlVw* ctrlVw : *page->GetCtrlArray())
        bound.push_back(ctrlVw->control()->id());
    std::vector<GwString> expected;
    // The expected order is RI0N, RI0X, RI0Y, RI0U, RI0V, RI1N, and so on to RI9V, then RET: 51
    // ids in all. Order matters because the vectors are compared whole.
    for (int r = 0; r < 10; ++r)
        for (const char f : {'N', 'X', 'Y', 'U', 'V'})
            expected.push_back(GwString::format("RI%d%c", r, f));
    expected.push_back("RET");  // the fixture has no "SZI" or "SZA"
    EXPECT_EQ(bound, expected);
}

// Only the kit's own combo box (container, radio container) counts; a class of the family file's
// does not.
TEST_F(ReadingImagePagesTest, SpecialsChooseTheViewByTheExactKind)
{
    struct Case {
        const char* dialog;
        std::type_index tfp;
        std::type_index tfd;
    };
    // TFP and TFD are checked in each of the three dialogs. Only in "Specials subclass" does TFD
    // fall back to the plain EwCtrlVw.
    for (const Case& c : {Case{"Specials combo", typeid(EwComboBox), typeid(EwRadioCont)},
                          Case{"Specials subclass", typeid(EwRadioCont), typeid(EwCtrlVw)},
                          Case{"Specials radio", typeid(EwRadioCont), typeid(EwRadioCont)}}) {
        auto page = make<SpecialsDialogMgr>(c.dialog);
        EXPECT_EQ(std::type_index(typeid(*viewOf(*page, "TFP"))), c.tfp) << c.dialog;
        EXPECT_EQ(std::type_index(typeid(*viewOf(*page, "TFD"))), c.tfd) << c.dialog;
    }
}

TEST_F(ReadingImagePagesTest, ChosenConditionsOpenTheLimitAndReferenceGroups)
{
    // One page serves all four cases, so each case sets both choices and no earlier choice carries
    // over.
    auto page = make<CImageAcqConditionDlgMgr>("Condition");
    struct Case {
        const char* icc;
        const char* ics;
        bool limit;
        bool reference;
    };
    for (const Case& c : {Case{"Upper limit", "None", true, false}, Case{"None", "Reference", false, true},
                          Case{"Upper limit", "Reference", true, true}, Case{"None", "None", false, false}}) {
        ASSERT_TRUE(GwTest::choose(page->child("ICS"), c.ics));
        ASSERT_TRUE(GwTest::choose(page->child("ICC"), c.icc));
        // The limit group follows ICC being "Upper limit", and the reference group follows ICS
        // being "Reference", independently of each other.
        EXPECT_EQ(page->child("ID_LIMIT")->is_enabled(), c.limit) << c.icc << "/" << c.ics;
        EXPECT_EQ(page->child("ID_REFERENCE")->is_enabled(), c.reference) << c.icc << "/" << c.ics;
    }
}

// Typing into the command text marks the configuration changed; moving the cursor does not.
TEST_F(ReadingImagePagesTest, TypedCommandLinesMarkTheConfigurationChanged)
{
    auto page = make<CPageExtrasConf>("Extras");
    // The key cases only test something if the extra-commands object exists and is bound.
    ASSERT_NE(page->ExtraCommands(), nullptr);
    ASSERT_TRUE(page->ExtraCommands()->IsBound());
    GwCore* text = page->child("ParamList");
    struct Case {
        const char* name;
        std::function<bool()> act;
        bool changed;
    };
    const Case cases[] = {
        {"arrow", [&] { return GwTest::key(text, GwKEY_LEFT); }, false},
        {"letter", [&] { return GwTest::type(text, "3"); }, true},
        {"backspace", [&] { return GwTest::key(text, GwKEY_BACKSPACE); }, true},
        {"delete", [&] { return GwTest::key(text, GwKEY_DELETE); }, true},
    };
    for (const Case& c : cases) {
        // The flag is cleared before each action, so each case sees only its own change.
        m_repo->ResetChanged();
        ASSERT_TRUE(c.act()) << c.name;
        EXPECT_EQ(m_repo->HasChanged() != 0, c.changed) << c.name;
    }
}

TEST_F(ReadingImagePagesTest, IdentityWithoutDeviceIsRefused)
{
    auto page = make<CPageExtrasConf>("Extras");
    // This page was built without a document, which is the condition the update must refuse.
    page->child("ParamList")->set_text("3EFQ1\n");
    ASSERT_TRUE(GwTest::click(page->child("BT_UPDATE_INFO")));
    // Exactly one message box, with error 83's text, is expected. The command text stays as typed.
    EXPECT_EQ(boxTexts(), std::vector<GwString>{ErrorHandler::error_msg(83)});
    EXPECT_EQ(page->child("ParamList")->text(), "3EFQ1\n");
}

TEST(ReplyHeader, ThreeWordsAreCutOff)
{
    // Up to three leading words are dropped, but a lone word is kept. "ERR" stays, "a b" becomes
    // "b", and the inner space of "12 34" survives.
    const std::pair<const char*, const char*> cases[] = {
        {"sRA DItype 0 DXP731", "DXP731"},
        {"sRA SerialNumber 0 12 34", "12 34"},
        {"ERR", "ERR"},
        {"a b", "b"},
        {"", ""},
    };
    for (const auto& [reply, stripped] : cases)
        EXPECT_EQ(CPageExtrasConf::StripReplyHeader(reply), stripped) << reply;
}
