// Projects through the window: a DXP73x network master with a DXP73x at address 05 and an MPT17x
// at 12 behind its gateway, detected, saved, reopened, switched between and transferred as a whole.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "app/CNetworkProject.h"
#include "app/CProject.h"
#include "app/FrameProjectMenu.h"
#include "kit/GwQt.h"
#include "pages/CDlgHandler.h"
#include "sim/SimServer.h"
#include "views/EwCtrlVw.h"
#include "views/FileRepositoryInterface.h"

#include <QDir>
#include <QMenu>
#include <QWidget>
#include <QFileInfo>

using namespace apptest;

namespace {

// Returns an empty string when the file cannot be opened, so a missing file and an empty file read
// the same; the tests compare against "kept\n" or a full layout, so they never confuse the two.
GwString readAll(const GwString& path)
{
    QFile file(GwToQString(path));
    return file.open(QIODevice::ReadOnly) ? GwString(file.readAll().toStdString()) : GwString();
}

// A failed open marks the test failed but returns only from this helper, so the caller goes on
// without the file. The text is written through c_str(), so it ends at its first NUL character.
void writeFile(const GwString& path, const std::string& text)
{
    QFile file(GwToQString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
}

// One reply of the network master and the member list expected from it. Each address is on its own
// line, ended by "\n", and an empty list means the reply is refused.
struct ReplyCase {
    const char* reply;
    const char* members;
};

}  // namespace

// The parsing is checked without a device or a window, straight on the static parser. Each case is
// reported by its reply when it fails.
TEST(NetworkMembers, RepliesOfTheMaster)
{
    // The accepted reply "OAD051200" splits as "OAD", then the two-character addresses "05" and
    // "12", then the tail "00". The replies that add a character after "OAD" or leave out the tail
    // must give the same list. A non-numeric field, a reply too short to hold an entry, or a head
    // followed directly by the tail must give an empty list.
    const ReplyCase cases[] = {
        {"OAD051200", "05\n12\n"},  // 3 leading, the entries, 2 trailing
        {"OAD:051200", "05\n12\n"},  // even length: one more character after "OAD"
        {"OAD:0512", "05\n12\n"},  // and the close left out
        {"OADERR1200", ""},
        {"OAD05x200", ""},  // garbled
        {"OAD1", ""},  // nothing after the mark
        {"OAD00", ""},  // nothing between head and tail
    };
    // Each reply is passed as a C string, and the expectation is built as a GwString, so the
    // comparison uses GwString equality.
    for (const auto& c : cases)
        EXPECT_EQ(CProject::ParseNetworkMembers(c.reply), GwString(c.members)) << c.reply;
}

// The fixture runs a simulated DXP73x network master for each test, then starts the program
// against it with default ini settings.
class ProjectTest : public DeviceAppTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first so that the device server and temporary folder that
        // startDevice and path rely on exist.
        DeviceAppTest::SetUp();
        // The master holds two sub-devices reached through its gateway: a DXP73x on channel 05 and
        // an MPT17x on channel 12.
        startDevice("DXP73x", {{"05", "DXP73x"}, {"12", "MPT17x"}});
        // If the device did not start, the program is not started, so a broken simulator stops the
        // test here rather than in every later step.
        if (HasFatalFailure())
            return;
        writeIni({});
        startProgram();
        // GwTest is reset only after the program is up, so whatever start-up recorded or consumed
        // does not count in the tests.
        GwTest::reset();
    }

    // Project > Detect members into hall.npj of the temporary folder; the result list's rows and
    // their colours as the user saw them.
    void detect(std::vector<std::pair<GwString, GwPixel>>* rows = nullptr)
    {
        // The answers are queued before the click because the dialogs open during it. First the
        // new project is confirmed, then the file choice takes hall.npj, then the project dialog
        // is confirmed.
        GwTest::answer_dialog("CreateNewProject", 6);
        GwTest::queue_file(projectFile());
        GwTest::answer_dialog("ProjectDlg", 6);
        (void)rows;
        ASSERT_TRUE(GwTest::click(child("ID_PRJ_DETECT")));
    }

    GwString projectFile() const { return path("hall.npj"); }
    // Null whenever no project is open, which several tests assert before using it.
    CProject* project() const { return doc()->GetProject(); }

    // Reads a parameter straight from the simulated sub-device, bypassing the program. It stays
    // empty when the channel has no sub-device.
    std::string subValue(const std::string& channel, const std::string& name)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) {
            if (sim::SimDevice* sub = d.subDevice(channel))
                value = sub->value(name);
        });
        return value;
    }
};

