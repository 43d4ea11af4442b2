// Controller projects through the window: a WQE755 network controller with DXP73x scanners on its
// channels, and a redundant pair of controllers behind the gateways "PR" and "SE". Detected,
// transferred with the controller's network paused ("O3") and resumed ("O1"), edited in the member
// dialog.

#include "AppFixture.h"

#include "app/CProject.h"
#include "app/CQZTProject.h"
#include "kit/GwQt.h"
#include "pages/CDlgHandler.h"
#include "sim/SimServer.h"
#include "tools/AlignmentConstants.h"

#include <QFileInfo>

using namespace apptest;

namespace {

struct ReplyCase {
    const char* reply;
    const char* members;
};

void writeFile(const GwString& path, const std::string& text)
{
    QFile file(GwToQString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
}

// The telegrams sent since `mark`.
std::vector<std::string> since(const std::vector<std::string>& all, size_t mark)
{
    return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
}

long indexOf(const std::vector<std::string>& sent, const std::string& telegram)
{
    const auto it = std::find(sent.begin(), sent.end(), telegram);
    return it == sent.end() ? -1 : it - sent.begin();
}

long lastIndexOf(const std::vector<std::string>& sent, const std::string& telegram)
{
    const auto it = std::find(sent.rbegin(), sent.rend(), telegram);
    return it == sent.rend() ? -1 : static_cast<long>(sent.size()) - 1 - (it - sent.rbegin());
}

}  // namespace

TEST(ControllerMembers, RepliesOfTheController)
{
    const ReplyCase cases[] = {
        {"3OML0102030000", "01\n02\n03\n00\n"},  // the last "00" ends the list
        {"3OML010203", "01\n02\n03\n"},
        {"3OML1005", "10\n05\n"},                // zeros across two entries are no end mark
        {"3OML00", ""},                          // two digits are no list
        {"3OML0000", "00\n"},                    // the second "00" ends, the first stays
        {"3OML0102T1", "01\n02\n"},              // what follows the digits is not read
        {"3OML010", ""},                         // odd number of digits
        {"3OML", ""},
        {"3OM", ""},
        {"3OMLERR0102", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQZTProject::ParseControllerMembers(c.reply), GwString(c.members)) << c.reply;
}

class ControllerProjectTest : public DeviceAppTest {
protected:
    void start(std::vector<std::pair<std::string, std::string>> members)
    {
        startDevice("WQE755", std::move(members));
        if (HasFatalFailure())
            return;
        writeIni({});
        startProgram();
        GwTest::reset();
    }

    // Project > Detect members, the kind picked by its name in "CreateNewProject".
    void detect(unsigned kind, const char* file)
    {
        GwTest::script_dialog("CreateNewProject", [kind](GwCore* dialog) {
            GwCore* list = dialog->child("ID_SELECT");
            ASSERT_EQ(list->item_count(), 3);
            EXPECT_EQ(list->item_text(0), ErrorHandler::GetStr(104, "SetupInfos"));
            EXPECT_EQ(list->item_text(1), ErrorHandler::GetStr(103, "SetupInfos"));
            EXPECT_EQ(list->item_text(2), ErrorHandler::GetStr(105, "SetupInfos"));
            for (int i = 0; i < list->item_count(); ++i)
                if (list->item_text(i) == ErrorHandler::GetStr(kind, "SetupInfos"))
                    list->select_item(i);
            GwTest::click(dialog->child("ID_OK"));
        });
        GwTest::queue_file(path(file));
        GwTest::answer_dialog("ProjectDlg", 6);
        ASSERT_TRUE(GwTest::click(child("ID_PRJ_DETECT")));
    }

    CProject* project() const { return doc()->GetProject(); }

    // The device type of a script as the program reads it back.
    GwString scriptType(const GwString& script) const
    {
        GwString type;
        return doc()->ReadScriptHeader(script, type) > 0 ? type : GwString("unread");
    }

    std::string subValue(const std::string& channel, const std::string& name)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) {
            if (sim::SimDevice* sub = d.subDevice(channel))
                value = sub->value(name);
        });
        return value;
    }

    // Whether the widget of the parameter on any page of the shown member can be edited; -1 when
    // no page has it.
    int editable(const char* name)
    {
        int result = -1;
        for (GwView* view : *doc()->GetPageRoot()->GetPageList())
            if (auto* page = dynamic_cast<CDlgHandler*>(view))
                if (GwCore* widget = page->child(name))
                    result = std::max(result, widget->is_sensitive() ? 1 : 0);
        return result;
    }
};

