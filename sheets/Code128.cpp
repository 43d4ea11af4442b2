/*
 * Turns one text into the Code 128 element list and works out the print geometry for a job,
 * keeping both in the module-wide bar_elements and bar_geometry. setup_bar_geometry must run
 * before encode_code128: encoding takes the quiet-zone width from bar_geometry, and the
 * conversions and rounding read its resolution and rounding flag. The geometry follows one of two
 * paths. fitGeometry divides a user rectangle into modules, and fixedModuleGeometry starts from a
 * given module width. The check symbols are chained, each one weighted into the sum that gives the
 * next.
 */
#include "sheets/Code128.h"

#include "kit/GwPrinterDCEx.h"

#include <algorithm>
#include <cmath>

// clang-format off
const std::array<Code128Pattern, kCode128Rows> code128_table = {{
    {2,1,2,2,2,2}, {2,2,2,1,2,2}, {2,2,2,2,2,1}, {1,2,1,2,2,3}, {1,2,1,3,2,2},
    {1,3,1,2,2,2}, {1,2,2,2,1,3}, {1,2,2,3,1,2}, {1,3,2,2,1,2}, {2,2,1,2,1,3},
    {2,2,1,3,1,2}, {2,3,1,2,1,2}, {1,1,2,2,3,2}, {1,2,2,1,3,2}, {1,2,2,2,3,1},
    {1,1,3,2,2,2}, {1,2,3,1,2,2}, {1,2,3,2,2,1}, {2,2,3,2,1,1}, {2,2,1,1,3,2},
    {2,2,1,2,3,1}, {2,1,3,2,1,2}, {2,2,3,1,1,2}, {3,1,2,1,3,1}, {3,1,1,2,2,2},
    {3,2,1,1,2,2}, {3,2,1,2,2,1}, {3,1,2,2,1,2}, {3,2,2,1,1,2}, {3,2,2,2,1,1},
    {2,1,2,1,2,3}, {2,1,2,3,2,1}, {2,3,2,1,2,1}, {1,1,1,3,2,3}, {1,3,1,1,2,3},
    {1,3,1,3,2,1}, {1,1,2,3,1,3}, {1,3,2,1,1,3}, {1,3,2,3,1,1}, {2,1,1,3,1,3},
    {2,3,1,1,1,3}, {2,3,1,3,1,1}, {1,1,2,1,3,3}, {1,1,2,3,3,1}, {1,3,2,1,3,1},
    {1,1,3,1,2,3}, {1,1,3,3,2,1}, {1,3,3,1,2,1}, {3,1,3,1,2,1}, {2,1,1,3,3,1},
    {2,3,1,1,3,1}, {2,1,3,1,1,3}, {2,1,3,3,1,1}, {2,1,3,1,3,1}, {3,1,1,1,2,3},
    {3,1,1,3,2,1}, {3,3,1,1,2,1}, {3,1,2,1,1,3}, {3,1,2,3,1,1}, {3,3,2,1,1,1},
    {3,1,4,1,1,1}, {2,2,1,4,1,1}, {4,3,1,1,1,1}, {1,1,1,2,2,4}, {1,1,1,4,2,2},
    {1,2,1,1,2,4}, {1,2,1,4,2,1}, {1,4,1,1,2,2}, {1,4,1,2,2,1}, {1,1,2,2,1,4},
    {1,1,2,4,1,2}, {1,2,2,1,1,4}, {1,2,2,4,1,1}, {1,4,2,1,1,2}, {1,4,2,2,1,1},
    {2,4,1,2,1,1}, {2,2,1,1,1,4}, {4,1,3,1,1,1}, {2,4,1,1,1,2}, {1,3,4,1,1,1},
    {1,1,1,2,4,2}, {1,2,1,1,4,2}, {1,2,1,2,4,1}, {1,1,4,2,1,2}, {1,2,4,1,1,2},
    {1,2,4,2,1,1}, {4,1,1,2,1,2}, {4,2,1,1,1,2}, {4,2,1,2,1,1}, {2,1,2,1,4,1},
    {2,1,4,1,2,1}, {4,1,2,1,2,1}, {1,1,1,1,4,3}, {1,1,1,3,4,1}, {1,3,1,1,4,1},
    {1,1,4,1,1,3}, {1,1,4,3,1,1}, {4,1,1,1,1,3}, {4,1,1,3,1,1}, {1,1,3,1,4,1},
    {1,1,4,1,3,1}, {3,1,1,1,4,1}, {4,1,1,1,3,1},
}};
// clang-format on
const Code128Pattern code128_start_b = {2, 1, 1, 2, 1, 4};
const std::array<int, 7> code128_stop = {2, 3, 3, 1, 1, 1, 2};

// Rebuilt from empty by every encode_code128 call; its first and last entries are the quiet zones.
std::vector<BarElement> bar_elements;
// Set by setup_bar_geometry; until then quiet_modules is 10 and resolution is 0.
BarGeometry bar_geometry;