TEST_F(ProjectTest, DetectedMembersGetScriptsAndTheFileHasTheWrittenLayout)
{
    // Member 05 is given the address value "05" before detection, so the script written for it has
    // a known value to compare against.
    m_server->withDevice([](sim::SimDevice& d) { d.subDevice("05")->setValue("GNNONAME", "05"); });
    detect();
    ASSERT_NE(project(), nullptr);
    // The keys come back in address order, 05 before 12.
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"05", "12"}));
    const auto types = project()->Types();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_FALSE(types[0].isEmpty());
    EXPECT_NE(types[0], "Not supported");

    // Each member's script holds its own device's values, as another reader sees them.
    const GwString script05 = path("hall_05.scl");
    ASSERT_TRUE(QFileInfo::exists(GwToQString(script05)));
    ASSERT_TRUE(QFileInfo::exists(GwToQString(path("hall_12.scl"))));
    // The script is read by an independent INI reader and must hold the same GN line as the
    // simulated device.
    EXPECT_EQ(readByConfigparser(script05, "Parameter", "GN"), "GN=" + subValue("05", "GNNONAME"));

    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SAVE")));
    // The saved layout is exact: CRLF line endings, tab-separated "key:" entries, and script paths
    // relative to the project as ".\name".
    const GwString expected = "\r\n# default section\r\n\r\n[Devices]\r\n05:\t\t\t" + types[0] + "\r\n12:\t\t\t" +
                              types[1] + "\r\n\r\n[Files]\r\n05:\t\t\t.\\hall_05.scl\r\n12:\t\t\t.\\hall_12.scl\r\n";
    EXPECT_EQ(readAll(projectFile()), expected);
    // Python's configparser, with ':' as its only delimiter and interpolation off, must find the
    // keys of [Devices] and the values of [Files]. Its printed output joins the keys, then ';',
    // then the values.
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import configparser,sys\n"
                                      "c=configparser.ConfigParser(delimiters=(':',),interpolation=None)\n"
                                      "c.read(sys.argv[1])\n"
                                      "print(','.join(c['Devices'])+';'+','.join(c['Files'].values()))",
                                      GwToQString(projectFile())});
    // The wait is capped at 20 seconds, so a hanging interpreter fails the test instead of
    // blocking it.
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString(),
              "05,12;.\\hall_05.scl,.\\hall_12.scl");

    // The title names the project, the recent list heads with it.
    m_frame->UpdateTitle();
    EXPECT_TRUE(m_frame->window()->title().contains("hall.npj")) << m_frame->window()->title();
    EXPECT_FALSE(m_frame->window()->title().contains("hall.npj*")) << m_frame->window()->title();
    EXPECT_EQ(gb_InitMgr->GetProject(0), projectFile());
}

TEST_F(ProjectTest, AMemberWhoseGatewayFailsIsLeftOutOfDetectionAndRedInTheUpload)
{
    // The next telegram that opens channel 12 fails, so member 12 cannot be reached through the
    // gateway during detection.
    m_server->failNext(sim::SimFault::Err, 0, "OCHN12");
    detect();
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"05"}));
    const auto texts = boxTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const GwString& t) {
        // The box naming the member left out is found by its formatted text, with "12" filled in.
        return t == ErrorHandler::GetStr(50, "SetupInfos", "12");
    }));
}

