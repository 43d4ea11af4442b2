// ApplFrameMgr: what the main window shows of the document's state. The menu and tool-bar rules,
// the unit and language items, the recent-file menu, the title, the status bar and the items a
// device family adds to the window.

#include "app/ApplFrameMgr.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "app/CProject.h"
#include "app/FrameProjectMenu.h"
#include "app/InstalledLanguages.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCompactPath.h"
#include "kit/GwRcMgr.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Enabled once a device type is loaded.
constexpr const char* kDeviceTypeItems[] = {
    "CLOSE",
    "SAVE",
    "SAVE_AS",
    "PRINT",
    "EXPORT",
    "PARAMETER_EXPORT",
    "FACTORY_DEFAULTS",
    "TB_SAVE",
    "TB_PRINT",
    "TB_DF",
    "TB_UF",
    "TB_FD",
    "ID_DEVICE_FUNCTIONS",
    "TB_DEVICE_FUNCTIONS",
    "ID_DOWNLOAD_ONE_PARAMETER",
    "ID_UPLOAD_ONE_PARAMETER",
    "OPERATING_DATA",
    "TB_OPERATING_DATA",
};
// Enabled while a project is open.
constexpr const char* kProjectItems[] = {
    "ID_PRJ_CLOSE", "ID_PRJ_SAVE", "ID_PRJ_SAVE_AS", "ID_PRJ_SETTINGS", "ID_PRJ_DOWNLOAD", "ID_PRJ_UPLOAD",
};
// The item ids double as the unit names given to gb_InitMgr, so SwitchUnit can tick the item by
// the name it stored.
constexpr const char* kUnits[] = {"METRIC", "INCH"};
// LanguageItems finds the language entries by this callback name alone, so an entry bound to
// another name never counts as a language.
constexpr const char* kLanguageCallback = "ApplFrameMgr::ChangeLanguage_CB";
// OnChangeLanguage uses this code when it is called without a widget.
constexpr const char* kDefaultLanguage = "000";
// Recent-file entries longer than this many characters get folder names replaced by kFolderMark.
constexpr int kMenuPathLength = 40;
constexpr const char* kFolderMark = "..";
// The title's parts: the project a third of the window wide, the script a quarter.
constexpr int kProjectShare = 3;
// The window width is divided by these. A frame 900 wide gives the project path 900 / 3 = 300 and
// the script 900 / 4 = 225 for GwCompactPath.
constexpr int kFileShare = 4;
// The channel field's text reads as this prefix plus the channel, and stays empty without a
// channel.
constexpr const char* kChannelPrefix = "CH: ";
// Stored as the channel field's user text by UpdateStatusBar and read back by BlinkChannel at each
// timer tick.
constexpr const char* kBlink = "blink";
constexpr const char* kNoBlink = "no_blink";
constexpr const char* kBlinkColour = "blue";
// Marks an operating-data device type ("IDt") that has not been read yet. HoldsOperatingData and
// UpdateStatusBar both test for it.
constexpr const char* kUnreadOperatingData = "___";

// A menu shows "&&" as one "&"; a single one would turn the next character into a mnemonic.
GwString menuText(const GwString& text)
{
    GwString doubled;
    for (int i = 0; i < text.length(); ++i) {
        doubled += GwString(text[i]);
        // Each "&" is written twice, so "R&D.scl" becomes "R&&D.scl" and shows as typed.
        if (text[i] == '&')
            doubled += GwString("&");
    }
    return doubled;
}

// The transfer resets the repository's changed flag after storing what it read: the device type,
// all underscores until then, tells as well.
bool HoldsOperatingData(EwRepository* opData)
{
    // Without an operating-data repository nothing has been read.
    if (!opData)
        return false;
    const GwString type = opData->value("IDt", false);
    // The data count as read when the repository changed, or when the type is non-empty and free
    // of "___". An empty type or one still holding "___" with no change means nothing has been
    // read.
    return opData->HasChanged() || (!type.isEmpty() && !type.contains(kUnreadOperatingData));
}

