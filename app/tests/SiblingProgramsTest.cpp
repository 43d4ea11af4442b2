// The programs the main program starts: the assistant (its result loaded as an unsaved document),
// the user's tools of the Tools menu, and the image-transfer program.

#include "AppFixture.h"
#include "FixturePrograms.h"
#include "platform/testing/TestPaths.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/LinkConstants.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace apptest;

namespace {

// Fixture for the programs the main program starts: it writes small fixture programs into the test
// folder, marks the connection of the moment so its replacement can be told apart, and reads files
// the fixtures leave behind.
class SiblingProgramsTest : public AppTest {
protected:
    // The fixture is written at path(name) with the given exit code and shell body. A failed write
    // is only a non-fatal failure, so the path comes back anyway and the test goes on to fail at
    // its own checks.
    std::string fixture(const char* name, int exitCode, const std::string& body = {})
    {
        const std::string file = path(name).str();
        EXPECT_TRUE(writeFixtureProgram(file, exitCode, body));
        return file;
    }

    // The connection of the moment gets a poll period no connection starts with. A new one, made
    // afresh, has its own; its address may be the old one's, which the allocator hands out again.
    void markConnection()
    {
        ASSERT_NE(m_frame->Connection(), nullptr);
        m_frame->Connection()->SetLookup(kMarkedLookupMs);
    }
    bool connectionIsNew() const
    {
        // With no connection at all, the answer is false, not new.
        return m_frame->Connection() && m_frame->Connection()->Lookup() == devlink::kLookupMs;
    }
    // The mark is 4242 above devlink::kLookupMs, so it can never be mistaken for the period a
    // fresh connection starts with.
    static constexpr int kMarkedLookupMs = devlink::kLookupMs + 4242;

    static std::string readFile(const std::string& name)
    {
        QFile file(QString::fromStdString(name));
        // A file that cannot be opened reads as "<missing>", not as empty, so an expected text
        // never matches a file that is absent.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }
};

// A script of the scanner family with two values off the factory defaults, written where the
// assistant is told to write it; the settings file it was given is copied beside the fixture.
const std::string kWritesScript =
    "cp \"$4\" \"$0.ini\"\n"
    "printf '[Norv AG, Script DXP Language]\\n[DXP_Type_Target]\\nType=73x\\n[Parameter]\\nLKX=0150\\nLTW=1500\\n[Extras]\\n[Operating_Data_RO]\\n[Notebook_RO]\\n' > \"$2\"\n";

}  // namespace

TEST_F(SiblingProgramsTest, AssistantResultBecomesAnUnsavedDocumentOrItsFailureIsReported)
{
    // The assistant program is registered before the start, and the test then expects its menu
    // item to be shown.
    writeIni({});
    const std::string program = fixture("assistant", 0);
    gb_InitMgr->WriteReg("AssistantProgram", GwString(program));
    startProgram();
    ASSERT_TRUE(child("START_ASSISTANT")->is_visible());

    // In this order: the failures find no device type, so no save question comes first.
    struct Case {
        const char* name;
        int exitCode;
        bool executable;
        GwString expectedBox;  // empty: none
    };
    // Exit code 3 gives warning 65. A program without execute permission gives warning 64 followed
    // by the number of EACCES. Exit 0 loads the written script.
    const std::vector<Case> cases = {
        {"ends with 3", 3, true, ErrorHandler::warning(65)},
        {"cannot be run", 0, false, ErrorHandler::warning(64) + GwString::number(EACCES)},
        {"writes a script", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the script body, even the failing ones, so the exit-3 case shows that
        // a nonzero exit discards a result that was written.
        ASSERT_TRUE(writeFixtureProgram(program, c.exitCode, kWritesScript));
        if (!c.executable)
            QFile::setPermissions(QString::fromStdString(program), QFile::ReadOwner | QFile::WriteOwner);
        // Files left by an earlier case are removed, so what is checked below comes from this
        // click only.
        QFile::remove(QString::fromStdString(program + ".args"));
        QFile::remove(QString::fromStdString(program + ".ini"));
        // Each case has its own time-out (4242 or 4245), so the copied settings file shows they
        // were written for this start and not left from the case before.
        gb_InitMgr->SetTimeoutLong(4242 + c.exitCode);  // in force, not yet in the file
        markConnection();
        GwTest::reset();

        ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));

        // Whatever the outcome, the marked connection has been replaced and the window is restored
        // and enabled again.
        EXPECT_TRUE(connectionIsNew());
        EXPECT_FALSE(m_frame->window()->is_minimized());
        EXPECT_TRUE(m_frame->window()->is_enabled());
        const auto boxes = boxTexts();
        if (c.expectedBox.isEmpty()) {
            EXPECT_EQ(boxes, std::vector<GwString>{});
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.expectedBox);
        }
        if (!c.executable) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(program + ".args")));
            continue;
        }
        // The fixture records "/OUTPUT <result> /INI <settings>". So $2 is the result file and $4
        // the settings file, which is what kWritesScript uses.
        const std::vector<std::string> arguments = fixtureArguments(program);
        ASSERT_EQ(arguments.size(), 4u);
        EXPECT_EQ(arguments[0], "/OUTPUT");
        EXPECT_EQ(QFileInfo(QString::fromStdString(arguments[1])).fileName(), "~ASSITMP.SCL");
        EXPECT_EQ(arguments[2], "/INI");
        EXPECT_EQ(arguments[3], path("dxpmain.ini").str());
        // The private folder of the result is gone.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(QString::fromStdString(arguments[1])).path()));
        // The settings were written before the start.
        EXPECT_NE(readFile(program + ".ini").find("TimeoutLong=" + std::to_string(4242 + c.exitCode) + ";"),
                  std::string::npos);
        // After a nonzero exit nothing is loaded, although a script was written.
        if (c.exitCode != 0) {
            EXPECT_EQ(doc()->GetRepository(), nullptr);
            continue;
        }
        ASSERT_NE(doc()->GetRepository(), nullptr);
        EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
        EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0150");
        EXPECT_EQ(doc()->GetRepository()->value("LTW", true), "1500");
        // The result is an unsaved document without a file name, and the window title shows "[No
        // File".
        EXPECT_EQ(doc()->GetFileTitle(), "No File");
        EXPECT_TRUE(m_frame->window()->title().contains("[No File")) << m_frame->window()->title().str();
    }
}