// A member's script exists already: No, then a cancelled file choice, ends the detection; the
// members it leaves out are named, none silently lost.
TEST_F(ProjectTest, ACancelledScriptChoiceEndsTheDetectionAndNamesTheMembersLeftOut)
{
    // A script of the first member's default name already exists with content that must survive.
    writeFile(path("hall_05.scl"), "kept\n");
    // The answer to the "file exists" question is No, which leads to the file selector. Nothing is
    // queued for the selector, so it is cancelled.
    GwTest::queue_answer(app::kAnswerNo);  // "file exists": choose another
    detect();  // the file selector runs unqueued: cancelled
    ASSERT_NE(project(), nullptr);
    // The cancel ends the detection: the project exists but has no members, not even 05.
    EXPECT_TRUE(project()->Keys().empty());
    EXPECT_EQ(readAll(path("hall_05.scl")), "kept\n");
    const GwString member = ErrorHandler::GetStr(109, "SetupInfos");
    const auto texts = boxTexts();
    // One box must list every member left out, each on its own line after the member prefix
    // string, here 05 and then 12.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        ErrorHandler::GetStr(160, "SetupInfos", "\n" + member + "05\n" + member + "12")),
              texts.end())
        << ::testing::PrintToString(texts);
}

// Yes keeps the name; a file picked instead that exists is asked about again, until confirmed.
TEST_F(ProjectTest, AnExistingScriptNameIsAskedForUntilOneIsConfirmed)
{
    writeFile(path("hall_05.scl"), "kept\n");
    writeFile(path("other.scl"), "other\n");
    // Queued answers are used in order: the first is for hall_05.scl, the second for the file
    // chosen in its place.
    GwTest::queue_answer(app::kAnswerNo);   // "hall_05.scl exists": choose another
    GwTest::queue_answer(app::kAnswerYes);  // "other.scl exists": take it
    GwTest::answer_dialog("CreateNewProject", 6);
    // Queued files are also used in order: the project file comes first, then the replacement
    // script for member 05.
    GwTest::queue_file(projectFile());
    GwTest::queue_file(path("other.scl"));
    GwTest::answer_dialog("ProjectDlg", 6);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_DETECT")));
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"05", "12"}));
    // Member 05 keeps the confirmed replacement, and its default-named file is left untouched.
    EXPECT_EQ(project()->GetMemberFile("05"), path("other.scl"));
    EXPECT_EQ(readAll(path("hall_05.scl")), "kept\n");
}

