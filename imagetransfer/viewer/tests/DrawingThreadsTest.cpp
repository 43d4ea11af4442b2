#include "ImageTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/viewer/DecodeThread.h"
#include "imagetransfer/viewer/DrawingThread.h"
#include "imagetransfer/viewer/ImageThread.h"
#include "imagetransfer/viewer/NearestScale.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace imagetest;

namespace {

const QRgb kHatchGrey = qRgb(212, 208, 200);
const QRgb kWhite = qRgb(255, 255, 255);

bool IsHatch(QRgb p)
{
    return (p | 0xFF000000u) == kHatchGrey || (p | 0xFF000000u) == kWhite;
}

// A grey image whose value is 10 + x + 40 y, so the pixel drawn tells which source pixel it came from.
QImage CodedImage(int w, int h)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(10 + x + 40 * y);
    return image;
}

class DrawingThreadsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "threads";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
    void SetUp() override { m_sDir = MakeTempDir(); }

    static bool WaitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    std::unique_ptr<CDrawRequest> Request(const QImage& image, QSize canvas)
    {
        auto r = std::make_unique<CDrawRequest>();
        r->frame = CDrawRequest::MakeFrame(canvas);
        r->rect = QRect(QPoint(0, 0), canvas);
        r->image = image;
        r->format.container = ImageContainer::Jpeg;
        r->imagePath = m_sDir + "/t.jpg";
        return r;
    }

    std::string m_sDir;
};

}  // namespace

// Nearest neighbour: each target pixel takes the source pixel under its centre; only the covered
// target pixels change, even when the picture lies far beyond the target.
TEST_F(DrawingThreadsTest, NearestScaleSamplesCentres)
{
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::black);
    DrawImageNearest(target, CodedImage(2, 2), 2, 2, 4, 4);
    EXPECT_EQ(qGray(target.pixel(2, 2)), 10);
    EXPECT_EQ(qGray(target.pixel(3, 3)), 10);
    EXPECT_EQ(qGray(target.pixel(4, 3)), 11);
    EXPECT_EQ(qGray(target.pixel(5, 5)), 51);
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(6, 6), qRgb(0, 0, 0));

    // 16 times an 8192 x 16384 one-bit scan, shifted so that source pixel (4000, 9000) is at (0, 0).
    QImage scan(8192, 16384, QImage::Format_Mono);
    scan.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    scan.fill(0);
    scan.setPixel(4000, 9000, 1);
    target.fill(Qt::red);
    DrawImageNearest(target, scan, -4000LL * 16, -9000LL * 16, 8192LL * 16, 16384LL * 16);
    EXPECT_EQ(target.pixel(0, 0), kWhite);
    EXPECT_EQ(target.pixel(7, 7), kWhite);
}

// Each source format is sampled by a path of its own (one-bit columns worked out once or, reduced,
// extracted 64 bits at a time and widened through a table; grey pixels widened four at a time); each
// must give the pixels of the same source converted to 32 bits first,
// at reductions and enlargements, odd widths and offsets that cut the picture on either side.
TEST_F(DrawingThreadsTest, FormatPathsMatchThirtyTwoBitPath)
{
    // Noise with a fixed seed: every bit and grey level differs from its neighbours.
    const auto noise = [](int w, int h, QImage::Format format) {
        QImage image(w, h, format);
        unsigned state = 99;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < image.bytesPerLine(); ++x) {
                state = state * 1103515245u + 12345u;
                image.scanLine(y)[x] = static_cast<uchar>(state >> 16);
            }
        if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB)
            image.setColorTable({qRgb(20, 40, 60), qRgb(250, 240, 230)});
        if (format == QImage::Format_Indexed8) {
            QList<QRgb> table;
            for (int i = 0; i < 256; ++i)
                table.push_back(qRgb(i, 255 - i, i / 2));
            image.setColorTable(table);
        }
        return image;
    };
    struct Geometry {
        std::int64_t left, top, width, height;
    };
    const Geometry geometries[] = {
        {0, 0, 61, 47},       // the source's own size
        {3, -5, 23, 17},      // reduced, cut at the top
        {-7, 2, 45, 40},      // about three quarters, cut at the left
        {-2, -3, 88, 70},     // enlarged 1.5 times
        {5, 4, 61 * 7, 47 * 5},  // enlarged into runs, cut at the right and the bottom
        {-301, -99, 61 * 16, 47 * 16},
        {2, 1, 3, 5},         // a column in twenty: the wide source's columns too sparse to pack
    };
    for (QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Grayscale8,
                                  QImage::Format_Indexed8}) {
        for (int width : {61, 203, 13, 8, 1}) {
            const QImage source = noise(width, 47, format);
            const QImage wide = source.convertToFormat(QImage::Format_RGB32);
            for (const Geometry& g : geometries) {
                SCOPED_TRACE(testing::Message() << "format " << format << " width " << width << " at " << g.left << ","
                                                << g.top << " " << g.width << "x" << g.height);
                const std::int64_t w = g.width * width / 61;  // the same scale for the narrower sources
                QImage fast(97, 77, QImage::Format_RGB32), plain(97, 77, QImage::Format_RGB32);
                fast.fill(qRgb(1, 2, 3));
                plain.fill(qRgb(1, 2, 3));
                DrawImageNearest(fast, source, g.left, g.top, std::max<std::int64_t>(w, 1), g.height);
                DrawImageNearest(plain, wide, g.left, g.top, std::max<std::int64_t>(w, 1), g.height);
                EXPECT_TRUE(fast == plain);
            }
        }
    }
}

