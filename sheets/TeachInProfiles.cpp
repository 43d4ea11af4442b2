/*
 * Finds the factory profile that leaves the fewest differences from the present parameter values,
 * then prints those differences as a sheet. teachin_diff_profiles_offline loads each base command
 * file 3PRF0..3PRF9 from the device folder into the profile values and keeps the one with the
 * smallest count. It then layers each existing addition 3PRH0..3PRH9 on that base and keeps one
 * only if it lowers the count further. It reloads the winners, gathers the difference commands and
 * any extra commands into words, and prints. The first view of a run loads the layout settings,
 * and the static *_CB callbacks reach the member handlers through ViewTrampoline.
 */
#include "sheets/TeachInProfiles.h"

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"
#include "kit/GwRcMgr.h"
#include "sheets/ProfileSheetPrinter.h"
#include "sheets/SheetConstants.h"
#include "views/FileRepositoryInterface.h"
#include "views/ViewCallbacks.h"

#include <QFileInfo>

#include <memory>

// Shared by all views, so only the first TeachInProfiles constructed loads the layout file until
// something resets the flag.
bool TeachInProfiles::m_bPRINTPRFloaded = false;

namespace {

// Start value of the minimum search, so only a count below 10000 can ever be chosen.
constexpr int kNoCount = 10000;
constexpr int kProfileDigits = 10;
constexpr const char* kBasePrefix = "3PRF";
constexpr const char* kAdditionPrefix = "3PRH";
constexpr int kProfileTarget = 1;  // command files go into the profile values

// The information box for the time of the search.
class SearchInfo {
public:
    // The warning box appears on construction and is destroyed with the object, so it stays up
    // exactly as long as the SearchInfo lives. Copies are deleted so the box is destroyed only
    // once.
    SearchInfo() : m_pBox(ErrorHandler::info_msg(ErrorHandler::warning(sheets::kSearchingProfile))) {}
    ~SearchInfo() { ErrorHandler::msgbox_destroy(m_pBox); }
    SearchInfo(const SearchInfo&) = delete;
    SearchInfo& operator=(const SearchInfo&) = delete;

private:
    GwMessageBox* m_pBox;
};

}  // namespace

TeachInProfiles::TeachInProfiles(EwRepository* repository, const GwString& dialogName, GwCore* parent)
    : GwView(dialogName.str().c_str(), parent, repository, nullptr)
{
    // The flag is set even when load_printprf only asked the user, so a later view never asks
    // again.
    if (!m_bPRINTPRFloaded) {
        load_printprf();
        m_bPRINTPRFloaded = true;
    }
}

TeachInProfiles::~TeachInProfiles() = default;

int TeachInProfiles::load_printprf()
{
    // The user's copy is tried first. The first file that load_prf_file reads with result 1
    // becomes prfsettingfile, so a readable user file hides the shipped one.
    for (const GwString& path : {user_default_layout_file(), shipped_default_layout_file()}) {
        if (load_prf_file(path) == 1) {
            prfsettingfile = path;
            return 1;
        }
    }
    // Neither file was read. A null dialog counts as answer 0, so no selector appears, and the
    // dialog is freed whatever the answer.
    GwCore* question = gw_def_mgr()->load(sheets::kDefaultMissingDialog, m_pcoParent);
    const int answer = question ? question->go() : 0;
    gw_def_mgr()->free(sheets::kDefaultMissingDialog);
    if (answer == sheets::kDialogYes)
        choose_prf_file(m_pcoParent);
    return 1;
}

int TeachInProfiles::OnPrint(EwExtraCommands* extras, FileRepositoryInterface* files)
{
    teachin_diff_profiles_offline(extras, files);
    return 1;
}

int TeachInProfiles::load_command_file(FileRepositoryInterface* files, const GwString& path)
{
    return files->commandfile_to_repository(path, kProfileTarget);
}

