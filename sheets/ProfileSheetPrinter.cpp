/*
 * Prints the profile sheet's texts as Code 128 symbols and keeps the layout settings that the
 * options dialog edits and the layout files store. A single table of rows (section, key, kind,
 * member, control) drives reading, writing, filling the dialog and reading it back, so adding a
 * setting means adding one row. A print job checks the code table and every text, asks for a
 * printer, computes the bar geometry from the longest text, lays the page out and draws the
 * symbols page by page. Layout files are read into a copy and taken over only when every value
 * parses. The dialog callbacks share `sheet_settings`, `prfsettingfile` and `UnsavedOptions`.
 */
#include "sheets/ProfileSheetPrinter.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwPrinterDCEx.h"
#include "kit/GwProfile.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "sheets/SheetConstants.h"
#include "views/CFileSelector.h"
#include "views/ViewConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>

ProfileSheetSettings sheet_settings;
// The texts to print. Only the first `words_nbr` of them are printed, and the print job clamps
// that count to the vector's size.
std::vector<GwString> words;
int words_nbr = 0;
// An alias of the settings member, so writes through either name change the same value.
int& use_group_flag = sheet_settings.use_group_flag;
// 1 once a dialog change has been found that is not yet in a file. Open, Save and Save As reset it
// to 0 after they succeed.
int UnsavedOptions = 0;
// The path that Save writes to and that the file dialogs start in. It is empty until a file has
// been loaded or saved.
GwString prfsettingfile;

// Packs the geometry members in the order that `setup_bar_geometry` takes them.
BarGeometryInput ProfileSheetSettings::geometry_input() const
{
    return BarGeometryInput{val_norm_metric, u_r_m, mm_printer_modulewidth, mm_printer_quietwidth,
                            mm_printer_barheight, mm_xl_user, mm_yl_user, rounding_flag};
}

