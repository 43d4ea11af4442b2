/*
 * Exercises ErrorHandler's message texts and boxes against a test frame. It covers texts read from
 * a resource file by init, placeholder filling in GetStr, the records left by show_error, Info,
 * Question and MsgOKForAll, and the placing and painting of the progress box from info_msg. It
 * also covers the desktop helpers used to open a browser or mail client. Boxes are recorded by
 * GwTest and answered from queue_answer, or by their default when nothing is queued. Most tests
 * call InitMessages from the CoreTest fixture to load the sample texts, while InitWithTexts writes
 * a small file of its own and initialises with that.
 */
#include "core/ErrorHandler.h"

#include "CoreTestSupport.h"

#include "kit/GwConstants.h"
#include "kit/GwMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Adds to the CoreTest fixture a way to initialise ErrorHandler from a custom message file;
// m_pFrame and TempPath come from the fixture.
class ErrorHandlerTest : public CoreTest {
protected:
    // A message file with a few texts of our own, beside the sample one.
    void InitWithTexts()
    {
        const GwString path = TempPath("texts.ngw");
        QFile file(path.toQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The "Warnings" section holds three texts: 0 is the fallback GetStr gives for unknown
        // numbers, 5 has two different placeholders, and 6 repeats %1 so a test can show that only
        // its first occurrence is filled.
        file.write("<gwresource><text name=\"Warnings\">"
                   "<text name=\"0\">Fallback</text>"
                   "<text name=\"5\">Port %1 at %2 baud</text>"
                   "<text name=\"6\">%1 and %1</text>"
                   "</text></gwresource>");
        file.close();
        // A frame is built first because init takes the application frame and answers -1 for a
        // null one, as TextsBeforeInitAreEmpty shows.
        m_pFrame = std::make_unique<GwCore>(GwKind::Frame, "AF");
        ASSERT_EQ(ErrorHandler::init(m_pFrame.get(), path), 0);
    }
};

}  // namespace

// Before init, error_msg still yields the newline its second argument 1 adds, GetStr yields empty
// text, info_msg yields no box, and init refuses a null frame with -1.
TEST_F(ErrorHandlerTest, TextsBeforeInitAreEmpty)
{
    EXPECT_EQ(ErrorHandler::error_msg(17, 1), "\n");
    EXPECT_EQ(ErrorHandler::GetStr("5", "Warnings", "COM2"), "");
    EXPECT_EQ(ErrorHandler::info_msg("busy"), nullptr);
    EXPECT_EQ(ErrorHandler::init(nullptr, "txts.ngw"), -1);
}