TEST_F(ControllerProjectTest, DetectedControllerProjectTransfersInsideTheNetworkPause)
{
    start({{"01", "DXP73x"}, {"02", "DXP73x"}});
    m_server->withDevice([](sim::SimDevice& d) {
        d.subDevice("01")->setValue("DCN", "11");
        d.subDevice("02")->setValue("DCN", "22");
    });
    detect(103, "plant.opj");
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->GetType(), 17);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"01", "02", "WQE"}));
    EXPECT_EQ(project()->Types().back(), "WQE755");
    EXPECT_EQ(readByConfigparser(path("plant_01.scl"), "Parameter", "DCN"), "DCN=11");
    EXPECT_EQ(readByConfigparser(path("plant_02.scl"), "Parameter", "DCN"), "DCN=22");
    EXPECT_EQ(scriptType(path("plant_WQE.scl")), "WQE755");
    EXPECT_EQ(readByConfigparser(path("plant_WQE.scl"), "Parameter", "OML"), "OML=010200");

    // Upload project: three black lines, the whole transfer inside "O3" .. "O1".
    const size_t mark = telegrams().size();
    std::vector<GwPixel> colours;
    GwTest::script_dialog("Project Result", [&](GwCore* dialog) {
        GwCore* list = dialog->child("ID_RES_LIST");
        for (int i = 0; i < list->item_count(); ++i) {
            GwPixel colour = 1;
            list->row_foreground(i, &colour);
            colours.push_back(colour);
        }
        GwTest::click(dialog->child("ID_CLOSE"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_UPLOAD")));
    EXPECT_EQ(colours, (std::vector<GwPixel>{0, 0, 0}));
    const auto sent = since(telegrams(), mark);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "O3") << ::testing::PrintToString(sent);
    EXPECT_EQ(sent.back(), "O1") << ::testing::PrintToString(sent);
    const long second = indexOf(sent, "OCHN02");
    ASSERT_GT(indexOf(sent, "OCHN01"), 0);
    ASSERT_GT(second, indexOf(sent, "OCHN01"));
    // The controller's own groups go out after its gateway closed behind the last scanner.
    const long ownGroup = lastIndexOf(sent, "3?OM");
    EXPECT_GT(ownGroup, second);
    const auto close = std::find_if(sent.begin() + second + 1, sent.end(),
                                    [](const std::string& t) { return t.rfind("OCHN", 0) == 0; });
    ASSERT_NE(close, sent.end());
    EXPECT_LT(close - sent.begin(), ownGroup);
}

TEST_F(ControllerProjectTest, ControllerWhoseChannelsAllRefuseIsAProjectOfItselfAlone)
{
    start({{"01", "DXP73x"}, {"02", "DXP73x"}});
    m_server->failNext(sim::SimFault::Err, 0, "OCHN01");
    m_server->failNext(sim::SimFault::Err, 0, "OCHN02");
    detect(103, "alone.opj");
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"WQE"}));
}

// A reported "00" and a channel above the kind's 24 stay members, shown by their keys.
TEST_F(ControllerProjectTest, MembersOutsideTheKindsChannelsAreKept)
{
    start({{"01", "DXP73x"}, {"30", "DXP73x"}});
    m_server->scriptAnswers("3?OM", {"3OML0030"});
    detect(103, "wide.opj");
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"00", "30", "WQE"}));
    const GwString member = ErrorHandler::GetStr(109, "SetupInfos");
    EXPECT_EQ(project()->GetLabelOfKey("00"), member + "00");
    EXPECT_EQ(project()->GetLabelOfKey("30"), member + "30");
    EXPECT_EQ(scriptType(path("wide_30.scl")), "DXP73x");

    // Saved and opened again, they are still there.
    ASSERT_TRUE(project()->Save());
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_CLOSE")));
    GwTest::queue_file(path("wide.opj"));
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_OPEN")));
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"00", "30", "WQE"}));
}

