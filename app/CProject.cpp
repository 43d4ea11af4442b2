/*
 * The project life cycle shared by every kind. CreateNew asks for the kind; New, Open and
 * DetectProject fill the index-paired lists m_aKeys, m_aFiles and m_aTypes; EditMembers runs
 * CPrjDlgMgr on copies and rebuilds the lists from its answer; Save, SaveAs and Close persist or
 * discard them. A dropped member leaves empty entries instead of shifting the rest, so loops skip
 * empty keys. Member files are stored relative to m_sFolder, which SetPath sets, and
 * GetAbsolutePath resolves them. Transfers open a gateway to one member at a time through the
 * document's interface and move that member's script between its file and the device.
 */
#include "app/CProject.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CNetworkProject.h"
#include "app/CPrjDlgMgr.h"
#include "app/CQZTProject.h"
#include "app/CRedundantQZTProject.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/MemberListReply.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "pages/CDlgHandler.h"
#include "views/CFileSelector.h"
#include "views/FileRepositoryInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace project;

namespace {

GwString infoText(unsigned number, const GwString& first = GwString(), const GwString& second = GwString())
{
    return ErrorHandler::GetStr(number, "SetupInfos", first, second);
}

// Runs the file selector with the project's title, filter and start folder; empty when cancelled.
GwString chooseFile(int mode, unsigned title, const GwString& filter, const GwString& folder)
{
    CFileSelector selector(kFileSelector, ErrorHandler::GetParent(), mode);
    selector.SetFilter(filter);
    selector.set_title(infoText(title));
    if (selector.Go(folder) != app::kAnswerOk)
        return GwString();
    return selector.GetFilename();
}

// Copies a file over the target; a source that is the target stays as it is.
bool copyOver(const GwString& source, const GwString& target)
{
    // The copy goes to a sibling ".copying" file first, and only a successful copy replaces the
    // target by rename. A failed copy leaves the existing target untouched.
    const QString from = QFileInfo(GwToQString(source)).absoluteFilePath();
    const QString to = QFileInfo(GwToQString(target)).absoluteFilePath();
    // Copying a file onto itself succeeds only if that file exists.
    if (from == to)
        return QFileInfo::exists(from);
    const QString temporary = to + ".copying";
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    // The copy is made owner-writable so the member script can be written later, for example by
    // WriteMemberType, even when the source was read-only.
    QFile::setPermissions(temporary, QFile::permissions(temporary) | QFileDevice::WriteOwner);
    QFile::remove(to);
    if (QFile::rename(temporary, to))
        return true;
    QFile::remove(temporary);
    return false;
}

void reportNotWritten(const GwString& path)
{
    ErrorHandler::show_error(ErrorHandler::error_msg(msg::kNotWritten, 1) + path);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// the kind's operations

bool CProject::OpenMemberChannel(CDevRepoIf* device)
{
    if (!device)
        return false;
    // The gateway opened is the one for m_sCurrentMember. CreateMemberScript sets that member only
    // around this call.
    const bool opened = device->OpenGateway(m_sCurrentMember, true);
    CDevRepoIf::set_connection_status(opened);
    return opened;
}

bool CProject::CloseMemberChannel(CDevRepoIf* device)
{
    if (!device)
        return false;
    const bool closed = device->CloseGateway(true);
    CDevRepoIf::set_connection_status(closed);
    return closed;
}

bool CProject::Detect(const GwString& path, CDeviceDoc& document, bool showDialog)
{
    // If detection fails, FinishDetection never runs and the project is not marked open.
    return DetectChannels(path, document) && FinishDetection(document, showDialog);
}

bool CProject::DetectChannels(const GwString& path, CDeviceDoc& document)
{
    // Path, members, the cancel flag and the not-added keys are all reset, so a second detection
    // starts from nothing.
    SetPath(path);
    ClearMembers();
    m_bDetectionCancelled = false;
    m_aNotAdded.clear();
    // Without an interface, SetInterface is called with an empty name before the interface is
    // used.
    if (!document.GetInterface())
        document.SetInterface(GwString());
    CloseMemberChannel(document.GetInterface());
    const GwString found = DetectMembers(document.GetInterface());
    // An empty member reply means nothing was detected, and the project stays unopened.
    if (found.isEmpty())
        return false;
    GwString rest = found;
    // The reply is split on whitespace, one key per token. After the user cancels a file choice,
    // the remaining admitted keys are only collected for the report.
    for (GwString key = rest.nextToken(" \t\r\n"); !key.isEmpty(); key = rest.nextToken(" \t\r\n")) {
        if (!AdmitKey(key))
            continue;
        if (m_bDetectionCancelled) {
            m_aNotAdded.push_back(key);
            continue;
        }
        CDevRepoIf* device = document.GetInterface();
        if (!device->OpenGateway(key, true)) {
            ErrorHandler::show_error(infoText(msg::kMemberNoGateway, key));
            continue;
        }
        GwString file;
        if (!DetectionGoesOn(key, file))
            continue;
        // The connected device is asked to identify itself. Its name, read back through the static
        // getter, becomes the member's type, and an empty name gives kNotSupported.
        device->AskConnectedID();
        GwString type = CDevRepoIf::GetConnectedDeviceName();
        if (type.isEmpty())
            type = kNotSupported;
        AppendMember(key, file, type);
        // The new member is the last entry. Its script is uploaded from the device into the file
        // just named, with mode -1.
        CreateMemberScript(true, document, static_cast<int>(m_aKeys.size()) - 1, -1);
    }
    return true;
}

bool CProject::FinishDetection(CDeviceDoc& document, bool showDialog)
{
    // All keys skipped after a cancel are reported by label in one message.
    if (!m_aNotAdded.empty()) {
        GwString labels;
        for (const GwString& key : m_aNotAdded)
            labels += "\n" + GetLabelOfKey(key);
        ErrorHandler::show_error(infoText(msg::kMembersNotAdded, labels));
        m_aNotAdded.clear();
    }
    if (showDialog)
        EditMembers(true, document);
    // The project counts as open even when no member was added.
    m_bOpen = true;
    return true;
}

bool CProject::AdmitKey(const GwString& key)
{
    if (!GetLabelOfKey(key).isEmpty())
        return true;
    // An unknown key is admitted only if it is exactly two digits, and it then becomes a candidate
    // labeled with the member text plus the key. Example: "07" is added as a candidate; "7" and
    // "A7" are rejected.
    const bool channel =
        key.length() == 2 && key.at(0) >= '0' && key.at(0) <= '9' && key.at(1) >= '0' && key.at(1) <= '9';
    if (channel)
        AddCandidate(key, infoText(msg::kMemberLabel) + key);
    return channel;
}

bool CProject::DetectionGoesOn(const GwString& key, GwString& file)
{
    // An empty name from MakeMemberFileName means the user cancelled. From then on every key goes
    // to m_aNotAdded.
    if (!m_bDetectionCancelled) {
        file = MakeMemberFileName(key);
        m_bDetectionCancelled = file.isEmpty();
    }
    if (m_bDetectionCancelled)
        m_aNotAdded.push_back(key);
    return !m_bDetectionCancelled;
}

bool CProject::WriteMemberType(CDeviceDoc& document, const GwString& script, const GwString& key)
{
    GwString type;
    if (document.ReadScriptHeader(script, type) <= 0)
        return false;
    // The interface for the script's type is built only to ask for its network-address parameter
    // name, and is freed on return. A type without one writes nothing and still returns true.
    const std::unique_ptr<CDevRepoIf> probe(document.NewInterfaceFor(type));
    const GwString addressKey = probe ? probe->GetNetworkIDKey() : GwString();
    if (!addressKey.isEmpty() && !FileRepositoryInterface::WriteParameterEntry(script, addressKey, key)) {
        reportNotWritten(script);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// life of a project

std::unique_ptr<CProject> CProject::CreateNew(CDeviceDoc& document)
{
    (void)document;
    // The document is not used. The kind dialog is freed on every path, including when its list is
    // missing.
    GwCore* dialog = gw_def_mgr()->load(kKindDialog, ErrorHandler::GetParent());
    std::unique_ptr<CProject> project;
    GwCore* list = dialog ? dialog->child("ID_SELECT") : nullptr;
    if (list) {
        list->delete_all_items();
        for (const unsigned kind : {msg::kNetworkKind, msg::kControllerKind, msg::kRedundantKind})
            list->add_item(infoText(kind));
        list->select_item(0);
        const int answer = RunDialog(dialog);
        const int chosen = list->selected_item();
        // Cancel, or no selection, returns null. A text that matches neither the redundant nor the
        // controller kind falls back to the network kind.
        if (answer != app::kAnswerCancel && chosen >= 0) {
            const GwString text = list->item_text(chosen);
            if (text == infoText(msg::kRedundantKind))
                project = std::make_unique<CRedundantQZTProject>();
            else if (text == infoText(msg::kControllerKind))
                project = std::make_unique<CQZTProject>();
            else
                project = std::make_unique<CNetworkProject>();
        }
    }
    gw_def_mgr()->free(kKindDialog);
    return project;
}

std::unique_ptr<CProject> CProject::CreateNewWithFile(CDeviceDoc& document, GwString* file)
{
    std::unique_ptr<CProject> project = CreateNew(document);
    if (!project)
        return nullptr;
    *file = chooseFile(1, msg::kNewTitle, project->GetFileFilter(), gb_InitMgr->GetProjectPath());
    if (file->isEmpty())
        return nullptr;
    return project;
}

std::unique_ptr<CProject> CProject::NewProject(CDeviceDoc& document)
{
    GwString file;
    std::unique_ptr<CProject> project = CreateNewWithFile(document, &file);
    if (project)
        project->New(file, document);
    return project;
}

std::unique_ptr<CProject> CProject::DetectProject(CDeviceDoc& document)
{
    GwString file;
    std::unique_ptr<CProject> project = CreateNewWithFile(document, &file);
    if (!project)
        return nullptr;
    // A device type chosen since the connection was made brought an interface of its own.
    document.AttachConnection();
    CDevRepoIf* device = document.GetInterface();
    // Project transfer start is sent before detection. Transfer end is sent on both the failure
    // path and the success path.
    if (device)
        device->Command(app::kProjectTransferStart, true);
    if (!project->Detect(file, document, true)) {
        if (document.GetInterface())
            document.GetInterface()->Command(app::kProjectTransferEnd, true);
        return nullptr;
    }
    // On success the last member gateway is closed before the transfer end.
    project->CloseMemberChannel(document.GetInterface());
    document.GetInterface()->Command(app::kProjectTransferEnd, true);
    return project;
}

std::unique_ptr<CProject> CProject::KindOfFile(const GwString& path)
{
    // The suffix is upper-cased and given a leading dot, then compared with each upper-cased
    // extension constant. Example: "a.XyZ" gives ".XYZ". An unknown suffix returns null.
    const GwString extension = GwFromQString(QFileInfo(GwToQString(path)).suffix()).upper();
    if ("." + extension == GwString(kNetworkExtension).upper())
        return std::make_unique<CNetworkProject>();
    if ("." + extension == GwString(kControllerExtension).upper())
        return std::make_unique<CQZTProject>();
    if ("." + extension == GwString(kRedundantExtension).upper())
        return std::make_unique<CRedundantQZTProject>();
    return nullptr;
}

std::unique_ptr<CProject> CProject::OpenProject(CDeviceDoc& document, const GwString& path)
{
    GwString file = path;
    if (file.isEmpty()) {
        // The kinds' filters joined: network, controller, redundant controller.
        const GwString filter = CNetworkProject().GetFileFilter() + "|" + CQZTProject().GetFileFilter() + "|" +
                                CRedundantQZTProject().GetFileFilter();
        // Mode 0 is used here for opening, where naming a new file uses mode 1.
        file = chooseFile(0, msg::kOpenTitle, filter, gb_InitMgr->GetProjectPath());
        if (file.isEmpty())
            return nullptr;
    }
    std::unique_ptr<CProject> project = KindOfFile(file);
    if (!project) {
        ErrorHandler::show_error(ErrorHandler::error_msg(msg::kNoProjectFile));
        return nullptr;
    }
    // The file must be a regular, readable file. The probe only checks this and is closed before
    // Open reads the file.
    QFile probe(GwToQString(file));
    if (!QFileInfo(probe).isFile() || !probe.open(QIODevice::ReadOnly)) {
        ErrorHandler::show_error(ErrorHandler::GetStr(msg::kCannotOpen, "Errors", file));
        return nullptr;
    }
    probe.close();
    project->Open(file, document);
    return project;
}

bool CProject::New(const GwString& path, CDeviceDoc& document)
{
    SetPath(path);
    ClearMembers();
    // The member dialog is not forced, so it can be cancelled. The project is open even then, with
    // no members.
    EditMembers(false, document);
    m_bOpen = true;
    return true;
}

bool CProject::Open(const GwString& path, CDeviceDoc& document)
{
    SetPath(path);
    ClearMembers();
    ReadProjectFile();
    // Member scripts that are missing or unreadable are dropped, and the member dialog is then
    // forced.
    CheckMemberFiles(document);
    m_bOpen = true;
    return true;
}

bool CProject::Close()
{
    // The user is asked only when the project is open and modified. "No" closes without saving.
    if (m_bOpen && m_bModified) {
        const int answer = ErrorHandler::Question("DXPMain", infoText(msg::kCloseQuestion, GetProjectName()),
                                                  app::kButtonsYesNoCancel);
        if (answer == app::kAnswerCancel)
            return false;
        // A save that failed keeps the project: its members would otherwise be lost unseen.
        if (answer == app::kAnswerYes && !Save())
            return false;
    }
    ClearMembers();
    m_bOpen = false;
    return true;
}

bool CProject::Save()
{
    if (!WriteProjectFile()) {
        reportNotWritten(m_sFilePath);
        return false;
    }
    // The modified flag is cleared only after the project file was written.
    m_bModified = false;
    return true;
}

bool CProject::SaveAs(const GwString& path)
{
    // The old folder and files are kept to resolve the members' old relative files after SetPath
    // has moved m_sFolder.
    const GwString oldFolder = m_sFolder;
    const std::vector<GwString> oldFiles = m_aFiles;
    const GwString oldPath = m_sFilePath;
    SetPath(path);
    std::vector<GwString> newFiles = m_aFiles;
    for (size_t i = 0; i < m_aKeys.size(); ++i) {
        if (m_aKeys[i].isEmpty())
            continue;
        const GwString name = MakeMemberFileName(m_aKeys[i]);
        if (name.isEmpty()) {
            // Nothing is copied until every member has its new name.
            SetPath(oldPath);
            return false;
        }
        newFiles[i] = name;
    }
    bool copied = true;
    for (size_t i = 0; i < m_aKeys.size(); ++i) {
        if (m_aKeys[i].isEmpty())
            continue;
        // Example: old folder "/a" with file "..\x\p_01.scl" resolves to "/x/p_01.scl".
        GwString from = oldFiles[i];
        from.replaceAll("\\", "/");
        const GwString absoluteSource =
            GwFromQString(QDir::cleanPath(QDir(GwToQString(oldFolder)).absoluteFilePath(GwToQString(from))));
        const GwString target = GetAbsolutePath(newFiles[i]);
        if (!copyOver(absoluteSource, target)) {
            reportNotWritten(target);
            copied = false;
        }
        // The new name is recorded even when the copy failed. The error for it has already been
        // shown.
        m_aFiles[i] = newFiles[i];
    }
    // Save runs even after a failed copy. The result is true only if both the copies and the save
    // succeeded.
    return Save() && copied;
}

bool CProject::EditMembers(bool forced, CDeviceDoc& document)
{
    CPrjDlgMgr dialog(kMemberDialog, ErrorHandler::GetParent(), m_aKeys, m_aFiles, m_aTypes, &document);
    GwCore* window = dialog.dialog();
    // Without a dialog window, the members stay as they were and true is returned.
    if (!window)
        return true;
    // When forced, Cancel is disabled and the window cannot be closed by the user. Only OK leaves
    // it.
    dialog.EnableChild("ID_CANCEL", !forced);
    window->set_user_closable(!forced);
    dialog.SetCandidates(m_aCandidateKeys, m_aCandidateLabels);
    // The base controller control is enabled for every kind except the network kind.
    dialog.EnableChild("ID_BASE_CONTROLLER", GetType() != kNetworkProject);
    // Any answer but OK keeps the current lists.
    if (RunDialog(window) != app::kAnswerOk)
        return true;
    m_bModified = true;
    ClearMembers();
    const auto& keys = dialog.GetKeys();
    const auto& files = dialog.GetFiles();
    const auto& types = dialog.GetTypes();
    // The rebuild closes holes. Empty keys and kNotSupported types are left out, so dialog keys
    // {"01","","03"} become {"01","03"}.
    for (size_t i = 0; i < keys.size(); ++i) {
        const GwString type = i < types.size() ? types[i] : GwString(kNotSupported);
        if (keys[i].isEmpty() || type == kNotSupported)
            continue;
        AppendMember(keys[i], i < files.size() ? files[i] : GwString(), type);
    }
    // An added member's file entry holds the base script's absolute path. The member gets its own
    // file name, the base is copied there, and the member's key is written into the copy.
    for (const GwString& added : dialog.GetAddedKeys()) {
        if (added.isEmpty())
            continue;
        for (size_t i = 0; i < m_aKeys.size(); ++i) {
            if (m_aKeys[i] != added)
                continue;
            const GwString base = m_aFiles[i];
            const GwString name = MakeMemberFileName(added);
            // A cancelled name choice drops the member, emptying its entries.
            if (name.isEmpty()) {
                DropMember(i);
                break;
            }
            const GwString target = GetAbsolutePath(name);
            m_aFiles[i] = name;
            if (!copyOver(base, target)) {
                reportNotWritten(target);
                break;
            }
            WriteMemberType(document, target, added);
            break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// transfers and members

bool CProject::CreateMemberScript(bool upload, CDeviceDoc& document, int index, int mode)
{
    // The index must name a non-empty member; otherwise the call returns false without touching
    // the document.
    if (index < 0 || index >= static_cast<int>(m_aKeys.size()) || m_aKeys[static_cast<size_t>(index)].isEmpty())
        return false;
    const auto at = static_cast<size_t>(index);
    const GwString key = m_aKeys[at];
    const GwString type = at < m_aTypes.size() ? m_aTypes[at] : GwString(kNotSupported);
    // The document switches to the member's type. kNotSupported, or a type it cannot switch to,
    // returns false.
    if (type == kNotSupported || !document.SetDeviceType(type))
        return false;
    if (CDlgHandler* root = document.GetPageRoot())
        if (GwCore* pages = root->GetParentDialog())
            pages->hide();
    CDevRepoIf* device = document.GetInterface();
    document.AttachConnection();
    const GwString folder = device->GetDeviceDir();
    // The current member is set only while its gateway opens, then restored. The gateway stays
    // open after the call.
    const GwString previous = m_sCurrentMember;
    m_sCurrentMember = key;
    const bool channel = OpenMemberChannel(device);
    m_sCurrentMember = previous;
    if (!channel)
        return false;
    GwMessageBox* box =
        ErrorHandler::info_msg(infoText(upload ? msg::kUploadingMember : msg::kDownloadingMember, key));
    FileRepositoryInterface* files = document.GetFileInterface();
    const GwString commandFile = folder + device->GetDefaultCmdFile();
    const GwString script = GetMemberFile(key);
    bool result = false;
    if (files && !script.isEmpty()) {
        // The device's default command file is loaded into the repository once with flag 1, then
        // again with flag 0.
        files->commandfile_to_repository(commandFile, 1);
        files->commandfile_to_repository(commandFile, 0);
        if (upload) {
            // An upload reads the device into the repositories and writes them into the member
            // script, using the template "scl_000.tpl" in the device folder. A write result of 0
            // or less counts as a failure.
            result = device->Upload(document.GetRepository(), document.GetOperatingDataRepository(),
                                    document.GetExtraCommands());
            if (result)
                result = files->repository_to_scriptfile(document.GetExtraCommands(), script, 0,
                                                         folder + "scl_000.tpl") > 0;
        } else {
            files->scriptfile_to_repository(document.GetExtraCommands(), script, box, commandFile);
            result = device->Download(document.GetRepository(), document.GetExtraCommands(), mode);
        }
        // The device is put into operation after either transfer, whatever the result.
        device->DeviceIntoOperation();
    }
    // Both info boxes are destroyed on every path that got past the channel.
    ErrorHandler::msgbox_destroy(box);
    ErrorHandler::msgbox_destroy(ErrorHandler::info_box());
    return result;
}

bool CProject::ShowResult(bool upload, CDeviceDoc& document, int mode)
{
    GwCore* dialog = gw_def_mgr()->load(kResultDialog, ErrorHandler::GetParent());
    if (!dialog)
        return false;
    dialog->set_title(infoText(upload ? msg::kUploadResult : msg::kDownloadResult));
    GwCore* list = dialog->child("ID_RES_LIST");
    if (!list) {
        gw_def_mgr()->free(kResultDialog);
        return false;
    }
    dialog->show();
    list->delete_all_items();
    // Sorting is off, so the rows keep the members' order.
    list->set_sorting(0);
    if (CDevRepoIf* device = document.GetInterface())
        device->Command(app::kProjectTransferStart, true);
    for (size_t i = 0; i < m_aKeys.size(); ++i) {
        if (m_aKeys[i].isEmpty())
            continue;
        const GwString line = m_aKeys[i] + "|" + m_aFiles[i];
        // Each member is transferred in list order. A failure shows an error and gives the row
        // kRed in place of kBlack.
        const bool ok = CreateMemberScript(upload, document, static_cast<int>(i), mode);
        const int row = list->add_item(line);
        if (!ok)
            ErrorHandler::show_error(infoText(msg::kMemberFailed, m_aFiles[i]));
        list->set_row_colours(row, kWhite, ok ? kBlack : kRed);
    }
    // The result dialog runs only after all transfers are done. The last gateway is closed after
    // it, then transfer end is sent.
    RunDialog(dialog);
    CloseMemberChannel(document.GetInterface());
    if (CDevRepoIf* device = document.GetInterface())
        device->Command(app::kProjectTransferEnd, true);
    gw_def_mgr()->free(kResultDialog);
    return true;
}

bool CProject::StoreParameter(CDeviceDoc& document, const GwString& name, const std::vector<bool>& chosen)
{
    FileRepositoryInterface* files = document.GetFileInterface();
    GwString failed;
    for (size_t i = 0; i < m_aKeys.size(); ++i) {
        // A flag vector shorter than the member list leaves the remaining members unchosen.
        if (m_aKeys[i].isEmpty() || i >= chosen.size() || !chosen[i])
            continue;
        const GwString script = GetMemberFile(m_aKeys[i]);
        if (!files || script.isEmpty() || !files->WriteOneParameter(script, name))
            failed += "\n" + (script.isEmpty() ? m_aFiles[i] : script);
    }
    if (!failed.isEmpty())
        ErrorHandler::show_error(ErrorHandler::error_msg(msg::kStoreFailed) + failed);
    // Failures are collected into one message. The result is true only when no chosen member
    // failed.
    return failed.isEmpty();
}

bool CProject::StoreParameterInAll(CDeviceDoc& document, const GwString& name)
{
    // Failures are shown by StoreParameter, but true is returned regardless.
    StoreParameter(document, name, std::vector<bool>(m_aKeys.size(), true));
    return true;
}

bool CProject::StoreParameterInSelected(CDeviceDoc& document, const GwString& name)
{
    const GwString dialogName = GetMemberDialogName();
    GwCore* dialog = gw_def_mgr()->load(dialogName.c_str(), ErrorHandler::GetParent());
    if (!dialog)
        return false;
    if (GwCore* label = dialog->child("ID_LBL"))
        label->set_text(infoText(msg::kSelectLabel, "\n", name));
    GwCore* select = dialog->child("ID_SELECT");
    if (select) {
        // Every toggle is disabled, then only those whose name is a member key are enabled.
        for (int i = 0; i < select->child_count(); ++i)
            select->nth_child(i)->set_enabled(false);
        for (const GwString& key : m_aKeys)
            if (GwCore* toggle = key.isEmpty() ? nullptr : select->child(key))
                toggle->set_enabled(true);
    }
    const int answer = RunDialog(dialog);
    // Toggle values are read after the dialog ends but before it is freed. Cancel then stores
    // nothing.
    std::vector<bool> chosen(m_aKeys.size(), false);
    for (size_t i = 0; i < m_aKeys.size() && select; ++i)
        if (GwCore* toggle = m_aKeys[i].isEmpty() ? nullptr : select->child(m_aKeys[i]))
            chosen[i] = toggle->value() != 0;
    gw_def_mgr()->free(dialogName.c_str());
    if (answer == app::kAnswerCancel)
        return false;
    StoreParameter(document, name, chosen);
    return true;
}

GwString CProject::GetMemberFile(const GwString& key) const
{
    if (key.isEmpty())
        return GwString();
    for (size_t i = 0; i < m_aKeys.size(); ++i)
        if (m_aKeys[i] == key)
            return i < m_aFiles.size() ? GetAbsolutePath(m_aFiles[i]) : GwString();
    return GwString();
}

void CProject::FillMemberMenu(GwCore* menu) const
{
    if (!menu)
        return;
    // Existing items are deleted from the last one backwards, until none is left.
    while (menu->child_count() > 0)
        delete menu->nth_child(menu->child_count() - 1);
    const GwString current = GetCurrentLabel();
    for (const GwString& key : m_aKeys) {
        if (key.isEmpty())
            continue;
        const GwString label = GetLabelOfKey(key);
        // Each member gets a radio toggle named and labeled by its label. Only the one equal to
        // the current label is checked.
        auto* item = new GwCore(GwKind::ToggleItem, label, menu);
        item->set_text(label);
        item->set_radio_indicator(true);
        item->set_value(label == current ? 1 : 0);
        item->show();
    }
}

// ---------------------------------------------------------------------------------------------
// accessors, paths

GwString CProject::GetProjectName() const
{
    return GwFromQString(QFileInfo(GwToQString(m_sFilePath)).fileName());
}

GwString CProject::GetLabelOfKey(const GwString& key) const
{
    for (size_t i = 0; i < m_aCandidateKeys.size(); ++i)
        if (m_aCandidateKeys[i] == key)
            return m_aCandidateLabels[i];
    return GwString();
}

GwString CProject::GetKeyOfLabel(const GwString& label) const
{
    for (size_t i = 0; i < m_aCandidateLabels.size(); ++i)
        if (m_aCandidateLabels[i] == label)
            return m_aCandidateKeys[i];
    return GwString();
}

void CProject::SetPath(const GwString& path)
{
    const QFileInfo info(GwToQString(path));
    m_sFilePath = GwFromQString(info.absoluteFilePath());
    m_sFolder = GwFromQString(info.absolutePath());
    // The folder also becomes the init manager's project path, so later file selectors start
    // there.
    gb_InitMgr->SetProjectPath(m_sFolder);
}

GwString CProject::GetAbsolutePath(const GwString& relative) const
{
    GwString path = relative;
    // Project files of the other system separate folders with "\".
    path.replaceAll("\\", "/");
    // Only names ending in the script extension resolve; anything else gives an empty path. The
    // name is lower-cased before the comparison, so an extension constant with upper-case letters
    // would never match.
    if (path.isEmpty() || !path.lower().endsWith(kScriptExtension))
        return GwString();
    return GwFromQString(QDir::cleanPath(QDir(GwToQString(m_sFolder)).absoluteFilePath(GwToQString(path))));
}

GwString CProject::RelativeToFolder(const GwString& absolute) const
{
    GwString relative = GwFromQString(QDir(GwToQString(m_sFolder)).relativeFilePath(GwToQString(absolute)));
    // Where no relative path exists, relativeFilePath returns the absolute one, and it is kept
    // unchanged.
    if (QFileInfo(GwToQString(relative)).isAbsolute())
        return relative;
    relative.replaceAll("/", "\\");
    // Example: with folder "/p", "/p/a_01.scl" becomes kBesideProjectFile + "a_01.scl", and
    // "/q/b.scl" becomes "..\q\b.scl".
    return relative.startsWith("..") ? relative : kBesideProjectFile + relative;
}

GwString CProject::MakeMemberFileName(const GwString& key)
{
    const QFileInfo info(GwToQString(m_sFilePath));
    // Example: project "/p/plant.prj" with key "05" proposes "/p/plant_05" followed by the script
    // extension.
    GwString path = GwFromQString(info.absolutePath() + "/" + info.completeBaseName()) + "_" + key + kScriptExtension;
    // Asked again for every existing file the user picks, until one is confirmed or the choice cancelled.
    while (QFileInfo::exists(GwToQString(path))) {
        const GwString question = ErrorHandler::warning(msg::kFileExists) + "\n" + path;
        // Yes keeps the existing file as the member's file.
        if (ErrorHandler::Question(ErrorHandler::error_msg(msg::kQuestionTitle), question, app::kButtonsYesNo)
            == app::kAnswerYes)
            break;
        // Cancelling the selector returns an empty name, and callers treat that as a cancel.
        path = chooseFile(1, msg::kMemberFileTitle, "Scripts (*.scl)|*.scl", gb_InitMgr->GetProjectPath());
        if (path.isEmpty())
            return GwString();
    }
    return RelativeToFolder(path);
}

void CProject::CheckMemberFiles(CDeviceDoc& document)
{
    bool dropped = false;
    for (size_t i = 0; i < m_aKeys.size(); ++i) {
        if (m_aKeys[i].isEmpty())
            continue;
        // A key AdmitKey rejects counts as a missing script. Note that AdmitKey adds any unknown
        // two-digit key as a candidate.
        const GwString script = AdmitKey(m_aKeys[i]) ? GetMemberFile(m_aKeys[i]) : GwString();
        QFile file(GwToQString(script));
        if (!script.isEmpty() && QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly))
            continue;
        ErrorHandler::show_error(infoText(msg::kScriptMissing, m_aFiles[i], "\n\n"));
        DropMember(i);
        dropped = true;
    }
    // After any drop, the forced member dialog lets the user repair the list.
    if (dropped)
        EditMembers(true, document);
}

// ---------------------------------------------------------------------------------------------
// member lists

void CProject::AddCandidate(const GwString& key, const GwString& label)
{
    m_aCandidateKeys.push_back(key);
    m_aCandidateLabels.push_back(label);
}

void CProject::AddNumberedCandidates(int count)
{
    const GwString label = infoText(msg::kMemberLabel);
    for (int number = 1; number <= count; ++number) {
        // Numbers are zero-padded to two digits, so 7 gives "07" and 12 gives "12". A count of 0
        // or less adds nothing.
        const GwString key = (number < 10 ? "0" : "") + GwString::number(number);
        AddCandidate(key, label + key);
    }
}

void CProject::AppendControllerMember(CDeviceDoc& document, const GwString& key)
{
    if (m_bDetectionCancelled) {
        m_aNotAdded.push_back(key);
        return;
    }
    // Any member gateway is closed before the controller's own script is named and uploaded.
    if (CDevRepoIf* device = document.GetInterface())
        device->CloseGateway(true);
    GwString file;
    if (!DetectionGoesOn(key, file))
        return;
    AppendMember(key, file, kControllerType);
    CreateMemberScript(true, document, static_cast<int>(m_aKeys.size()) - 1, -1);
}

void CProject::AppendMember(const GwString& key, const GwString& file, const GwString& type)
{
    m_aKeys.push_back(key);
    m_aFiles.push_back(file);
    m_aTypes.push_back(type);
    // m_nCount counts the members added, and DropMember subtracts the ones it empties, while the
    // lists keep their holes.
    ++m_nCount;
}

void CProject::ClearMembers()
{
    m_aKeys.clear();
    m_aFiles.clear();
    m_aTypes.clear();
    m_nCount = 0;
}

void CProject::DropMember(size_t index)
{
    if (index >= m_aKeys.size())
        return;
    m_aKeys[index].clear();
    m_aFiles[index].clear();
    m_aTypes[index].clear();
    --m_nCount;
}

GwString CProject::ParseNetworkMembers(const GwString& reply)
{
    GwString result;
    // Each member of the parsed reply is put on its own line, every one ending in "\n".
    for (const GwString& member : protocol::ReadMemberListReply(reply).members)
        result += member + "\n";
    return result;
}
