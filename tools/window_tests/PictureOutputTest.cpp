// The picture output window on a simulated camera reader over TCP: pictures received, decoded,
// shown, zoomed, read out, saved, printed and opened again, through the dialog resource and the
// program's callback table, with PIL, ImageMagick and pdfimages judging the files.

#include "ToolsFixture.h"

#include "core/StaticRepo.h"
#include "kit/GwBitmap.h"
#include "kit/GwMessageBox.h"
#include "tools/CPictureOutput.h"
#include "tools/DevicePicture.h"
#include "tools/tests/PeerProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using namespace toolstest;

namespace {

// The seven device values that make up the picture group; deviceGroup reads each one from the
// simulator so a test can compare the whole group before and after a reception.
const char* const kPictureGroup[] = {"PIL", "PIR", "PIA", "PIB", "PIF", "PIE", "PIN"};

// The fixture holds at most one CPictureOutput at a time and points TMPDIR at the test's own
// folder, so everything the window writes to the temporary folder lands under m_dir.
class PictureOutputTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // The received pictures go to this test's own temporary folder.
        m_savedTmp = qgetenv("TMPDIR");
        // The old value stays in m_savedTmp so TearDown can put it back for the tests that follow.
        qputenv("TMPDIR", QByteArray(m_dir.path().toLocal8Bit()));
    }
    void TearDown() override
    {
        // The window is destroyed first, while TMPDIR still names this test's folder and before
        // the base fixture tears the program down.
        m_window.reset();
        qputenv("TMPDIR", m_savedTmp);
        ToolsTest::TearDown();
    }

    // The camera reader connected; the device's picture group and the program's options set.
    void connectCamera(std::vector<std::pair<std::string, std::string>> device, int grey, int binary, int rows)
    {
        connectTo("MPT17x");
        // Each device value is set through the simulator and asserted by name, so a rejected name
        // or value fails the test and names it; the three options then go to the program's
        // repository as decimal strings, so 3 rows becomes "3".
        m_server->withDevice([&](sim::SimDevice& d) {
            for (const auto& [name, value] : device)
                ASSERT_TRUE(d.setValue(name, value)) << name;
        });
        gb_StaticRepo->set_value("PIGreyscale", GwString::number(grey), true);
        gb_StaticRepo->set_value("PIBinary", GwString::number(binary), true);
        gb_StaticRepo->set_value("PIN", GwString::number(rows), true);
    }

    // The window as the document opens it, shown.
    CPictureOutput& open()
    {
        // When there is no document, no device interface is passed; the window stays owned by
        // m_window until the next open or TearDown.
        m_window = std::make_unique<CPictureOutput>("PictureOutput", ErrorHandler::GetParent(),
                                                    doc() ? doc()->GetInterface() : nullptr);
        EXPECT_NE(m_window->dialog(), nullptr);
        m_window->dialog()->show();
        return *m_window;
    }
    // These helpers find a dialog child by its resource name, then click it through GwTest or read
    // its text.
    GwCore* item(const char* name) const { return m_window->dialog()->child(name); }
    bool click(const char* name) const { return GwTest::click(item(name)); }
    GwString label(const char* name) const { return item(name)->text(); }

    std::map<std::string, std::string> deviceGroup()
    {
        std::map<std::string, std::string> values;
        for (const char* name : kPictureGroup)
            values[name] = simValue(name);
        return values;
    }

    // A grey picture whose pixel (x, y) is (x + 3 y) mod 256, written as a BMP file.
    GwString gradientFile(int width, int height)
    {
        CGreyImage picture(width, height);
        for (int y = 0; y < height; ++y) {
            // Pixel bytes begin after the line's header of CImageLine::kHeaderSize bytes.
            std::uint8_t* data = picture.Line(y)->Buffer() + CImageLine::kHeaderSize;
            // Within each group of four bytes the order is reversed: x = 0 goes to byte 3 and x =
            // 5 to byte 6. The value is x + 3y masked to 0..255, so (100, 10) is 130 and (200, 20)
            // is 260 & 0xFF = 4. The saved copy is later read back with its first row as 0 1 2 3.
            for (int x = 0; x < width; ++x)
                data[x / 4 * 4 + 3 - x % 4] = static_cast<std::uint8_t>((x + 3 * y) & 0xFF);
        }
        const GwString file = path("gradient.bmp");
        EXPECT_TRUE(picture.SaveAsBmp(file));
        return file;
    }

    // Opens the file through the window's open entry and its bitmap selector.
    void openFile(const GwString& file)
    {
        // The file is queued first so the selector opened by PI_OPEN picks it without user input;
        // the test fails here if no bitmap was loaded.
        GwTest::queue_file(file);
        ASSERT_TRUE(click("PI_OPEN"));
        ASSERT_NE(m_window->Bitmap(), nullptr);
    }

    // Drags the mouse over the drawing area from one point to another.
    void drag(int x0, int y0, int x1, int y1)
    {
        // One press, one move and one release with button 1; equal start and end points make a
        // plain click.
        GwCore* area = m_window->DrawingArea();
        GwTest::mouse_button(area, GwSTATE_PRESSED | GwSTATE_BUTTON1, x0, y0);
        GwTest::mouse_move(area, GwSTATE_BUTTON1, x1, y1);
        GwTest::mouse_button(area, GwSTATE_RELEASED | GwSTATE_BUTTON1, x1, y1);
    }
    std::pair<int, int> areaPosition() const
    {
        int x = 0;
        int y = 0;
        m_window->DrawingArea()->position(&x, &y);
        return {x, y};
    }

    std::unique_ptr<CPictureOutput> m_window;
    QByteArray m_savedTmp;
};

