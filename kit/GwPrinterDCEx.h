#pragma once
// GwPrinterDCEx: the kit's printer device context. Text is placed in world coordinates that the
// caller maps onto the page, or straight in device units. The back end is a Qt printer (a PDF file
// when asked for), or, under the test driver, a recorder whose pages GwTest::printed_pages()
// returns; the recorder also renders into the PDF file that GwTest::print_to_pdf() names, on the
// page size and resolution that GwTest::set_print_page() sets (A4 at 600 dpi unless set).

#include "kit/GwConstants.h"
#include "kit/GwString.h"

#include <memory>

// Alignment codes of printed text.
inline constexpr int GwALIGN_LEFT = 0x21;
inline constexpr int GwALIGN_RIGHT = 0x22;
inline constexpr int GwALIGN_CENTER = 0x24;

class GwBitmap;
class GwCore;
class QPainter;
class QPrinter;

class GwPrinterDCEx {
public:
    enum Align { AlignLeft, AlignCenter, AlignRight };

    GwPrinterDCEx();
    ~GwPrinterDCEx();
    GwPrinterDCEx(const GwPrinterDCEx&) = delete;
    GwPrinterDCEx& operator=(const GwPrinterDCEx&) = delete;

    // The print dialog; false when the user cancelled.
    bool print_dialog(GwCore* owner);
    // Prints into a PDF file instead of a printer.
    void set_pdf_output(const GwString& path);

    bool start_doc(const GwString& jobName);
    bool start_page();
    bool end_page();
    bool end_doc();
    void abort_doc();

    // "8.Courier", "7.Courier.I": size, family, style letters.
    void select_font(const GwString& name);
    // The printer's default face, its characters (the em) this many device units high.
    void select_font_height(int deviceUnits);
    // Width and height of the text in device units.
    void text_extent(const GwString& text, int* width, int* height) const;
    // The printable page in device units.
    int width_resolution() const;
    int height_resolution() const;
    // World rectangle (x1, y1) - (x2, y2) onto the whole page, y growing downwards.
    void set_world(double x1, double y1, double x2, double y2);
    void set_alignment(Align align) { m_eAlign = align; }
    // GwALIGN_LEFT, GwALIGN_RIGHT, GwALIGN_CENTER; other codes align left.
    void set_alignment(int code);
    void text_out(double x, double y, const GwString& text);
    // Text in device units, (x, y) its top-left corner before alignment.
    void text_out_device(int x, int y, const GwString& text);

    // Keeps other print jobs of this program off the device while one is drawn; false when
    // another holds it.
    bool lock();
    void unlock();
    bool is_locked() const { return m_bLocked; }

    // The page in millimetres and the device's dots per inch, for drawing in device units.
    int page_width_mm() const;
    int page_height_mm() const;
    int logpixels() const;
    // Device units: a filled rectangle and a one-dot line.
    void fill_rect(int x, int y, int width, int height, GwPixel colour);
    void line(int x1, int y1, int x2, int y2);

    // A bitmap at (x, y) in device units, one device unit a pixel. Bitmaps are put on the page when
    // it ends, so that a centring asked for after them still places them.
    void draw_bitmap(int x, int y, const GwBitmap& bitmap);
    // Centres the page's bitmaps: direction 1 horizontally, 2 vertically, 4 both; on 0 switches
    // the centring off again. Applies to the page being drawn.
    void set_center(int direction, int on);

private:
    class Backend;
    std::unique_ptr<Backend> m_pBackend;
    void place_images();
    void place_text(double worldX, double worldY, int x, int y, const GwString& text);

    GwString m_sFont;
    int m_iFontHeight = 0;  // device units; 0 while a named font is selected
    Align m_eAlign = AlignLeft;
    int m_nCenter = 0;  // the direction of set_center, 0 for none
    bool m_bLocked = false;
    double m_wx1 = 0, m_wy1 = 0, m_wx2 = 1, m_wy2 = 1;
};
