/*
 * Prints pages through a QPrinter, or records them for the test driver, with both paths behind the
 * same Backend. The required order is start_doc, then start_page, then drawing, then end_page,
 * repeated, then end_doc; abort_doc may replace end_doc. Shapes and text are drawn at once, but
 * bitmaps wait until end_page so that centering can apply. Under the test driver, every step is
 * recorded, and a painter runs only when a PDF path was given. lock and unlock share one flag
 * across every context, so only one job uses the device at a time.
 */
#include "kit/GwPrinterDCEx.h"

#include "kit/GwBitmap.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwTest.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <vector>

namespace {

constexpr int kPointsPerInch = 72;
constexpr double kMmPerInch = 25.4;

// One job at a time on the device, across all contexts of the program.
bool g_bDeviceLocked = false;

// Takes 0xRRGGBB bits: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
QColor qColour(GwPixel colour)
{
    return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// A named font ("8.Courier.I"), or the default face by its cell height in device units.
QFont printerFont(const GwString& name, int heightDevice, int dpi)
{
    // A positive device height wins over the name. For a name, points convert by dpi/72 with
    // integer division, so "8.Courier.I" at 600 dpi gives 4800/72 = 66 pixels.
    QFont font = QApplication::font();
    if (heightDevice > 0) {
        font.setPixelSize(heightDevice);
        return font;
    }
    const QStringList parts = GwToQString(name).split(QLatin1Char('.'));
    bool isSize = false;
    const int points = parts.value(0).toInt(&isSize);
    if (isSize && points > 0)
        font.setPixelSize(points * dpi / kPointsPerInch);
    if (parts.size() > 1)
        font.setFamily(parts[1]);
    // Italic or bold is set when any dot-separated part is exactly "I" or "B".
    font.setItalic(parts.contains(QLatin1String("I")));
    font.setBold(parts.contains(QLatin1String("B")));
    return font;
}

int dotsOf(double mm, int dpi)
{
    // For example, 210 mm at 300 dpi gives 2480 dots.
    return qRound(mm / kMmPerInch * dpi);
}

}  // namespace

// The Qt printer draws whenever the painter is active: always on a real printer, and under the
// test driver when a PDF file was asked for; the recorder keeps what was drawn either way.
class GwPrinterDCEx::Backend {
public:
    // recording is fixed when the backend is built. A full page means coordinates start at the
    // paper corner and not at the printable area.
    Backend() : recording(GwTest::enabled()) { printer.setFullPage(true); }

    int dpi() const { return recording ? GwTest::print_page().dpi : printer.resolution(); }
    int width() const
    {
        return recording ? dotsOf(GwTest::print_page().widthMm, dpi())
                         : printer.pageLayout().fullRectPixels(printer.resolution()).width();
    }
    int height() const
    {
        return recording ? dotsOf(GwTest::print_page().heightMm, dpi())
                         : printer.pageLayout().fullRectPixels(printer.resolution()).height();
    }
    // Whole millimetres, as the page's size says (not worked back from the dots).
    int widthMm() const
    {
        return static_cast<int>(recording ? GwTest::print_page().widthMm
                                          : printer.pageLayout().fullRect(QPageLayout::Millimeter).width());
    }
    int heightMm() const
    {
        return static_cast<int>(recording ? GwTest::print_page().heightMm
                                          : printer.pageLayout().fullRect(QPageLayout::Millimeter).height());
    }
    bool painting() const { return painter.isActive(); }
    bool injectedFailure(GwTest::PrintStep step) const { return recording && GwTest::on_print_step(step); }