bool anySentStartsWith(const std::vector<std::string>& sent, const std::string& prefix)
{
    // True when any telegram begins with prefix; rfind started at position 0 can only match at the
    // very start.
    return std::any_of(sent.begin(), sent.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

}  // namespace

TEST_F(PictureOutputTest, BothPicturesReceivedIntoThePrivateFolderAndTheDeviceRestored)
{
    // Greyscale and binary are both on, with 3 rows; the picture group is read before and compared
    // with the device's group after the reception.
    connectCamera({{"PIL", "0000"}, {"PIR", "0061"}, {"PIA", "0000"}, {"PIB", "0030"}, {"PIF", "1"}}, 1, 1, 3);
    const auto before = deviceGroup();
    CPictureOutput& window = open();
    // Before a picture exists, Receive is enabled but Save As is not.
    EXPECT_TRUE(item("TB_RECEIVE")->is_enabled());
    EXPECT_FALSE(item("TB_SAVE_AS")->is_enabled());
    mark();
    ASSERT_TRUE(click("TB_RECEIVE"));

    const QString folder = QString::fromStdString(CPictureOutput::PictureFolder().str());
    ASSERT_TRUE(folder.startsWith(m_dir.path()));
    // The folder must be closed to reading by group and others, and to writing by others.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    // PIL describes each saved file: the first line gives width, height and mode, the second gives
    // the first pixel values.
    const toolstest::PeerResult grey = toolstest::PilDescribe((folder + "/~tmpgr.bmp").toStdString());
    const toolstest::PeerResult binary = toolstest::PilDescribe((folder + "/~tmprlc.bmp").toStdString());
    ASSERT_EQ(grey.exitCode, 0);
    ASSERT_EQ(binary.exitCode, 0);
    // The grey picture is 32 by 3 in mode L; the binary one is 64 by 3 and is also read as L.
    EXPECT_EQ(grey.output.substr(0, grey.output.find('\n')), "32 3 L");
    // The simulator's grey pixel x of row r is x + r.
    EXPECT_EQ(grey.output.substr(grey.output.find('\n') + 1, 12), "0 1 2 3 4 5 ");
    EXPECT_EQ(binary.output.substr(0, binary.output.find('\n')), "64 3 L");

    // The black-and-white picture is the one left on screen, at the window's fit.
    ASSERT_NE(window.Bitmap(), nullptr);
    // The binary picture is received last, so it is the one displayed: width 64, and the status
    // reads 64 x 3.
    EXPECT_EQ(window.Bitmap()->width(), 64);
    EXPECT_EQ(label("ID_STATE_BMP"), "64 x 3");
    EXPECT_TRUE(item("TB_SAVE_AS")->is_enabled());
    EXPECT_TRUE(item("ZOOM_ORG")->is_enabled());
    EXPECT_FALSE(window.ZoomedCopy().isEmpty());
    EXPECT_TRUE(window.DrawingArea()->is_shown());
    // The picture's container and the status line lie inside the window, with room to show.
    int frameWidth = 0;
    int frameHeight = 0;
    // Each rectangle must start inside the frame, be non-empty and end within the frame's width
    // and height.
    window.dialog()->dimension(&frameWidth, &frameHeight);
    for (GwCore* part : {window.DrawingArea()->parent(), item("ID_STATE_CONT")}) {
        const GwRectangle r = part->rectangle();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0) << part->id().str();
        EXPECT_TRUE(r.x + r.width <= frameWidth && r.y + r.height <= frameHeight) << part->id().str();
    }

    // The reception sent "230" and a telegram beginning with "3PIN", and it ended with "11";
    // afterwards the picture group equals the one read before, and no box was shown.
    const auto telegramsSent = sent();
    EXPECT_TRUE(std::find(telegramsSent.begin(), telegramsSent.end(), "230") != telegramsSent.end());
    EXPECT_TRUE(anySentStartsWith(telegramsSent, "3PIN"));
    EXPECT_EQ(telegramsSent.back(), "11");
    EXPECT_EQ(deviceGroup(), before) << "the picture group is the device's own again";
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(PictureOutputTest, OutputSwitchedOffInTheDeviceSendsNothingOfThePicture)
{
    // With PIE 0 in the device, the window refuses with -1 and err(77) before any picture telegram
    // goes out, and no bitmap is left.
    connectCamera({{"PIE", "0"}}, 1, 0, 3);
    CPictureOutput& window = open();
    mark();
    EXPECT_EQ(window.OnReceivePicture(item("TB_RECEIVE"), nullptr, GwUD()), -1);
    EXPECT_EQ(boxes(), std::vector<GwString>{err(77)});
    const auto telegramsSent = sent();
    for (const char* prefix : {"3PIN", "3PIF", "230", "231"})
        EXPECT_FALSE(anySentStartsWith(telegramsSent, prefix)) << prefix;
    EXPECT_EQ(telegramsSent.back(), "11");
    EXPECT_EQ(window.Bitmap(), nullptr);
}

TEST_F(PictureOutputTest, SettingsThatDescribeNoPictureAreNamedAndBuildNothing)
{
    // PIL 40 lies beyond PIR 20 and greyscale is off: OnReceivePicture returns 0, names both
    // values in message 515, sends no "230" and leaves the group as it was.
    connectCamera({{"PIL", "0040"}, {"PIR", "0020"}}, 0, 1, 3);
    const auto before = deviceGroup();
    CPictureOutput& window = open();
    mark();
    EXPECT_EQ(window.OnReceivePicture(item("TB_RECEIVE"), nullptr, GwUD()), 0);
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(515, "Errors", "PIL 40, PIR 20")});
    const auto telegramsSent = sent();
    EXPECT_FALSE(anySentStartsWith(telegramsSent, "230"));
    EXPECT_EQ(telegramsSent.back(), "11");
    EXPECT_EQ(deviceGroup(), before);
}

