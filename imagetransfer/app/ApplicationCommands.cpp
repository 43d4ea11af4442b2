/*
 * Builds the main window's page menus, the rules that enable commands and the accelerator table,
 * all from constant tables. Each menu is a constexpr array of MenuRow that Rows hands out as a
 * PageMenu, which is a pointer and a count. PageMenuOf maps the menu numbers stored in kPages to
 * those arrays. IsCommandEnabled scans kEnableRules for the command, and a command with no rule
 * counts as enabled. AcceleratorTable builds a new vector on each call: generated digit rows
 * first, then a fixed list.
 */
#include "imagetransfer/app/ApplicationCommands.h"


#include <iterator>

using namespace pdcmd;

namespace {

// Menus of the pages, from the command table: "#" opens a popup, 0 is a separator.
constexpr MenuRow kServerMenu[] = {
    {-1, "#&Server", nullptr}, {kStartServer, "&Start", nullptr}, {kStopServer, "S&top", nullptr},
    {0, nullptr, nullptr},    {kExit, "E&xit", nullptr},
};
// The key texts here are only what the menu shows; the key bindings themselves come from
// AcceleratorTable.
constexpr MenuRow kHelpMenu[] = {
    {-1, "#&Help", nullptr}, {kManual, "Operating Instructions", "F1"}, {kAbout, "About PictureDrop", nullptr},
};
// Two popups in one table, "#&Image" and then "#&View", each starting a popup at its "#" row.
// Categories 1 to 9 are offsets 0 to 8 from kCategory1, and Category 10 uses its own constant and
// shows Alt+0.
constexpr MenuRow kImageViewMenu[] = {
    {-1, "#&Image", nullptr},
    {kLoadFolder, "&Load Folder...", "Ctrl+L"},
    {kLoadImages, "Load Image(s)...", "Ctrl+O"},
    {kSaveImage, "&Save Image...", "Ctrl+S"},
    {kScreenshot, "Screenshot...", nullptr},
    {kViewXml, "View XML File", nullptr},
    {kDeleteImage, "Delete Image", "Alt+Del"},
    {kGoToImage, "Go to Image...", "Ctrl+G"},
    {0, nullptr, nullptr},
    {kCategorize, "Categorize...", "Alt+C"},
    {kCategory1, "Category 1", "Alt+1"},
    {kCategory1 + 1, "Category 2", "Alt+2"},
    {kCategory1 + 2, "Category 3", "Alt+3"},
    {kCategory1 + 3, "Category 4", "Alt+4"},
    {kCategory1 + 4, "Category 5", "Alt+5"},
    {kCategory1 + 5, "Category 6", "Alt+6"},
    {kCategory1 + 6, "Category 7", "Alt+7"},
    {kCategory1 + 7, "Category 8", "Alt+8"},
    {kCategory1 + 8, "Category 9", "Alt+9"},
    {kCategory10, "Category 10", "Alt+0"},
    {-1, "#&View", nullptr},
    {kXmlOverlay, "XML Overlay", "Alt+X"},
    {kFullScreen, "Full Screen", "F11"},
    {kSettings, "Settings...", nullptr},
};
constexpr MenuRow kPreviewMenu[] = {
    {-1, "#&Preview", nullptr},
    {kLoadFolder, "&Load Folder...", "Ctrl+L"},
    {kLoadImages, "Load Image(s)...", "Ctrl+O"},
    {kClearView, "Clear View", "Ctrl+Del"},
};
// Reuses kGoToImage, kViewXml and kSaveImage with the Tunnel View's own texts; whether they are
// enabled is decided by the rules for the current page.
constexpr MenuRow kTunnelViewMenu[] = {
    {-1, "#&Tunnel", nullptr},
    {kNewTunnel, "New Tunnel...", nullptr},
    {kImportTunnel, "Import Tunnel...", nullptr},
    {kExportTunnel, "Export Tunnel...", nullptr},
    {kDeleteTunnel, "Delete Tunnel...", nullptr},
    {kSetLayout, "Set Layout...", nullptr},
    {0, nullptr, nullptr},
    {kRemoveAllUsers, "Remove All Users And Images", nullptr},
    {kSynchronize, "Synchronize", nullptr},
    {kCopyImages, "Copy Images...", nullptr},
    {kGoToImage, "Go to Image...", "Ctrl+G"},
    {kViewXml, "View Controller XML", nullptr},
    {kSaveImage, "&Save Image...", "Ctrl+S"},
};
constexpr MenuRow kConfigurationMenu[] = {
    {-1, "#&Configuration", nullptr},
    {kExportConfiguration, "Export Configuration...", nullptr},
    {kImportConfiguration, "Import Configuration...", nullptr},
};
constexpr MenuRow kUserAccountsMenu[] = {
    {-1, "#&User Accounts", nullptr},
    {kExportAccounts, "Export User Accounts...", nullptr},
    {kImportAccounts, "Import User Accounts...", nullptr},
};

// One rule per command that is not always enabled.
struct EnableRow {
    // Captureless lambdas convert to this function pointer, which lets kEnableRules be a constexpr
    // array.
    int command;
    std::optional<bool> (*enabled)(const CommandState& s);
};

// Shared by several rules: the Image View page with a paused, valid image.
bool ImagePausedValid(const CommandState& s)
{
    return s.page == kImageView && s.imagePaused && s.imageValid;
}

constexpr EnableRow kEnableRules[] = {
    {kStartServer, [](const CommandState& s) -> std::optional<bool> { return !s.serverRunning; }},
    {kStopServer, [](const CommandState& s) -> std::optional<bool> { return s.serverRunning; }},
    {kLoadFolder, [](const CommandState& s) -> std::optional<bool> { return s.page == kImageView || s.page == kPreview; }},
    {kLoadFolderNoMenu, [](const CommandState& s) -> std::optional<bool> { return s.page == kImageView || s.page == kPreview; }},
    {kSaveImage, [](const CommandState& s) -> std::optional<bool> {
         // Enabled either on the paused Image View with a valid image, or on the Tunnel View with
         // a tunnel project open.
         return ImagePausedValid(s) || (s.page == kTunnelView && s.tunnelProject);
     }},
    {kSaveTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView && s.tunnelProject; }},
    {kViewXml, [](const CommandState& s) -> std::optional<bool> {
         // On the Image View this also needs the image's XML; on the Tunnel View it needs the
         // tunnel paused, a controller and a first cell.
         return (ImagePausedValid(s) && s.imageXml) ||
                (s.page == kTunnelView && s.tunnelPaused && s.tunnelController && s.tunnelFirstCell);
     }},
    {kNewTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kImportTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kExportTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kDeleteTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kRemoveAllUsers, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kSynchronize, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kCopyImages, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView && s.tunnelPaused; }},
    {kGoToImage, [](const CommandState& s) -> std::optional<bool> {
         // Only these two pages give an answer. Any other page returns no value, and
         // IsCommandEnabled passes that on to its caller.
         if (s.page == kImageView)
             return s.imagePaused && s.imageShownCount > 0;
         if (s.page == kTunnelView)
             return s.tunnelPaused && s.tunnelFirstCell && s.tunnelFirstHistory > 0;
         return std::nullopt;
     }},
    {kScreenshot, [](const CommandState& s) -> std::optional<bool> { return ImagePausedValid(s); }},
    {kFullScreen, [](const CommandState& s) -> std::optional<bool> { return s.page == kImageView; }},
    {kCategorize, [](const CommandState& s) -> std::optional<bool> { return ImagePausedValid(s); }},
    {kDeleteImage, [](const CommandState& s) -> std::optional<bool> { return ImagePausedValid(s); }},
};

