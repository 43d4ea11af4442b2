// The host, output and bus pages: the output bits and the function groups, the Odette fields and
// their list, the scaled bus fields, the output preview chain, the model-dependent device page,
// the gateway conflict, the slave table and the CAN pictures, built on their own.

#include "pages/tests/PageFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/ScanRepoBuilder.h"
#include "devicelink/CMPT12x_17xIf.h"
#include "kit/GwRcMgr.h"
#include "pages/CanIoPages.h"
#include "pages/DevicePages.h"
#include "pages/FieldBusPages.h"
#include "pages/HostDataPages.h"
#include "pages/NetworkPages.h"
#include "pages/OdetDialogMgr.h"
#include "pages/OutputPages.h"
#include "pages/PageFuncDesc.h"
#include "views/testing/SeamDouble.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwScrolledTable.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"
#include "views/ViewCallbacks.h"

#include <QImage>

#include <algorithm>
#include <memory>

namespace {

// SetUp reads both fixtures, HostPages.cgw and HostPages.prf, from this directory.
const GwString kFixtures = testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/");

using ModelDocument = SeamDouble;

// Each test starts from a repository freshly built from the fixture profile, so values set by one
// test never reach the next.
class HostPagesTest : public PageTest {
protected:
    // The dialog definitions and the function descriptions are registered with gw_def_mgr before
    // any page is built; each ASSERT stops the test at the first setup that fails.
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(kFixtures + "HostPages.cgw"));
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_PageFuncDesc));
        ScanRepoBuilder builder;
        m_repo = builder.build_repo(kFixtures + "HostPages.prf");
        ASSERT_NE(m_repo, nullptr);
    }

    // An invalid page is reported with its dialog name but still returned, so the test goes on and
    // its later lookups show what is missing.
    template <class Page>
    std::unique_ptr<Page> make(const char* dialog, CDocumentSeam* document = nullptr)
    {
        auto page = std::make_unique<Page>(m_repo.get(), dialog, document, frame());
        EXPECT_TRUE(page->is_valid()) << dialog;
        return page;
    }

    // typeid compares exact dynamic types, so subclasses of V are not counted.
    template <class V>
    static int countOf(GwView& page)
    {
        int n = 0;
        for (EwCtrlVw* ctrlVw : *page.GetCtrlArray())
            n += typeid(*ctrlVw) == typeid(V) ? 1 : 0;
        return n;
    }

    // Returns null where no view is bound to the widget; the tests use this to show what a page
    // leaves unbound.
    static EwCtrlVw* viewOf(GwView& page, const char* widget)
    {
        return page.GetCtrlVwFromCtrl(page.child(widget));
    }

    // Pages receive m_repo.get(). Pages made as locals of a test body are destroyed before the
    // fixture, so the repository outlives them.
    std::unique_ptr<EwRepository> m_repo;
};

// Returns one entry per name, in the order given: true where the child's value is non-zero.
std::vector<bool> states(GwView& page, std::initializer_list<const char*> toggles)
{
    std::vector<bool> on;
    for (const char* name : toggles)
        on.push_back(page.child(name)->value() != 0);
    return on;
}

// Where a label of the preview stands: line first, then the place on the line.
std::pair<int, int> placeOf(GwView& page, const char* label)
{
    // The pair holds y before x, so comparing pairs sorts labels in reading order: line by line,
    // then left to right.
    int x = 0;
    int y = 0;
    page.child(label)->position(&x, &y);
    return {y, x};
}

}  // namespace