// The hatch copied from its tile gives the pixels of the painter's texture fill, and with the picture
// every pixel of a fresh frame is set, wherever the picture lies (a frame is made without a fill).
TEST_F(DrawingThreadsTest, HatchAndPictureSetEveryPixel)
{
    QImage tile(64, 64, QImage::Format_RGB32);
    {
        QPainter painter(&tile);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(imagethread::kHatchBackground);
        painter.fillRect(tile.rect(), QBrush(imagethread::kHatchForeground, Qt::DiagCrossPattern));
    }
    struct Case {
        const char* name;
        CViewPoint offset;
        std::int32_t width, height;
        bool image;
    };
    const Case cases[] = {
        {"covers the frame", {-20, -30}, 400, 300, true},
        {"inside", {37, 61}, 150, 99, true},
        {"over the top left", {-50, -7}, 120, 100, true},
        {"over the bottom right", {290, 200}, 300, 300, true},
        {"beyond the frame", {500, 500}, 50, 50, true},
        {"no image", {0, 0}, 333, 257, false},
    };
    const QImage image = CodedImage(60, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Request(c.image ? image : QImage(), QSize(333, 257));
        r->frame.fill(qRgb(1, 2, 3));  // what a fresh frame may hold
        r->offset = c.offset;
        r->displayWidth = c.width;
        r->displayHeight = c.height;
        CDrawState state;
        ASSERT_EQ(DrawImageRequest(*r, state), imagethread::kStatusOk);
        QImage expected(333, 257, QImage::Format_RGB32);
        {
            QPainter painter(&expected);
            painter.fillRect(expected.rect(), QBrush(tile));
        }
        if (c.image)
            DrawImageNearest(expected, image, c.offset.x, c.offset.y, c.width, c.height);
        EXPECT_TRUE(r->frame == expected);
    }
}

// The page's parse of an XML file, shared as the page shares it with its requests.
std::shared_ptr<const diagxml::CXmlObject> ReadDocument(const std::string& path)
{
    auto file = std::make_shared<diagxml::CXmlFile>();
    file->m_sPath = path;
    if (!file->ReadAndParse() || !file->GetLastError().empty())
        return nullptr;
    return {file, &file->m_document};
}

// A request: the hatch outside the picture, the picture at its offset and size, the code outline of
// its XML in green over it; without XML no green; a null frame is status 7.
TEST_F(DrawingThreadsTest, RequestDrawsHatchImageAndOverlay)
{
    WriteFileBytes(m_sDir + "/t.xml", "<camera name=\"c\" device=\"d\"><image><CodeDMx>10 10 90 10 90 40 10 40</CodeDMx>"
                                      "</image></camera>");
    CDrawState state;
    auto r = Request(CodedImage(100, 50), QSize(400, 400));
    r->offset = {0, 100};
    r->displayWidth = 400;
    r->displayHeight = 200;
    r->s = 4.0f;
    r->xml = ReadDocument(m_sDir + "/t.xml");
    ASSERT_TRUE(r->xml);
    ASSERT_EQ(DrawImageRequest(*r, state), imagethread::kStatusOk);
    const QImage& f = r->frame;
    EXPECT_TRUE(IsHatch(f.pixel(200, 50)));
    EXPECT_TRUE(IsHatch(f.pixel(10, 350)));
    EXPECT_EQ(qGray(f.pixel(1, 101)), 10);  // source (0, 0)
    // The outline's top edge, y = 10 at scale 4 below top 100.
    const auto greenNear = [](const QImage& image) {
        for (int y = 138; y <= 142; ++y)
            if (image.pixel(200, y) == qRgb(0, 255, 0))
                return true;
        return false;
    };
    EXPECT_TRUE(greenNear(f));

    r->xml.reset();
    ASSERT_EQ(DrawImageRequest(*r, state), imagethread::kStatusOk);
    EXPECT_FALSE(greenNear(r->frame));

    r->frame = QImage();
    EXPECT_EQ(DrawImageRequest(*r, state), imagethread::kStatusInvalid);
}

