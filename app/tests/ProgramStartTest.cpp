// The command line, the callback tables and the last-resort handlers of the program.

#include "AppFixture.h"

#include "core/DXPApplication.h"
#include "devicelink/CTCPIPConnection.h"
#include "kit/GwApplication.h"
#include "views/EditorCallbacks.h"

#include <QRegularExpression>

#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

using namespace apptest;

TEST(ReadArguments, TakesScriptsByTheirEndingAndTheIniAfterItsSwitch)
{
    struct Case {
        std::vector<const char*> args;
        const char* script;
        const char* ini;
    };
    // The ending decides: a name after /INI is also taken as the script when it ends in .scl. Of
    // several scripts or several /INI switches, the last one wins.
    const Case cases[] = {
        {{"dxpmain", "A.SCL"}, "A.SCL", ""},
        {{"dxpmain", "/ini", "x.ini"}, "", ""},  // the switch is case-sensitive
        {{"dxpmain", "/INI", "x.ini"}, "", "x.ini"},
        {{"dxpmain", "a.scl", "/INI"}, "a.scl", ""},  // a trailing switch has no name
        {{"dxpmain", "/INI", "x.scl"}, "x.scl", "x.scl"},
        {{"dxpmain", "one.scl", "two.scl"}, "two.scl", ""},
        {{"dxpmain", "/INI", "a.ini", "/INI", "b.ini"}, "", "b.ini"},
    };
    for (const Case& c : cases) {
        const StartupArguments a = ReadArguments(static_cast<int>(c.args.size()), c.args.data());
        // The first argument labels a failing case.
        EXPECT_EQ(a.scriptFile, c.script) << c.args[1];
        EXPECT_EQ(a.iniFile, c.ini) << c.args[1];
        EXPECT_EQ(a.programPath, "dxpmain");
        EXPECT_FALSE(a.truncated);
    }
}

TEST(ReadArguments, MoreThanTheVectorHoldsAreIgnored)
{
    // 200 arguments with late.scl at index 150. Reading stops at 128 and sets truncated, so the
    // script past that limit is never seen.
    std::vector<std::string> storage(200, "x");
    storage[150] = "late.scl";
    std::vector<const char*> argv;
    for (const std::string& s : storage)
        argv.push_back(s.c_str());
    const StartupArguments a = ReadArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(a.truncated);
    EXPECT_EQ(a.count, 128);
    EXPECT_EQ(a.scriptFile, "");
}

// The kit walks a table to its first row without a name and takes the first row of a name: the walk
// ends inside the array, and no row is shadowed by an earlier one of the same name.
TEST(CallbackTables, EndInsideTheirArraysAndReachEveryRowByItsName)
{
    struct Table {
        const GwFuncDesc* rows;
        int capacity;  // rows of the array, the ending null row included
    };
    for (const Table& t : {Table{g_MainFuncDesc, static_cast<int>(std::size(g_MainFuncDesc))},
                           Table{g_DllFuncDesc, static_cast<int>(std::size(g_DllFuncDesc))}}) {
        int rows = 0;
        // Counts named rows, but never past the array's end, so a table without its null row
        // cannot run off it.
        while (rows < t.capacity && t.rows[rows].name)
            ++rows;
        ASSERT_LT(rows, t.capacity) << "no ending row";
        EXPECT_EQ(t.rows[rows].func, nullptr);
        // The ending row must be the array's last row; any named row after it would be
        // unreachable.
        EXPECT_EQ(rows, t.capacity - 1) << "named rows after the ending row are never reached";
        std::set<std::string> names;
        for (int i = 0; i < rows; ++i) {
            EXPECT_NE(t.rows[i].func, nullptr) << t.rows[i].name;
            // insert reports false for a name already seen, which marks a later row as shadowed.
            EXPECT_TRUE(names.insert(t.rows[i].name).second) << "shadowed: " << t.rows[i].name;
        }
    }
}

