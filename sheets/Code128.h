#pragma once
// Code 128 symbols of the profile sheets: one text becomes the element list of one symbol (code
// set B, three check symbols, quiet zones), and the job's longest text fixes the module width, the
// quiet zone and the bar height in millimetres and printer device units, checked against the
// limits of the Code 128 standard.
//
// Plain functions over module-wide state, as the sheet printer expects: the geometry of the current
// job and the element list of the symbol last encoded.

#include "kit/GwString.h"

#include <array>
#include <vector>

class GwPrinterDCEx;

// The devices' profile reader adds this offset in each of the three check-symbol steps; sheets
// printed with another value are refused by the devices. 0 gives the plain Code 128 check.
inline constexpr int kProfileSheetOffset = 37;

// The longest text one symbol holds: 6n + 33 elements must stay within the element capacity.
inline constexpr int kMaxSymbolText = 194;
inline constexpr int kFirstCodableChar = 32;
inline constexpr int kLastCodableChar = 127;

inline constexpr int kCode128Rows = 103;
inline constexpr int kStartBValue = 104;
inline constexpr int kNoCode128Value = 99;  // code128_value_of: no row matches

// Element widths in modules, bar first.
using Code128Pattern = std::array<int, 6>;
extern const std::array<Code128Pattern, kCode128Rows> code128_table;
extern const Code128Pattern code128_start_b;
extern const std::array<int, 7> code128_stop;

// One bar, space or quiet zone of the symbol as drawn.
struct BarElement {
    int width = 0;   // modules
    int colour = 0;  // 0 black bar, 1 white space or quiet zone
};
inline constexpr int kBarBlack = 0;
inline constexpr int kBarWhite = 1;

// The symbol last encoded.
extern std::vector<BarElement> bar_elements;
inline int bar_element_count()
{
    return static_cast<int>(bar_elements.size());
}

// What the geometry reads of the layout settings (their file keys in the comments).
struct BarGeometryInput {
    int val_norm_metric = 1;            // enforce the standard's limits
    int u_r_m = 0;                      // 1: fit into the rectangle
    float mm_printer_modulewidth = 0.20f;
    int mm_printer_quietwidth = 1;      // mm
    int mm_printer_barheight = 10;      // mm
    int mm_xl_user = 40;                // rectangle, mm
    int mm_yl_user = 10;
    int rounding_flag = 3;              // 1 floor, 2 ceiling, other: nearest with halves down
};

// The geometry of the current print job.
struct BarGeometry {
    double module_width_float = 0;  // device units, unrounded
    int module_width_dev = 0;
    int quiet_modules = 10;
    int bar_height_mm = 0;
    int resolution = 0;  // dots per inch
    int rounding_flag = 3;
};
extern BarGeometry bar_geometry;

// Results of setup_bar_geometry.
inline constexpr int kGeometryOk = 1;
inline constexpr int kGeometryModuleTooNarrow = 9;
inline constexpr int kGeometryRectangleTooLow = 10;
inline constexpr int kGeometryRectangleTooNarrow = 11;
inline constexpr int kGeometryQuietZonesTooWide = 12;

// The first row that breaks the pattern rules (bars even, spaces odd, 11 modules), -1 when sound.
int check_code128_table();
int check_code128_table(const std::array<Code128Pattern, kCode128Rows>& table);
// The row whose widths these are, 0..102; kNoCode128Value when none is.
int code128_value_of(const Code128Pattern& widths);

// Whether the text can be encoded: characters 32..127 only, at most kMaxSymbolText of them.
bool is_codable_text(const GwString& text);
// Fills bar_elements for the text with the current quiet zone; false (list emptied) for a text
// that cannot be encoded.
bool encode_code128(const GwString& text, int offset = kProfileSheetOffset);
// The check symbols c1, c2, c3 for the text (codable texts only).
std::array<int, 3> code128_check_symbols(const GwString& text, int offset = kProfileSheetOffset);

// Computes bar_geometry for the longest text of a job; kGeometryOk or the failure code.
int setup_bar_geometry(int resolution, int longestLength, const BarGeometryInput& input);
int setup_bar_geometry(const GwPrinterDCEx& dc, const GwString& longest, const BarGeometryInput& input);

// Conversions at the current resolution.
double mm_to_device(float mm);
double device_to_mm(int units);
// The rounding rule: mode 1 floor, 2 ceiling, other ceiling(x + 0.5) - 1.
int round_by_mode(double value, int mode);
int round_by_flag(double value);
// ceiling(x + 0.5) - 1, the rounding of the page layout.
int round_nearest_down(double value);