// The thread keeps the overlay built from a document and the texts laid out between drawings, and
// builds the overlay of a document ahead of its drawing. Each drawing of a sequence with one state
// (zooms and scrolls of one picture, a second document and back, a document built ahead while
// another is drawn, then a settings change before it is drawn, a drawing without XML in between)
// must give the pixels of the same request drawn with a fresh state.
TEST_F(DrawingThreadsTest, KeptOverlayDrawsTheFreshPixels)
{
    int code = -1;
    const std::string output = RunCommand(std::string(SYSTEM_PYTHON) + " " + Quote(MAKE_DIAG_XML_PY) + " --out " +
                                              Quote(m_sDir) + " --seed 2 --count 3 --primitives 800 --width 640 --height 480",
                                          &code);
    ASSERT_EQ(code, 0) << output;
    const auto first = ReadDocument(m_sDir + "/diag_2.xml");
    const auto second = ReadDocument(m_sDir + "/diag_4.xml");
    ASSERT_TRUE(first && second);
    const QImage image = CodedImage(640, 480);
    struct Step {
        std::shared_ptr<const diagxml::CXmlObject> xml;
        float z;
        CViewPoint offset;
        bool hideTexts;  // the settings change: "Label" texts hidden
        std::shared_ptr<const diagxml::CXmlObject> ahead = nullptr;  // built ahead, before the drawing
    };
    const Step steps[] = {
        {first, 1.0f, {0, 0}, false},
        {first, 4.0f, {-700, -300}, false, second},  // built ahead while the first is drawn
        {first, 4.0f, {-650, -310}, false},
        {second, 1.0f, {10, 5}, false},              // taken
        {first, 0.5f, {30, 20}, false},
        {first, 1.0f, {0, 0}, false, second},
        {first, 1.0f, {0, 0}, true},                 // the settings change after it was built ahead
        {second, 1.0f, {0, 0}, true},
        {first, 2.0f, {-100, -50}, true, first},     // built ahead with the new settings
        {nullptr, 1.0f, {0, 0}, true},
        {first, 1.0f, {0, 0}, true},
    };
    const auto request = [&](const Step& step) {
        auto r = Request(image, QSize(640, 480));
        r->xml = step.xml;
        r->z = step.z;
        r->offset = step.offset;
        r->displayWidth = static_cast<std::int32_t>(640 * step.z);
        r->displayHeight = static_cast<std::int32_t>(480 * step.z);
        return r;
    };
    const auto applySettings = [](CDrawState& state, bool hideTexts) {
        state.overlay.m_visibility.Set("Label", hideTexts ? 0 : 1);
        state.Invalidate();
    };
    CDrawState kept;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (i > 0 && steps[i].hideTexts != steps[i - 1].hideTexts)
            applySettings(kept, steps[i].hideTexts);
        PrepareOverlay(steps[i].ahead, kept);
        auto fromKept = request(steps[i]);
        ASSERT_EQ(DrawImageRequest(*fromKept, kept), imagethread::kStatusOk);
        CDrawState fresh;
        applySettings(fresh, steps[i].hideTexts);
        auto fromFresh = request(steps[i]);
        ASSERT_EQ(DrawImageRequest(*fromFresh, fresh), imagethread::kStatusOk);
        EXPECT_TRUE(fromKept->frame == fromFresh->frame);
        if (steps[i].xml) {
            Step bare = steps[i];
            bare.xml.reset();
            auto plain = request(bare);
            ASSERT_EQ(DrawImageRequest(*plain, fresh), imagethread::kStatusOk);
            EXPECT_FALSE(fromKept->frame == plain->frame);  // an overlay was drawn at all
        }
    }
}