TEST_F(ControllerProjectTest, OneMembersUploadIsFramedAndItsAddressLocked)
{
    start({{"01", "DXP73x"}, {"02", "DXP73x"}});
    detect(103, "plant.opj");
    ASSERT_NE(project(), nullptr);
    m_frame->Refresh();
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child("Member 01")));
    for (const char* name : {"GNNONAME", "DCN"})
        EXPECT_EQ(editable(name), 0) << name;

    const size_t mark = telegrams().size();
    ASSERT_TRUE(doc()->Upload());
    const auto sent = since(telegrams(), mark);
    const long open = indexOf(sent, "OCHN01");
    ASSERT_GE(open, 0) << ::testing::PrintToString(sent);
    const long pause = indexOf(sent, "O3");
    ASSERT_GE(pause, 0) << ::testing::PrintToString(sent);
    EXPECT_LT(pause, open);
    EXPECT_EQ(sent.back(), "O1") << ::testing::PrintToString(sent);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "O1"), 1);

    // The controller itself: nothing of it locked, its own groups with the gateway shut.
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child(ErrorHandler::GetStr(110, "SetupInfos").c_str())));
    EXPECT_EQ(editable("DIN"), 1);
    const size_t own = telegrams().size();
    ASSERT_TRUE(doc()->Upload());
    const auto ownSent = since(telegrams(), own);
    EXPECT_EQ(indexOf(ownSent, "OCHN01"), -1) << ::testing::PrintToString(ownSent);
    EXPECT_GE(indexOf(ownSent, "3?OM"), 0) << ::testing::PrintToString(ownSent);
}

// A tool window of a member pauses the controller's network for each of its transfers, not for as
// long as it stays open: "O3" and "O1" go to the controller (its gateway closed) around each one.
TEST_F(ControllerProjectTest, TheAlignmentCheckPausesTheNetworkForEachTransferOnly)
{
    start({{"01", "DXP73x"}, {"02", "DXP73x"}});
    detect(103, "plant.opj");
    ASSERT_NE(project(), nullptr);
    m_frame->Refresh();
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child("Member 01")));

    // Each pause and resume goes out with the gateway closed: the last channel telegram before it
    // closed the gateway.
    auto framedByTheController = [](const std::vector<std::string>& sent) {
        std::string channel;
        for (const std::string& t : sent) {
            if (t.rfind("OCHN", 0) == 0)
                channel = t;
            if ((t == "O3" || t == "O1") && channel != "OCHN00")
                return false;
        }
        return true;
    };
    const size_t mark = telegrams().size();
    std::vector<std::string> whileOpen;
    GwTest::script_dialog(tools::alignment::kDialog, [&](GwCore* dialog) {
        whileOpen = since(telegrams(), mark);
        GwTest::click(dialog->child("ID_CANCEL"));
        if (dialog->is_visible())
            dialog->hide();
    });
    doc()->AlignmentCheck();
    ASSERT_FALSE(whileOpen.empty());
    // The opening transfer ran inside a pause, and the network runs again while the window is open.
    EXPECT_EQ(std::count(whileOpen.begin(), whileOpen.end(), "O3"), 1) << ::testing::PrintToString(whileOpen);
    EXPECT_EQ(std::count(whileOpen.begin(), whileOpen.end(), "O1"), 1) << ::testing::PrintToString(whileOpen);
    EXPECT_GT(lastIndexOf(whileOpen, "O1"), lastIndexOf(whileOpen, "O3"));
    EXPECT_GT(indexOf(whileOpen, "3?BT"), indexOf(whileOpen, "O3"));
    EXPECT_LT(indexOf(whileOpen, "3?BT"), indexOf(whileOpen, "O1"));
    EXPECT_TRUE(framedByTheController(whileOpen)) << ::testing::PrintToString(whileOpen);
    // The closing transfer (the forced settings given back) in a pause of its own.
    const auto all = since(telegrams(), mark);
    EXPECT_EQ(std::count(all.begin(), all.end(), "O3"), std::count(all.begin(), all.end(), "O1"));
    EXPECT_EQ(lastIndexOf(all, "O1") > lastIndexOf(all, "O3"), true) << ::testing::PrintToString(all);
    EXPECT_TRUE(framedByTheController(all)) << ::testing::PrintToString(all);
}