TEST_F(SiblingProgramsTest, AssistantOutputInATemporaryFolderWithABlankIsOneArgument)
{
    // TMPDIR points at a folder whose name has a blank and is restored after the run. There are
    // still four arguments, and the second one starts with that folder and a "/", so the path with
    // the blank arrived as one argument.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QString blank = m_dir.filePath("temp with blank");
    ASSERT_TRUE(QDir().mkpath(blank));
    qputenv("TMPDIR", blank.toUtf8());
    writeIni({});
    const std::string program = fixture("assistant", 0, kWritesScript);
    gb_InitMgr->WriteReg("AssistantProgram", GwString(program));
    startProgram();
    // The assistant is started directly, not through the menu item.
    doc()->StartAssistant();
    qputenv("TMPDIR", oldTmp);
    const std::vector<std::string> arguments = fixtureArguments(program);
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[1].rfind(blank.toStdString() + "/", 0), 0u) << arguments[1];
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0150");
}

TEST_F(SiblingProgramsTest, TheDemoAssistantHandsBackAScannerScript)
{
    writeIni({});
    // With the demo assistant there is no box, and three values are checked, SZE among them.
    gb_InitMgr->WriteReg("AssistantProgram", DXPASSISTANT_DEMO_PROGRAM);
    startProgram();
    ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    ASSERT_NE(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
    for (const auto& [name, value] : {std::pair{"LKX", "0150"}, {"LTW", "1500"}, {"SZE", "0"}})
        EXPECT_EQ(doc()->GetRepository()->value(name, true), value) << name;
}

TEST_F(SiblingProgramsTest, ToolsMenuListsTheSettingsToolsAndRunsThem)
{
    const std::string a = fixture("toolA", 0);
    const std::string b = fixture("toolB", 0);
    {
        QFile ini(m_dir.filePath("dxpmain.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Each Tool line reads label$$command. "A" runs a with x and the quoted "y z" as one
        // argument. "NoDollar" has no separator, so the whole text is both the label and the
        // command, and that command is not found. "B" runs b with nothing, since its command ends
        // at the next "$". WelcomeScreen=NO and ImmediateConnect=NO keep the start quiet.
        ini.write(("WelcomeScreen=NO\nImmediateConnect=NO\nTool=A$$" + a + " x 'y z'\nTool=NoDollar\nTool=B$$" + b +
                   "$cut\n")
                      .c_str());
    }
    startProgram();
    GwCore* menu = child("ID_TOOLS");
    ASSERT_NE(menu, nullptr);
    struct Item {
        const char* name;
        const char* label;
    };
    // The items are named TOOL0, TOOL1, ... in the order of the Tool lines, and there is no item
    // past the last line.
    for (const Item& item : {Item{"TOOL0", "A"}, Item{"TOOL1", "NoDollar"}, Item{"TOOL2", "B"}}) {
        GwCore* entry = menu->child(item.name);
        ASSERT_NE(entry, nullptr) << item.name;
        EXPECT_EQ(entry->text(), item.label);
        EXPECT_TRUE(entry->is_visible());
    }
    EXPECT_EQ(menu->child("TOOL3"), nullptr);

    // Running a tool also replaces the marked connection and leaves the window not minimized, as
    // the assistant does.
    markConnection();
    ASSERT_TRUE(GwTest::click(menu->child("TOOL0")));
    EXPECT_EQ(fixtureArguments(a), (std::vector<std::string>{"x", "y z"}));
    EXPECT_FALSE(m_frame->window()->is_minimized());
    EXPECT_TRUE(connectionIsNew());
    EXPECT_TRUE(GwTest::boxes().empty());

    ASSERT_TRUE(GwTest::click(menu->child("TOOL2")));
    EXPECT_EQ(fixtureArguments(b), std::vector<std::string>{});  // the command ends at the "$"

    // The start of "NoDollar" fails with ENOENT, and that is the only box so far.
    ASSERT_TRUE(GwTest::click(menu->child("TOOL1")));
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, "Tool cannot be started ! Error: " + GwString::number(ENOENT));
}

TEST_F(SiblingProgramsTest, PictureDropStartsEachTimeOrSaysWhyNot)
{
    writeIni({});
    startProgram();
    // A program that is not there: StartPictureDrop returns false and shows one box with its own
    // title.
    gb_InitMgr->WriteReg("PictureDropProgram", path("missing"));
    EXPECT_FALSE(doc()->StartPictureDrop());
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, "PictureDrop is not found !");
    EXPECT_EQ(GwTest::boxes()[0].title, "ShellExecute Error");

    const std::string marker = path("runs").str();
    // The fixture appends "run" to the marker each time it runs. Two starts must leave two lines,
    // so each call starts a run of its own. The test waits in real time for the file to fill.
    const std::string program = fixture("picturedrop", 0, "echo run >> '" + marker + "'");
    gb_InitMgr->WriteReg("PictureDropProgram", GwString(program));
    EXPECT_TRUE(doc()->StartPictureDrop());
    EXPECT_TRUE(doc()->StartPictureDrop());
    EXPECT_TRUE(waitInRealTime([&] { return readFile(marker) == "run\nrun\n"; })) << readFile(marker);
    // The successful starts added no box to the first one.
    EXPECT_EQ(GwTest::boxes().size(), 1u);
}

namespace {

// Uses DeviceAppTest's simulated device, under a name of its own.
class AssistantOnADeviceTest : public DeviceAppTest {};

}  // namespace

// Settings the assistant wrote for another family than the connected device's are offered with the
// question of File > Open: loaded when the user agrees, else left with a word why.
TEST_F(AssistantOnADeviceTest, ResultForAnotherFamilyIsLoadedOnlyWhenAgreed)
{
    startDevice("DXP73x");
    writeIni({.immediateConnect = true});
    const std::string program = path("assistant").str();
    // The assistant writes a script of type 175 with no parameters, a family other than that of
    // the connected DXP73x.
    ASSERT_TRUE(writeFixtureProgram(program, 0,
                                    "printf '[Norv AG, Script DXP Language]\\n[DXP_Type_Target]\\nType=175\\n"
                                    "[Parameter]\\n[Extras]\\n[Operating_Data_RO]\\n[Notebook_RO]\\n' > \"$2\"\n"));
    gb_InitMgr->WriteReg("AssistantProgram", GwString(program));

    // "No" keeps DXP73x and adds a second box saying why. "Yes" loads MPT175 after the question
    // alone. Either way the result has no file name.
    const struct {
        int answer;
        const char* deviceType;
        bool refusedBox;
    } cases[] = {{app::kAnswerNo, "DXP73x", true}, {app::kAnswerYes, "MPT175", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The program is started afresh in each case, since the case before changed the document
        // type.
        startProgram();
        ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
        const GwString connected = CDevRepoIf::GetConnectedDeviceName();
        ASSERT_FALSE(connected.isEmpty());
        const GwString questionTitle = ErrorHandler::error_msg(app::kErrScriptTypeTitle);
        GwTest::reset();
        GwTest::queue_answer(c.answer);
        ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
        const auto& boxes = GwTest::boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].title, questionTitle);
        EXPECT_TRUE(boxes[0].text.contains("175")) << boxes[0].text.str();
        // The question names the script's type and ends with the name of the connected device.
        EXPECT_TRUE(boxes[0].text.endsWith(connected)) << boxes[0].text.str();
        EXPECT_EQ(boxes.size(), c.refusedBox ? 2u : 1u) << ::testing::PrintToString(boxTexts());
        if (c.refusedBox) {
            EXPECT_EQ(boxes.back().text,
                      ErrorHandler::GetStr(app::kWarnAssistantOtherDevice, "Warnings", "MPT175", connected));
        }
        EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), c.deviceType);
        EXPECT_EQ(doc()->GetFileTitle(), "No File");
        // The frame and the definition manager are reset, so the next start of the loop begins
        // from nothing.
        m_frame.reset();
        gw_def_mgr()->reset();
    }
}