// The pulse toggles are bits 0 to 2 of ROI. For "05", ROI0 and ROI2 are on, which gives 1 + 4 = 5;
// for "06", ROI1 and ROI2 give 2 + 4 = 6.
TEST_F(HostPagesTest, OutputBitsTravelBetweenTogglesAndParameters)
{
    auto page = make<OutputDlgMgr>("Out bits");
    const char* pulse[] = {"ROI0", "ROI1", "ROI2"};
    struct PulseCase {
        const char* value;
        std::vector<bool> on;
    };
    for (const PulseCase& c : {PulseCase{"05", {true, false, true}}, PulseCase{"06", {false, true, true}},
                               PulseCase{"00", {false, false, false}}}) {
        // Each case starts from "07", which differs from every expected value, so the store has to
        // rewrite ROI.
        ASSERT_TRUE(m_repo->set_value("ROI", "07", false));
        for (int i = 0; i < 3; ++i)
            GwTest::toggle(page->child(pulse[i]), c.on[i]);
        page->speichern();
        EXPECT_EQ(m_repo->value("ROI", false), c.value);
        for (const char* name : pulse)
            GwTest::toggle(page->child(name), false);
        // The toggles are cleared first, so the states checked afterwards can only come from the
        // read.
        page->lesen();
        EXPECT_EQ(states(*page, {"ROI0", "ROI1", "ROI2"}), c.on) << c.value;
    }

    const auto externals = {"EXI1", "EXI2", "EXI3", "EXI4", "EXI5", "EXI6", "EXI7", "EXI8"};
    ASSERT_TRUE(m_repo->set_value("EXI", "a3", false));
    page->lesen();
    // 0xA3 is binary 1010 0011, so bits 0, 1, 5 and 7 are set: EXI1, EXI2, EXI6 and EXI8.
    const std::vector<bool> a3 = {true, true, false, false, false, true, false, true};
    EXPECT_EQ(states(*page, externals), a3);
    // A change writes the bits in upper case (untouched, the text stays as it came: below).
    GwTest::toggle(page->child("EXI3"), true);
    page->speichern();
    EXPECT_EQ(m_repo->value("EXI", false), "A7");
    GwTest::toggle(page->child("EXI3"), false);
    // A value that is no hexadecimal number, or none, leaves the toggles as they are.
    for (const char* unreadable : {"zz", "1z", ""}) {
        ASSERT_TRUE(m_repo->set_value("EXI", unreadable, false));
        page->lesen();
        EXPECT_EQ(states(*page, externals), a3) << unreadable;
    }
    for (const char* name : externals)
        GwTest::toggle(page->child(name), std::string(name) == "EXI1");
    page->speichern();
    EXPECT_EQ(m_repo->value("EXI", false), "01");
}

// Looking at the page and leaving it keeps the parameters' texts, even where the toggles would
// write another form of the same bits; a toggle changed and changed back after a store writes again.
TEST_F(HostPagesTest, OutputBitsUntouchedStayAsTheyCame)
{
    auto page = make<OutputDlgMgr>("Out bits");
    struct Case {
        const char* pulse;
        const char* external;
    };
    // The cases cover a text the toggles would write differently ("1f", "f") and texts they cannot
    // read ("zz", ""). A read followed by a store must leave every one of them as it was.
    for (const Case& c : {Case{"07", "1f"}, Case{"05", "f"}, Case{"00", "zz"}, Case{"03", ""}}) {
        ASSERT_TRUE(m_repo->set_value("ROI", c.pulse, false));
        ASSERT_TRUE(m_repo->set_value("EXI", c.external, false));
        // Resets the change flag before the read, so HasChanged counts only what this read and
        // store did.
        m_repo->ResetChanged();
        page->lesen();
        EXPECT_TRUE(page->speichern());
        EXPECT_EQ(m_repo->value("ROI", false), c.pulse);
        EXPECT_EQ(m_repo->value("EXI", false), c.external);
        EXPECT_EQ(m_repo->HasChanged(), 0) << c.external;
    }

    ASSERT_TRUE(m_repo->set_value("EXI", "1f", false));
    page->lesen();
    // EXI8 is bit 7, so 0x1F + 0x80 gives "9F".
    GwTest::toggle(page->child("EXI8"), true);
    page->speichern();
    EXPECT_EQ(m_repo->value("EXI", false), "9F");
    GwTest::toggle(page->child("EXI8"), false);
    page->speichern();
    // The bits are back to those read, but after the earlier store the page writes them again, in
    // upper case.
    EXPECT_EQ(m_repo->value("EXI", false), "1F");
    // The last case left ROI at "03" (ROI0 and ROI1); ROI2 adds 4, which gives "07".
    GwTest::toggle(page->child("ROI2"), true);
    page->speichern();
    EXPECT_EQ(m_repo->value("ROI", false), "07");
}

// The 174, 174-3L and 172 models hide ROf, while the 175 and 170-3L models show it.
TEST_F(HostPagesTest, PulseLengthIsHiddenOnTheModelsWithoutIt)
{
    CMPT174If mpt174;
    CMPT1743LIf mpt174l;
    CMPT172If mpt172;
    CMPT175If mpt175;
    CMPT1703LIf mpt170l;
    const std::pair<CDevRepoIf*, bool> cases[] = {
        {&mpt174, false}, {&mpt174l, false}, {&mpt172, false}, {&mpt175, true}, {&mpt170l, true}};
    for (const auto& [device, shown] : cases) {
        // Each page is built on a document made from one device and the fixture repository, so the
        // page sees that device's model.
        ModelDocument document(device, m_repo.get());
        auto page = make<OutputDlgMgr>("Out bits", &document);
        EXPECT_EQ(page->child("ROf")->is_visible(), shown) << device->GetDeviceName().str();
        EXPECT_NE(viewOf(*page, "ROf"), nullptr);  // hidden, yet still read and stored
        page->ShowChild("ROf", 1);  // the kit keeps the loaded dialog for the next page
    }
}

