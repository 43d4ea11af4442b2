// The document's transfers with the device, end to end against the simulator: the bracket around
// each one (mode "11", a controller project's "O3"/"O1", the channel), what a failure leaves, and
// the download modes.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "app/CNetworkProject.h"
#include "app/CTransferBracket.h"
#include "kit/GwClock.h"
#include "pages/CDlgHandler.h"

namespace apptest {
namespace {

// A project of the kind given whose member channel only records being opened and closed, or goes
// through the real gateway when told to.
class TestProject : public CNetworkProject {
public:
    TestProject(int type, std::vector<std::string>& log, bool realChannel = false)
        : m_nType(type), m_rLog(log), m_bReal(realChannel)
    {
    }
    int GetType() const override { return m_nType; }
    bool OpenMemberChannel(CDevRepoIf* device) override
    {
        m_rLog.push_back("open " + GetCurrentMember().str());
        return m_bReal ? CProject::OpenMemberChannel(device) : m_bOpens;
    }
    bool CloseMemberChannel(CDevRepoIf* device) override
    {
        m_rLog.push_back("close");
        return m_bReal ? CProject::CloseMemberChannel(device) : true;
    }
    bool m_bOpens = true;

private:
    int m_nType;
    std::vector<std::string>& m_rLog;
    bool m_bReal;
};

class TransferTest : public DeviceAppTest {
protected:
    void connect(const std::string& family, const char* deviceType)
    {
        startDevice(family);
        writeIni({.immediateConnect = false});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType(deviceType));
        GwTest::reset();
        m_nMark = telegrams().size();
    }

    // The requests since the last mark.
    std::vector<std::string> sent() const
    {
        const auto all = telegrams();
        return {all.begin() + static_cast<long>(std::min(m_nMark, all.size())), all.end()};
    }
    void mark() { m_nMark = telegrams().size(); }

    static std::vector<GwString> errorTexts()
    {
        std::vector<GwString> texts;
        for (const auto& box : GwTest::boxes())
            if (box.title.contains("Error"))
                texts.push_back(box.text);
        return texts;
    }

    static long indexOf(const std::vector<std::string>& list, const std::string& telegram)
    {
        const auto it = std::find(list.begin(), list.end(), telegram);
        return it == list.end() ? -1 : it - list.begin();
    }
    static long lastIndexOf(const std::vector<std::string>& list, const std::string& telegram)
    {
        const auto it = std::find(list.rbegin(), list.rend(), telegram);
        return it == list.rend() ? -1 : static_cast<long>(list.rend() - it) - 1;
    }

    std::string simPermanent(const std::string& name)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) { value = d.permanentValue(name); });
        return value;
    }

    std::string simMode()
    {
        std::string mode;
        m_server->withDevice([&](sim::SimDevice& d) { mode = d.mode(); });
        return mode;
    }

    CDlgHandler* page(const char* name) { return doc()->GetPageRoot()->FindPageByName(name); }
    EwCtrlVw* control(const char* pageName, const char* widget)
    {
        doc()->GetPageRoot()->ShowDialog(pageName);
        CDlgHandler* p = page(pageName);
        return p ? p->GetCtrlVwFromCtrl(p->child(widget)) : nullptr;
    }

    // A device whose RK 512 telegram has a letter the page has no button for, read before the
    // page opens: the page holds it.
    EwCtrlVw* connectHoldingRKF()
    {
        startDevice("DXP73x");
        m_server->withDevice([](sim::SimDevice& d) { d.setValue("RKF", "X0A"); });
        writeIni({.immediateConnect = false});
        startProgram();
        EXPECT_TRUE(doc()->SetDeviceType("DXP73x"));
        EXPECT_TRUE(doc()->Upload());
        EwCtrlVw* rkf = control("Edit RK512", "RKF");
        EXPECT_TRUE(rkf && rkf->HoldsUnshownValue());
        return rkf && rkf->HoldsUnshownValue() ? rkf : nullptr;
    }

    size_t m_nMark = 0;
};

TEST_F(TransferTest, UploadShowsTheDevicesSetOnThePagesAndEndsInOperation)
{
    connect("DXP73x", "DXP73x");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKX", "0321"); });
    EwCtrlVw* lkx = control("Edit Reading Conf", "LKX");
    ASSERT_NE(lkx, nullptr);
    ASSERT_TRUE(doc()->Upload());
    EXPECT_EQ(lkx->value(), doc()->GetRepository()->value("LKX", false));
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
    EXPECT_EQ(simMode(), "11");
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
}