// Every callback the program's own resource files name is in one of its tables.
TEST(CallbackTables, ResolveEveryNameOfTheProgramsResourceFiles)
{
    for (const char* file : {"dxpmain.cgw", "dxpdll.cgw"}) {
        QFile cgw(QString::fromStdString((kDataDir + "/" + file).str()));
        ASSERT_TRUE(cgw.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(cgw.readAll());
        // Captures the name attribute of each callback element, whatever attributes come before
        // it.
        const QRegularExpression callback(QStringLiteral("<callback [^>]*name=\"([^\"]+)\""));
        int names = 0;
        for (auto it = callback.globalMatch(text); it.hasNext(); ++names) {
            const std::string name = it.next().captured(1).toStdString();
            bool found = false;
            // Searches all three tables, each up to its null-named ending row.
            for (const GwFuncDesc* table : std::initializer_list<const GwFuncDesc*>{g_MainFuncDesc, g_DllFuncDesc, g_EditorFuncDesc})
                for (const GwFuncDesc* d = table; d->name && !found; ++d)
                    found = name == d->name;
            EXPECT_TRUE(found) << file << ": " << name;
        }
        if (std::string(file) == "dxpmain.cgw") {
            // Without a lower bound, a pattern that matched nothing would pass trivially.
            EXPECT_GT(names, 50);
        }
    }
}

namespace {

// The return values 7 and 9 tell which override ran. The comma operator counts the call and still
// returns 7.
struct ShowRecorder : GwView {
    explicit ShowRecorder(GwCore* dialog) : GwView(dialog, true, nullptr, nullptr) {}
    int OnShow(GwCore*, GwEvent*, const GwUD&) override { return ++shows, 7; }
    int shows = 0;
};

struct OtherView : GwView {
    explicit OtherView(GwCore* dialog) : GwView(dialog, true, nullptr, nullptr) {}
    int OnShow(GwCore*, GwEvent*, const GwUD&) override { return 9; }
};

}  // namespace

TEST(CallbackTables, SharedShowReachesEachOverrideAndTrampolinesCheckTheClass)
{
    GwCore recorderFrame(GwKind::DialogFrame, "R");
    GwCore* button = new GwCore(GwKind::Button, "B", &recorderFrame);
    GwCore otherFrame(GwKind::DialogFrame, "O");
    ShowRecorder recorder(&recorderFrame);
    OtherView other(&otherFrame);
    // The button has no view of its own; the call reaches the recorder through the button's frame.
    EXPECT_EQ(SharedShow_CB(button, nullptr, GwUD()), 7);
    EXPECT_EQ(SharedShow_CB(&otherFrame, nullptr, GwUD()), 9);
    EXPECT_EQ(recorder.shows, 1);
    // A frame trampoline on a widget of another view does nothing.
    EXPECT_EQ((ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnTimer>(button, nullptr, GwUD())), 1);
    GwCore lonely(GwKind::Button, "L");
    // A widget with no frame and no view also gets 1.
    EXPECT_EQ(SharedShow_CB(&lonely, nullptr, GwUD()), 1);
}

namespace {

GwString g_sFatalText;
int g_nFatalExits = 0;
// Stands in for the process exit: it records the text and counts the calls, so the test keeps
// running.
void recordFatalExit(const GwString& text)
{
    g_sFatalText = text;
    ++g_nFatalExits;
}

int throwText(GwCore*, GwEvent*, const GwUD&)
{
    // A thrown string literal, which the handler shows as its text after a beep.
    throw "The port was lost.";
}
int throwBadCast(GwCore*, GwEvent*, const GwUD&)
{
    throw std::bad_cast();
}
int throwOther(GwCore*, GwEvent*, const GwUD&)
{
    throw std::runtime_error("anything");
}

}  // namespace

TEST(LastResortHandlers, CleanUpThenEndWithTheirTextAThrownTextAfterABeep)
{
    struct Case {
        GwCallbackFunc thrower;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {throwText, "The port was lost.", 1},
        {throwBadCast, "Bad pointer cast!", 0},
        {throwOther, "General C++ exception!", 0},
    };
    // The handlers are installed once for all cases and removed in reverse order after the loop.
    GwTest::enable();
    SetFatalExit(recordFatalExit);
    GwSetExceptionHandler(&HandleUnexpectedException);
    for (const Case& c : cases) {
        GwTest::reset();
        // Each case must end in exactly one fatal exit, so the counter starts from zero.
        g_nFatalExits = 0;
        GwCore frame(GwKind::MainFrame, "AF");
        // Created without a delete; the check after the click expects the handler's clean-up to
        // have closed it.
        new CTCPIPConnection(&frame, nullptr, nullptr, nullptr);  // remembered by the application
        ASSERT_NE(DXPApplication::Connection(), nullptr);
        GwCore* button = new GwCore(GwKind::Button, "B", &frame);
        button->add_callback(GwCB_ACTIVATE, c.thrower);
        GwTest::click(button);  // through the kit's dispatch, as a user's click
        EXPECT_EQ(g_nFatalExits, 1);
        EXPECT_EQ(g_sFatalText, c.text);
        EXPECT_EQ(GwTest::beeps(), c.beeps) << c.text;
        EXPECT_EQ(DXPApplication::Connection(), nullptr);  // the clean-up closed the link
    }
    GwSetExceptionHandler(nullptr);
    SetFatalExit(nullptr);
    GwTest::disable();
}