// Deletes the container's items except those named in keep.
void deleteItemsExcept(GwCore* container, std::initializer_list<const char*> keep)
{
    if (!container)
        return;
    // Walks from the last item to the first, so deleting an item does not shift the indices still
    // to be visited.
    for (int i = container->child_count() - 1; i >= 0; --i) {
        GwCore* item = container->nth_child(i);
        if (std::none_of(keep.begin(), keep.end(), [item](const char* name) { return item->id() == name; }))
            delete item;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// enable rules

void ApplFrameMgr::UpdateMenus()
{
    CDevRepoIf* device = m_pcoDocument->GetInterface();
    CProject* project = m_pcoDocument->GetProject();
    const bool deviceType = m_pcoDocument->GetRepository() != nullptr;
    const bool withProject = project != nullptr;
    const bool canThrough = m_pcoDocument->GetCANThrough();
    // Connected means a device interface whose connection state is non-zero, and without an
    // interface it is never connected.
    const bool connected = device && device->ConnectionState() != 0;

    ShowChild("DEVICE_SPECIFIC", deviceType);
    // The family menu takes the device's name, and the leading "&" makes its first character the
    // mnemonic.
    if (GwCore* menu = child("DEVICE_SPECIFIC"); menu && deviceType && device)
        menu->set_text("&" + device->GetDeviceName());
    // Every device-type item follows only whether a repository is loaded.
    for (const char* name : kDeviceTypeItems)
        EnableChild(name, deviceType);

    // What the device offers; without a device interface the fixed answers.
    const bool profiles = device ? device->IsProfileEnable() : false;
    // The defaults without a device differ: network detect and project stay available, while
    // profiles and CAN switching stay hidden.
    const bool networkDetect = device ? device->IsNetworkDetectEnable() : true;
    ShowAndEnableChild("PROFILES", profiles);
    ShowAndEnableChild("PROFILE_SHEET", profiles);
    ShowAndEnableChild("NETWORK_DETECT", networkDetect);
    ShowAndEnableChild("TB_NETWORK_DETECT", networkDetect);
    ShowAndEnableChild("ID_PROJECT", device ? device->IsProjectEnable() : true);
    ShowAndEnableChild("ID_NETWORK_CHANNEL", device ? device->IsCANSwitchingEnable() : false);
    // The decoding-time item is hidden in every state.
    ShowChild("ID_MEASURE_DECODING_TIME", 0);

    if (GwCore* channel = child("ID_NETWORK_CHANNEL"))
        channel->set_value(canThrough ? 1 : 0);
    // Must come after the project item was shown and enabled above. While transfers run through
    // CAN, it stays visible but disabled.
    if (canThrough)
        EnableChild("ID_PROJECT", 0);

    // The device type cannot be changed while a project is open.
    EnableChild("SCANNER_TYPE", !withProject);
    ShowChild("ID_DEVICE", withProject);
    EnableChild("ID_STORE_ENTIRE_PRJ", withProject);
    EnableChild("ID_STORE_SELECTED_PRJ", withProject);
    m_pcoProjectMenu->UpdateProjectItems();
    for (const char* name : kProjectItems)
        EnableChild(name, withProject);
    // Detecting a project needs a connection, and an open project is not required.
    EnableChild("ID_PRJ_DETECT", connected);

    // The terminal's operating modes: those the connected device allows.
    if (GwCore* view = child("ID_VIEW"); view && device) {
        const GwString modes = device->GetEnabledOPModes();
        view->walk_through_children([&](GwCore* item) {
            // Only items with a two-character id are modes, and all the others in the view menu
            // are left as they are.
            if (item->id().length() != 2)
                return;
            // A mode is shown only while connected and when its id occurs in the string of enabled
            // modes.
            if (connected && modes.contains(item->id()))
                item->show();
            else
                item->hide();
        });
    }

    // Offline, the operating data can still be shown once they were read.
    if (!connected) {
        // This only runs offline. While connected, these two items keep the state set above from
        // the device type.
        const bool read = HoldsOperatingData(m_pcoDocument->GetOperatingDataRepository());
        EnableChild("OPERATING_DATA", read);
        EnableChild("TB_OPERATING_DATA", read);
    }
}

// ---------------------------------------------------------------------------------------------
// units, language, PictureDrop

int ApplFrameMgr::OnMetric(GwCore*, GwEvent*, const GwUD&)
{
    SwitchUnit("METRIC");
    return 1;
}

int ApplFrameMgr::OnInch(GwCore*, GwEvent*, const GwUD&)
{
    SwitchUnit("INCH");
    return 1;
}

void ApplFrameMgr::SwitchUnit(const char* unit)
{
    // The active view is stored before the unit changes and the views are read again after it.
    // Without this order the views would keep values in the old unit.
    if (m_pcoDocument)
        m_pcoDocument->StoreActiveView();
    gb_InitMgr->set_unit(unit);
    if (m_pcoDocument)
        m_pcoDocument->ReadViews();
    // Ticks the chosen unit's item and unticks the other one.
    TickOneOf({kUnits[0], kUnits[1]}, unit);
}

int ApplFrameMgr::OnChangeLanguage(GwCore* w, GwEvent*, const GwUD&)
{
    // The item's id is the language code that is stored.
    const GwString code = w ? w->id() : GwString(kDefaultLanguage);
    gb_InitMgr->set_language(code);
    // Collects the ids of all language items, so that only the chosen one stays ticked.
    std::vector<GwString> languages;
    for (const GwCore* item : LanguageItems())
        languages.push_back(item->id());
    TickOneOf(languages, code);
    return 1;
}

std::vector<GwCore*> ApplFrameMgr::LanguageItems() const
{
    // The language items are those that call the language action.
    std::vector<GwCore*> items;
    // Without a window the list is empty.
    if (GwCore* frame = window())
        frame->walk_through_children([&](GwCore* item) {
            if (item->lookup_callback(GwCB_ACTIVATE).name == kLanguageCallback)
                items.push_back(item);
        });
    return items;
}

void ApplFrameMgr::OfferLanguages()
{
    // The installed languages are read from the main resource file in the data folder, and the
    // current language is passed along.
    app::OfferInstalledLanguages(LanguageItems(), gb_InitMgr->data_dir() + "/" + app::kMainResourceFile,
                                 gb_InitMgr->get_language());
}

void ApplFrameMgr::TickOneOf(const std::vector<GwString>& group, const GwString& chosen)
{
    // Names without an item are skipped. Every other item is unticked except the chosen one.
    for (const GwString& name : group)
        if (GwCore* item = child(name.c_str()))
            item->set_value(name == chosen ? 1 : 0);
}

int ApplFrameMgr::OnStartPictureDrop(GwCore*, GwEvent*, const GwUD&)
{
    m_pcoDocument->StartPictureDrop();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// recent files

GwString ApplFrameMgr::ShortenMenuPath(const GwString& path)
{
    GwString text = path;
    if (text.length() <= kMenuPathLength)
        return text;
    // A path without any "/" is returned unchanged, however long it is.
    const int first = text.find(GwString("/"));
    if (first < 0)
        return text;
    int position = first + 1;
    // Replaces one folder after another with "..". For
    // "/home/user/projects/scripts/device/setup.scl" (44 characters) the first pass gives
    // "/../user/…" (42) and the second "/../../projects/scripts/device/setup.scl" (40), where the
    // loop stops.
    while (text.length() > kMenuPathLength) {
        const GwString rest = text.mid(position);
        const int slash = rest.find(GwString("/"));
        // No folder left before the file name, or an empty folder name.
        if (slash <= 0)
            break;
        text = text.left(position) + kFolderMark + rest.mid(slash);
        // Skips the inserted ".." and its slash, so the next pass replaces the following folder.
        position += 3;
    }
    return text;
}

void ApplFrameMgr::CreateRecentFileItems()
{
    // Without a file menu, no recent entries are created.
    GwCore* menu = child("FILEMENU");
    if (!menu)
        return;
    (new GwCore(GwKind::Separator, "ignore", menu))->show();
    // Creates the kRecentEntries items FILE0 to FILE9 hidden, and UpdateFileMenu shows those that
    // have an entry. Each call adds another separator and another set of items.
    for (int i = 0; i < app::kRecentEntries; ++i) {
        auto* item = new GwCore(GwKind::Item, "FILE" + GwString::number(i), menu);
        item->add_callback(GwCB_ACTIVATE, GwString("ApplFrameMgr::ReadFromFile_CB"));
        item->hide();
    }
    // An empty name only refreshes the entries and selects no file.
    UpdateFileMenu(GwString());
}

void ApplFrameMgr::UpdateFileMenu(const GwString& newFile)
{
    // A new file is recorded with gb_InitMgr before the list is read back, so it is among the
    // entries shown.
    if (!newFile.isEmpty())
        gb_InitMgr->select_file(newFile);
    GwCore* menu = child("FILEMENU");
    if (!menu)
        return;
    // Item FILEi shows entry i.
    for (int i = 0; i < app::kRecentEntries; ++i)
        ShowRecentEntry(menu->child("FILE" + GwString::number(i)), i, gb_InitMgr->get_filename(i));
}

void ApplFrameMgr::ShowRecentEntry(GwCore* item, int index, const GwString& entry)
{
    if (!item)
        return;
    // An empty entry hides its item.
    if (entry.isEmpty()) {
        item->hide();
        return;
    }
    // Entry 0 "/a/R&D.scl" shows as "&1 /a/R&&D.scl", so the digit is the mnemonic. Entry 9 gets
    // "&10", whose mnemonic is "1".
    item->set_text("&" + GwString::number(index + 1) + " " + menuText(ShortenMenuPath(entry)));
    item->show();
}

// ---------------------------------------------------------------------------------------------
// title and status bar

void ApplFrameMgr::UpdateTitle()
{
    GwCore* frame = window();
    if (!frame)
        return;
    const GwString title = frame->title();
    // Keeps the text before the first "- [". The project and script parts are dropped and rebuilt
    // at every call, and a mark at position 0 or none leaves no head.
    const int mark = title.find(GwString("- ["));
    const GwString head = mark > 0 ? title.left(mark) : GwString();
    int width = 0;
    int height = 0;
    frame->dimension(&width, &height);
    GwString projectPart;
    // The project path is compacted to a third of the width and gets "*" when the project is
    // modified.
    if (const CProject* project = m_pcoDocument->GetProject())
        projectPart = "- [" + GwCompactPath(project->GetFileName(), width / kProjectShare, frame) +
                      (project->IsModified() ? "*] " : "] ");
    GwString file = m_pcoDocument->GetFileTitle();
    if (!file.isEmpty())
        file = GwCompactPath(file, width / kFileShare, frame);
    const EwRepository* repository = m_pcoDocument->GetRepository();
    // The script part gets "*" while the parameter repository has unsaved changes, giving for
    // example "- [proj.prj] - [a.scl*] ".
    const bool changed = repository && repository->HasChanged();
    frame->set_title(head + projectPart + "- [" + file + (changed ? "*] " : "] "));
}

GwString ApplFrameMgr::ChannelText(CDevRepoIf* device, GwString& blink) const
{
    // A gateway switched for a transfer first; then the channel chosen for all transfers, then
    // the project's member.
    const GwString gateway = device ? device->GetChannel() : GwString();
    // Only a gateway switched for a transfer makes the field blink. blink is set on every path.
    if (!gateway.isEmpty()) {
        blink = kBlink;
        return gateway;
    }
    blink = kNoBlink;
    // With CAN-through, the channel stored under CHNCANTHROUGH in the static repository is shown.
    if (m_pcoDocument->GetCANThrough() && gb_StaticRepo)
        return gb_StaticRepo->value(app::kCanThroughParameter, false);
    if (const CProject* project = m_pcoDocument->GetProject())
        return project->GetCurrentMember();
    return GwString();
}

void ApplFrameMgr::UpdateStatusBar()
{
    CDevRepoIf* device = m_pcoDocument->GetInterface();
    const CProject* project = m_pcoDocument->GetProject();
    if (GwCore* state = child("ID_COM_STATE"))
        state->set_text(device ? device->GetConnectionParam() : GwString());
    if (GwCore* member = child("ID_DEVICE_NR"))
        member->set_text(project ? project->GetCurrentMember() : GwString());
    GwString blink;
    const GwString channel = ChannelText(device, blink);
    if (GwCore* field = child("ID_CHANNEL")) {
        // Without a channel the field is empty, not just the prefix.
        field->set_text(channel.isEmpty() ? GwString() : kChannelPrefix + channel);
        // The blink state travels in the field's user text, where BlinkChannel reads it at each
        // timer tick.
        field->set_ud_text(blink);
        // When blinking stops, the flag and the colour are reset, so a field left coloured in
        // mid-blink is cleared.
        if (blink != kBlink) {
            m_bBlinkOn = false;
            field->set_background(GwString());
        }
    }

    // The last of these steps decides the identity. The channel is replaced by the connected
    // device's name, and any operating-data repository's "IDt" replaces that too. An empty or
    // unread "IDt" falls back to the connected device's name.
    GwString identity = channel;
    if (device && device->ConnectionState() != 0)
        identity = CDevRepoIf::GetConnectedDeviceName();
    if (EwRepository* opData = m_pcoDocument->GetOperatingDataRepository())
        identity = opData->value("IDt", false);
    if (identity.isEmpty() || identity.contains(kUnreadOperatingData))
        identity = CDevRepoIf::GetConnectedDeviceName();
    // The software version is added only to a non-empty identity.
    if (device && !identity.isEmpty() && !device->ConnectedSWVersion().isEmpty())
        identity += " " + device->ConnectedSWVersion();
    if (GwCore* version = child("VERSION_LABEL"))
        version->set_text(identity);
}

void ApplFrameMgr::BlinkChannel()
{
    GwCore* field = child("ID_CHANNEL");
    if (!field)
        return;
    // The colour toggles only while the field is marked to blink, so ticks of kTitleTimerMs give
    // one second coloured and one plain.
    m_bBlinkOn = field->user_data().text() == kBlink && !m_bBlinkOn;
    field->set_background(GwString(m_bBlinkOn ? kBlinkColour : ""));
}

// ---------------------------------------------------------------------------------------------
// the device family's items

void ApplFrameMgr::UpdateDeviceToolbar()
{
    // Removes the previous family's items and keeps only the fixed ones named here.
    deleteItemsExcept(child("ID_DEVICE_FUNCTIONS"), {"DEVICE_FUNCTION"});
    deleteItemsExcept(child("SPECIAL_TOOLBAR"), {"STATIC"});
    deleteItemsExcept(child("DEVICE_SPECIFIC"), {"STATIC", "ID_DEVICE_FUNCTIONS"});
}

void ApplFrameMgr::AddDeviceSpecificItems()
{
    // The family's dialogs are freed after use: the cached instance would be empty (their items
    // moved out) or another family's at the next device type.
    GwRcMgr* mgr = gw_def_mgr();
    GwCore* menu = child("DEVICE_SPECIFIC");
    // Each pass moves the popup's first item, because reparenting takes it out of the popup.
    // Without the menu nothing is moved.
    if (GwCore* popup = mgr->load("DeviceSpecificPopup", window())) {
        while (menu && popup->child_count() > 0) {
            GwCore* item = popup->first_child();
            item->reparent(menu);
            mgr->create(item);
        }
        mgr->free("DeviceSpecificPopup");
    }
    GwCore* bar = child("SPECIAL_TOOLBAR");
    if (GwCore* buttons = mgr->load("ToolButtonDlg")) {
        GwCore* holder = buttons->child("ToolButton");
        // The buttons are moved out of the "ToolButton" holder first. The loop below then creates
        // every button on the bar, the kept "STATIC" items included.
        while (bar && holder && holder->child_count() > 0)
            holder->first_child()->reparent(bar);
        for (int i = 0; bar && i < bar->child_count(); ++i)
            mgr->create(bar->nth_child(i));
        mgr->free("ToolButtonDlg");
    }
    GwCore* functions = child("ID_DEVICE_FUNCTIONS");
    if (GwCore* popup = mgr->load("FuncPopup")) {
        // The function items are copied rather than moved, and the dialog is freed afterwards.
        for (int i = 0; functions && i < popup->child_count(); ++i)
            mgr->copy(popup->nth_child(i), functions);
        mgr->free("FuncPopup");
    }
    // Starts at index 1, so the first item is neither created nor rerouted here. Nested items are
    // rerouted as well.
    for (int i = 1; functions && i < functions->child_count(); ++i) {
        GwCore* item = functions->nth_child(i);
        mgr->create(item);
        RerouteDeviceFunction(item);
        item->walk_through_children([this](GwCore* inner) { RerouteDeviceFunction(inner); });
    }
}

int ApplFrameMgr::RerouteDeviceFunction(GwCore* item)
{
    // Items without an activate callback are left as they are.
    if (!item || !item->has_callback(GwCB_ACTIVATE))
        return 1;
    GwCallback own = item->lookup_callback(GwCB_ACTIVATE);
    item->remove_callbacks(GwCB_ACTIVATE);
    item->add_callback(GwCB_ACTIVATE, GwString("ApplFrameMgr::DeviceFunctions_CB"));
    // The item's own callback stays bound under GwCB_PROCESS instead of on activation, while
    // activation now calls DeviceFunctions_CB.
    own.reason = GwCB_PROCESS;
    item->add_bound_callback(own);
    return 1;
}