// O1P holds entries separated by spaces, and its repository length caps how many entries it holds.
// Backspace removes a whole entry: with the cursor at 1, 2 or 3 in "12 34" it removes "12", and at
// 5 it removes "34". Navigation, tab and function keys return 1; the other keys return 0.
TEST_F(HostPagesTest, OdetteFieldsTakeOneCharacterPerEntryAndLoseWholeEntries)
{
    auto page = make<OdetDialogMgr>("Odette");
    GwCore* field = page->child("O1P");
    struct Case {
        const char* before;
        int cursor;
        int key;  // a character, or a GwKEY_ code
        const char* after;
        int result;  // 1: the kit goes on with the key
        int length = 3;
    };
    const Case cases[] = {
        {"", 0, '1', "1", 0},
        {"1 2", 3, '3', "1 2 3", 0},
        {"1 2", 3, '3', "1 2", 0, 2},  // full
        {"1 2", 3, ' ', "1 2", 0},
        {"1 2", 3, 0x7F, "1 2", 0},  // DEL is no entry
        {"1 2", 3, 0x7E, "1 2 ~", 0},
        {"12 34", 2, GwKEY_BACKSPACE, "34", 0},
        {"12 34", 5, GwKEY_BACKSPACE, "12", 0},
        {"12 34", 3, GwKEY_BACKSPACE, "34", 0},
        {"12 34", 1, GwKEY_BACKSPACE, "34", 0},
        {"7", 1, GwKEY_BACKSPACE, "", 0},
        {"12 34", 0, GwKEY_BACKSPACE, "12 34", 0},
        {"1 2", 3, GwKEY_DELETE, "1 2", 0},
        {"1 2", 3, GwKEY_UP, "1 2", 0},
        {"1 2", 3, GwKEY_DOWN, "1 2", 0},
        {"1 2", 3, GwKEY_LEFT, "1 2", 1},
        {"1 2", 3, GwKEY_RIGHT, "1 2", 1},
        {"1 2", 3, GwKEY_TAB, "1 2", 1},
        {"1 2", 3, GwKEY_F1, "1 2", 1},
    };
    for (const Case& c : cases) {
        // The length is set again for every case, because one case lowers it to 2 to fill the
        // field.
        ASSERT_TRUE(m_repo->set_length("O1P", GwString::number(c.length)));
        field->set_text(c.before);
        field->set_cursor_position(c.cursor);
        GwEvent press(GwCB_KEY);
        // Codes below GwKEY_BACKSPACE are sent as characters, with their text and the
        // pressed-and-released state; other keys are sent as pressed only.
        const bool character = c.key < GwKEY_BACKSPACE;
        press.set_key(c.key, character ? GwString(static_cast<char>(c.key)) : GwString());
        press.set_state(character ? GwSTATE_PRESSED | GwSTATE_RELEASED : GwSTATE_PRESSED);
        const GwString label = GwString::format("\"%s\" at %d, key %d", c.before, c.cursor, c.key);
        EXPECT_EQ(field->user_key(press), c.result) << label.str();
        EXPECT_EQ(field->text(), c.after) << label.str();
        // The release of a key changes nothing more.
        GwEvent release(GwCB_KEY);
        release.set_key(c.key, GwString());
        release.set_state(GwSTATE_RELEASED);
        field->user_key(release);
        EXPECT_EQ(field->text(), c.after) << label.str();
    }
}