// The decoding reads the picture's XML alongside: the document goes to the hook before the overlay
// is built, and that overlay holds what the page's own build with the same settings holds. An XML
// that is missing or can't be read leaves nothing read (the page reads it again and reports), and
// the picture decodes.
TEST_F(DrawingThreadsTest, DecodingReadsTheXmlAlongside)
{
    int code = -1;
    const std::string output = RunCommand(std::string(SYSTEM_PYTHON) + " " + Quote(MAKE_DIAG_XML_PY) + " --out " +
                                              Quote(m_sDir) + " --seed 2 --count 1 --primitives 300 --width 320 --height 240",
                                          &code);
    ASSERT_EQ(code, 0) << output;
    const std::string folder = m_sDir + "/folder.xml";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    struct Case {
        const char* name;
        std::string xmlPath;
        bool read;
    };
    const Case cases[] = {
        {"whole", m_sDir + "/diag_2.xml", true},
        {"missing", m_sDir + "/none.xml", false},
        {"not a file", folder, false},
    };
    CVisibilityMap visibility;
    visibility.Set("Label", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDecodeRequest request{7, FixtureDir() + "/grey.jpg", CDecodeLimits{}};
        request.xmlPath = c.xmlPath;
        request.visibility = visibility;
        request.fontScale = 150;
        std::shared_ptr<const diagxml::CXmlObject> handed;
        int calls = 0;
        request.xmlRead = [&](std::shared_ptr<const diagxml::CXmlObject> document) {
            handed = std::move(document);
            ++calls;
        };
        const CDecodeResult result = DecodeForView(request);
        EXPECT_EQ(result.serial, 7u);
        EXPECT_TRUE(result.decoded.IsValid());
        EXPECT_EQ(result.decoded.image.size(), QSize(320, 240));
        if (!c.read) {
            EXPECT_FALSE(result.xmlFile);
            EXPECT_FALSE(result.overlay);
            EXPECT_EQ(calls, 0);
            continue;
        }
        ASSERT_TRUE(result.xmlFile && result.overlay);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(handed.get(), &result.xmlFile->m_document);
        const CDiagOverlay& built = *result.overlay;
        CDiagOverlay own, shown;
        own.m_visibility = visibility;
        own.ReadElementTree(result.xmlFile->m_document.GetRoot(), nullptr);
        shown.ReadElementTree(result.xmlFile->m_document.GetRoot(), nullptr);
        EXPECT_EQ(built.m_nFontScale, 150);
        EXPECT_EQ(built.m_pXmlFile, result.xmlFile.get());
        EXPECT_EQ(result.builtWith.Entries(), visibility.Entries());
        EXPECT_EQ(built.m_visibility.Entries(), own.m_visibility.Entries());
        EXPECT_EQ(built.m_dots.size(), own.m_dots.size());
        EXPECT_EQ(built.m_lines.size(), own.m_lines.size());
        EXPECT_EQ(built.m_boxes.size(), own.m_boxes.size());
        EXPECT_EQ(built.m_texts.size(), own.m_texts.size());
        EXPECT_LT(built.m_texts.size(), shown.m_texts.size());  // the hidden names were left out
        EXPECT_GT(built.m_dots.size() + built.m_lines.size() + built.m_boxes.size(), 0u);
    }
}