namespace {

// ---------------------------------------------------------------------------------------------
// the settings table: file section and key, kind, member, dialog control

enum class Kind {
    Text,         // a text field
    Number,       // a number field, or none
    Count,        // a number field that must be at least 1
    ModuleWidth,  // hundredths of a millimetre in the file and the field, mm in the settings
    CheckBox,     // a flag shown by a check box
    RadioPair,    // a flag shown by the radio buttons <control>_1 and <control>_0
    Hidden,       // a number without a control
};

// One setting. Number-like kinds use `number` and Text uses `text`. ModuleWidth uses neither and
// is handled by kind, through `mm_printer_modulewidth`. `maxLength` applies only to Text.
struct SettingRow {
    const char* section;
    const char* key;
    Kind kind;
    int ProfileSheetSettings::*number = nullptr;
    GwString ProfileSheetSettings::*text = nullptr;
    int maxLength = 0;
    const char* control = nullptr;  // the key when null, except for hidden ones
};

using S = ProfileSheetSettings;
// clang-format off
const SettingRow kSettings[] = {
    {"head", "head_comment", Kind::Text, nullptr, &S::head_comment, kHeadCommentMax},
    {"head", "headline_x", Kind::Number, &S::headline_x},
    {"head", "headline_y", Kind::Number, &S::headline_y},
    {"foot", "foot_comment", Kind::Text, nullptr, &S::foot_comment, kFootCommentMax},
    {"foot", "footline_xr", Kind::Number, &S::footline_xr},
    {"foot", "footline_y", Kind::Number, &S::footline_y},
    {"norm_metric", "val_norm_metric", Kind::CheckBox, &S::val_norm_metric, nullptr, 0, "norm_metric"},
    {"use_rectangle_metric", "u_r_m", Kind::RadioPair, &S::u_r_m, nullptr, 0, "use_rectangle_metric"},
    {"use_rectangle_metric", "mm_xl_user", Kind::Number, &S::mm_xl_user},
    {"use_rectangle_metric", "mm_yl_user", Kind::Number, &S::mm_yl_user},
    {"use_rectangle_metric", "show_rectangle", Kind::Hidden, &S::show_rectangle},
    {"use_rectangle_metric", "mm_printer_barheight", Kind::Number, &S::mm_printer_barheight},
    {"use_rectangle_metric", "mm_printer_modulewidth", Kind::ModuleWidth},
    {"use_rectangle_metric", "mm_printer_quietwidth", Kind::Number, &S::mm_printer_quietwidth},
    {"layout", "barxleft_printer", Kind::Number, &S::barxleft_printer},
    {"layout", "barytop_printer", Kind::Number, &S::barytop_printer},
    {"layout", "barybottom_printer", Kind::Number, &S::barybottom_printer},
    {"layout", "codes_per_page", Kind::Count, &S::codes_per_page},
    {"layout", "max_profile_vdist", Kind::Number, &S::max_profile_vdist},
    {"flags", "show_scale_flag", Kind::Hidden, &S::show_scale_flag},
    {"flags", "show_barwidths", Kind::Hidden, &S::show_barwidths},
    {"flags", "show_readable", Kind::CheckBox, &S::show_readable},
    {"flags", "show_header_line", Kind::CheckBox, &S::show_header_line},
    {"flags", "show_footer_line", Kind::CheckBox, &S::show_footer_line},
    {"flags", "show_border_labels", Kind::CheckBox, &S::show_border_labels},
    {"flags", "rounding_flag", Kind::Hidden, &S::rounding_flag},
    {"flags", "use_group_flag", Kind::RadioPair, &S::use_group_flag, nullptr, 0, "use_group"},
};
// clang-format on

// Numbers beyond this are no lengths on paper; the bound keeps the layout's products in range.
constexpr int kLargestNumber = 100000;
// Module widths are stored and shown as hundredths of a millimetre, so 20 means 0.20 mm.
constexpr int kHundredths = 100;

// Most rows share their control's name with their key. Rows with a `control` (check boxes and
// radio pairs) use that name instead.
GwString controlName(const SettingRow& row)
{
    return row.control ? row.control : row.key;
}

// Rounds to the nearest hundredth, so 0.20 mm becomes 20. Comparing and writing in hundredths
// keeps float noise out of both.
int moduleWidthHundredths(float mm)
{
    return static_cast<int>(std::lround(static_cast<double>(mm) * kHundredths));
}

// A decimal integer, nothing else; bounded.
std::optional<int> readInteger(const GwString& text)
{
    const std::string s = text.str();
    // An optional sign is skipped before the digit check. A bare "-" or "+" leaves nothing after
    // it and is refused.
    size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // At most 12 characters, so `stoll` cannot overflow. An empty string is refused as well.
    if (i == s.size() || s.size() > 12)
        return std::nullopt;
    for (size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9')
            return std::nullopt;
    // The digit check above guarantees that `stoll` sees a valid number, so "12a", " 5" and "1e3"
    // never reach it.
    const long long value = std::stoll(s);
    if (value < -kLargestNumber || value > kLargestNumber)
        return std::nullopt;
    return static_cast<int>(value);
}

// A decimal number with an optional fraction ("20", "20.5"); bounded.
std::optional<double> readDecimal(const GwString& text)
{
    const std::string s = text.str();
    const size_t point = s.find('.');
    // The whole part goes through `readInteger`, so it carries the same bound and sign rules. ".5"
    // is refused because its whole part is empty.
    const std::optional<int> whole = readInteger(point == std::string::npos ? text : GwString(s.substr(0, point).c_str()));
    if (!whole)
        return std::nullopt;
    if (point == std::string::npos)
        return *whole;
    const std::string fraction = s.substr(point + 1);
    // The point needs 1 to 6 digits after it, so "20." and "20.5x" are refused.
    if (fraction.empty() || fraction.size() > 6 || !std::all_of(fraction.begin(), fraction.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    const double part = std::stod("0." + fraction);
    // The sign is taken from the text as well as the value, because "-0.5" has a whole part of 0.
    // That case gives 0 - 0.5 = -0.5, while "20.5" gives 20 + 0.5.
    return *whole < 0 || s[0] == '-' ? *whole - part : *whole + part;
}

// UTF-8 when the bytes are valid UTF-8, else Latin-1 (older files hold single bytes such as 0xDF).
GwString decodeLayoutText(const QByteArray& bytes)
{
    // A strict decode: any invalid sequence sets `hasError`, and the bytes are then taken as
    // single-byte text.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return GwFromBytes(bytes);
    return GwFromQString(text);
}

// ---------------------------------------------------------------------------------------------
// messages

void showError(unsigned number)
{
    ErrorHandler::show_error(ErrorHandler::error_msg(number));
}

void showErrorWith(unsigned number, const GwString& detail)
{
    // The message is taken in its detail form and the offending text or path is appended directly.
    ErrorHandler::show_error(ErrorHandler::error_msg(number, 1) + detail);
}

// Maps the geometry codes from `setup_bar_geometry` to messages. Any other code gets the generic
// geometry message.
unsigned geometryMessage(int code)
{
    switch (code) {
    case kGeometryModuleTooNarrow: return sheets::kModuleTooNarrow;
    case kGeometryRectangleTooLow: return sheets::kRectangleTooLow;
    case kGeometryRectangleTooNarrow: return sheets::kRectangleTooNarrow;
    case kGeometryQuietZonesTooWide: return sheets::kQuietZonesTooWide;
    default: return sheets::kGeometryFailed;
    }
}

// ---------------------------------------------------------------------------------------------
// page layout and drawing, in device units

struct PageLayout {
    int x = 0;          // left edge of every symbol
    int firstTop = 0;   // top of the first symbol of a page
    int barHeight = 0;  // device units
    int gap = 0;        // between two symbols
};

// The page margin on each side, in mm. The left position and the free width are measured from it.
constexpr int kMarginMm = 20;
constexpr GwPixel kBlack = 0x000000;
constexpr GwPixel kWhite = 0xFFFFFF;
constexpr float kTextHeightMm = 3.0f;
constexpr float kWidthTextHeightMm = 0.6f;
constexpr float kMaxLabelHeightMm = 10.0f;  // half the margin
constexpr int kFooterCharWidthDev = 20;
// The module scale above the symbol: short and long ticks.
constexpr int kScaleTop = 13;
constexpr int kShortTick = 22;
constexpr int kLongTick = 31;
constexpr int kWidthTextAbove = 10;

// The symbol's width in modules for a text of `length` characters, without quiet zones. For
// example, 4 characters give 11 * 4 + 57 = 101 modules.
int symbolModules(int length)
{
    return 11 * length + 57;
}

// Fills `page` and returns kPrintDone, or shows a message and returns a layout code. It reads
// `bar_geometry`, so `setup_bar_geometry` must have run first. `longest` sizes the width check and
// `count` limits how many symbols one page must hold.
int layoutPage(const GwPrinterDCEx& dc, const ProfileSheetSettings& s, int longest, int count, PageLayout& page)
{
    const BarGeometry& g = bar_geometry;
    const int pageW = dc.page_width_mm();
    const int pageH = dc.page_height_mm();
    const double symbolWidth =
        static_cast<double>(symbolModules(longest) + 2LL * g.quiet_modules) * g.module_width_dev;
    // This is the width left over inside both margins. For example, a 210 mm page has 170 mm of
    // usable width minus the width of the widest symbol with its quiet zones.
    const double freeWidth = std::ceil(mm_to_device(static_cast<float>(pageW - 2 * kMarginMm))) - symbolWidth;
    const double centring = std::trunc(freeWidth / 2);
    if (centring < 0) {
        showError(sheets::kSymbolWiderThanPage);
        return kLayoutTooWide;
    }
    // The configured left offset is used unless it would push the symbol past centre. In that case
    // the centred position wins.
    page.x = std::min(round_nearest_down(mm_to_device(static_cast<float>(s.barxleft_printer + kMarginMm))),
                      round_nearest_down(mm_to_device(kMarginMm)) + static_cast<int>(centring));
    page.barHeight = round_nearest_down(mm_to_device(static_cast<float>(g.bar_height_mm)));
    // A job with fewer texts than `codes_per_page` spreads only the texts it has.
    const int k = std::min(s.codes_per_page, count);
    page.gap = 0;
    // With one symbol a page the gap stays 0. `spaces` is never 0, so a single text on a
    // multi-symbol page does not divide by zero.
    if (s.codes_per_page != 1) {
        const int spaces = std::max(k - 1, 1);
        // For example, on a 297 mm page with 64 mm top, 80 mm bottom and seven 10 mm symbols, 83
        // mm is left. That gives 83 / 6 ≈ 13.8 mm between symbols, and the gap is then capped at
        // `max_profile_vdist`.
        const double freeMm = pageH - s.barytop_printer - s.barybottom_printer - k * device_to_mm(page.barHeight);
        page.gap = round_nearest_down(mm_to_device(static_cast<float>(freeMm / spaces)));
        page.gap = std::min(page.gap, round_nearest_down(mm_to_device(static_cast<float>(s.max_profile_vdist))));
    }
    page.firstTop = round_nearest_down(mm_to_device(static_cast<float>(s.barytop_printer)));
    if (page.x < 0) {
        showError(sheets::kSymbolLeftOfPage);
        return kLayoutLeftOfPage;
    }
    // k symbols and the k - 1 gaps between them; a negative gap would draw them over each other.
    const int needed = static_cast<int>(std::trunc(device_to_mm(page.barHeight * k + page.gap * std::max(k - 1, 0))));
    if (page.gap < 0 || needed > pageH - s.barybottom_printer - s.barytop_printer) {
        showError(sheets::kSymbolsTooHigh);
        return kLayoutTooHigh;
    }
    return kPrintDone;
}

// The height of header, footer and readable text (3 mm), rounded the way `round_by_flag` chooses.
int textHeight()
{
    return round_by_flag(mm_to_device(kTextHeightMm));
}

void drawHeader(GwPrinterDCEx& dc, const ProfileSheetSettings& s)
{
    dc.select_font_height(textHeight());
    dc.text_out_device(static_cast<int>(std::ceil(mm_to_device(static_cast<float>(s.headline_x)))),
                       static_cast<int>(std::ceil(mm_to_device(static_cast<float>(s.headline_y)))),
                       s.head_comment);
}

void drawFooter(GwPrinterDCEx& dc, const ProfileSheetSettings& s, int pageNumber, int pageCount)
{
    dc.select_font_height(textHeight());
    // `footline_y` is measured up from the bottom edge.
    const int y = static_cast<int>(std::ceil(mm_to_device(static_cast<float>(dc.page_height_mm() - s.footline_y))));
    // The footer text starts at `headline_x`, the same x as the header.
    dc.text_out_device(static_cast<int>(std::ceil(mm_to_device(static_cast<float>(s.headline_x)))), y,
                       s.foot_comment);
    const GwString number = "Page " + GwString::number(pageNumber) + " of " + GwString::number(pageCount);
    // Ends about footline_xr from the right edge: 20 device units a character.
    const double left = dc.page_width_mm() - s.footline_xr - device_to_mm(kFooterCharWidthDev * number.length());
    dc.text_out_device(static_cast<int>(std::ceil(mm_to_device(static_cast<float>(left)))), y, number);
}

// Prints the symbol's number on both sides of the symbol, each at half the left offset from its
// page edge.
void drawBorderLabels(GwPrinterDCEx& dc, const PageLayout& page, int y, int number)
{
    // The label is no taller than the bar and no taller than 10 mm. It is centred vertically on
    // the bar.
    const int height = std::min(page.barHeight, round_nearest_down(mm_to_device(kMaxLabelHeightMm)));
    dc.select_font_height(height);
    const int top = y + static_cast<int>(std::ceil((page.barHeight - height) * 0.5));
    const GwString label = GwString::number(number);
    dc.text_out_device(round_nearest_down(page.x * 0.5), top, label);
    dc.text_out_device(round_nearest_down(mm_to_device(static_cast<float>(dc.page_width_mm())) - page.x * 0.5), top,
                       label);
}

// Walks `bar_elements` left to right from the symbol's left edge. Each element is `width` modules
// wide and filled black or white.
void drawBars(GwPrinterDCEx& dc, const PageLayout& page, int y)
{
    int x = page.x;
    for (const BarElement& e : bar_elements) {
        const int width = e.width * bar_geometry.module_width_dev;
        dc.fill_rect(x, y, width, page.barHeight + 1, e.colour == kBarBlack ? kBlack : kWhite);
        x += width;
    }
}

// Writes each element's width in modules about 10 device units above the bars, roughly centred
// over the element.
void drawElementWidths(GwPrinterDCEx& dc, const PageLayout& page, int y)
{
    dc.select_font_height(round_by_flag(mm_to_device(kWidthTextHeightMm)));
    int x = page.x;
    for (const BarElement& e : bar_elements) {
        const int width = e.width * bar_geometry.module_width_dev;
        dc.text_out_device(x + width / 2 - 2, y - kWidthTextAbove, GwString::number(e.width));
        x += width;
    }
}

// Ticks hang between 13 and 22 (short) or 31 (long) device units above `y`.
void drawTick(GwPrinterDCEx& dc, int x, int y, bool isLong)
{
    dc.line(x, y - kScaleTop, x, y - (isLong ? kLongTick : kShortTick));
}

// Ticks mark every module boundary from the outer edge of the left quiet zone to the outer edge of
// the right one. Long ticks fall every 11 modules, counted outward from the start and end of the
// symbol.
void drawModuleScale(GwPrinterDCEx& dc, const PageLayout& page, int y, int length)
{
    const int module = bar_geometry.module_width_dev;
    const int quiet = bar_geometry.quiet_modules;
    const int start = page.x + quiet * module;  // where Start B begins
    for (int k = 1; k <= quiet; ++k)
        drawTick(dc, start - k * module, y, k % 11 == 0);
    const int modules = symbolModules(length);
    // Boundaries 0 to modules - 3 follow the 11-module rhythm. The last two are short, and the
    // symbol's right edge is marked long.
    for (int m = 0; m <= modules - 3; ++m)
        drawTick(dc, start + m * module, y, m % 11 == 0);
    drawTick(dc, start + (modules - 2) * module, y, false);
    drawTick(dc, start + (modules - 1) * module, y, false);
    drawTick(dc, start + modules * module, y, true);
    const int end = start + modules * module;
    for (int k = 1; k <= quiet; ++k)
        drawTick(dc, end + k * module, y, k % 11 == 0);
}

void drawRectangle(GwPrinterDCEx& dc, const ProfileSheetSettings& s, const PageLayout& page, int y)
{
    // The rectangle has the user's size in mm and its top-left corner at the symbol's top-left.
    const int w = round_nearest_down(mm_to_device(static_cast<float>(s.mm_xl_user)));
    const int h = round_nearest_down(mm_to_device(static_cast<float>(s.mm_yl_user)));
    const int x = page.x;
    dc.line(x, y, x + w, y);
    dc.line(x + w, y, x + w, y + h);
    dc.line(x + w, y + h, x, y + h);
    dc.line(x, y + h, x, y);
}

// Draws one symbol with its aids; false when the text cannot be encoded.
bool drawSymbol(GwPrinterDCEx& dc, const ProfileSheetSettings& s, const PageLayout& page, int y, int bottom,
                int number, const GwString& text)
{
    // Encoding fills `bar_elements`, which every drawing step below reads, so it must come first.
    if (!encode_code128(text))
        return false;
    if (s.show_border_labels == 1)
        drawBorderLabels(dc, page, y, number);
    drawBars(dc, page, y);
    if (s.show_barwidths == 1)
        drawElementWidths(dc, page, y);
    if (s.show_scale_flag == 1)
        drawModuleScale(dc, page, y, text.length());
    // The rectangle is drawn only in fit mode (`u_r_m` 1) and only when `show_rectangle` is set.
    if (s.u_r_m == 1 && s.show_rectangle == 1)
        drawRectangle(dc, s, page, y);
    if (s.show_readable == 1) {
        dc.select_font_height(textHeight());
        // The readable text goes at `bottom`, which the caller passes as the bar's lower edge.
        dc.text_out_device(page.x, bottom, text);
    }
    return true;
}

// Shows the message, aborts the job so no partial document is printed, and returns
// kPrinterRefused.
int refusePrinter(GwPrinterDCEx& dc, const char* text)
{
    ErrorHandler::show_error(text);
    dc.abort_doc();
    return kPrinterRefused;
}

// Draws every symbol, opening and closing pages as it goes, and returns kPrintDone or
// kPrinterRefused. `codes_per_page` must be at least 1, which both the file reader and the dialog
// enforce.
int printPages(GwPrinterDCEx& dc, const ProfileSheetSettings& s, const PageLayout& page, int count)
{
    const int perPage = s.codes_per_page;
    // Page count rounds up. For example, 10 texts at 7 a page give 2 pages.
    const int pageCount = (count + perPage - 1) / perPage;
    const int barDepth = static_cast<int>(mm_to_device(static_cast<float>(bar_geometry.bar_height_mm)));
    int y = page.firstTop;
    for (int i = 1; i <= count; ++i) {
        // A page starts at texts 1, 8, 15 and so on. With one text a page `i % 1` is always 0, so
        // that case needs its own test.
        if (i % perPage == 1 || perPage == 1) {
            if (!dc.start_page())
                return refusePrinter(dc, sheets::kStartPageFailed);
            y = page.firstTop;
            if (s.show_header_line == 1)
                drawHeader(dc, s);
        }
        // The bar depth is truncated here, which is not the rounding `layoutPage` uses for
        // `barHeight`. The readable text and the next symbol's top are taken from this bottom.
        const int bottom = y + barDepth;
        drawSymbol(dc, s, page, y, bottom, i, words[static_cast<size_t>(i - 1)]);
        if (i == count || i % perPage == 0) {
            if (s.show_footer_line == 1)
                drawFooter(dc, s, (i + perPage - 1) / perPage, pageCount);
            dc.end_page();
        }
        y = bottom + page.gap;
    }
    return kPrintDone;
}

// The texts to print; the first one that no symbol can hold is shown and refuses the job.
bool textsAreCodable(int count)
{
    for (int i = 0; i < count; ++i) {
        const GwString& text = words[static_cast<size_t>(i)];
        // Length is checked before codability, so an overlong text gets the "too long" message.
        if (text.length() > kMaxSymbolText) {
            showErrorWith(sheets::kCommandTooLong, text);
            return false;
        }
        if (!is_codable_text(text)) {
            showErrorWith(sheets::kTextNotCodable, text);
            return false;
        }
    }
    return true;
}

}  // namespace

// Runs the whole job. It returns kPrintDone or the first failing step's code, and every failure
// after `start_doc` aborts the document. Texts are checked before the printer dialog, so a bad
// text never opens it.
int print_main_dxp_version()
{
    // `check_code128_table` returns -1 when the table is intact. Any other value refuses the job.
    if (check_code128_table() != -1)
        return kTableBroken;
    const int count = std::clamp(words_nbr, 0, static_cast<int>(words.size()));
    if (!textsAreCodable(count))
        return kPrintTextRefused;
    GwPrinterDCEx dc;
    if (!dc.print_dialog(ErrorHandler::GetParent()))
        return kPrintDialogCancelled;
    if (!dc.start_doc(sheets::kJobName)) {
        ErrorHandler::show_error(sheets::kStartDocFailed);
        return kPrinterRefused;
    }
    // The job works on a copy, so settings changed during printing do not affect it.
    const ProfileSheetSettings s = sheet_settings;
    // Picks the first text of the greatest length. With no texts, an empty text and length 0 are
    // used.
    const auto longest = std::max_element(words.begin(), words.begin() + count,
                                          [](const GwString& a, const GwString& b) { return a.length() < b.length(); });
    const int geometry = setup_bar_geometry(dc, longest == words.begin() + count ? GwString() : *longest,
                                            s.geometry_input());
    if (geometry != kGeometryOk) {
        showError(geometryMessage(geometry));
        dc.abort_doc();
        // The geometry code itself is returned, not a printing code.
        return geometry;
    }
    PageLayout page;
    const int layout = layoutPage(dc, s, longest == words.begin() + count ? 0 : longest->length(), count, page);
    if (layout != kPrintDone) {
        dc.abort_doc();
        return layout;
    }
    if (const int pages = printPages(dc, s, page, count); pages != kPrintDone)
        return pages;
    if (!dc.end_doc())
        return refusePrinter(dc, sheets::kEndDocFailed);
    return kPrintDone;
}

// ---------------------------------------------------------------------------------------------
// layout files

bool parse_layout_file(const QByteArray& bytes, ProfileSheetSettings& settings)
{
    // Larger input is refused as a whole rather than read in part.
    if (bytes.size() > GwProfile::MaxFileBytes)
        return false;
    GwProfile profile;
    profile.parse(decodeLayoutText(bytes));
    // Values go into a copy that is taken over only at the end, so any refused value leaves
    // `settings` as it was.
    ProfileSheetSettings read = settings;
    for (const SettingRow& row : kSettings) {
        if (!profile.select(row.section) || !profile.has_key(row.key))
            continue;  // a missing key keeps its value
        const GwString value = profile.value(row.key);
        if (row.kind == Kind::Text) {
            // Over-long text is cut to the field's maximum rather than refused.
            read.*row.text = value.left(row.maxLength);
        } else if (row.kind == Kind::ModuleWidth) {
            const std::optional<double> hundredths = readDecimal(value);
            if (!hundredths)
                return false;
            // The file holds hundredths, so "20" becomes 0.20 mm and "20.5" becomes 0.205 mm.
            read.mm_printer_modulewidth = static_cast<float>(*hundredths / kHundredths);
        } else {
            // Flags and radio values are read as plain bounded integers too. Only Count rows have
            // a lower bound of 1.
            const std::optional<int> number = readInteger(value);
            if (!number || (row.kind == Kind::Count && *number < 1))
                return false;
            read.*row.number = *number;
        }
    }
    settings = read;
    return true;
}

int load_prf_file(const GwString& path)
{
    QFile file(path.toQString());
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return 0;
    // One byte more than allowed is read, so `parse_layout_file` can tell that the file is too
    // large.
    const QByteArray bytes = file.read(GwProfile::MaxFileBytes + 1);
    return parse_layout_file(bytes, sheet_settings) ? 1 : 0;
}

QByteArray layout_file_bytes(const ProfileSheetSettings& settings)
{
    GwProfile profile;
    for (const SettingRow& row : kSettings) {
        profile.add_section(row.section);
        if (row.kind == Kind::Text)
            profile.set_value(row.key, settings.*row.text);
        else if (row.kind == Kind::ModuleWidth)
            profile.set_value(row.key, GwString::number(moduleWidthHundredths(settings.mm_printer_modulewidth)));
        else
            profile.set_value(row.key, GwString::number(settings.*row.number));
    }
    // Module width is written in whole hundredths, so a value read as 20.5 comes back as 20 or 21.
    return profile.to_text().toQString().toUtf8();
}

bool save_prf_file(const GwString& path)
{
    const QString name = path.toQString();
    // The target folder is created first, because the user's settings folder may not exist yet.
    if (name.isEmpty() || !QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    QSaveFile file(name);
    // `QSaveFile` writes to a temporary file. Returning before `commit` leaves the old file
    // untouched.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = layout_file_bytes(sheet_settings);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

GwString user_default_layout_file()
{
    // The user's default lives next to the application's settings file.
    const QString folder = QFileInfo(gb_InitMgr->settings_file().toQString()).absolutePath();
    return GwFromQString(folder + "/" + kDefaultLayoutFile);
}

GwString shipped_default_layout_file()
{
    return gb_InitMgr->data_dir() + "/" + kDefaultLayoutFile;
}

namespace {

// The shipped default is never overwritten: saving it writes the user's copy.
GwString saveTarget(const GwString& current)
{
    if (current.isEmpty())
        return user_default_layout_file();
    const QFileInfo file(current.toQString());
    const QFileInfo shipped(shipped_default_layout_file().toQString());
    return file.absoluteFilePath() == shipped.absoluteFilePath() ? user_default_layout_file() : current;
}

// The folder the file dialogs open in: that of the current layout file, or else that of the user's
// default.
GwString layoutFolder()
{
    const GwString current = prfsettingfile.isEmpty() ? user_default_layout_file() : prfsettingfile;
    return GwFromQString(QFileInfo(current.toQString()).absolutePath());
}

// The chosen file's settings; a file that is no layout file is shown and changes nothing.
bool loadChosenFile(const GwString& path)
{
    // `prfsettingfile` changes only after a file loads, so a refused file keeps both the settings
    // and the current path.
    if (load_prf_file(path) != 1) {
        showErrorWith(sheets::kLayoutFileRefused, path);
        return false;
    }
    prfsettingfile = path;
    return true;
}

}  // namespace

int open_layout_file(GwCore* parent)
{
    CFileSelector selector(sheets::kFileSelectorDialog, parent, 0);
    selector.SetFilter(sheets::kLayoutFilter);
    selector.set_title(ErrorHandler::warning(sheets::kOpenLayoutTitle));
    // Returns 0 when the dialog is not confirmed, and also when the chosen file is refused.
    if (selector.Go(layoutFolder()) != sheets::kDialogYes)
        return 0;
    return loadChosenFile(selector.GetFilename()) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// the options dialog

namespace {

// The callbacks receive one of the dialog's widgets. The dialog is that widget's frame, and a null
// widget gives null.
GwCore* optionsDialog(GwCore* w)
{
    return w ? w->frame() : nullptr;
}

GwString fieldText(const SettingRow& row, const ProfileSheetSettings& s)
{
    if (row.kind == Kind::Text)
        return s.*row.text;
    // The field shows module width in hundredths, as the file does.
    if (row.kind == Kind::ModuleWidth)
        return GwString::number(moduleWidthHundredths(s.mm_printer_modulewidth));
    return GwString::number(s.*row.number);
}

// Fit mode (`u_r_m` 1) enables the rectangle group and disables the fixed-width group, and the
// other mode does the reverse. A missing group is skipped.
void enableGroups(GwCore* dialog, bool fitMode)
{
    if (GwCore* rect = dialog->child("cont_rect"))
        rect->set_enabled(fitMode);
    if (GwCore* fixed = dialog->child("cont_strich"))
        fixed->set_enabled(!fitMode);
}

void fillControls(GwCore* dialog, const ProfileSheetSettings& s)
{
    for (const SettingRow& row : kSettings) {
        const GwString name = controlName(row);
        if (row.kind == Kind::Hidden)
            continue;
        if (row.kind == Kind::RadioPair) {
            // Both buttons of a pair are set, so exactly one shows as selected.
            if (GwCore* on = dialog->child(name + "_1"))
                on->set_value(s.*row.number == 1 ? 1 : 0);
            if (GwCore* off = dialog->child(name + "_0"))
                off->set_value(s.*row.number == 1 ? 0 : 1);
        } else if (GwCore* control = dialog->child(name)) {
            if (row.kind == Kind::CheckBox)
                control->set_value(s.*row.number == 1 ? 1 : 0);
            else
                control->set_text(fieldText(row, s));
            // Clears any error colour that `takeOverControls` set on a refused field.
            control->set_foreground(GwString());
        }
    }
    enableGroups(dialog, s.u_r_m == 1);
}

// The dialog's values over the given settings. A field that cannot hold its value (fewer than one
// symbol a page) is named in `refused`; number fields are otherwise read as decimal integers.
ProfileSheetSettings dialogSettings(GwCore* dialog, const ProfileSheetSettings& base, GwCore** refused = nullptr)
{
    // Settings start from `base`, so hidden rows and rows whose control is missing keep the base
    // values.
    ProfileSheetSettings s = base;
    for (const SettingRow& row : kSettings) {
        const GwString name = controlName(row);
        if (row.kind == Kind::Hidden)
            continue;
        if (row.kind == Kind::RadioPair) {
            // Only the `_1` button is read. When it is not checked, the value is 0.
            if (GwCore* on = dialog->child(name + "_1"))
                s.*row.number = on->value() ? 1 : 0;
            continue;
        }
        GwCore* control = dialog->child(name);
        if (!control)
            continue;
        if (row.kind == Kind::CheckBox)
            s.*row.number = control->value() ? 1 : 0;
        else if (row.kind == Kind::Text)
            s.*row.text = control->text().left(row.maxLength);
        else if (row.kind == Kind::ModuleWidth)
            s.mm_printer_modulewidth = static_cast<float>(control->text().toInt()) * 0.01f;
        else {
            const std::optional<int> number = readInteger(GwFromQString(control->text().toQString().trimmed()));
            // A number field that is not a plain integer falls back to `toInt` on the raw text.
            const int value = number.value_or(control->text().toInt());
            // Only `codes_per_page` is a Count row. When refused it keeps its base value and is
            // reported through `refused`.
            if (row.kind == Kind::Count && (!number || value < 1)) {
                if (refused)
                    *refused = control;
                continue;
            }
            s.*row.number = value;
        }
    }
    return s;
}

bool differsFromSettings(GwCore* dialog)
{
    // `dialogSettings` keeps a refused field at its current value, so the row comparison below
    // cannot see it.
    const ProfileSheetSettings shown = dialogSettings(dialog, sheet_settings);
    for (const SettingRow& row : kSettings) {
        if (row.kind == Kind::Hidden)
            continue;
        // Module width is compared in hundredths, so float rounding alone never counts as a
        // change.
        if (row.kind == Kind::Text ? shown.*row.text != sheet_settings.*row.text
            : row.kind == Kind::ModuleWidth
                ? moduleWidthHundredths(shown.mm_printer_modulewidth) !=
                      moduleWidthHundredths(sheet_settings.mm_printer_modulewidth)
                : shown.*row.number != sheet_settings.*row.number)
            return true;
    }
    // A refused field differs too.
    GwCore* refused = nullptr;
    dialogSettings(dialog, sheet_settings, &refused);
    return refused != nullptr;
}

// Takes the dialog's values over; false (field red, message shown) when one is refused.
bool takeOverControls(GwCore* dialog)
{
    GwCore* refused = nullptr;
    const ProfileSheetSettings s = dialogSettings(dialog, sheet_settings, &refused);
    if (refused) {
        refused->set_foreground(GwString(views::kErrorColour));
        showError(sheets::kCodesPerPageRefused);
        return false;
    }
    sheet_settings = s;
    return true;
}

bool saveAs(GwCore* dialog)
{
    // The dialog's values are taken over first, so the file holds what the dialog shows. A
    // cancelled file choice still leaves them taken over.
    if (!takeOverControls(dialog))
        return false;
    CFileSelector selector(sheets::kFileSelectorDialog, dialog, 1);
    selector.SetFilter(sheets::kLayoutFilter);
    selector.set_title(ErrorHandler::warning(sheets::kSaveLayoutTitle));
    if (selector.Go(layoutFolder()) != sheets::kDialogYes)
        return false;
    const GwString path = selector.GetFilename();
    if (!save_prf_file(path)) {
        showErrorWith(sheets::kLayoutNotSaved, path);
        return false;
    }
    // The path and the unsaved flag change only after a successful save.
    prfsettingfile = path;
    UnsavedOptions = 0;
    return true;
}

// OK's and Open's question: changes not saved are offered to Save As.
void offerToSave(GwCore* dialog)
{
    // The flag stays set from any earlier unsaved change, so only a difference can set it here.
    if (differsFromSettings(dialog))
        UnsavedOptions = 1;
    if (UnsavedOptions != 1)
        return;
    const int answer = ErrorHandler::Question(ErrorHandler::error_msg(sheets::kQuestionTitle),
                                              ErrorHandler::error_msg(sheets::kSaveChangedLayout),
                                              sheets::kSaveQuestionButtons);
    // Any answer other than yes leaves the changes unsaved, and the caller carries on.
    if (answer == GwANSWER_YES)
        saveAs(dialog);
}

void closeOptions(GwCore* dialog, int result)
{
    dialog->set_result(result);
    dialog->hide();
}

}  // namespace

int options_dia_cbcreate(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dialog = optionsDialog(w);
    if (!dialog)
        return 1;
    // Opens the dialog on its barcode tab.
    if (GwCore* page = dialog->child("barcode_tp"))
        page->activate();
    fillControls(dialog, sheet_settings);
    return 1;
}

int options_dia_ok_cbactivate(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dialog = optionsDialog(w);
    if (!dialog)
        return 1;
    // The refused check comes first, so a bad field neither asks to save nor closes the dialog.
    GwCore* refused = nullptr;
    dialogSettings(dialog, sheet_settings, &refused);
    if (refused) {
        takeOverControls(dialog);  // marks the field and says why
        return 1;
    }
    // The save question compares the dialog with the settings before they are taken over. Only
    // after that are the values taken over and the dialog closed.
    offerToSave(dialog);
    takeOverControls(dialog);
    closeOptions(dialog, sheets::kDialogYes);
    return 1;
}

int options_dia_cancel_cbactivate(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dialog = optionsDialog(w);
    if (!dialog)
        return 1;
    // Cancel takes nothing over. When the dialog shows changes, the user must confirm that they
    // are discarded.
    if (differsFromSettings(dialog)) {
        GwCore* confirm = gw_def_mgr()->load(sheets::kDiscardDialog, dialog);
        // When the confirmation dialog cannot be loaded, the changes are discarded without asking.
        const int answer = confirm ? confirm->go() : sheets::kDialogYes;
        gw_def_mgr()->free(sheets::kDiscardDialog);
        if (answer != sheets::kDialogYes)
            return 1;  // back to the options
    }
    closeOptions(dialog, GwANSWER_CANCEL);
    return 1;
}

int printdialog_menu_open_cbactivate(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dialog = optionsDialog(w);
    if (!dialog)
        return 0;
    // Unsaved changes are offered to Save As before another file replaces them.
    offerToSave(dialog);
    if (!open_layout_file(dialog))
        return 0;
    // The controls are refilled from the loaded file, and since it now matches a file the unsaved
    // flag is cleared.
    fillControls(dialog, sheet_settings);
    UnsavedOptions = 0;
    return 1;
}

int printdialog_menu_save_cbactivate(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dialog = optionsDialog(w);
    // The dialog's values are taken over before saving. A refused field stops the save.
    if (!dialog || !takeOverControls(dialog))
        return 0;
    // Saving to the shipped default writes the user's copy instead, and that copy becomes the
    // current file.
    const GwString path = saveTarget(prfsettingfile);
    if (!save_prf_file(path)) {
        showErrorWith(sheets::kLayoutNotSaved, path);
        return 0;
    }
    prfsettingfile = path;
    UnsavedOptions = 0;
    return 1;
}

int printdialog_menu_saveas_cbactivate(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* dialog = optionsDialog(w);
    // Returns 1 only when a file was chosen and written.
    return dialog && saveAs(dialog) ? 1 : 0;
}