// Takes the array by reference so N is deduced, and a menu's count stays right when rows are
// added.
template <std::size_t N>
constexpr PageMenu Rows(const MenuRow (&rows)[N])
{
    return {rows, N};
}

}  // namespace

namespace pdcmd {

PageMenu ServerMenu()
{
    return Rows(kServerMenu);
}

PageMenu HelpMenu()
{
    return Rows(kHelpMenu);
}

// The case numbers are the menu numbers in kPages. Server Trace and Statistics both use 191, which
// has no case here, so they get an empty menu {nullptr, 0}.
PageMenu PageMenuOf(int menuResource)
{
    switch (menuResource) {
    case 189: return Rows(kImageViewMenu);
    case 190: return Rows(kPreviewMenu);
    case 131: return Rows(kTunnelViewMenu);
    case 329: return Rows(kConfigurationMenu);
    case 328: return Rows(kUserAccountsMenu);
    default: return {nullptr, 0};
    }
}

// The first row for the command decides. A command with no row returns true.
std::optional<bool> IsCommandEnabled(int command, const CommandState& state)
{
    for (const EnableRow& row : kEnableRules)
        if (row.command == command)
            return row.enabled(state);
    return true;
}

std::vector<AcceleratorRow> AcceleratorTable()
{
    std::vector<AcceleratorRow> rows;
    // The digits run 1 to 9 and then 0, so index 9 is Key_0.
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    // Each digit gets two rows, Alt on the main keys and Alt on the keypad, both for the same
    // command; Alt+0 (i = 9) maps to kCategory1 + 9.
    for (int i = 0; i < 10; ++i) {
        rows.push_back({Qt::ALT | digits[i], kCategory1 + i});
        rows.push_back({QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, digits[i]), kCategory1 + i});
    }
    // Seven rows, one per entry of kPages: Ctrl+1 to Ctrl+7, on the main keys and the keypad, give
    // kPage1 + 0 to kPage1 + 6.
    for (int i = 0; i < 7; ++i) {
        rows.push_back({Qt::CTRL | digits[i], kPage1 + i});
        rows.push_back({QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, digits[i]), kPage1 + i});
    }
    // F5, F11 and F1 have no modifier, so they are built with QKeyCombination instead of the
    // operator| form used for the other rows.
    const AcceleratorRow fixed[] = {
        {Qt::ALT | Qt::Key_C, kCategorize},          {Qt::ALT | Qt::Key_Delete, kDeleteImage},
        {Qt::ALT | Qt::Key_X, kXmlOverlay},          {Qt::CTRL | Qt::ALT | Qt::Key_H, kHiddenParams},
        {Qt::CTRL | Qt::Key_Space, kLiveMode},       {Qt::CTRL | Qt::Key_L, kLoadFolder},
        {Qt::CTRL | Qt::Key_O, kLoadImages},         {Qt::CTRL | Qt::Key_S, kSaveImage},
        {Qt::CTRL | Qt::Key_G, kGoToImage},          {Qt::CTRL | Qt::Key_F, kFind},
        {Qt::CTRL | Qt::Key_T, kTestPattern},        {Qt::CTRL | Qt::Key_I, kInfoPanes},
        {Qt::CTRL | Qt::Key_H, kHistory},            {Qt::CTRL | Qt::Key_Z, kZoom},
        {Qt::CTRL | Qt::Key_M, kMark},               {Qt::CTRL | Qt::Key_P, kPipette},
        {Qt::CTRL | Qt::Key_Left, kPrevious},        {Qt::CTRL | Qt::Key_Right, kNext},
        {Qt::CTRL | Qt::Key_Delete, kClearView},     {QKeyCombination(Qt::Key_F5), kRefresh},
        {QKeyCombination(Qt::Key_F11), kFullScreen}, {QKeyCombination(Qt::Key_F1), kManual},
    };
    // The fixed rows come after all the generated digit rows.
    rows.insert(rows.end(), std::begin(fixed), std::end(fixed));
    return rows;
}

}  // namespace pdcmd
