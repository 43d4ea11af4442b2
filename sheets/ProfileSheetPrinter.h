#pragma once
// The profile-sheet printer: lays the Code 128 symbols of the sheet's texts out on printer pages
// (several per page, with header, footer, page numbers and optional aids), runs the print job, and
// keeps the layout settings that the options dialog edits and the layout files (.prf) store.
//
// Plain functions over module-wide data, as the profile-sheet dialog expects: the texts to print
// (`words`, `words_nbr`), the settings, whether they were changed and not saved, and the current
// layout file.

#include "kit/GwEvent.h"
#include "kit/GwString.h"
#include "kit/GwUD.h"
#include "sheets/Code128.h"

#include <vector>

class GwCore;
class QByteArray;

// The layout settings with their built-in defaults. Lengths are whole millimetres unless stated;
// flags are 0 or 1. The layout file's sections and keys are the member names (see the key table
// in ProfileSheetPrinter.cpp).
struct ProfileSheetSettings {
    // [head]
    GwString head_comment = "Kopfzeile aus Code-File";
    int headline_x = 20;
    int headline_y = 10;
    // [foot]; the footer text starts at headline_x
    GwString foot_comment = "Fu\xDFzeile aus Code-File";
    int footline_xr = 20;  // right edge of the page number, from the page's right edge
    int footline_y = 5;    // top of the footer line, from the page's bottom edge
    // [norm_metric]
    int val_norm_metric = 1;
    // [use_rectangle_metric]
    int u_r_m = 0;
    int mm_xl_user = 40;
    int mm_yl_user = 10;
    int show_rectangle = 0;
    int mm_printer_barheight = 10;
    float mm_printer_modulewidth = 0.20f;  // mm; stored as hundredths
    int mm_printer_quietwidth = 1;
    // [layout]
    int barxleft_printer = 72;   // from the left margin
    int barytop_printer = 64;
    int barybottom_printer = 80;
    int codes_per_page = 7;
    int max_profile_vdist = 20;
    // [flags]
    int show_scale_flag = 0;
    int show_barwidths = 0;
    int show_readable = 1;
    int show_header_line = 1;
    int show_footer_line = 1;
    int show_border_labels = 1;
    int rounding_flag = 3;
    int use_group_flag = 1;  // grouping of the sheet's texts (read by the profile-sheet dialog)

    BarGeometryInput geometry_input() const;
};

inline constexpr int kHeadCommentMax = 79;
inline constexpr int kFootCommentMax = 71;
inline constexpr const char* kDefaultLayoutFile = "printdef.prf";

// ---- module data
extern ProfileSheetSettings sheet_settings;
extern std::vector<GwString> words;  // the texts to print, in order
extern int words_nbr;                // how many of them are printed
extern int& use_group_flag;          // sheet_settings.use_group_flag
extern int UnsavedOptions;           // 1 while dialog changes are not saved to a file
extern GwString prfsettingfile;      // full path of the current layout file; "" before one

// ---- print job; results:
inline constexpr int kPrintDone = 1;
inline constexpr int kPrintDialogCancelled = 13;
inline constexpr int kPrinterRefused = 14;     // start_doc, start_page or end_doc failed
inline constexpr int kPrintTextRefused = 15;   // a text that no symbol can hold
inline constexpr int kLayoutTooWide = 59;
inline constexpr int kLayoutLeftOfPage = 60;
inline constexpr int kLayoutTooHigh = 61;
inline constexpr int kTableBroken = 99;
// Geometry failures return their codes 9 to 12 (Code128.h).
int print_main_dxp_version();

// ---- layout files
// Reads the layout file's bytes into the settings by key; false (settings unchanged) when they
// are no layout file: a value that is not a number, or fewer than one symbol a page. Text is UTF-8
// when valid, else Latin-1.
bool parse_layout_file(const QByteArray& bytes, ProfileSheetSettings& settings);
// 1 when the file was read and the settings replaced, 0 otherwise (settings unchanged).
int load_prf_file(const GwString& path);
// The settings in the file's form (UTF-8).
QByteArray layout_file_bytes(const ProfileSheetSettings& settings);
// Writes the settings through a temporary file that replaces the old one only when complete.
bool save_prf_file(const GwString& path);
// Where the default layout file is looked for: the user's settings folder, then the data folder.
GwString user_default_layout_file();
GwString shipped_default_layout_file();
// The file choice of Open (title Warnings 41, "*.prf"); 1 when a file was chosen and loaded.
int open_layout_file(GwCore* parent);
inline int choose_prf_file(GwCore* parent)
{
    return open_layout_file(parent);
}

// ---- the options dialog ("TeachInOptions")
int options_dia_cbcreate(GwCore* w, GwEvent* e, const GwUD& ud);
int options_dia_ok_cbactivate(GwCore* w, GwEvent* e, const GwUD& ud);
int options_dia_cancel_cbactivate(GwCore* w, GwEvent* e, const GwUD& ud);
int printdialog_menu_open_cbactivate(GwCore* w, GwEvent* e, const GwUD& ud);
int printdialog_menu_save_cbactivate(GwCore* w, GwEvent* e, const GwUD& ud);
int printdialog_menu_saveas_cbactivate(GwCore* w, GwEvent* e, const GwUD& ud);