// Picking a row appends its code, after a space, to the position field that was left last. "1"
// plus row 0 becomes "1 12", and the cursor ends at 4, the end of the text.
TEST_F(HostPagesTest, OdetteListAppendsToThePositionFieldLeftLast)
{
    auto page = make<OdetDialogMgr>("Odette");
    GwCore* list = page->child("CODES");
    auto leave = [](GwCore* field) {
        GwEvent e(GwCB_FOCUS_OUT);
        field->user_event(GwCB_FOCUS_OUT, e);
    };
    ASSERT_TRUE(m_repo->set_length("O2P", "3"));
    page->child("O2P")->set_text("1");
    // No field has lost focus yet, so the pick has no target.
    GwTest::pick_row(list, 0);  // no field left yet
    EXPECT_EQ(page->child("O2P")->text(), "1");

    leave(page->child("O2P"));
    GwTest::pick_row(list, 0);
    EXPECT_EQ(page->child("O2P")->text(), "1 12");
    EXPECT_EQ(page->child("O2P")->cursor_position(), 4);

    // Leaving a length field clears the target, so the next pick changes no field.
    leave(page->child("O3L"));  // a length field: the list has no target
    GwTest::pick_row(list, 1);
    EXPECT_EQ(page->child("O2P")->text(), "1 12");
    EXPECT_EQ(page->child("O3L")->text(), "");

    // A full field refuses the entry with a beep.
    ASSERT_TRUE(m_repo->set_length("O2P", "2"));
    leave(page->child("O2P"));
    const int beeps = GwTest::beeps();
    GwTest::pick_row(list, 1);
    EXPECT_EQ(page->child("O2P")->text(), "1 12");
    EXPECT_EQ(GwTest::beeps(), beeps + 1);
}

// GWt is shown at ten times its stored value and GWR at a hundred times. "380" in GWR is stored as
// "3", so the fraction is dropped.
TEST_F(HostPagesTest, BusPagesScaleTheirFieldsAndBindOnlyWhatTheDialogHas)
{
    auto ethernet = make<CEthernetTCPIPDlgMgr>("Buses");
    ASSERT_TRUE(m_repo->set_value("GWt", "3", false));
    ASSERT_TRUE(m_repo->set_value("GWR", "2", false));
    ethernet->lesen();
    EXPECT_EQ(ethernet->child("GWt")->text(), "30");
    EXPECT_EQ(ethernet->child("GWR")->text(), "200");
    ethernet->child("GWR")->set_text("380");
    ethernet->speichern();
    EXPECT_EQ(m_repo->value("GWR", false), "3");

    // The dialog has no "RKF" container, so only two views are bound, in this order: a toggle,
    // then an EwRKHCont.
    auto rk512 = make<RK512DialogMgr>("Buses");  // no "RKF" container
    ASSERT_EQ(rk512->ctrlSize(), 2);
    EXPECT_EQ(typeid(*rk512->GetCtrlArray()->at(0)), typeid(EwToggle));
    EXPECT_EQ(typeid(*rk512->GetCtrlArray()->at(1)), typeid(EwRKHCont));

    // CQW has no view, yet eight combo boxes are bound, and they are the only views on the page.
    auto outputs = make<CEditCANOutputs>("Buses");
    EXPECT_EQ(outputs->ctrlSize(), 8);
    EXPECT_EQ(countOf<EwComboBox>(*outputs), 8);
    EXPECT_EQ(viewOf(*outputs, "CQW"), nullptr);
}

TEST_F(HostPagesTest, OutputPreviewMovesTheCodeWithItsPosition)
{
    auto page = make<CPageDataConf>("Chain");
    // The preview has ten chained labels, and CodeLabel is only a place among them.
    EXPECT_EQ(countOf<EwChainedLabel>(*page), 10);
    EXPECT_EQ(viewOf(*page, "CodeLabel"), nullptr);  // a place in the preview, no parameter to store
    EXPECT_EQ(typeid(*viewOf(*page, "TSI")), typeid(EwCtrlVw));  // beside "TSF"
    // Sorts the four parts by their place on the page, so the result reads the preview's order.
    auto orderOf = [&]() {
        std::vector<const char*> parts = {"TFH", "CodeLabel", "TFS", "TFE"};
        std::sort(parts.begin(), parts.end(),
                  [&](const char* a, const char* b) { return placeOf(*page, a) < placeOf(*page, b); });
        return std::vector<std::string>(parts.begin(), parts.end());
    };
    const std::vector<std::string> codeLast = {"TFH", "TFS", "CodeLabel", "TFE"};
    const std::vector<std::string> codeFirst = {"TFH", "CodeLabel", "TFS", "TFE"};
    // "0" puts the code after TFS, and "1" puts it before TFS. "2" keeps the order the previous
    // value left: code first after "1", code last after "0".
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"0", codeLast}, {"1", codeFirst}, {"2", codeFirst}, {"0", codeLast}, {"2", codeLast}};
    for (const auto& [position, order] : cases) {
        ASSERT_TRUE(viewOf(*page, "SZS")->set_value(position));
        EXPECT_EQ(orderOf(), order) << position;
    }
    // Grabs the dialog into a PNG file and checks that the file loads as an image.
    const GwString png = path("preview.png");
    ASSERT_TRUE(GwTest::grab(page->dialog(), png));
    EXPECT_FALSE(QImage(QString::fromStdString(png.str())).isNull());

    // Without the header part, the start is followed by the header byte.
    auto shorter = make<CPageDataConf>("Chain without header");
    viewOf(*shorter, "SPB")->set_value("02");
    const auto start = placeOf(*shorter, "SPB");
    const auto header = placeOf(*shorter, "TFH");
    EXPECT_EQ(header.first, start.first);
    EXPECT_GT(header.second, start.second);
    EXPECT_LT(header, placeOf(*shorter, "CodeLabel"));

    // Without the chain the page binds no chained labels: TFH, TFS and TFT become plain views, and
    // TSI becomes a scaled view.
    auto plain = make<CPageDataConf>("Plain data");
    EXPECT_EQ(countOf<EwChainedLabel>(*plain), 0);
    for (const char* name : {"TFH", "TFS", "TFT"})
        EXPECT_EQ(typeid(*viewOf(*plain, name)), typeid(EwCtrlVw)) << name;
    EXPECT_EQ(typeid(*viewOf(*plain, "TSI")), typeid(EwScaledCtrlVw));  // short, no "TSF"
}