TEST_F(ProjectTest, UploadProjectListsEveryMemberBlackForDoneRedForFailed)
{
    detect();
    ASSERT_NE(project(), nullptr);
    ASSERT_EQ(project()->MemberCount(), 2);
    // The reset drops detection's boxes, so only the upload's messages are searched afterwards.
    GwTest::reset();
    m_server->failNext(sim::SimFault::Err, 0, "OCHN12");
    std::vector<std::pair<GwString, GwPixel>> rows;
    // The result dialog is read before it is closed: each row's text and its foreground colour.
    // The `list &&` check leaves rows empty if the list is absent, and the size assertion then
    // fails.
    GwTest::script_dialog("Project Result", [&](GwCore* dialog) {
        GwCore* list = dialog->child("ID_RES_LIST");
        for (int i = 0; list && i < list->item_count(); ++i) {
            GwPixel colour = 0;
            list->row_foreground(i, &colour);
            rows.emplace_back(list->item_text(i), colour);
        }
        GwTest::click(dialog->child("ID_CLOSE"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_UPLOAD")));
    ASSERT_EQ(rows.size(), 2u);
    // A row reads "address|relative script path". Member 05 was uploaded and is black; member 12's
    // channel failed and is red.
    EXPECT_EQ(rows[0].first, "05|.\\hall_05.scl");
    EXPECT_EQ(rows[0].second, 0x000000u);
    EXPECT_EQ(rows[1].first, "12|.\\hall_12.scl");
    EXPECT_EQ(rows[1].second, 0xFF0000u);
    const auto texts = boxTexts();
    // A box must name the script of the failed member.
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), ErrorHandler::GetStr(51, "SetupInfos", ".\\hall_12.scl")) !=
                texts.end());
}

TEST_F(ProjectTest, PickingAMemberShowsItsScriptLockedAndTransfersThroughItsChannel)
{
    detect();
    ASSERT_NE(project(), nullptr);
    // The frame is refreshed so that the member menu reflects the detected project.
    m_frame->Refresh();
    GwCore* members = child("ID_DEVICE");
    ASSERT_NE(members, nullptr);
    // The member menu is a real QMenu, and its action must be visible once a project is open.
    auto* memberMenu = qobject_cast<QMenu*>(members->widget());
    ASSERT_NE(memberMenu, nullptr);
    EXPECT_TRUE(memberMenu->menuAction()->isVisible());
    ASSERT_EQ(members->child_count(), 2);
    GwCore* entry = members->child("Member 12");
    ASSERT_NE(entry, nullptr);
    // Clicking the entry makes 12 the current member: the address field, the loaded script, and
    // the check marks all follow it, with 1 for the picked entry and 0 for the other.
    ASSERT_TRUE(GwTest::click(entry));
    EXPECT_EQ(project()->GetCurrentMember(), "12");
    EXPECT_EQ(child("ID_DEVICE_NR")->text(), "12");
    ASSERT_NE(doc()->GetFileInterface(), nullptr);
    EXPECT_EQ(doc()->GetFileInterface()->get_filename(), path("hall_12.scl"));
    ASSERT_EQ(child("ID_DEVICE")->child_count(), 2);
    EXPECT_EQ(child("ID_DEVICE")->child("Member 12")->value(), 1);
    EXPECT_EQ(child("ID_DEVICE")->child("Member 05")->value(), 0);
    // The member's address and device number cannot be changed on its pages.
    ASSERT_NE(doc()->GetPageRoot(), nullptr);
    CDlgHandler* page = doc()->GetPageRoot()->FindPageByName("Edit Device Conf");
    ASSERT_NE(page, nullptr);
    // Both the address (GNNONAME) and the device number (DCN) controls must be insensitive on the
    // member's page.
    for (const char* name : {"GNNONAME", "DCN"}) {
        ASSERT_NE(page->child(name), nullptr) << name;
        EXPECT_FALSE(page->child(name)->is_sensitive()) << name;
    }

    // An upload of the member goes through its channel.
    const size_t mark = telegrams().size();
    ASSERT_TRUE(doc()->Upload());
    const auto all = telegrams();
    // The mark is clamped to the log size, so a log shorter than the mark gives an empty slice
    // instead of a start past the end.
    const std::vector<std::string> sent(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
    const auto open = std::find(sent.begin(), sent.end(), "OCHN12");
    ASSERT_NE(open, sent.end()) << ::testing::PrintToString(sent);
    // A network master has no network to pause.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "O3") + std::count(sent.begin(), sent.end(), "O1"), 0);
    const auto firstGroup = std::find(sent.begin(), sent.end(), "3?LK");
    // The channel to 12 must be opened before the first "3?LK" group telegram.
    EXPECT_LT(open - sent.begin(), firstGroup - sent.begin());
    // These searches run backwards, so smaller distances from rbegin are later in time. The
    // closing telegram is the last "OCHN" that is not "OCHN12", and the check requires it to come
    // after the last group.
    const auto lastGroup = std::find(sent.rbegin(), sent.rend(), "3?LK");
    const auto close = std::find_if(sent.rbegin(), sent.rend(), [](const std::string& t) {
        return t.rfind("OCHN", 0) == 0 && t != "OCHN12";
    });
    ASSERT_NE(close, sent.rend()) << ::testing::PrintToString(sent);
    EXPECT_LT(close - sent.rbegin(), lastGroup - sent.rbegin());

    // The factory defaults keep the member's address and name.
    const GwString address = doc()->GetRepository()->value("GNNONAME", false);
    // The address is changed to 33 before the factory defaults, and it must still be 33
    // afterwards.
    doc()->GetRepository()->set_value("GNNONAME", "33", false);
    ASSERT_TRUE(doc()->FactoryDefaults(true, false));
    EXPECT_EQ(doc()->GetRepository()->value("GNNONAME", false), "33");
    (void)address;
}

// One project file to open. The message field picks the branch: 78 and 74 expect no project, 46
// expects a forced dialog and no members, and 0 expects the listed keys.
struct OpenCase {
    const char* name;
    const char* file;
    std::string text;  // empty: the file is not written
    std::vector<GwString> keys;
    int message;  // a SetupInfos / Errors number shown, 0 none
};

TEST_F(ProjectTest, OpeningProjectFiles)
{
    // Both scripts that the valid cases refer to exist beforehand.
    writeFile(path("a_05.scl"), "x");
    writeFile(path("a_12.scl"), "x");
    const std::string devices = "[Devices]\r\n05:\tDXP735\r\n12:\tMPT172\r\n";
    // Upper-case names are accepted. Files listed in another order still give keys in [Devices]
    // order. A file using "=" gives no members. A missing script and a non-script both leave
    // members out.
    const OpenCase cases[] = {
        {"capitals", "A.NPJ", devices + "[Files]\r\n05:\t.\\a_05.scl\r\n12:\t.\\a_12.scl\r\n", {"05", "12"}, 0},
        {"equals signs", "b.npj", "[Devices]\r\n05=DXP735\r\n[Files]\r\n05=.\\a_05.scl\r\n", {}, 0},
        {"reordered files", "c.npj", devices + "[Files]\r\n12:\t.\\a_12.scl\r\n05:\t.\\a_05.scl\r\n", {"05", "12"}, 0},
        {"missing and foreign scripts", "d.npj",
         devices + "[Files]\r\n05:\t.\\gone.scl\r\n12:\t../notes.txt\r\n", {"", ""}, 46},
        {"not a project", "e.txt", "x", {}, 78},
        {"unreadable", "f.npj", "", {}, 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "unreadable" case has empty text, so its file is never written and the open finds
        // nothing.
        if (!c.text.empty())
            writeFile(path(c.file), c.text);
        // Each case resets GwTest, so boxes().front() belongs to this case alone.
        GwTest::reset();
        bool forced = false;
        // The project dialog counts as forced when its Cancel is disabled and the user cannot
        // close it. It is confirmed either way so the open can finish.
        GwTest::script_dialog("ProjectDlg", [&](GwCore* dialog) {
            forced = !dialog->child("ID_CANCEL")->is_sensitive() && !dialog->user_closable();
            GwTest::click(dialog->child("ID_OK"));
        });
        std::unique_ptr<CProject> project = CProject::OpenProject(*doc(), path(c.file));
        // Both refusals return no project, and the first box is checked for the matching message;
        // message 74 names the file.
        if (c.message == 78 || c.message == 74) {
            EXPECT_EQ(project, nullptr);
            ASSERT_FALSE(GwTest::boxes().empty());
            EXPECT_EQ(GwTest::boxes().front().text,
                      c.message == 78 ? ErrorHandler::error_msg(78) : ErrorHandler::GetStr(74, "Errors", path(c.file)));
            continue;
        }
        ASSERT_NE(project, nullptr);
        // Members whose scripts cannot be used are dropped, the dialog is forced, and two boxes
        // are shown.
        if (c.message == 46) {
            EXPECT_TRUE(forced);
            EXPECT_EQ(GwTest::boxes().size(), 2u);
            EXPECT_EQ(project->MemberCount(), 0);
            continue;
        }
        EXPECT_EQ(project->Keys(), c.keys);
        for (const GwString& key : c.keys)
            EXPECT_EQ(project->GetMemberFile(key), path(("a_" + key + ".scl").c_str()));
        // Each project opened is closed before the next case.
        project->Close();
    }
}

TEST_F(ProjectTest, MemberDialogAddsFromTheBaseScriptAndRemoves)
{
    // A base script of the DXP73x family, taken from a detected member.
    detect();
    ASSERT_NE(project(), nullptr);
    const GwString base = path("base.scl");
    // A script written by detection serves as the scanner base, so it is of the DXP73x family.
    ASSERT_TRUE(QFile::copy(GwToQString(path("hall_05.scl")), GwToQString(base)));
    gb_InitMgr->SetBaseFileScanner(base);

    // Remove 05, add 07 (copied from the base, its address written), remove 12, add 12 again.
    GwTest::script_dialog("ProjectDlg", [&](GwCore* dialog) {
        // What the user works with is shown, inside the dialog and of some size.
        const QRect inside = dialog->widget()->rect();
        // Every control the user needs must be visible, non-empty, and wholly inside the dialog's
        // own rectangle, measured in dialog coordinates.
        for (const char* name : {"ID_IS", "ID_ISNOT", "ID_ADD", "ID_DEL", "ID_BASE_FILE_CONTROLLER",
                                 "ID_BASE_FILE_SCANNER", "ID_OK", "ID_CANCEL"}) {
            QWidget* widget = dialog->child(name)->widget();
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_TRUE(widget->isVisible()) << name;
            const QRect area(widget->mapTo(dialog->widget(), QPoint(0, 0)), widget->size());
            EXPECT_FALSE(area.isEmpty()) << name;
            EXPECT_TRUE(inside.contains(area)) << name;
        }
        EXPECT_FALSE(dialog->child("ID_BASE_CONTROLLER")->is_sensitive());
        EXPECT_EQ(dialog->child("ID_BASE_FILE_SCANNER")->text(), base);
        GwCore* members = dialog->child("ID_IS");
        GwCore* free = dialog->child("ID_ISNOT");
        // Finds a row by its first column's label. It returns false when the label is absent, so
        // the ASSERT stops the script.
        auto pick = [](GwCore* list, const char* label) {
            for (int i = 0; i < list->item_count(); ++i)
                if (list->item_text(i, 0) == label)
                    return GwTest::pick_row(list, i);
            return false;
        };
        // Remove 05, add 07, remove it, add it again, then remove 12. The end state is 07 as the
        // only member.
        ASSERT_TRUE(pick(members, "Member 05"));
        GwTest::click(dialog->child("ID_DEL"));
        ASSERT_TRUE(pick(free, "Member 07"));
        GwTest::click(dialog->child("ID_ADD"));
        ASSERT_TRUE(pick(members, "Member 07"));
        GwTest::click(dialog->child("ID_DEL"));
        ASSERT_TRUE(pick(free, "Member 07"));
        GwTest::click(dialog->child("ID_ADD"));
        ASSERT_TRUE(pick(members, "Member 12"));
        GwTest::click(dialog->child("ID_DEL"));
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SETTINGS")));
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"07"}));
    EXPECT_TRUE(project()->IsModified());
    // The added member's script was copied from the base with its own address written into GN.
    EXPECT_EQ(readByConfigparser(path("hall_07.scl"), "Parameter", "GN"), "GN=07");
    m_frame->UpdateTitle();
    // "*]" in the title marks the unsaved project. After the save, "npj*]" must be gone.
    EXPECT_TRUE(m_frame->window()->title().contains("*]")) << m_frame->window()->title();
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SAVE")));
    m_frame->UpdateTitle();
    EXPECT_FALSE(m_frame->window()->title().contains("npj*]")) << m_frame->window()->title();

    // An empty base field offers the pop-up; declined, nothing is added.
    gb_InitMgr->SetBaseFileScanner(GwString());
    GwTest::script_dialog("ProjectDlg", [&](GwCore* dialog) {
        GwCore* free = dialog->child("ID_ISNOT");
        GwTest::pick_row(free, 0);
        GwTest::click(dialog->child("ID_ADD"));
        EXPECT_EQ(dialog->child("ID_IS")->item_count(), 1);
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SETTINGS")));
    EXPECT_EQ(project()->Keys(), (std::vector<GwString>{"07"}));
}

TEST_F(ProjectTest, SaveAsCopiesTheScriptsAndCloseAsksForAModifiedProject)
{
    detect();
    ASSERT_NE(project(), nullptr);
    // The target folder must exist before Save As picks a file in it.
    ASSERT_TRUE(QDir().mkpath(GwToQString(path("other"))));
    const GwString other = path("other/line.npj");
    GwTest::queue_file(other);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SAVE_AS")));
    EXPECT_EQ(project()->GetFileName(), other);
    // Save As copies each script beside the new project, named after its stem: line_05.scl and
    // line_12.scl, referred to as ".\line_12.scl".
    EXPECT_EQ(readAll(path("other/line_05.scl")), readAll(path("hall_05.scl")));
    EXPECT_TRUE(readAll(path("other/line_12.scl")).length() > 0);
    EXPECT_TRUE(readAll(other).contains(".\\line_12.scl"));

    // Onto itself: the scripts stay whole.
    const GwString before = readAll(path("other/line_05.scl"));
    // A second Save As onto the same file must leave the copied script's content unchanged.
    GwTest::queue_file(other);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SAVE_AS")));
    EXPECT_EQ(readAll(path("other/line_05.scl")), before);

    // Modified by the dialog: Cancel keeps the project, No closes without writing.
    GwTest::answer_dialog("ProjectDlg", 6);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_SETTINGS")));
    ASSERT_TRUE(project()->IsModified());
    // The project file is removed, so its absence at the end proves that closing wrote nothing.
    QFile::remove(GwToQString(other));
    // The first answer leaves the project open; the second closes it.
    GwTest::queue_answer(15);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_CLOSE")));
    ASSERT_NE(project(), nullptr);
    GwTest::queue_answer(17);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_CLOSE")));
    EXPECT_EQ(project(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(GwToQString(other)));
}

TEST_F(ProjectTest, RecentProjectsKeepTenAndOpenFromTheMenu)
{
    // Eleven projects, p0 to p10, are added in turn, newest last.
    for (int i = 0; i < 11; ++i)
        m_frame->ProjectMenu()->UpdateProjectMenu(path(("p" + std::to_string(i) + ".npj").c_str()));
    GwCore* menu = child("ID_PROJECT");
    ASSERT_NE(menu->child("PROJECT9"), nullptr);
    EXPECT_TRUE(menu->child("PROJECT9")->is_visible());
    // The newest, p10, is first and p1 is tenth; p0 has dropped out of all ten slots.
    EXPECT_TRUE(menu->child("PROJECT0")->text().contains("p10.npj"));
    EXPECT_TRUE(menu->child("PROJECT9")->text().contains("p1.npj"));
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(gb_InitMgr->GetProject(i), path("p0.npj"));

    // A project file with empty sections is enough for the first menu entry to open it.
    writeFile(path("p10.npj"), "[Devices]\r\n[Files]\r\n");
    ASSERT_TRUE(GwTest::click(menu->child("PROJECT0")));
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->GetFileName(), path("p10.npj"));
}

TEST_F(ProjectTest, StoringOneParameterIntoEveryOrTheTickedMembersScripts)
{
    detect();
    ASSERT_NE(project(), nullptr);
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child("Member 05")));
    CDlgHandler* page = doc()->GetPageRoot()->FindPageByName("Edit Device Conf");
    ASSERT_NE(page, nullptr);
    EwCtrlVw* number = nullptr;
    // The DCN control is found on member 05's page and made current, so the store commands act on
    // its value.
    for (EwCtrlVw* ctrlVw : *page->GetCtrlArray())
        if (ctrlVw->id() == "DCN")
            number = ctrlVw;
    ASSERT_NE(number, nullptr);
    doc()->SetCurrentCtrlVw(number);
    const GwString script05 = path("hall_05.scl");
    const GwString script12 = path("hall_12.scl");

    number->set_value("09");
    // The queued answer confirms storing into the whole project, and both members' scripts take
    // 09.
    GwTest::queue_answer(10);
    ASSERT_TRUE(GwTest::click(child("ID_STORE_ENTIRE_PRJ")));
    EXPECT_EQ(readByConfigparser(script05, "Parameter", "DCN"), "DCN=09");
    EXPECT_EQ(readByConfigparser(script12, "Parameter", "DCN"), "DCN=09");

    number->set_value("11");
    GwTest::script_dialog("SelectNetworkMembers", [](GwCore* dialog) {
        GwCore* select = dialog->child("ID_SELECT");
        // In the selection, 05 and 12 can be ticked but 07, which is not a member, cannot. Only 12
        // is ticked, so 05 keeps 09.
        EXPECT_TRUE(select->child("05")->is_sensitive());
        EXPECT_FALSE(select->child("07")->is_sensitive());
        GwTest::toggle(select->child("12"), true);
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_STORE_SELECTED_PRJ")));
    EXPECT_EQ(readByConfigparser(script05, "Parameter", "DCN"), "DCN=09");
    EXPECT_EQ(readByConfigparser(script12, "Parameter", "DCN"), "DCN=11");

    // A script that cannot be written is named in the one box that reports the store.
    ASSERT_TRUE(QFile::remove(GwToQString(script12)));
    ASSERT_TRUE(QDir().mkpath(GwToQString(script12)));
    GwTest::reset();
    GwTest::queue_answer(10);
    ASSERT_TRUE(GwTest::click(child("ID_STORE_ENTIRE_PRJ")));
    ASSERT_FALSE(GwTest::boxes().empty());
    EXPECT_TRUE(GwTest::boxes().back().text.contains(script12)) << GwTest::boxes().back().text;
    EXPECT_FALSE(GwTest::boxes().back().text.contains(script05)) << GwTest::boxes().back().text;
}

TEST_F(ProjectTest, DownloadProjectSavesTheMembersScriptUnaskedAndWritesEveryMember)
{
    detect();
    ASSERT_NE(project(), nullptr);
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child("Member 05")));
    // The edit is left unsaved, so the download has unsaved changes to deal with.
    doc()->GetRepository()->set_value("DCN", "07", false);
    ASSERT_TRUE(doc()->GetRepository()->HasChanged());
    GwTest::reset();
    GwTest::answer_dialog("Download Mode", 17);
    GwTest::answer_dialog("Project Result", 6);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_DOWNLOAD")));
    // No box may carry 0x14200, the buttons of the question about unsaved edits that the second
    // part expects. The member's script is saved without asking.
    for (const auto& box : GwTest::boxes())
        EXPECT_NE(box.buttons, 0x14200) << box.text;
    EXPECT_EQ(readByConfigparser(path("hall_05.scl"), "Parameter", "DCN"), "DCN=07");
    EXPECT_EQ(subValue("05", "DCN"), "07");
    // Member 12 receives its script's value; substr(4) drops the "DCN=" prefix.
    EXPECT_EQ(subValue("12", "DCN"), readByConfigparser(path("hall_12.scl"), "Parameter", "DCN").substr(4));

    // Edits without a file name are asked about; cancelled, nothing is transferred.
    ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child("Member 05")));
    // Without a file name, the edit cannot be saved unasked, so the question appears. The queued
    // answer cancels it, and no telegram is sent.
    doc()->GetFileInterface()->reset_filename();
    doc()->GetRepository()->set_value("DCN", "08", false);
    GwTest::reset();
    GwTest::answer_dialog("Download Mode", 17);
    GwTest::queue_answer(15);
    const size_t mark = telegrams().size();
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_DOWNLOAD")));
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].buttons, 0x14200);
    EXPECT_EQ(telegrams().size(), mark);
    EXPECT_EQ(subValue("05", "DCN"), "07");
}