// Traces GetStr: key 5 with "COM2" and "9600" fills %1 and %2; an empty argument leaves its
// placeholder as it is; key 6 fills only the first %1 with "x"; key 99 is absent, so entry 0,
// "Fallback", is returned.
TEST_F(ErrorHandlerTest, PlaceholdersAreReplacedOnceAndMissingNumbersFallBack)
{
    InitWithTexts();
    const struct {
        const char* key;
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {
        {"5", "COM2", "9600", "Port COM2 at 9600 baud"},
        {"5", "", "9600", "Port %1 at 9600 baud"},
        {"6", "x", "", "x and %1"},
        {"99", "x", "y", "Fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorHandler::GetStr(c.key, "Warnings", c.first, c.second), c.expected) << c.key;
    // An unknown section has no fallback entry, so the result is empty rather than "Fallback".
    EXPECT_EQ(ErrorHandler::GetStr("1", "NoSuchSection"), "");
    // A file that does not exist makes init fail with -1.
    EXPECT_EQ(ErrorHandler::init(m_pFrame.get(), TempPath("missing.ngw")), -1);
}

TEST_F(ErrorHandlerTest, SampleTextsShowInRecordedBoxes)
{
    InitMessages();
    // A second argument of 1 appends a newline: error_msg(17, 1) equals error_msg(17, 0) plus
    // "\n".
    EXPECT_EQ(ErrorHandler::error_msg(17, 1), ErrorHandler::error_msg(17, 0) + "\n");
    EXPECT_FALSE(ErrorHandler::error_msg(17, 0).isEmpty());
    // An unknown warning number gives the same text as warning 0, that section's fallback.
    EXPECT_EQ(ErrorHandler::warning(12345), ErrorHandler::warning(0));
    // GetStr also takes an int key; the two arguments fill %1 and %2 of sample text 87.
    EXPECT_EQ(ErrorHandler::GetStr(87, "Warnings", "profile", "/d/x.prf"),
              "No device description knows the device type profile of the file /d/x.prf.");
    EXPECT_EQ(ErrorHandler::GetStr(91, "Warnings", "2", "3"), "Copying parameter set 2 onto set 3...");

    // With no answer queued, show_error records a box with only an OK button and answers OK.
    EXPECT_EQ(ErrorHandler::show_error(ErrorHandler::GetStr(73, "Warnings", "/dev/ttyS0")), GwANSWER_OK);
    ErrorHandler::Info(ErrorHandler::GetStr(12, "Errors", "[Header]"));
    // Boxes are recorded in call order, so index 0 is the error box and index 1 the information
    // box; their titles end in "Error" and "Information".
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_EQ(GwTest::boxes()[0].title, "DXPMain Error");
    EXPECT_EQ(GwTest::boxes()[0].text, "The port /dev/ttyS0 is in use by another program.");
    EXPECT_EQ(GwTest::boxes()[0].buttons, GwMB_OK);
    EXPECT_EQ(GwTest::boxes()[1].title, "DXPMain Information");
    EXPECT_TRUE(GwTest::boxes()[1].text.contains("[Header]"));

    // Every section has its fallback text.
    for (const char* section : {"Errors", "Warnings", "SetupInfos", "AssistInfos"})
        EXPECT_FALSE(ErrorHandler::GetStr("99999", section).isEmpty()) << section;
}

TEST_F(ErrorHandlerTest, QuestionAndOkForAllReturnTheButtonsCodes)
{
    InitMessages();
    GwTest::queue_answer(GwANSWER_YES);
    EXPECT_EQ(ErrorHandler::Question("Save", "Save the changes?", GwMB_YES | GwMB_NO), GwANSWER_YES);
    GwTest::queue_answer(GwANSWER_NO);
    EXPECT_EQ(ErrorHandler::Question("Save", "Save the changes?", GwMB_YES | GwMB_NO | GwMB_CANCEL), GwANSWER_NO);
    GwTest::queue_answer(GwANSWER_NO);
    // MsgOKForAll offers OK and No, as the third record's buttons show, and returns the queued No.
    EXPECT_EQ(ErrorHandler::MsgOKForAll("Value refused"), GwANSWER_NO);
    ASSERT_EQ(GwTest::boxes().size(), 3u);
    EXPECT_EQ(GwTest::boxes()[0].title, "Save");
    EXPECT_EQ(GwTest::boxes()[1].buttons, GwMB_YES | GwMB_NO | GwMB_CANCEL);
    EXPECT_EQ(GwTest::boxes()[2].buttons, GwMB_OK | GwMB_NO);
}

// Boxes answered without their windows (the fuzz harnesses' way) give the answers and records that
// built boxes give: no answer queued, so each box answers by its default button or its close.
TEST_F(ErrorHandlerTest, UnbuiltBoxesAnswerAndRecordAsBuiltOnes)
{
    InitMessages();
    // The nine calls cover every box kind and each button set whose default answer differs; Info
    // returns nothing, so its lambda yields 0.
    const std::function<int()> shows[] = {
        [] { return ErrorHandler::show_error("Bad line"); },
        [] { return ErrorHandler::show_data("Not read"); },
        [] { return ErrorHandler::show_system("System", "Code 5"); },
        [] { return ErrorHandler::MsgOKForAll("Value refused"); },
        [] { return ErrorHandler::Question("Save", "Save?", GwMB_YES | GwMB_NO); },
        [] { return ErrorHandler::Question("Save", "Save?", GwMB_YES | GwMB_NO | GwMB_CANCEL); },
        [] { return ErrorHandler::Question("Load", "Load?", GwMB_NO | GwMB_CANCEL); },
        [] { return ErrorHandler::Question("Go", "Go on?", GwMB_OK); },
        [] { ErrorHandler::Info("Done"); return 0; },
    };
    // Index 0 holds the built run and index 1 the unbuilt run, because the bool loop variable
    // indexes both arrays.
    std::vector<int> answers[2];
    std::vector<GwTest::BoxRecord> records[2];
    for (const bool unbuilt : {false, true}) {
        // Each run starts from reset so both runs record from the same empty state.
        GwTest::reset();
        GwTest::set_boxes_unbuilt(unbuilt);
        for (const auto& show : shows)
            answers[unbuilt].push_back(show());
        records[unbuilt] = GwTest::boxes();
    }
    // Unbuilt mode is switched off again so that later tests build their boxes.
    GwTest::set_boxes_unbuilt(false);
    // Answers are compared whole, then records field by field so that a failure names the index i.
    EXPECT_EQ(answers[1], answers[0]);
    ASSERT_EQ(records[1].size(), records[0].size());
    for (size_t i = 0; i < records[0].size(); ++i) {
        const GwTest::BoxRecord& built = records[0][i];
        const GwTest::BoxRecord& unbuilt = records[1][i];
        EXPECT_EQ(unbuilt.title, built.title) << i;
        EXPECT_EQ(unbuilt.text, built.text) << i;
        EXPECT_EQ(unbuilt.buttons, built.buttons) << i;
        EXPECT_EQ(unbuilt.answer, built.answer) << i;
        EXPECT_EQ(unbuilt.bitmap, built.bitmap) << i;
    }
    // The built boxes' answers themselves, so that both cannot drift together: the default button
    // when it is shown, else Cancel when shown, else OK.
    EXPECT_EQ(answers[0], (std::vector<int>{GwANSWER_OK, GwANSWER_OK, GwANSWER_OK, GwANSWER_OK, GwANSWER_YES,
                                            GwANSWER_YES, GwANSWER_CANCEL, GwANSWER_OK, 0}));
}

TEST_F(ErrorHandlerTest, InformationBoxIsPlacedUnderItsParentAndReturns)
{
    InitMessages();
    GwCore parent(GwKind::DialogFrame, "Detect");
    parent.move(100, 50);
    // With its parent at (100, 50) and third argument 1, the box is expected at (103, 72), under
    // the parent and not at its centre.
    GwMessageBox* box = ErrorHandler::info_msg("Detecting...", &parent, 1);
    ASSERT_NE(box, nullptr);
    int x = 0;
    int y = 0;
    box->position(&x, &y);
    EXPECT_EQ(x, 103);
    EXPECT_EQ(y, 72);
    EXPECT_EQ(box->parent(), &parent);
    // The progress box offers only Cancel.
    EXPECT_EQ(box->buttons(), GwMB_CANCEL);
    EXPECT_EQ(box->message(), "Detecting...");
    // msgbox_destroy hides the box and returns it to the application frame without deleting it, so
    // box is still read afterwards.
    ErrorHandler::msgbox_destroy(box);
    EXPECT_EQ(box->parent(), ErrorHandler::AppFrm());
    EXPECT_FALSE(box->is_visible());
    // Progress boxes leave no message-box record.
    EXPECT_TRUE(GwTest::boxes().empty());
}

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // The test sets this to 0 before each measurement.
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The event is passed on unchanged, so the widget still paints; the filter only counts.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// A progress window opens over the middle of the window it belongs to and is painted before the
// work it announces begins (when info_msg returns), wherever that window lies on the screen.
TEST_F(ErrorHandlerTest, InformationBoxIsPaintedCentredOverItsShownWindow)
{
    InitMessages();
    // info_box gives the one shared progress box; each info_msg below must return this same
    // pointer.
    GwMessageBox* box = ErrorHandler::info_box();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->widget(), nullptr);
    PaintCounter counter;
    // The filter sits on the box's own widget, so only paints of the box itself are counted.
    box->widget()->installEventFilter(&counter);
    GwCore detect(GwKind::DialogFrame, "Detect");
    // Two places for the main frame, one at the screen origin, and a dialog lying low that is also
    // passed as parent; a null parent centres the box over the main frame.
    const struct {
        GwCore* window;
        GwCore* parent;
        GwRectangle place;
    } cases[] = {
        {m_pFrame.get(), nullptr, {300, 200, 800, 600}},
        {m_pFrame.get(), nullptr, {0, 0, 640, 480}},
        {&detect, &detect, {50, 420, 300, 200}},
    };
    for (const auto& c : cases) {
        c.window->set_rectangle(c.place);
        c.window->show();
        // Pending events are handled first so that the window's own show and paint are done before
        // the counter is zeroed, leaving only paints caused by info_msg.
        QCoreApplication::processEvents();
        counter.paints = 0;
        ASSERT_EQ(ErrorHandler::info_msg("Reading the script file:\n/tmp/x.scl", c.parent), box);
        // A positive count as soon as info_msg returns shows that the box was painted before
        // returning.
        EXPECT_GT(counter.paints, 0) << c.place.x;
        EXPECT_TRUE(box->widget()->isVisible());
        const QPoint centre = box->widget()->frameGeometry().center();
        const QPoint expected = c.window->widget()->window()->frameGeometry().center();
        // One pixel of tolerance allows for halving an odd width or height when centring.
        EXPECT_LE(std::abs(centre.x() - expected.x()), 1) << c.place.x;
        EXPECT_LE(std::abs(centre.y() - expected.y()), 1) << c.place.x;
        // Each case hides the box again, so the next info_msg starts from a hidden box.
        ErrorHandler::msgbox_destroy(box);
        EXPECT_FALSE(box->is_visible());
    }
    // The box outlives this test, so the filter is removed before counter is destroyed.
    box->widget()->removeEventFilter(&counter);
}

// Once the frame is deleted, AppFrm reports null, info_msg gives no box, and show_error still
// records and answers OK.
TEST_F(ErrorHandlerTest, DeletedFrameIsNeverUsed)
{
    InitMessages();
    m_pFrame.reset();
    EXPECT_EQ(ErrorHandler::AppFrm(), nullptr);
    EXPECT_EQ(ErrorHandler::info_msg("x"), nullptr);
    EXPECT_EQ(ErrorHandler::show_error("still shown"), GwANSWER_OK);
}

TEST_F(ErrorHandlerTest, LabelTextIsSplitIntoLines)
{
    GwCore dialog(GwKind::DialogFrame, "D");
    // The label is a child of the dialog, and read_label_text finds it by its name "Info".
    auto* label = new GwCore(GwKind::Label, "Info", &dialog);
    label->set_text("one\n\ntwo\n");
    DynGwStringPtrArray lines;
    // The text "one\n\ntwo\n" splits into two lines, "one" and "two"; empty lines are skipped; an
    // unknown control name gives -1.
    EXPECT_EQ(ErrorHandler::read_label_text(&dialog, "Info", &lines), 0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(*lines.at(1), "two");
    EXPECT_EQ(ErrorHandler::read_label_text(&dialog, "Missing", &lines), -1);
}

TEST_F(ErrorHandlerTest, BrowserAndMailAreTheDesktopsHelpersGivenOneArgument)
{
    // Stand-ins for the desktop's helpers that write down the arguments they got.
    const QString bin = m_dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    for (const char* helper : {"xdg-open", "xdg-email"}) {
        QFile script(bin + "/" + helper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each script writes its argument count and its first argument, one per line, to its own
        // path plus ".args"; a URL split into pieces would show a count above 1.
        script.write(QByteArray("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args\"\n"));
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the script directory, so the lookups find these scripts; it is restored
    // before the results are read.
    qputenv("PATH", bin.toUtf8());
    EXPECT_EQ(ErrorHandler::GetWebBrowser().toQString(), bin + "/xdg-open");
    EXPECT_EQ(gb_InitMgr->get_browser(), "");  // only the user's choice is stored
    EXPECT_EQ(ErrorHandler::GetEmailClient().toQString(), bin + "/xdg-email");

    // The URL holds a space, a semicolon, an ampersand and $(...), so the expected output shows it
    // arriving as one argument, and the final check shows no shell ran "touch x".
    const GwString url = "https://example.invalid/a b;touch x&y=$(id)";
    // Both calls return once the helper is started, so argsOf waits for the files.
    ASSERT_TRUE(ErrorHandler::OpenInBrowser(url));
    ASSERT_TRUE(ErrorHandler::OpenMailTo("ann@example.invalid"));
    qputenv("PATH", path);

    auto argsOf = [&](const char* helper) {
        QFile args(bin + "/" + helper + ".args");
        // Up to 100 waits of 50 ms (5 s) for the file to appear, then up to 20 reads 20 ms apart
        // until the content ends with a newline, since the script may still be writing.
        for (int i = 0; i < 100 && !args.exists(); ++i)
            QThread::msleep(50);
        QByteArray content;
        for (int i = 0; i < 20 && !content.endsWith('\n'); ++i) {
            QThread::msleep(20);
            if (args.open(QIODevice::ReadOnly)) {
                content = args.readAll();
                args.close();
            }
        }
        return content;
    };
    // The leading "1\n" is the argument count written by the script.
    EXPECT_EQ(argsOf("xdg-open"), QByteArray("1\n") + url.c_str() + "\n");
    EXPECT_EQ(argsOf("xdg-email"), QByteArray("1\nann@example.invalid\n"));
    EXPECT_FALSE(QFile::exists("x"));
}