// The device dropped the link (switched off and on): the next upload from the tool bar connects
// again once and reads the device; a device that stays off gives the link's error box.
TEST_F(TransferTest, UploadAfterTheDeviceDroppedTheLinkConnectsAgainOnce)
{
    connect("DXP73x", "DXP73x");
    ASSERT_TRUE(doc()->Upload());
    m_server->powerCycle();
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKX", "0321"); });
    // The program sees the link close while it idles, as between two clicks, and says so.
    GwWaitFor([] { return false; }, 1500);
    EXPECT_EQ(errorTexts().size(), 1u) << ::testing::PrintToString(boxTexts());
    GwTest::reset();
    mark();
    ASSERT_TRUE(GwTest::click(child("TB_UF")));
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    const auto requests = sent();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "3?LK"), 1) << ::testing::PrintToString(requests);
    EXPECT_EQ(simMode(), "11");

    m_server.reset();  // switched off for good
    GwTest::reset();
    GwTest::click(child("TB_UF"));
    EXPECT_EQ(errorTexts().size(), 1u) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
}

// A device switched off and on by itself may close the first link made while it starts: the upload
// from the tool bar connects once more and reads it without a word. A device that closes that one
// too gets no third try, and the user sees what the link said and the transfer's own box.
TEST_F(TransferTest, UploadConnectsOnceMoreWhenTheDeviceClosedTheLinkAsItStarted)
{
    connect("DXP73x", "DXP73x");
    EwCtrlVw* lkx = control("Edit Reading Conf", "LKX");
    ASSERT_NE(lkx, nullptr);
    ASSERT_TRUE(doc()->Upload());
    m_server->powerCycle();
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKX", "0321"); });
    m_server->dropEachLink(1);
    GwTest::reset();
    mark();
    ASSERT_TRUE(GwTest::click(child("TB_UF")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
    EXPECT_EQ(lkx->value(), doc()->GetRepository()->value("LKX", false));
    const auto requests = sent();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 2), (std::vector<std::string>{"11", "11"}));
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "3?LK"), 1) << ::testing::PrintToString(requests);

    m_server->dropEachLink(2);
    GwTest::reset();
    mark();
    GwTest::click(child("TB_UF"));
    EXPECT_EQ(errorTexts(),
              (std::vector<GwString>{"Receive error : Connection closed by server",
                                     ErrorHandler::GetStr(app::kInfoNoParameterMode, "SetupInfos")}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"11", "11"}));
    EXPECT_EQ(lkx->value(), doc()->GetRepository()->value("LKX", false));
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
}

TEST_F(TransferTest, CancelledSaveQuestionSendsNothing)
{
    connect("DXP73x", "DXP73x");
    doc()->GetRepository()->SetChanged();
    GwTest::queue_answer(app::kAnswerCancel);
    EXPECT_TRUE(doc()->Upload());
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 1);
}

// A failure during the transfer: exactly one box of the transfer's own (Warnings 83, the link's
// own report before it when the link died), nothing of the repository or the pages changed, and the
// device brought back into operation.
struct FailureCase {
    const char* name;
    const char* prefix;     // the request the fault is tied to
    bool drop;              // the link dies there, else the device does not answer it
    const char* linkError;  // what the link itself reports, "" for nothing
};

class UploadFailure : public TransferTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UploadFailure, LeavesEverythingAsItWasWithOneBoxOfItsOwn)
{
    connect("DXP73x", "DXP73x");
    EwRepository* repository = doc()->GetRepository();
    ASSERT_TRUE(repository->set_value("LKX", "0123", true));
    EwCtrlVw* lkx = control("Edit Reading Conf", "LKX");
    ASSERT_NE(lkx, nullptr);
    doc()->ReadViews();
    repository->SetChanged();
    const GwString shown = lkx->value();
    GwTest::queue_answer(app::kAnswerNo);  // do not save first
    if (GetParam().drop)
        m_server->dropLinkOn(GetParam().prefix);
    else
        m_server->failNext(sim::SimFault::Silent, 0, GetParam().prefix);
    EXPECT_FALSE(doc()->Upload());
    EXPECT_EQ(repository->value("LKX", true), "0123");
    EXPECT_EQ(repository->HasChanged(), 1);
    EXPECT_EQ(lkx->value(), shown);
    // The transfer says it was broken off, once; the document adds no box of its own.
    std::vector<GwString> expected;
    if (*GetParam().linkError)
        expected.emplace_back(GetParam().linkError);
    expected.push_back(ErrorHandler::warning(83));
    EXPECT_EQ(errorTexts(), expected);
    if (!GetParam().drop) {
        EXPECT_EQ(sent().back(), "11");
        EXPECT_EQ(simMode(), "11");
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, UploadFailure,
                         ::testing::Values(FailureCase{"SilentOnAGroup", "3?LK", false, ""},
                                           FailureCase{"LinkDiesMidway", "3?TF", true,
                                                       "Receive error : Connection closed by server"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, SilentDeviceGetsOnlyTheInitialisationAndOneBox)
{
    connect("DXP73x", "DXP73x");
    m_server->failNext(sim::SimFault::Silent);
    GwTest::queue_answer(app::kAnswerNo);
    EXPECT_FALSE(doc()->Upload());
    const auto requests = sent();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "11");
    EXPECT_EQ(indexOf(requests, "3?LK"), -1) << ::testing::PrintToString(requests);
    const auto texts = boxTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), ErrorHandler::GetStr(83, "SetupInfos")), texts.end())
        << ::testing::PrintToString(texts);
}