TEST_F(ControllerProjectTest, RedundantPairBehindItsGatewaysAndMembersAddedInTheSettings)
{
    start({{"PR", "WQE755"}, {"SE", "WQE755"}, {"01", "DXP73x"}});
    detect(105, "pair.rpj");
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->GetType(), 18);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"01", "WQEP", "WQES"}));
    EXPECT_GE(seen("OCHNPR"), 1);
    EXPECT_GE(seen("OCHNSE"), 1);
    EXPECT_EQ(scriptType(path("pair_WQEP.scl")), "WQE755");
    EXPECT_EQ(scriptType(path("pair_01.scl")), "DXP73x");

    // The locks: a scanner's address, number and bus; only the role of a controller.
    m_frame->Refresh();
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child("Member 01")));
    for (const char* name : {"GNNONAME", "DCN", "CNB"})
        EXPECT_EQ(editable(name), 0) << name;
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child(ErrorHandler::GetStr(107, "SetupInfos").c_str())));
    EXPECT_EQ(editable("OMT"), 0);
    EXPECT_EQ(editable("DIN"), 1);

    // Project settings: the controller's base field is there; 02 from a scanner base, the secondary
    // controller removed and added again from a controller base; a scanner base for it is refused.
    const GwString scannerBase = path("scanner.scl");
    const GwString controllerBase = path("controller.scl");
    ASSERT_TRUE(QFile::copy(GwToQString(path("pair_01.scl")), GwToQString(scannerBase)));
    ASSERT_TRUE(QFile::copy(GwToQString(path("pair_WQES.scl")), GwToQString(controllerBase)));
    gb_InitMgr->SetBaseFileScanner(scannerBase);
    gb_InitMgr->SetBaseFileController(scannerBase);
    const GwString secondary = ErrorHandler::GetStr(108, "SetupInfos");
    GwTest::reset();
    GwTest::script_dialog("ProjectDlg", [&](GwCore* dialog) {
        EXPECT_TRUE(dialog->child("ID_BASE_CONTROLLER")->is_sensitive());
        GwCore* members = dialog->child("ID_IS");
        GwCore* free = dialog->child("ID_ISNOT");
        auto pick = [](GwCore* list, const GwString& label) {
            for (int i = 0; i < list->item_count(); ++i)
                if (list->item_text(i, 0) == label)
                    return GwTest::pick_row(list, i);
            return false;
        };
        ASSERT_TRUE(pick(free, "Member 02"));
        GwTest::click(dialog->child("ID_ADD"));
        ASSERT_TRUE(pick(members, secondary));
        GwTest::click(dialog->child("ID_DEL"));
        ASSERT_TRUE(pick(free, secondary));
        GwTest::click(dialog->child("ID_ADD"));
        EXPECT_FALSE(pick(members, secondary));
        dialog->child("ID_BASE_FILE_CONTROLLER")->set_text(controllerBase);
        ASSERT_TRUE(pick(free, secondary));
        GwTest::click(dialog->child("ID_ADD"));
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SETTINGS")));
    const auto texts = boxTexts();
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), ErrorHandler::GetStr(44, "SetupInfos")) != texts.end());
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"01", "WQEP", "02", "WQES"}));
    EXPECT_EQ(readByConfigparser(path("pair_02.scl"), "Parameter", "GN,CNB"), "GN=02;CNB=1");
    EXPECT_EQ(readByConfigparser(path("pair_WQES.scl"), "Parameter", "OMT"), "OMT=2");

    // Saved and opened again by its extension, in capitals too.
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SAVE")));
    ASSERT_TRUE(QFile::copy(GwToQString(path("pair.rpj")), GwToQString(path("COPY.RPJ"))));
    std::unique_ptr<CProject> reopened = CProject::OpenProject(*doc(), path("COPY.RPJ"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetType(), 18);
    EXPECT_EQ(reopened->Keys(), project()->Keys());
}

TEST_F(ControllerProjectTest, OpenDialogOffersTheThreeKindsAndPicksByExtension)
{
    start({{"01", "DXP73x"}});
    writeFile(path("x_01.scl"), "x");
    writeFile(path("line.OPJ"), "[Devices]\r\n01:\tDXP731\r\n[Files]\r\n01:\t.\\x_01.scl\r\n");
    GwTest::queue_file(path("line.OPJ"));
    std::unique_ptr<CProject> opened = CProject::OpenProject(*doc(), GwString());
    ASSERT_NE(opened, nullptr);
    ASSERT_FALSE(GwTest::file_selectors().empty());
    EXPECT_EQ(GwTest::file_selectors().back().filter,
              ErrorHandler::GetStr(104, "SetupInfos") + " (*.npj) |*.npj|" + ErrorHandler::GetStr(103, "SetupInfos") +
                  " (*.opj)|*.opj|" + ErrorHandler::GetStr(105, "SetupInfos") + " (*.rpj)|*.rpj");
    EXPECT_EQ(opened->GetType(), 17);
    EXPECT_EQ(opened->Keys(), (std::vector<GwString>{"01"}));
}