// A kept frame comes back with what the last drawing left, and the hatch around an unchanged picture
// area is not drawn again: each drawing of a sequence in pooled frames (the picture moving, a null
// image, marks reaching into the margin, a canvas of another size) must equal the same request
// drawn into a fresh frame.
TEST_F(DrawingThreadsTest, PooledFramesDrawTheFreshPixels)
{
    const QImage image = CodedImage(60, 40);
    struct Step {
        CViewPoint offset;
        std::int32_t width, height;
        bool image, mark;
        QSize canvas;
    };
    const QSize canvas(150, 110);
    const Step steps[] = {
        {{20, 10}, 60, 40, true, false, canvas},    {{20, 10}, 60, 40, true, false, canvas},
        {{-30, 10}, 120, 80, true, false, canvas},  {{20, 10}, 60, 40, true, false, canvas},
        {{20, 10}, 60, 40, true, true, canvas},     {{20, 10}, 60, 40, true, false, canvas},
        {{20, 10}, 60, 40, true, false, canvas},    {{0, 0}, 60, 40, false, false, canvas},     {{20, 10}, 60, 40, true, false, canvas},
        {{-10, -10}, 300, 200, true, false, canvas}, {{20, 10}, 60, 40, true, false, canvas},
        {{5, 5}, 30, 20, true, false, QSize(90, 70)}, {{20, 10}, 60, 40, true, false, canvas},
    };
    const auto request = [&](const Step& step) {
        auto r = Request(step.image ? image : QImage(), step.canvas);
        r->offset = step.offset;
        r->displayWidth = step.width;
        r->displayHeight = step.height;
        r->s = static_cast<float>(step.width) / 60;
        if (step.mark)  // a quadrilateral from inside the picture to far outside it
            r->marks.push_back({0xFFFF00FFu, {CViewPoint{5, 5}, CViewPoint{300, 20}, CViewPoint{300, 300}, CViewPoint{5, 30}}});
        return r;
    };
    CFramePool pool(2);
    CDrawState kept, fresh;
    QImage shown;  // the page's canvas holds the last frame until the next one comes
    const uchar* reused = nullptr;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        auto pooled = request(steps[i]);
        pooled->SetFrame(pool.Take(steps[i].canvas));
        if (pooled->frame.constBits() == reused)
            reused = nullptr;  // seen at least once: the sequence exercises kept frames
        ASSERT_EQ(DrawImageRequest(*pooled, kept), imagethread::kStatusOk);
        auto plain = request(steps[i]);
        plain->frame.fill(qRgb(1, 2, 3));
        ASSERT_EQ(DrawImageRequest(*plain, fresh), imagethread::kStatusOk);
        EXPECT_TRUE(pooled->frame == plain->frame);
        if (i == 0)
            reused = pooled->frame.constBits();
        shown = pooled->frame;
    }
    EXPECT_EQ(reused, nullptr);
    // The frames still out come back when the last copy goes; a frame may outlive its pool.
    EXPECT_EQ(pool.Idle(), 0u);
    shown = QImage();
    EXPECT_EQ(pool.Idle(), 1u);
    auto pool2 = std::make_unique<CFramePool>(1);
    QImage outliving = pool2->Take(canvas).image;
    pool2.reset();
    outliving.fill(Qt::red);
    outliving = QImage();
}

// The thread hands every request back on the owner's thread, in order; requests posted before the
// owner is known are dropped; a request still holding the page's image keeps it alive after the page
// moved on.
TEST_F(DrawingThreadsTest, ImageThreadHandsRequestsBack)
{
    QObject owner;
    std::vector<int> statuses;
    std::vector<QImage> frames;
    std::thread::id handedOn;
    {
        CImageThread thread;
        ASSERT_TRUE(thread.Start());
        ASSERT_FALSE(thread.Start());
        thread.PostDraw(Request(CodedImage(4, 4), QSize(8, 8)));  // no owner yet: dropped
        thread.SetOwner(&owner, [&](std::unique_ptr<CDrawRequest> r, int status) {
            handedOn = std::this_thread::get_id();
            statuses.push_back(status);
            frames.push_back(r->frame);
        });
        QImage image = CodedImage(4, 4);
        for (int i = 0; i < 20; ++i) {
            auto r = Request(image, QSize(8, 8));
            r->displayWidth = r->displayHeight = 8;
            if (i == 7)
                r->frame = QImage();
            ASSERT_TRUE(thread.PostDraw(std::move(r)));
            image = CodedImage(4, 4);  // the page moves on; the request keeps its copy
        }
        ASSERT_TRUE(WaitFor([&] { return statuses.size() == 20; }));
        thread.Quit();
        EXPECT_FALSE(thread.PostDraw(Request(image, QSize(8, 8))));
    }
    EXPECT_EQ(handedOn, std::this_thread::get_id());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(statuses[i], i == 7 ? imagethread::kStatusInvalid : imagethread::kStatusOk) << i;
    EXPECT_EQ(qGray(frames[0].pixel(7, 7)), 10 + 3 + 120);  // source (3, 3)
}