namespace {

constexpr int kModulesPerSymbol = 11;
constexpr int kCheckModulus = 103;
constexpr int kCheckSymbols = 3;
// Start B, three check symbols and Stop: 4 × 11 + 13 modules.
constexpr int kFixedModules = 57;
constexpr int kFitQuietModules = 10;
constexpr double kInchPerMm = 0.03937008;
constexpr double kMmPerInch = 25.4;

// The limits of the standard; compared in single precision as the devices' tools do.
constexpr float kMinModuleMm = 0.191f;
constexpr double kWideModuleMm = 0.254;
constexpr float kMinBarHeightMm = 5.0f;
constexpr float kFixedQuietMm = 2.54f;
constexpr float kBothQuietMm = 5.08f;
constexpr float kLengthPerHeight = 6.6666665f;  // bar height at least 15 % of the length
constexpr double kMinRelativeHeight = 0.15;

// Row of a code set B character: space (32) gives 0 and 'A' (65) gives 33. The caller must pass a
// codable character, or the table index goes out of range.
int valueOf(char c)
{
    return static_cast<unsigned char>(c) - kFirstCodableChar;
}

// The colour comes from the current list length, not from the caller. Patterns must therefore be
// appended in symbol order onto a list that starts empty, so the quiet zone at index 0 is white
// and index 1 is black.
void appendPattern(const int* widths, int count)
{
    for (int i = 0; i < count; ++i) {
        // Odd positions are bars: the list starts with the white quiet zone.
        const int colour = bar_elements.size() % 2 == 1 ? kBarBlack : kBarWhite;
        bar_elements.push_back(BarElement{widths[i], colour});
    }
}

}  // namespace

// Stops at the first failing row, so a table with several broken rows reports only the lowest
// index.
int check_code128_table(const std::array<Code128Pattern, kCode128Rows>& table)
{
    for (int row = 0; row < kCode128Rows; ++row) {
        const Code128Pattern& p = table[row];
        const int bars = p[0] + p[2] + p[4];
        const int spaces = p[1] + p[3] + p[5];
        if (bars % 2 != 0 || spaces % 2 != 1 || bars + spaces != kModulesPerSymbol)
            return row;
    }
    return -1;
}

int check_code128_table()
{
    return check_code128_table(code128_table);
}

// Needs an exact match on all six widths; a linear search where the first matching row wins.
int code128_value_of(const Code128Pattern& widths)
{
    const auto it = std::find(code128_table.begin(), code128_table.end(), widths);
    return it == code128_table.end() ? kNoCode128Value : static_cast<int>(it - code128_table.begin());
}