// The MPT122 shows speed in cm/s and the others in mm/s; only the 170-3L and 174-3L show the
// aiming laser.
TEST_F(HostPagesTest, DevicePageFollowsTheModel)
{
    CMPT122If mpt122;
    CMPT1703LIf mpt170l;
    CMPT1743LIf mpt174l;
    CMPT174If mpt174;
    struct Case {
        CDevRepoIf* device;
        const char* speedUnit;
        bool aimingLaser;
    };
    for (const Case& c : {Case{&mpt122, "cm/s", false}, Case{&mpt170l, "mm/s", true}, Case{&mpt174l, "mm/s", true},
                          Case{&mpt174, "mm/s", false}}) {
        ModelDocument document(c.device, m_repo.get());
        auto page = make<CPageDeviceConf>("Device toggle", &document);
        const GwString model = c.device->GetDeviceName();
        EXPECT_EQ(viewOf(*page, "IPO")->GetUnitText(), c.speedUnit) << model.str();
        EXPECT_EQ(page->child("AIMING_LASER")->is_visible(), c.aimingLaser) << model.str();
        page->ShowChild("AIMING_LASER", 1);  // the kit keeps the loaded dialog for the next page
    }
    // CVA is bound to match the widget each dialog has: a toggle on one page, a combo box on the
    // other.
    auto toggle = make<CPageDeviceConf>("Device toggle");
    auto combo = make<CPageDeviceConf>("Device combo");
    EXPECT_EQ(typeid(*viewOf(*toggle, "CVA")), typeid(EwToggle));
    EXPECT_EQ(typeid(*viewOf(*combo, "CVA")), typeid(EwComboBox));
}

// Only the 174-3L with IPe set to "1" takes output one: ROA and ROW are disabled and the
// output-one picture is shown.
TEST_F(HostPagesTest, ExternalIlluminationTakesOutputOneOnTheThreeLineModels)
{
    CMPT1743LIf mpt174l;
    CMPT174If mpt174;
    struct Case {
        CDevRepoIf* device;
        const char* illumination;
        bool taken;
    };
    for (const Case& c : {Case{&mpt174l, "1", true}, Case{&mpt174l, "0", false}, Case{&mpt174, "1", false}}) {
        ModelDocument document(c.device, m_repo.get());
        auto page = make<CPageDeviceConf>("Device toggle", &document);
        ASSERT_TRUE(m_repo->set_value("IPe", c.illumination, false));
        // The opposite state first, so that each case shows the change.
        page->EnableChild("ROA", c.taken);
        page->ShowChild("BMP Output1Info", !c.taken);
        // Calls OnShowOutput1 for the ROW widget through ViewTrampoline; the handler returns 1 in
        // every case.
        EXPECT_EQ((ViewTrampoline<CPageDeviceConf, &CPageDeviceConf::OnShowOutput1>(page->child("ROW"), nullptr, GwUD())), 1);
        const std::string label = c.device->GetDeviceName().str() + " IPe " + c.illumination;
        EXPECT_EQ(page->child("ROA")->is_enabled(), !c.taken) << label;
        EXPECT_EQ(page->child("ROW")->is_enabled(), !c.taken) << label;
        EXPECT_EQ(page->child("BMP Output1Info")->is_visible(), c.taken) << label;
    }
}