TEST_F(PictureOutputTest, ClosingTheBoxDuringTheLinesCancels)
{
    connectCamera({{"PIA", "0000"}, {"PIB", "0063"}}, 1, 0, 2000);
    const auto before = deviceGroup();
    CPictureOutput& window = open();
    // The user closes the box once the lines are coming in.
    int progressSeen = 0;
    // While OnReceivePicture is busy, a 5 ms timer keeps the largest progress value seen and, from
    // 10 on, closes every visible message box of the dialog.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        progressSeen = std::max(progressSeen, static_cast<int>(item("ID_PROGRESS")->value_double()));
        if (progressSeen >= 10)
            window.dialog()->walk_through_children([](GwCore* c) {
                if (c->is_a(GwKind::MessageBox) && c->is_visible())
                    GwTest::close(c);
            });
    });
    watch.start();
    // Closing the box cancels the reception: the result is -1, no bitmap exists, and progress
    // stopped short of the 2000 rows.
    EXPECT_EQ(window.OnReceivePicture(item("TB_RECEIVE"), nullptr, GwUD()), -1);
    watch.stop();
    EXPECT_GE(progressSeen, 10);
    EXPECT_LT(progressSeen, 2000);
    EXPECT_EQ(window.Bitmap(), nullptr);
    // The restoring telegrams may still be on their way; waiting up to 10 seconds lets the group
    // compare equal.
    m_server->waitUntilSent(std::chrono::seconds(10));
    EXPECT_EQ(deviceGroup(), before);
}