void TeachInProfiles::teachin_diff_profiles_offline(EwExtraCommands* extras, FileRepositoryInterface* files)
{
    EwRepository* repository = m_pRepository;
    // Without a repository, a file interface or its device there is no folder to search, so
    // nothing is shown or printed.
    if (!repository || !files || !files->device())
        return;
    const GwString folder = files->device()->GetDeviceDir();
    auto pathOf = [&folder](const GwString& name) { return folder + name; };
    // Kept in a unique_ptr so each exit can reset it, closing the search box before an error box
    // appears or printing starts.
    std::unique_ptr<SearchInfo> info = std::make_unique<SearchInfo>();

    int best = kNoCount;
    GwString base;
    // Each base file that loads replaces the profile values, and its count is taken at once. Only
    // a strictly smaller count replaces best, so on a tie the lower digit wins. For example,
    // counts 7, 4 and 4 for 3PRF0..3PRF2 keep 3PRF1.
    for (int n = 0; n < kProfileDigits; ++n) {
        const GwString name = kBasePrefix + GwString::number(n);
        if (load_command_file(files, pathOf(name)) != 1)
            continue;
        if (const int count = repository->diff_measurement_method_1(); count < best) {
            best = count;
            base = name;
        }
    }
    // No base file loaded, or every count was 10000 or more.
    if (base.isEmpty()) {
        info.reset();
        ErrorHandler::show_error(ErrorHandler::error_msg(sheets::kNoBaseProfile));
        return;
    }

    GwString addition;
    bool additionSeen = false;
    // best still holds the chosen base's count, so an addition is kept only when base plus
    // addition leaves fewer than the base alone.
    for (int n = 0; n < kProfileDigits; ++n) {
        const GwString name = kAdditionPrefix + GwString::number(n);
        if (!QFileInfo::exists(pathOf(name).toQString()))
            continue;
        // The base is reloaded before each addition, so every addition is measured on top of the
        // base and not on the previous addition.
        if (load_command_file(files, pathOf(base)) != 1 || load_command_file(files, pathOf(name)) != 1)
            continue;
        additionSeen = true;
        if (const int count = repository->diff_measurement_method_1(); count < best) {
            best = count;
            addition = name;
        }
    }
    // The notice appears only when no addition both exists and loads, and the sheet still prints
    // with the base alone.
    if (!additionSeen)
        ErrorHandler::show_error(ErrorHandler::error_msg(sheets::kNoAddition));

    // The profile values still hold the last file tried, so the base and then the chosen addition
    // are loaded again before the differences are taken.
    for (const GwString& name : {base, addition}) {
        if (name.isEmpty())
            continue;
        if (load_command_file(files, pathOf(name)) != 1) {
            info.reset();
            ErrorHandler::show_error(ErrorHandler::error_msg(sheets::kProfileReloadFailed, 1) + pathOf(name));
            return;
        }
    }

    DynGwStringPtrArray lines;
    // Only a use_group_flag of exactly 1 gives the grouped form, and any other value gives one
    // line per parameter.
    difference_lines(*repository, use_group_flag == 1, lines);
    if (extras) {
        DynGwStringPtrArray* list = &lines;
        // Extra commands are appended after the difference lines.
        extras->AddExtrasToList(list);
    }
    // The names go first, so for example words becomes 3PRF1, 3PRH0, 3LTW3000, 3XY1, 3XZ2.
    printing_module_data_interface(base, addition, &lines);
    info.reset();
    print_profiles();
}

void TeachInProfiles::difference_lines(const EwRepository& repository, bool grouped, DynGwStringPtrArray& lines)
{
    DynGwStringPtrArray* target = &lines;
    if (!grouped) {
        repository.diff_profiles(true, target, true);
        return;
    }
    // A group's first command is kept whole, and later ones lose their "3"+name head and are
    // appended. For example, 3HSB19200, 3HSBD1 and 3HSBS1 become 3HSB19200D1S1. A command that
    // would push the line past kMaxSymbolText starts a new line with its head.
    for (int i = 0; i < repository.size(); ++i) {
        const EwDataSet* group = repository.at(i);
        if (!group)
            continue;
        DynGwStringPtrArray perParameter;
        DynGwStringPtrArray* list = &perParameter;
        group->diff_profiles(true, list, group->get_name(), true);
        const GwString head = "3" + group->get_name();
        GwString line;
        for (const GwString* command : perParameter) {
            if (!command)
                continue;
            const GwString rest = command->mid(head.length());
            if (line.isEmpty()) {
                line = *command;
            } else if (line.length() + rest.length() <= kMaxSymbolText) {
                line += rest;
            } else {
                lines.appendString(line);
                line = *command;
            }
        }
        // Flushes the group's last line, which the loop leaves pending.
        if (!line.isEmpty())
            lines.appendString(line);
    }
}

void TeachInProfiles::printing_module_data_interface(const GwString& base, const GwString& addition,
                                                     const DynGwStringPtrArray* lines)
{
    // words is replaced rather than appended to, and words_nbr is kept equal to its size.
    words.clear();
    words.push_back(base);
    if (!addition.isEmpty())
        words.push_back(addition);
    if (lines)
        for (const GwString* line : *lines)
            if (line)
                words.push_back(*line);
    words_nbr = static_cast<int>(words.size());
}

void TeachInProfiles::print_profiles()
{
    print_main_dxp_version();
}

int TeachInProfiles::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    return 1;
}

int TeachInProfiles::OnCreate(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // The dialog handlers only forward their arguments to the options dialog's functions and
    // return their result.
    return options_dia_cbcreate(w, e, ud);
}

int TeachInProfiles::OnOk(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return options_dia_ok_cbactivate(w, e, ud);
}

int TeachInProfiles::OnCancel(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return options_dia_cancel_cbactivate(w, e, ud);
}

int TeachInProfiles::OnFileOpen(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return printdialog_menu_open_cbactivate(w, e, ud);
}

int TeachInProfiles::OnFileSave(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return printdialog_menu_save_cbactivate(w, e, ud);
}

int TeachInProfiles::OnFileSaveAs(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return printdialog_menu_saveas_cbactivate(w, e, ud);
}

int TeachInProfiles::Create_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Each static callback has ViewTrampoline call the matching member handler of the widget's
    // TeachInProfiles view.
    return ViewTrampoline<TeachInProfiles, &TeachInProfiles::OnCreate>(w, e, ud);
}

int TeachInProfiles::Ok_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<TeachInProfiles, &TeachInProfiles::OnOk>(w, e, ud);
}

int TeachInProfiles::Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<TeachInProfiles, &TeachInProfiles::OnCancel>(w, e, ud);
}

int TeachInProfiles::FileOpen_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<TeachInProfiles, &TeachInProfiles::OnFileOpen>(w, e, ud);
}

int TeachInProfiles::FileSave_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<TeachInProfiles, &TeachInProfiles::OnFileSave>(w, e, ud);
}

int TeachInProfiles::FileSaveAs_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<TeachInProfiles, &TeachInProfiles::OnFileSaveAs>(w, e, ud);
}