// Two equal interfaces other than "None" turn both combo boxes red. "None" twice and any pair of
// different interfaces stay black.
TEST_F(HostPagesTest, EqualGatewayInterfacesTurnRed)
{
    auto page = make<CPageGatewayConf>("Gateway");
    GwPixel red = 0;
    GwPixel black = 0;
    ASSERT_TRUE(GwCore::colour_by_name("red", &red) && GwCore::colour_by_name("black", &black));
    struct Case {
        const char* host;
        const char* auxiliary;
        bool conflict;
    };
    for (const Case& c : {Case{"DeviceNet", "DeviceNet", true}, Case{"DeviceNet", "None", false},
                          Case{"PROFIBUS DP", "PROFIBUS DP", true}, Case{"PROFIBUS DP", "DeviceNet", false},
                          Case{"None", "None", false}}) {
        // Each case sets both values before checking, so the colours checked come from the pair as
        // a whole.
        viewOf(*page, "GWH")->set_value(c.host);
        viewOf(*page, "GWA")->set_value(c.auxiliary);
        for (const char* name : {"GWH", "GWA"})
            EXPECT_EQ(page->child(name)->foreground(), c.conflict ? red : black) << c.host << "/" << c.auxiliary;
    }
}

// The ten table descriptions go into the one scrolled table, and X6Q, which the dialog lacks,
// stays unbound.
TEST_F(HostPagesTest, SlaveTableDescribesTheAddressesTheDialogHas)
{
    auto page = make<CPageSlaveConf>("Slaves");
    EXPECT_EQ(countOf<EwScrolledTable>(*page), 1);
    EXPECT_EQ(countOf<EwTableDescr>(*page), 10);
    EXPECT_EQ(viewOf(*page, "X6Q"), nullptr);
}

// The pictures depend on CNI, CNM, CNT and the repository value HSZ. For example, CNI "02", CNM
// "01", CNT "0" and HSZ "1" show CANMS01 and CANMX10, while CNI "05" or "00" disables both
// pictures.
TEST_F(HostPagesTest, CanPicturesFollowModeTerminationAndHostInterface)
{
    auto page = make<CPageCANConf>("CAN pictures");
    GwCore* mode = page->child("CNM_BMP");
    GwCore* termination = page->child("CNT_BMP");
    struct Case {
        const char* cni;
        const char* cnm;
        const char* cnt;
        const char* hsz;
        const char* modePicture;  // null: disabled
        const char* terminationPicture;
    };
    const Case cases[] = {
        {"02", "00", "0", "0", "CANMS00", "CANMX00"}, {"02", "01", "0", "1", "CANMS01", "CANMX10"},
        {"02", "02", "1", "1", "CANMS12", "CANMX11"}, {"04", "02", "1", "0", "CANMS02", "CANMX01"},
        {"04", "03", "1", "3", nullptr, "CANMX01"},   {"05", "02", "1", "2", nullptr, nullptr},
        {"00", "01", "0", "1", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // HSZ is set only in the repository, while CNI, CNM and CNT are set through their views.
        ASSERT_TRUE(m_repo->set_value("HSZ", c.hsz, false));
        viewOf(*page, "CNI")->set_value(c.cni);
        viewOf(*page, "CNM")->set_value(c.cnm);
        viewOf(*page, "CNT")->set_value(c.cnt);
        const std::string label = std::string(c.cni) + " " + c.cnm + " " + c.cnt + " " + c.hsz;
        for (auto [picture, expected] : {std::pair{mode, c.modePicture}, {termination, c.terminationPicture}}) {
            // The timer is started first, so the test can show that OnChooseBitmap stops it.
            picture->start_timer(200);
            EXPECT_EQ((ViewTrampoline<CPageCANConf, &CPageCANConf::OnChooseBitmap>(picture, nullptr, GwUD())), 1);
            EXPECT_FALSE(picture->timer_running()) << label;
            EXPECT_EQ(picture->is_enabled(), expected != nullptr) << label << " " << picture->id().str();
            // A disabled picture has no bitmap to check.
            if (expected) {
                EXPECT_EQ(picture->bitmap(), expected) << label;
            }
        }
    }
}