TEST_F(PictureOutputTest, BlackAndWhiteWidthRaisedToAMultipleOfFour)
{
    // Greyscale is off, binary on, with two rows; the binary picture comes back 640 pixels wide in
    // the window, and ImageMagick's identify reads 640 by 2 from the file.
    connectCamera({{"PIL", "0000"}, {"PIR", "0638"}, {"PIA", "0000"}, {"PIB", "0638"}}, 0, 1, 2);
    CPictureOutput& window = open();
    EXPECT_EQ(window.OnReceivePicture(item("TB_RECEIVE"), nullptr, GwUD()), 1);
    ASSERT_NE(window.Bitmap(), nullptr);
    EXPECT_EQ(window.Bitmap()->width(), 640);
    const toolstest::PeerResult identify = toolstest::RunPeer(
        "identify", {"-format", "%w %h", QString::fromStdString((CPictureOutput::PictureFolder() + "/~tmprlc.bmp").str())});
    EXPECT_EQ(identify.output, "640 2");
}

TEST_F(PictureOutputTest, ZoomStepsSelectionsAndThePointerReadOut)
{
    startProgram();
    CPictureOutput& window = open();
    // The picture is a 400 by 300 gradient; opening it also makes the program remember the test
    // folder as the picture path.
    openFile(gradientFile(400, 300));
    EXPECT_EQ(gb_InitMgr->GetPicturePath(), GwString(m_dir.path().toStdString()));
    // The first zoom fits the picture: min(626 / 400, 421 / 300) = min(1.565, 1.403), so the
    // height decides.
    EXPECT_DOUBLE_EQ(window.Zoom(), std::min(626.0 / 400, 421.0 / 300)) << "fits the drawing area";

    // Each zoom-in step, from the menu or the toolbar, multiplies by 1.5 (1, 1.5, 2.25); zoom-out
    // multiplies by 2/3. PreviousZoom keeps the zoom from before the last step, and ZOOM_ORG
    // returns to 1 with the area at (0, 0).
    ASSERT_TRUE(click("ZOOM_ORG"));
    EXPECT_DOUBLE_EQ(window.Zoom(), 1.0);
    ASSERT_TRUE(click("ZOOM_IN"));
    ASSERT_TRUE(click("TB_ZOOM_IN"));
    EXPECT_DOUBLE_EQ(window.Zoom(), 2.25);
    // At 2.25 the 400-pixel picture gives a zoomed copy 900 pixels wide.
    EXPECT_EQ(window.ZoomedCopy().width(), 900);
    ASSERT_TRUE(click("ZOOM_OUT"));
    EXPECT_DOUBLE_EQ(window.Zoom(), 2.25 * 0.6666666666666666);
    EXPECT_DOUBLE_EQ(window.PreviousZoom(), 2.25);
    ASSERT_TRUE(click("ZOOM_ORG"));
    EXPECT_DOUBLE_EQ(window.Zoom(), 1.0);
    EXPECT_EQ(areaPosition(), (std::pair{0, 0}));

    // A selection fills the container; dragged either way it is the same rectangle.
    drag(50, 40, 150, 120);
    // At 1:1 the drag spans 100 by 80 picture pixels. The zoom is min(630 / 100, 425 / 80) =
    // 5.3125, and the area moves to (-265, -212), the selection's top-left corner scaled and
    // truncated.
    const double zoom = window.Zoom();
    const auto position = areaPosition();
    EXPECT_DOUBLE_EQ(zoom, std::min(630.0 / 100, 425.0 / 80));
    ASSERT_TRUE(click("ZOOM_ORG"));
    // After ZOOM_ORG, the reversed drag from (150, 120) to (50, 40) must give the same zoom and
    // the same position.
    drag(150, 120, 50, 40);
    EXPECT_DOUBLE_EQ(window.Zoom(), zoom);
    EXPECT_EQ(areaPosition(), position);
    EXPECT_EQ(position, (std::pair{-static_cast<int>(50 * zoom), -static_cast<int>(40 * zoom)}));

    // A click leaves the zoom alone.
    drag(30, 30, 30, 30);
    EXPECT_DOUBLE_EQ(window.Zoom(), zoom);

    // Zoom 2: the pixel under the pointer, row counted from the top.
    ASSERT_TRUE(click("ZOOM_ORG"));
    // From 1:1, a 315 by 200 selection gives min(630 / 315, 425 / 200) = 2. The pointer at (101,
    // 51) then lies on pixel (50, 25), whose value is 50 + 3 * 25 = 125.
    drag(0, 0, 315, 200);
    ASSERT_DOUBLE_EQ(window.Zoom(), 2.0);
    GwTest::mouse_move(window.DrawingArea(), 0, 101, 51);
    EXPECT_EQ(label("ID_STATE_COLOR"), "   X: 50 Y: 25 RGB: 125:125:125");
    // (1000, 1000) maps to (500, 500), outside the 400 by 300 picture, so only the coordinates are
    // shown.
    GwTest::mouse_move(window.DrawingArea(), 0, 1000, 1000);
    EXPECT_EQ(label("ID_STATE_COLOR"), "   X: 500 Y: 500") << "no colour outside the picture";
}