    // Under the test driver: the PDF file on the recorder's page, when one was asked for.
    bool beginRecordedPdf()
    {
        const GwString path = GwTest::pdf_path();
        // With no PDF path asked for, nothing is painted and drawing is only recorded.
        if (path.isEmpty())
            return true;
        const GwTest::PrintPage page = GwTest::print_page();
        // Resolution, size and zero margins come from the recorder's page, so the PDF's dots match
        // the recorded coordinates. This relies on job being set before the call.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(GwToQString(path));
        printer.setResolution(page.dpi);
        printer.setPageSize(QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setDocName(GwToQString(job));
        return painter.begin(&printer);
    }

    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    bool recording;
    bool inDoc = false;
    bool pageOpen = false;
    int pages = 0;
    GwString job;
    GwTest::PrintedPage page;
    struct PendingImage {
        int x;
        int y;
        QImage image;
    };
    std::vector<PendingImage> images;  // of the open page, drawn when it ends
};

GwPrinterDCEx::GwPrinterDCEx() : m_pBackend(std::make_unique<Backend>()) {}

GwPrinterDCEx::~GwPrinterDCEx()
{
    // An open document is aborted and the device lock is given back.
    if (m_pBackend->inDoc)
        abort_doc();
    unlock();
}

bool GwPrinterDCEx::print_dialog(GwCore* owner)
{
    // Under the test driver, the driver decides whether the dialog was accepted.
    if (m_pBackend->recording)
        return GwTest::on_print_dialog();
    QPrintDialog dialog(&m_pBackend->printer, owner ? owner->widget() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

void GwPrinterDCEx::set_pdf_output(const GwString& path)
{
    m_pBackend->printer.setOutputFormat(QPrinter::PdfFormat);
    m_pBackend->printer.setOutputFileName(GwToQString(path));
}

bool GwPrinterDCEx::start_doc(const GwString& jobName)
{
    Backend& b = *m_pBackend;
    // Only one document can be open at a time on a context.
    if (b.inDoc)
        return false;
    if (b.injectedFailure(GwTest::StartDoc))
        return false;
    b.job = jobName;
    b.pages = 0;
    if (b.recording) {
        if (!b.beginRecordedPdf())
            return false;
    } else {
        b.printer.setDocName(GwToQString(jobName));
        // In real printing, painter.begin starts the job. If it fails, inDoc stays false.
        if (!b.painter.begin(&b.printer))
            return false;
    }
    b.inDoc = true;
    return true;
}

bool GwPrinterDCEx::start_page()
{
    Backend& b = *m_pBackend;
    if (!b.inDoc || b.pageOpen || b.injectedFailure(GwTest::StartPage))
        return false;
    // QPainter::begin already opened the first page, so newPage is called only from the second
    // page on.
    if (b.painting() && b.pages > 0 && !b.printer.newPage())
        return false;
    // Each page starts empty, with its number counted from 1 and centering turned off.
    b.page = GwTest::PrintedPage{b.job, b.pages + 1, {}, {}, {}};
    b.images.clear();
    m_nCenter = 0;
    b.pageOpen = true;
    return true;
}

bool GwPrinterDCEx::end_page()
{
    Backend& b = *m_pBackend;
    if (!b.pageOpen)
        return false;
    // Pending images are placed here, so set_center calls made at any point during the page still
    // apply.
    place_images();
    b.pageOpen = false;
    ++b.pages;
    if (b.recording)
        GwTest::on_printed_page(b.page);
    return true;
}

bool GwPrinterDCEx::end_doc()
{
    Backend& b = *m_pBackend;
    if (!b.inDoc)
        return false;
    if (b.pageOpen)
        end_page();
    // A refused end leaves the document open: the caller aborts it (or the destructor does).
    if (b.injectedFailure(GwTest::EndDoc))
        return false;
    b.inDoc = false;
    // This is true when nothing was painted; otherwise it is the result of ending the painter,
    // which finishes the printout or the PDF.
    return !b.painting() || b.painter.end();
}

void GwPrinterDCEx::abort_doc()
{
    Backend& b = *m_pBackend;
    // The driver hears of the abort only when a document was actually open.
    if (b.inDoc && b.recording)
        GwTest::on_aborted_job(b.job);
    b.pageOpen = false;
    b.inDoc = false;
    if (b.painting()) {
        b.printer.abort();
        b.painter.end();
    }
}

void GwPrinterDCEx::set_alignment(int code)
{
    switch (code) {
    case GwALIGN_RIGHT: m_eAlign = AlignRight; break;
    case GwALIGN_CENTER: m_eAlign = AlignCenter; break;
    // Any code other than right or center means left.
    default: m_eAlign = AlignLeft; break;
    }
}

bool GwPrinterDCEx::lock()
{
    // Taking the lock again from the same context succeeds, but a second context gets false until
    // the first one unlocks.
    if (m_bLocked)
        return true;
    if (g_bDeviceLocked)
        return false;
    g_bDeviceLocked = m_bLocked = true;
    return true;
}

void GwPrinterDCEx::unlock()
{
    // Only the holder clears the shared flag.
    if (m_bLocked)
        g_bDeviceLocked = m_bLocked = false;
}

int GwPrinterDCEx::logpixels() const
{
    return m_pBackend->dpi();
}

int GwPrinterDCEx::page_width_mm() const
{
    return m_pBackend->widthMm();
}

int GwPrinterDCEx::page_height_mm() const
{
    return m_pBackend->heightMm();
}

void GwPrinterDCEx::fill_rect(int x, int y, int width, int height, GwPixel colour)
{
    Backend& b = *m_pBackend;
    if (!b.pageOpen)
        return;
    if (b.recording)
        b.page.shapes.push_back(GwTest::PrintedShape{true, x, y, x + width, y + height, colour});
    if (b.painting())
        b.painter.fillRect(x, y, width, height, qColour(colour));
}

void GwPrinterDCEx::line(int x1, int y1, int x2, int y2)
{
    Backend& b = *m_pBackend;
    if (!b.pageOpen)
        return;
    if (b.recording)
        b.page.shapes.push_back(GwTest::PrintedShape{false, x1, y1, x2, y2, 0});
    if (b.painting()) {
        b.painter.setPen(QPen(Qt::black, 1));
        b.painter.drawLine(x1, y1, x2, y2);
    }
}

void GwPrinterDCEx::draw_bitmap(int x, int y, const GwBitmap& bitmap)
{
    Backend& b = *m_pBackend;
    // Empty bitmaps, and bitmaps given while no page is open, are dropped.
    if (b.pageOpen && !bitmap.isEmpty())
        b.images.push_back(Backend::PendingImage{x, y, bitmap.image()});
}

void GwPrinterDCEx::set_center(int direction, int on)
{
    // on == 0 turns centering off whatever the direction is.
    m_nCenter = on ? direction : 0;
}

void GwPrinterDCEx::place_images()
{
    Backend& b = *m_pBackend;
    // 1 centres across, 2 centres down, and 4 does both; other values leave the given position.
    // Across a page 2480 wide, an image 800 wide gets x = 840.
    const bool across = m_nCenter == 1 || m_nCenter == 4;
    const bool down = m_nCenter == 2 || m_nCenter == 4;
    for (const Backend::PendingImage& pending : b.images) {
        const int x = across ? (b.width() - pending.image.width()) / 2 : pending.x;
        const int y = down ? (b.height() - pending.image.height()) / 2 : pending.y;
        if (b.recording)
            b.page.images.push_back(GwTest::PrintedImage{x, y, pending.image.width(), pending.image.height()});
        if (b.painting())
            b.painter.drawImage(QRect(x, y, pending.image.width(), pending.image.height()), pending.image);
    }
    b.images.clear();
}

void GwPrinterDCEx::select_font(const GwString& name)
{
    m_sFont = name;
    m_iFontHeight = 0;
}

void GwPrinterDCEx::select_font_height(int deviceUnits)
{
    m_sFont.clear();
    // A height never drops to 0 here, so a selected height always takes precedence in printerFont.
    m_iFontHeight = deviceUnits > 0 ? deviceUnits : 1;
}

void GwPrinterDCEx::text_extent(const GwString& text, int* width, int* height) const
{
    const QFontMetrics metrics(printerFont(m_sFont, m_iFontHeight, m_pBackend->dpi()));
    if (width)
        *width = metrics.horizontalAdvance(GwToQString(text));
    if (height)
        *height = metrics.height();
}

int GwPrinterDCEx::width_resolution() const
{
    return m_pBackend->width();
}

int GwPrinterDCEx::height_resolution() const
{
    return m_pBackend->height();
}

void GwPrinterDCEx::set_world(double x1, double y1, double x2, double y2)
{
    m_wx1 = x1;
    m_wy1 = y1;
    // A zero span is widened to 1 so that text_out never divides by zero.
    m_wx2 = x2 != x1 ? x2 : x1 + 1;
    m_wy2 = y2 != y1 ? y2 : y1 + 1;
}

void GwPrinterDCEx::text_out(double x, double y, const GwString& text)
{
    const Backend& b = *m_pBackend;
    // A linear map from the world span to the page's dots, truncated. With world x running 0 to
    // 100 on a page 2480 wide, x = 50 gives 1240.
    const int dx = static_cast<int>((x - m_wx1) / (m_wx2 - m_wx1) * b.width());
    const int dy = static_cast<int>((y - m_wy1) / (m_wy2 - m_wy1) * b.height());
    place_text(x, y, dx, dy, text);
}

void GwPrinterDCEx::text_out_device(int x, int y, const GwString& text)
{
    // Device text records its device position as its world position as well.
    place_text(x, y, x, y, text);
}

void GwPrinterDCEx::place_text(double worldX, double worldY, int x, int y, const GwString& text)
{
    Backend& b = *m_pBackend;
    if (!b.pageOpen)
        return;
    int width = 0;
    text_extent(text, &width, nullptr);
    // Alignment moves x by the measured width, so centred text is centred on x.
    if (m_eAlign == AlignCenter)
        x -= width / 2;
    else if (m_eAlign == AlignRight)
        x -= width;
    if (b.recording)
        b.page.texts.push_back(GwTest::PrintedText{worldX, worldY, x, y, text, m_sFont, m_iFontHeight});
    if (b.painting()) {
        const QFont font = printerFont(m_sFont, m_iFontHeight, b.dpi());
        b.painter.setFont(font);
        b.painter.setPen(QPen(Qt::black, 1));
        // Adding the ascent makes y the top of the text cell and not its baseline.
        b.painter.drawText(x, y + QFontMetrics(font).ascent(), GwToQString(text));
    }
}