// The controller project's mark and the member channel around a transfer, by project kind.
struct ProjectCase {
    int type;
    bool marked;  // "O3" before, "O1" after
};

class ProjectBracket : public TransferTest, public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(ProjectBracket, MarksAndChannelInReverseOrder)
{
    connect("DXP73x", "DXP73x");
    std::vector<std::string> log;
    auto project = std::make_unique<TestProject>(GetParam().type, log);
    project->SetCurrentMember("01");
    doc()->AdoptProject(std::move(project));
    ASSERT_TRUE(doc()->Upload());
    doc()->AdoptProject(nullptr);
    const auto requests = sent();
    EXPECT_EQ(log, (std::vector<std::string>{"open 01", "close"}));
    if (GetParam().marked) {
        // After the initialisation, before the transfer's first group; "O1" last of all.
        const long start = indexOf(requests, "O3");
        ASSERT_GE(start, 0) << ::testing::PrintToString(requests);
        EXPECT_GT(start, indexOf(requests, "11"));
        EXPECT_LT(start, indexOf(requests, "3?LK"));
        EXPECT_EQ(requests.back(), "O1");
    } else {
        EXPECT_EQ(indexOf(requests, "O3"), -1);
        EXPECT_EQ(indexOf(requests, "O1"), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProjectBracket,
                         ::testing::Values(ProjectCase{CProject::kNetworkProject, false},
                                           ProjectCase{CProject::kControllerProject, true},
                                           ProjectCase{CProject::kControllerNetworkProject, true}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(TransferTest, ChannelThatDoesNotOpenEndsTheMarkAndSendsNothingElse)
{
    connect("DXP73x", "DXP73x");
    std::vector<std::string> log;
    auto project = std::make_unique<TestProject>(CProject::kControllerProject, log);
    project->m_bOpens = false;
    doc()->AdoptProject(std::move(project));
    {
        CTransferBracket bracket(*doc());
        EXPECT_FALSE(bracket.IsOpen());
        EXPECT_TRUE(bracket.ChannelFailed());
    }
    doc()->AdoptProject(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"open "});
    const auto requests = sent();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "O3");
    EXPECT_EQ(requests.back(), "O1");
}

// The download-mode dialog: only its two storage buttons download; the line scanner has no
// temporary defaults, so their check box stays hidden.
struct ModeCase {
    const char* name;
    const char* button;  // null: the window is closed
    bool written;
    bool permanent;
};

class DownloadMode : public TransferTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DownloadMode, StoresAsTheButtonSays)
{
    connect("DXP73x", "DXP73x");
    EwCtrlVw* lkx = control("Edit Reading Conf", "LKX");
    ASSERT_NE(lkx, nullptr);
    const std::string permanentBefore = simPermanent("LKX");
    lkx->control()->set_text(GwString());
    GwTest::type(lkx->control(), "456");
    bool boxShown = true;
    const char* button = GetParam().button;
    GwTest::script_dialog(app::kDownloadModeDialog, [&](GwCore* dialog) {
        boxShown = dialog->child("ID_DFTMPOFF")->is_visible();
        if (button)
            GwTest::click(dialog->child(button));
        else
            GwTest::close(dialog);
    });
    EXPECT_EQ(doc()->Download(), GetParam().written);
    EXPECT_FALSE(boxShown);
    if (!GetParam().written) {
        EXPECT_EQ(sent(), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(simValue("LKX"), "0456");
    EXPECT_EQ(simPermanent("LKX"), GetParam().permanent ? "0456" : permanentBefore);
    EXPECT_EQ(simMode(), "11");
    EXPECT_EQ(indexOf(sent(), "3DFTMPOFF"), -1);
    EXPECT_EQ(errorTexts(), std::vector<GwString>{});
}

INSTANTIATE_TEST_SUITE_P(Buttons, DownloadMode,
                         ::testing::Values(ModeCase{"Temporary", "Temporary", true, false},
                                           ModeCase{"Permanent", "Permanent", true, true},
                                           ModeCase{"Cancel", "Cancel", false, false},
                                           ModeCase{"WindowClosed", nullptr, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, OneParameterAndOnePageFromTheContextMenus)
{
    connect("DXP73x", "DXP73x");
    EwCtrlVw* lkx = control("Edit Reading Conf", "LKX");
    ASSERT_NE(lkx, nullptr);
    GwCore* field = lkx->control();
    auto popup = [&](GwCore* w, const char* item) {
        GwTest::queue_popup_choice(item);
        GwTest::mouse_button(w, GwSTATE_PRESSED | GwSTATE_BUTTON3, 2, 2);
    };

    // One parameter down: only its telegram, in parametrisation, and back into operation.
    field->set_text(GwString());
    GwTest::type(field, "456");
    popup(field, "ID_DOWNLOAD_ONE_PARAMETER");
    EXPECT_EQ(simValue("LKX"), "0456");
    EXPECT_NE(indexOf(sent(), "3LKX0456"), -1) << ::testing::PrintToString(sent());
    EXPECT_EQ(simMode(), "11");

    // One parameter up: the field shows the device's value.
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKX", "0789"); });
    popup(field, "ID_UPLOAD_ONE_PARAMETER");
    EXPECT_EQ(lkx->value(), "789");

    // The default: no traffic at all.
    mark();
    popup(field, "ID_DEFAULT_VALUE");
    EXPECT_EQ(lkx->value(), doc()->GetRepository()->Default("LKX", false));
    EXPECT_EQ(sent(), std::vector<std::string>{});

    // The page up and down from the page's menu, asked for on its background.
    CDlgHandler* readingConf = page("Edit Reading Conf");
    GwCore* background = readingConf->child("BODY");
    ASSERT_NE(background, nullptr);
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKY", "0777"); });
    popup(background, "ID_UPLOAD_VIEW");
    EXPECT_EQ(readingConf->GetCtrlVwFromCtrl(readingConf->child("LKY"))->value(), "777");
    field->set_text(GwString());
    GwTest::type(field, "321");
    popup(background, "ID_DOWNLOAD_VIEW");
    EXPECT_EQ(simValue("LKX"), "0321");
    EXPECT_EQ(simMode(), "11");
    EXPECT_EQ(errorTexts(), std::vector<GwString>{});
}

// Upload one parameter reads the control as its page does: a device value the control cannot show
// (a letter without a button) is held read-only with its raw text; a value it shows makes it
// editable again.
TEST_F(TransferTest, OneParameterUpHoldsAValueTheControlCannotShow)
{
    connect("DXP73x", "DXP73x");
    EwCtrlVw* rkf = control("Edit RK512", "RKF");
    ASSERT_NE(rkf, nullptr);
    doc()->SetCurrentCtrlVw(rkf);
    const std::string usual = simValue("RKF");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("RKF", "X0A"); });
    ASSERT_TRUE(doc()->UploadOneParameter());
    ASSERT_TRUE(rkf->HoldsUnshownValue());
    GwCore* held = rkf->HeldTextField() ? rkf->HeldTextField() : rkf->control();
    EXPECT_TRUE(held->is_shown());
    EXPECT_EQ(held->text(), "X0A");
    EXPECT_FALSE(held->is_sensitive());
    EXPECT_TRUE(held->tip().contains("cannot show")) << held->tip().str();
    EXPECT_EQ(doc()->GetRepository()->value("RKF", true), "X0A");

    m_server->withDevice([&](sim::SimDevice& d) { d.setValue("RKF", usual); });
    ASSERT_TRUE(doc()->UploadOneParameter());
    EXPECT_FALSE(rkf->HoldsUnshownValue());
    EXPECT_TRUE(rkf->control()->is_shown());
    EXPECT_TRUE(rkf->control()->is_sensitive());
    EXPECT_EQ(rkf->value(), GwString(usual));
    EXPECT_EQ(errorTexts(), std::vector<GwString>{});
}

// A value the control cannot show, read from the device before the page was opened, stays on the
// device exactly as it is whichever way the page goes down; what the user changed beside it still
// arrives.
struct HeldDownCase {
    const char* name;
    bool (*download)(CDeviceDoc& document);
    bool carriesThePage;
};

void PrintTo(const HeldDownCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeldValueDown : public TransferTest, public ::testing::WithParamInterface<HeldDownCase> {};

TEST_P(HeldValueDown, KeepsTheDevicesValue)
{
    EwCtrlVw* rkf = connectHoldingRKF();
    ASSERT_NE(rkf, nullptr);
    EwCtrlVw* rkh = control("Edit RK512", "RKH");
    ASSERT_NE(rkh, nullptr);
    GwCore* byte = page("Edit RK512")->child("RKHa1");
    ASSERT_NE(byte, nullptr);
    byte->set_text(GwString());
    GwTest::type(byte, "3C");
    const std::string typed = rkh->value().str();
    ASSERT_NE(typed, simValue("RKH"));
    doc()->SetCurrentCtrlVw(rkf);
    GwTest::script_dialog(app::kDownloadModeDialog, [](GwCore* dialog) { GwTest::click(dialog->child("Temporary")); });

    ASSERT_TRUE(GetParam().download(*doc()));
    EXPECT_EQ(simValue("RKF"), "X0A");
    if (GetParam().carriesThePage) {
        EXPECT_EQ(simValue("RKH"), typed);
    }
    EXPECT_TRUE(rkf->HoldsUnshownValue());
    EXPECT_EQ(doc()->GetRepository()->value("RKF", true), "X0A");
    EXPECT_EQ(errorTexts(), std::vector<GwString>{});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HeldValueDown,
    ::testing::Values(HeldDownCase{"OneParameter", [](CDeviceDoc& d) { return d.DownloadOneParameter(); }, false},
                      HeldDownCase{"OnePage", [](CDeviceDoc& d) { return d.DownloadView(); }, true},
                      HeldDownCase{"WholeDocument", [](CDeviceDoc& d) { return d.Download(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The field's "Default value" is the user's choice: the held value gives way, the field shows the
// default and is editable, and the default is what goes down.
TEST_F(TransferTest, DefaultValueReplacesAHeldValueAsShown)
{
    EwCtrlVw* rkf = connectHoldingRKF();
    ASSERT_NE(rkf, nullptr);
    doc()->SetCurrentCtrlVw(rkf);
    doc()->SetDefaultValue();
    EXPECT_FALSE(rkf->HoldsUnshownValue());
    EXPECT_EQ(rkf->HeldTextField(), nullptr);
    EXPECT_TRUE(rkf->control()->is_shown());
    EXPECT_TRUE(rkf->control()->is_sensitive());
    const GwString shown = rkf->value();
    EXPECT_EQ(shown, doc()->GetRepository()->Default("RKF", false));
    ASSERT_TRUE(doc()->DownloadOneParameter());
    EXPECT_EQ(doc()->GetRepository()->value("RKF", false), shown);
    EXPECT_EQ(simValue("RKF"), doc()->GetRepository()->value("RKF", true).str());
    EXPECT_NE(simValue("RKF"), "X0A");
}

TEST_F(TransferTest, RefusedParameterSaysWhichAndEndsInOperation)
{
    connect("DXP73x", "DXP73x");
    EwCtrlVw* lkx = control("Edit Reading Conf", "LKX");
    ASSERT_NE(lkx, nullptr);
    doc()->SetCurrentCtrlVw(lkx);
    m_server->failNext(sim::SimFault::Err, 0, "3LKX");
    m_server->failNext(sim::SimFault::Err, 0, "3LKX");  // also the retry in parametrisation
    EXPECT_FALSE(doc()->DownloadOneParameter());
    EXPECT_EQ(errorTexts(), std::vector<GwString>{ErrorHandler::GetStr(app::kInfoNotWritten, "SetupInfos", "LKX")});
    EXPECT_EQ(sent().back(), "11");
    EXPECT_EQ(simMode(), "11");
}

TEST_F(TransferTest, FieldBoundToSeveralParametersStoresItsValueUnderEach)
{
    connect("DXP73x", "DXP73x");
    CDlgHandler* readingConf = page("Edit Reading Conf");
    doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    ASSERT_NE(readingConf, nullptr);
    GwCore both(GwKind::Edit, "LKXY", readingConf->dialog());
    both.set_help_id("LKX;LKY");
    EwCtrlVw view(&both);
    ASSERT_TRUE(view.IsMultiple());
    view.set_value("432");
    doc()->SetCurrentCtrlVw(&view);
    doc()->DownloadOneParameter();
    doc()->SetCurrentCtrlVw(nullptr);
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0432");
    EXPECT_EQ(doc()->GetRepository()->value("LKY", true), "0432");
}

}  // namespace
}  // namespace apptest