// Repeated zooming in, or a selection of one pixel, asks for a copy over 16384 pixels a side.
TEST_F(PictureOutputTest, ZoomingTooFarIsRefusedAndKeepsTheLastZoom)
{
    startProgram();
    CPictureOutput& window = open();
    // The picture is 4000 by 2, shown at 1:1. Three steps of 1.5 give 3.375 and a 13500-pixel
    // copy; a fourth step would need 4000 * 5.0625 = 20250 pixels.
    openFile(gradientFile(4000, 2));
    ASSERT_TRUE(click("ZOOM_ORG"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(click("ZOOM_IN"));
    ASSERT_DOUBLE_EQ(window.Zoom(), 3.375);
    // Runs the action and checks for exactly one new box, info message 92, while the zoom stays at
    // 3.375 and both the drawing area and the zoomed copy stay 13500 pixels wide.
    auto zoomRefused = [&](const std::function<void()>& action, const char* what) {
        const std::size_t boxCount = GwTest::boxes().size();
        action();
        EXPECT_DOUBLE_EQ(window.Zoom(), 3.375) << what;
        ASSERT_EQ(GwTest::boxes().size(), boxCount + 1) << what;
        EXPECT_EQ(GwTest::boxes().back().text, ErrorHandler::GetInfStr(92)) << what;
        int width = 0;
        int height = 0;
        window.DrawingArea()->dimension(&width, &height);
        EXPECT_EQ(width, 13500) << what;
        EXPECT_EQ(window.ZoomedCopy().width(), 13500) << what;
    };
    zoomRefused([&] { click("ZOOM_IN"); }, "zoom in to 20250 pixels");
    // At 3.375, a drag of 4 screen pixels covers about one picture pixel, and fitting that into
    // the container would also go past the limit.
    zoomRefused([&] { drag(0, 0, 4, 4); }, "a selection of one pixel");
}

TEST_F(PictureOutputTest, SavedPrintedAndShownAsTheUserSeesIt)
{
    startProgram();
    CPictureOutput& window = open();
    openFile(gradientFile(400, 300));
    ASSERT_TRUE(click("ZOOM_ORG"));

    // Saving puts the file name into the title; PIL then reads 400 by 300, with the first row
    // starting 0 1 2 3.
    const GwString saved = path("saved.bmp");
    GwTest::queue_file(saved);
    ASSERT_TRUE(click("TB_SAVE_AS"));
    EXPECT_EQ(window.dialog()->title(), saved);
    const toolstest::PeerResult pil = toolstest::PilDescribe(saved.str());
    ASSERT_EQ(pil.exitCode, 0);
    EXPECT_EQ(pil.output.rfind("400 300", 0), 0u);
    EXPECT_EQ(pil.output.substr(pil.output.find('\n') + 1, 8), "0 1 2 3 ");

    // A folder that does not exist cannot take the file.
    GwTest::queue_file(path("missing/saved.bmp"));
    // A path in a folder that does not exist adds exactly one box: message 75 with that path.
    const std::size_t boxCount = GwTest::boxes().size();
    ASSERT_TRUE(click("TB_SAVE_AS"));
    ASSERT_EQ(GwTest::boxes().size(), boxCount + 1);
    EXPECT_EQ(GwTest::boxes().back().text, ErrorHandler::GetStr(75, "Errors", path("missing/saved.bmp")));

    const GwString pdf = path("picture.pdf");
    // Printing goes to a PDF. The single page carries one image under the job BMP_PRINT, and
    // pdfimages lists that image at 400 by 300.
    GwTest::print_to_pdf(pdf);
    ASSERT_TRUE(click("TB_PRINT"));
    ASSERT_EQ(GwTest::printed_pages().size(), 1u);
    ASSERT_EQ(GwTest::printed_pages()[0].images.size(), 1u);
    EXPECT_EQ(GwTest::printed_pages()[0].job, "BMP_PRINT");
    const toolstest::PeerResult images = toolstest::RunPeer("pdfimages", {"-list", QString::fromStdString(pdf.str())});
    ASSERT_EQ(images.exitCode, 0);
    // Header, rule, then one line per image: page, number, type, width, height ...
    QStringList lines = QString::fromStdString(images.output).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << images.output;
    const QStringList fields = lines[2].simplified().split(' ');
    EXPECT_EQ(fields.value(3), "400");
    EXPECT_EQ(fields.value(4), "300");

    // On screen: the picture at the drawing area's corner, grabbed as the user would see it.
    const GwString png = path("window.png");
    // The grab is read at the drawing area's top-left corner, translated to dialog coordinates. At
    // 1:1, screen pixel (x + 100, y + 10) must be grey 130 and (x + 200, y + 20) grey 4.
    ASSERT_TRUE(GwTest::grab(window.dialog(), png));
    int x = 0;
    int y = 0;
    window.DrawingArea()->translate_to_top(&x, &y);
    const QImage shot(QString::fromStdString(png.str()));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(qGray(shot.pixel(x + 100, y + 10)), (100 + 30) & 0xFF);
    EXPECT_EQ(qGray(shot.pixel(x + 200, y + 20)), (200 + 60) & 0xFF);
}

TEST_F(PictureOutputTest, AFileThatIsNoPictureShowsNothing)
{
    startProgram();
    CPictureOutput& window = open();
    const GwString junk = path("junk.bmp");
    // The file starts like a BMP but holds no picture: nothing is loaded and err(76) is the last
    // box.
    QFile file(QString::fromStdString(junk.str()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not really");
    file.close();
    GwTest::queue_file(junk);
    ASSERT_TRUE(click("PI_OPEN"));
    EXPECT_EQ(window.Bitmap(), nullptr);
    EXPECT_EQ(GwTest::boxes().back().text, err(76));
    // Cancelling the selector changes nothing, not even the callback guard.
    GwView::_CBactive = true;
    // Nothing is queued, so the selector is cancelled; the _CBactive value set beforehand must
    // survive, and it is reset afterwards so later tests start with it false.
    ASSERT_TRUE(click("PI_OPEN"));
    EXPECT_TRUE(GwView::_CBactive);
    GwView::_CBactive = false;
}

TEST_F(PictureOutputTest, OptionsDialogStoresWhatTheUserChose)
{
    startProgram();
    CPictureOutput& window = open();
    (void)window;
    // The options dialog is scripted before it opens: binary on, greyscale off, child 1 clicked,
    // rows replaced by 12, then OK.
    GwTest::script_dialog("PictureOutputOptions", [](GwCore* d) {
        GwTest::toggle(d->child("PIBinary"), true);
        GwTest::toggle(d->child("PIGreyscale"), false);
        GwTest::click(d->child("1"));
        d->child("PIN")->set_text("");
        GwTest::type(d->child("PIN"), "12");
        GwTest::click(d->child("ID_OK"));
    });
    ASSERT_TRUE(click("PI_OPTIONS"));
    EXPECT_EQ(gb_StaticRepo->value("PIBinary", true), "1");
    EXPECT_EQ(gb_StaticRepo->value("PIGreyscale", true), "0");
    EXPECT_EQ(gb_StaticRepo->value("PITrigger", true), "1");
    // Rows are stored as four digits, so 12 becomes "0012", and choosing child 1 stores PITrigger
    // as "1".
    EXPECT_EQ(gb_StaticRepo->value("PIN", true), "0012");
}

TEST_F(PictureOutputTest, EveryCallbackOfTheDialogsIsItsClasssOwn)
{
    startProgram();
    for (const char* name : {"PictureOutput", "PictureOutputOptions"}) {
        GwCore* dialog = gw_def_mgr()->load(name, ErrorHandler::GetParent());
        ASSERT_NE(dialog, nullptr) << name;
        int bound = 0;
        auto check = [&](GwCore* w) {
            // Walks every reason from GwCB_ACTIVATE to GwCB_TEXT_CHANGE as one range of values.
            // Each callback must be bound to a real function rather than PendingCallback, and its
            // name must begin with the dialog's class, such as "CPictureOutput::".
            for (int reason = GwCB_ACTIVATE; reason <= GwCB_TEXT_CHANGE; ++reason)
                for (const GwCallback& cb : w->callbacks(static_cast<GwReason>(reason))) {
                    EXPECT_NE(cb.func, &PendingCallback) << cb.name.str();
                    EXPECT_TRUE(cb.name.str().rfind("C" + std::string(name) + "::", 0) == 0) << cb.name.str();
                    ++bound;
                }
        };
        check(dialog);
        dialog->walk_through_children(check);
        // At least one callback must be found, so an empty walk cannot pass; the definition is
        // freed after each dialog.
        EXPECT_GT(bound, 0);
        gw_def_mgr()->free(name);
    }
}

// The Device menu's entry opens the window modally through the frame and the document, with the
// device in operation; it receives a picture there and leaves the device in operation.
TEST_F(PictureOutputTest, TheDeviceMenuOpensTheWindowOnTheDevice)
{
    // The script runs once the modal window appears; it receives a 32 by 2 picture and hides the
    // window to end the modal run.
    connectCamera({{"PIR", "0031"}, {"PIB", "0031"}}, 1, 0, 2);
    bool shown = false;
    GwTest::script_dialog("PictureOutput", [&](GwCore* d) {
        shown = d->is_shown();
        GwTest::grab(d, path("device-window.png"));
        EXPECT_TRUE(GwTest::click(d->child("TB_RECEIVE")));
        EXPECT_EQ(d->child("ID_STATE_BMP")->text(), "32 x 2");
        d->hide();
    });
    mark();
    EXPECT_TRUE(child("PICTURE_OUTPUT")->is_visible());
    ASSERT_TRUE(GwTest::click(child("PICTURE_OUTPUT")));
    EXPECT_TRUE(shown);
    // No pending script proves the window opened. "230" was sent, the last telegram is "11", and
    // no callback is left pending.
    EXPECT_EQ(GwTest::pending_scripts("PictureOutput"), 0);
    const auto telegramsSent = sent();
    EXPECT_TRUE(std::find(telegramsSent.begin(), telegramsSent.end(), "230") != telegramsSent.end());
    EXPECT_EQ(telegramsSent.back(), "11");
    EXPECT_EQ(PendingCallbackNames(), std::vector<GwString>{});
}

// Without a connected device the menu still opens the window: saved pictures are opened, zoomed
// and saved; Receive stays disabled.
TEST_F(PictureOutputTest, OfflineTheMenuOpensTheWindowOnFiles)
{
    startProgram();
    // Choosing a device type without connecting leaves ConnectionState at 0; Refresh brings the
    // menu entry up to date.
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    ASSERT_EQ(doc()->GetInterface()->ConnectionState(), 0);
    m_frame->Refresh();
    ASSERT_TRUE(child("PICTURE_OUTPUT")->is_visible());
    const GwString picture = gradientFile(40, 30);
    const GwString saved = path("offline.bmp");
    bool shown = false;
    bool receiveEnabled = true;
    GwString title;
    GwTest::script_dialog("PictureOutput", [&](GwCore* d) {
        shown = d->is_shown();
        // Receive is read through is_sensitive inside the modal run, where the window opens a 40
        // by 30 file, zooms in and saves it; PIL checks the saved file afterwards.
        receiveEnabled = d->child("TB_RECEIVE")->is_sensitive();
        GwTest::queue_file(picture);
        EXPECT_TRUE(GwTest::click(d->child("PI_OPEN")));
        EXPECT_TRUE(GwTest::click(d->child("ZOOM_IN")));
        GwTest::queue_file(saved);
        EXPECT_TRUE(GwTest::click(d->child("TB_SAVE_AS")));
        title = d->title();
        d->hide();
    });
    ASSERT_TRUE(GwTest::click(child("PICTURE_OUTPUT")));
    EXPECT_EQ(GwTest::pending_scripts("PictureOutput"), 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(receiveEnabled);
    EXPECT_EQ(title, saved);
    const toolstest::PeerResult pil = toolstest::PilDescribe(saved.str());
    ASSERT_EQ(pil.exitCode, 0);
    EXPECT_EQ(pil.output.rfind("40 30", 0), 0u);
}

// A family whose device sends no pictures, and the program before a device type is chosen, offer
// the window on saved pictures; nothing reaches the device.
TEST_F(PictureOutputTest, EveryFamilyOpensTheWindowOnSavedFiles)
{
    // DXP73x sends no pictures, yet its menu entry still opens the window on files.
    connectTo("DXP73x");
    ASSERT_FALSE(doc()->PicturesFromDevice());
    const GwString picture = gradientFile(40, 30);
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    // Both cases run in order on the same program: first the family as connected, then after File
    // > Close.
    const Case cases[] = {
        {"a family without pictures", [] {}},
        {"after File > Close", [&] { ASSERT_TRUE(GwTest::click(child("CLOSE"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        bool receiveEnabled = true;
        GwString state;
        GwTest::script_dialog("PictureOutput", [&](GwCore* d) {
            receiveEnabled = d->child("TB_RECEIVE")->is_sensitive();
            GwTest::queue_file(picture);
            EXPECT_TRUE(GwTest::click(d->child("PI_OPEN")));
            state = d->child("ID_STATE_BMP")->text();
            d->hide();
        });
        mark();
        ASSERT_TRUE(child("PICTURE_OUTPUT")->is_visible());
        ASSERT_TRUE(GwTest::click(child("PICTURE_OUTPUT")));
        EXPECT_EQ(GwTest::pending_scripts("PictureOutput"), 0);
        EXPECT_FALSE(receiveEnabled);
        EXPECT_EQ(state, "40 x 30");
        // In either case no telegram goes out and no box is shown, while the opened file shows as
        // 40 x 30.
        EXPECT_EQ(sent(), std::vector<std::string>{});
        EXPECT_EQ(boxes(), std::vector<GwString>{});
    }
}

// No folder of the user's own can be made (the temporary folder is a file): nothing is written
// anywhere else, and the user learns that the picture cannot be shown.
TEST_F(PictureOutputTest, WithoutAPrivateFolderThePictureIsNotShown)
{
    connectCamera({{"PIB", "0031"}}, 1, 0, 2);
    CPictureOutput& window = open();
    // An empty plain file stands where TMPDIR points, so no folder can be made under it.
    const GwString notAFolder = path("not-a-folder");
    QFile file(QString::fromStdString(notAFolder.str()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", QByteArray(notAFolder.c_str()));
    mark();
    // The result is 0, err(76) is the only box, and no bitmap exists; TearDown restores TMPDIR.
    EXPECT_EQ(window.OnReceivePicture(item("TB_RECEIVE"), nullptr, GwUD()), 0);
    EXPECT_EQ(boxes(), std::vector<GwString>{err(76)});
    EXPECT_EQ(window.Bitmap(), nullptr);
}

TEST_F(PictureOutputTest, ResizingPlacesThePictureAndTheStatusLine)
{
    startProgram();
    CPictureOutput& window = open();
    // After resizing to 800 by 600, the resize callback is fired by hand; the container and the
    // status line must then sit at exactly these rectangles.
    window.dialog()->resize(800, 600);
    window.dialog()->fire(GwCB_RESIZE);
    const GwRectangle container = window.DrawingArea()->parent()->rectangle();
    const GwRectangle status = item("ID_STATE_CONT")->rectangle();
    EXPECT_EQ((std::vector{container.x, container.y, container.width, container.height}),
              (std::vector{0, 30, 790, 505}));
    EXPECT_EQ((std::vector{status.x, status.y, status.width, status.height}), (std::vector{1, 535, 798, 18}));
}