// Counts GwString characters; an empty text passes.
bool is_codable_text(const GwString& text)
{
    if (text.length() > kMaxSymbolText)
        return false;
    for (int i = 0; i < text.length(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        if (c < kFirstCodableChar || c > kLastCodableChar)
            return false;
    }
    return true;
}

// The sum starts at 104 and adds each character's row times its 1-based position. Each check is
// (sum + offset) mod 103 and then joins the sum with the next weight; the offset never
// accumulates. For "!" with offset 0: 105 gives c1 2, 109 gives c2 6, 127 gives c3 24.
std::array<int, 3> code128_check_symbols(const GwString& text, int offset)
{
    const long n = text.length();
    long sum = kStartBValue;
    for (long i = 1; i <= n; ++i)
        sum += i * valueOf(text[static_cast<int>(i - 1)]);
    std::array<int, 3> checks{};
    for (int k = 0; k < kCheckSymbols; ++k) {
        checks[k] = static_cast<int>((sum + offset) % kCheckModulus);
        sum += (n + 1 + k) * checks[k];
    }
    return checks;
}

// Emptying the list first means a refused text leaves no elements. The count is 1 + 6 + 6n + 18 +
// 7 + 1 = 6n + 33, which matches the reserve.
bool encode_code128(const GwString& text, int offset)
{
    bar_elements.clear();
    if (!is_codable_text(text))
        return false;
    bar_elements.reserve(6 * text.length() + 33);
    const int quiet[] = {bar_geometry.quiet_modules};
    appendPattern(quiet, 1);
    appendPattern(code128_start_b.data(), 6);
    for (int i = 0; i < text.length(); ++i)
        appendPattern(code128_table[valueOf(text[i])].data(), 6);
    for (int check : code128_check_symbols(text, offset))
        appendPattern(code128_table[check].data(), 6);
    appendPattern(code128_stop.data(), static_cast<int>(code128_stop.size()));
    appendPattern(quiet, 1);
    return true;
}

double mm_to_device(float mm)
{
    // For 300 dpi, 1 mm gives 300 × 0.03937008 = 11.81 units.
    return bar_geometry.resolution * static_cast<double>(mm) * kInchPerMm;
}

double device_to_mm(int units)
{
    return kMmPerInch / bar_geometry.resolution * units;
}

// Halves round down: 2.5 gives ceil(3.0) − 1 = 2, 2.6 gives 3 and 2.4 gives 2.
int round_nearest_down(double value)
{
    return static_cast<int>(std::ceil(value + 0.5)) - 1;
}

int round_by_mode(double value, int mode)
{
    switch (mode) {
    case 1: return static_cast<int>(std::floor(value));
    case 2: return static_cast<int>(std::ceil(value));
    default: return round_nearest_down(value);
    }
}

int round_by_flag(double value)
{
    return round_by_mode(value, bar_geometry.rounding_flag);
}

namespace {

// When the standard's limits apply, a module below 0.191 mm is refused. The quiet zone becomes the
// largest of its setting, 10 modules and 1 mm. The bar height rises to at least 5 mm and 15 % of
// the length, which is measured with the rounded module width. At 300 dpi, 0.20 mm and n = 20:
// 2.36 units rounds to 2 and the quiet zone is 10 modules. That gives 297 modules, 594 units and
// 50.3 mm, so the minimum height is 8 and a 10 mm height stays.
int fixedModuleGeometry(int n, const BarGeometryInput& in)
{
    BarGeometry& g = bar_geometry;
    if (in.val_norm_metric == 1 && in.mm_printer_modulewidth < kMinModuleMm)
        return kGeometryModuleTooNarrow;
    g.module_width_float = mm_to_device(in.mm_printer_modulewidth);
    g.module_width_dev = round_by_flag(g.module_width_float);
    double quiet = mm_to_device(static_cast<float>(in.mm_printer_quietwidth));
    if (in.val_norm_metric == 1)
        quiet = std::max({quiet, 10 * g.module_width_float, mm_to_device(1.0f)});
    g.quiet_modules = round_nearest_down(quiet / g.module_width_float);
    g.bar_height_mm = in.mm_printer_barheight;
    if (in.val_norm_metric == 1) {
        const double length = device_to_mm((11 * n + 2 * g.quiet_modules + kFixedModules) * g.module_width_dev);
        const int minimum = static_cast<int>(std::ceil(std::max(5.0, kMinRelativeHeight * length)));
        g.bar_height_mm = std::max(in.mm_printer_barheight, minimum);
    }
    return kGeometryOk;
}

// 11(n + 7) covers 11n plus 57 fixed modules and two quiet zones of 10 each. Under the limits, the
// usable length is capped at 6.67 times the height. For a 40 × 10 mm rectangle with n = 10: 40 /
// 187 = 0.214 mm is narrow. The width is recomputed as (40 − 5.08) / 167 = 0.209 mm, giving quiet
// zones of ceil(2.54 / 0.209) = 13 modules.
int fitGeometry(int n, const BarGeometryInput& in)
{
    BarGeometry& g = bar_geometry;
    const int modules = kModulesPerSymbol * (n + 7);
    float moduleMm = 0;
    g.quiet_modules = kFitQuietModules;
    if (in.val_norm_metric != 1) {
        moduleMm = static_cast<float>(in.mm_xl_user) / static_cast<float>(modules);
    } else {
        if (static_cast<float>(in.mm_yl_user) < kMinBarHeightMm)
            return kGeometryRectangleTooLow;
        const float usable = std::min(static_cast<float>(in.mm_yl_user) * kLengthPerHeight,
                                      static_cast<float>(in.mm_xl_user));
        moduleMm = usable / static_cast<float>(modules);
        if (moduleMm < kMinModuleMm)
            return kGeometryRectangleTooNarrow;
        if (moduleMm < kWideModuleMm) {
            // Narrow modules: fixed quiet zones of 2.54 mm leave more room for the bars.
            moduleMm = (usable - kBothQuietMm) / static_cast<float>(11 * n + kFixedModules);
            if (moduleMm < kMinModuleMm)
                return kGeometryQuietZonesTooWide;
            g.quiet_modules = static_cast<int>(std::ceil(kFixedQuietMm / moduleMm));
        }
    }
    // The bar height is simply the rectangle height; only the 5 mm minimum was checked.
    g.module_width_float = mm_to_device(1.0f) * moduleMm;
    g.module_width_dev = round_by_flag(g.module_width_float);
    g.bar_height_mm = in.mm_yl_user;
    return kGeometryOk;
}

}  // namespace

// The resolution and rounding flag must be stored first, because both paths convert through
// mm_to_device and round_by_flag. u_r_m 1 selects the fitted path.
int setup_bar_geometry(int resolution, int longestLength, const BarGeometryInput& input)
{
    bar_geometry.resolution = resolution;
    bar_geometry.rounding_flag = input.rounding_flag;
    return input.u_r_m == 1 ? fitGeometry(longestLength, input) : fixedModuleGeometry(longestLength, input);
}

// Uses the device context's logpixels as the resolution and the longest text's character count as
// n.
int setup_bar_geometry(const GwPrinterDCEx& dc, const GwString& longest, const BarGeometryInput& input)
{
    return setup_bar_geometry(dc.logpixels(), longest.length(), input);
}