// Cells: shrunk only when larger, centred; placeholders with and without a frame; an undecodable
// file still comes back; rotation 1 swaps the sizes.
TEST_F(DrawingThreadsTest, CellTable)
{
    QImage noAccount(10, 10, QImage::Format_RGB32);
    noAccount.fill(Qt::blue);
    QImage waiting(10, 10, QImage::Format_RGB32);
    waiting.fill(Qt::green);
    const CCellPlaceholders placeholders{noAccount, waiting};
    CodedImage(80, 60).save(QString::fromStdString(m_sDir + "/big.png"));
    // Decoded through our codec: a BMP of the same pixels.
    CodedImage(80, 60).convertToFormat(QImage::Format_Indexed8).save(QString::fromStdString(m_sDir + "/big.bmp"));
    CodedImage(20, 10).convertToFormat(QImage::Format_Indexed8).save(QString::fromStdString(m_sDir + "/small.bmp"));
    WriteFileBytes(m_sDir + "/broken.jpg", "\xFF\xD8\xFF\xE0 not a picture");

    struct Case {
        const char* what;
        int empty;
        std::string path;
        int cellW, cellH, rotation;
        int imageW, imageH;      // what comes back
        int bitmapW, bitmapH;
        QPoint probe;            // a pixel of the picture and its expected grey (-1: the placeholder colour)
        int grey;
        bool blackFrame;
        bool noAccount = false;  // the cell names an account that doesn't exist
    };
    const Case cases[] = {
        {"twice the cell", 0, m_sDir + "/big.bmp", 40, 30, 0, 80, 60, 40, 30, {0, 0}, 51, false},  // source (1, 1)
        {"smaller than the cell", 0, m_sDir + "/small.bmp", 40, 30, 0, 20, 10, 40, 30, {10, 10}, 10, false},
        {"no account", 1, "", 40, 30, 0, 0, 0, 40, 30, {20, 15}, -1, false},
        {"waiting", 0, "", 40, 30, 0, 0, 0, 40, 30, {20, 15}, -2, true},
        {"an account that doesn't exist", 0, "", 40, 30, 0, 0, 0, 40, 30, {20, 15}, -1, false, true},
        {"undecodable", 0, m_sDir + "/broken.jpg", 40, 30, 0, 0, 0, 40, 30, {20, 15}, -2, true},
        // Drawn 30 x 40 with white bands above and below, then turned: the bands are left and right.
        {"rotated", 0, m_sDir + "/big.bmp", 40, 30, 1, 80, 60, 40, 30, {2, 15}, 255, false},
        {"rotation out of range", 0, m_sDir + "/big.bmp", 40, 30, 9, 80, 60, 40, 30, {0, 0}, 51, false},
    };
    CDiagOverlay overlay;
    diagxml::CXmlFile xml;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTunnelCell job;
        job.m_bEmpty = c.empty;
        job.m_bNoAccount = c.noAccount;
        job.m_sImagePath = c.path;
        job.m_nImageWidth = c.cellW;
        job.m_nImageHeight = c.cellH;
        job.m_nRotation = c.rotation;
        DrawTunnelCell(job, placeholders, overlay, xml);
        EXPECT_EQ(job.m_nImageWidth, c.imageW);
        EXPECT_EQ(job.m_nImageHeight, c.imageH);
        ASSERT_EQ(job.m_bitmap.size(), QSize(c.bitmapW, c.bitmapH));
        const QRgb p = job.m_bitmap.pixel(c.probe);
        if (c.grey >= 0)
            EXPECT_EQ(qGray(p), c.grey);
        else
            EXPECT_EQ(p, c.grey == -1 ? qRgb(0, 0, 255) : qRgb(0, 255, 0));
        EXPECT_EQ(job.m_bitmap.pixel(0, 0) == qRgb(0, 0, 0), c.blackFrame);
    }
    // Centring of the small image: white left of it, picture from column 10.
    CTunnelCell small;
    small.m_bEmpty = 0;
    small.m_sImagePath = m_sDir + "/small.bmp";
    small.m_nImageWidth = 40;
    small.m_nImageHeight = 30;
    DrawTunnelCell(small, placeholders, overlay, xml);
    EXPECT_EQ(small.m_bitmap.pixel(9, 15), kWhite);
    EXPECT_EQ(qGray(small.m_bitmap.pixel(29, 19)), (10 + 19 + 40 * 9) % 256);
    EXPECT_EQ(small.m_bitmap.pixel(30, 15), kWhite);
}

// The thread hands back every job, the undecodable ones too.
TEST_F(DrawingThreadsTest, DrawingThreadHandsEveryJobBack)
{
    WriteFileBytes(m_sDir + "/broken.jpg", "garbage");
    int back = 0;
    CDrawingThread thread([&](std::unique_ptr<CTunnelCell> cell) { back += cell != nullptr; }, {});
    ASSERT_TRUE(thread.Start());
    for (int i = 0; i < 12; ++i) {
        auto job = std::make_unique<CTunnelCell>();
        job->m_bEmpty = i % 3 == 0;
        job->m_sImagePath = m_sDir + "/broken.jpg";
        job->m_nImageWidth = 16;
        job->m_nImageHeight = 16;
        ASSERT_TRUE(thread.PostDrawCell(std::move(job)));
    }
    EXPECT_TRUE(WaitFor([&] { return back == 12; }));
}