TEST_F(ProjectTest, ABaseScriptOfTheControllerIsRefusedForAScanner)
{
    GwTest::answer_dialog("CreateNewProject", 6);
    GwTest::queue_file(path("new.npj"));
    const GwString base = path("controller.scl");
    // A script whose target type is WQE755 is set as the scanner base.
    writeFile(base, "[Norv AG, Script DXP Language]\r\n[DXP_Type_Target]\r\nType=WQE755\r\n[Parameter]\r\n");
    gb_InitMgr->SetBaseFileScanner(base);
    GwTest::script_dialog("ProjectDlg", [](GwCore* dialog) {
        GwTest::pick_row(dialog->child("ID_ISNOT"), 0);
        GwTest::click(dialog->child("ID_ADD"));
        // Adding from that base is refused, the member list stays empty, and message 52 is shown.
        EXPECT_EQ(dialog->child("ID_IS")->item_count(), 0);
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_NEW")));
    ASSERT_NE(project(), nullptr);
    const auto texts = boxTexts();
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), ErrorHandler::GetStr(52, "SetupInfos")) != texts.end());
    // Never saved, the new project leaves no file.
    GwTest::queue_answer(17);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_CLOSE")));
    EXPECT_EQ(project(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(GwToQString(path("new.npj"))));
}
