// ScriptFiles: the document's script files - open, save, the header check, the save question, the
// startup and assistant scripts and a project member's script.

#include "app/ScriptFiles.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CProject.h"
#include "app/DeviceSession.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolConstants.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "pages/CDlgHandler.h"
#include "views/CFileSelector.h"
#include "views/FileRepositoryInterface.h"
#include "views/ScriptFileReader.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The text with its control bytes written as "\xHH": a garbled type (a NUL, a stray CR) is named
// in a message as it stands in the file, not cut short or broken over lines.
GwString visibleBytes(const GwString& text)
{
    std::string shown;
    for (const char c : text.str()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return GwString(shown);
}

}  // namespace

int ScriptFiles::ReadScriptHeader(const GwString& fileName, GwString& deviceType)
{
    if (fileName.isEmpty())
        return 0;
    const ScriptHeader header = ScriptFileReader::read_header(fileName);
    if (!header.opened) {
        ErrorHandler::show_error(ErrorHandler::GetStr(app::kErrCannotOpen, "Errors", fileName));
        return 0;
    }
    if (!header.hasHeader) {
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrNoScriptHeader, 1) + fileName);
        return 0;
    }
    if (!header.hasTarget) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnNoTargetSection, 1) + fileName);
        return 0;
    }
    if (header.type.isEmpty()) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnNoType1, 1) + "\n" +
                                 ErrorHandler::warning(app::kWarnNoType2, 1) + fileName);
        return 0;
    }
    // A type no family knows gives the interface for unrecognised devices: refused here, before a
    // caller asks about it or gives up the document for a device type that cannot be set.
    const GwString type = header.type == "785" ? GwString("78x") : header.type;
    const std::unique_ptr<CDevRepoIf> probe = CDeviceDoc::NewInterfaceFor(type);
    deviceType = probe ? probe->GetDeviceName() : GwString();
    if (deviceType.isEmpty() || probe->GetDeviceID() == protocol::kUnknownId) {
        deviceType.clear();
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnNoType1, 1) + "\n" +
                                 ErrorHandler::GetStr(app::kWarnUnknownType, "Warnings", visibleBytes(type), fileName));
        return 0;
    }
    return 1;
}

bool ScriptFiles::CheckScriptDeviceType(const GwString& deviceType)
{
    if (!device() || device()->GetDeviceName().contains(deviceType))
        return true;
    return AskForOtherType(deviceType, device()->GetDeviceName());
}

bool ScriptFiles::AskForOtherType(const GwString& scriptType, const GwString& deviceName)
{
    const GwString text = ErrorHandler::warning(app::kWarnOtherDevice1, 1) +
        ErrorHandler::warning(app::kWarnOtherDevice2) + scriptType + "\n" +
        ErrorHandler::warning(app::kWarnOtherDevice3) + deviceName;
    return ErrorHandler::Question(ErrorHandler::error_msg(app::kErrScriptTypeTitle), text, app::kButtonsYesNo) ==
        app::kAnswerYes;
}

int ScriptFiles::LoadScript(const GwString& fileName, const GwString& deviceType, GwMessageBox*& box)
{
    if (!m_rDocument.SetDeviceType(deviceType, CDeviceDoc::PageRead::Later) || !files())
        return 0;
    const int read = files()->scriptfile_to_repository(m_rDocument.GetExtraCommands(), fileName, box, GwString());
    m_rDocument.ReadViews();
    return read;
}

void ScriptFiles::TakeScript(const GwString& fileName)
{
    if (m_rDocument.Frame())
        m_rDocument.Frame()->UpdateFileMenu(fileName);
    files()->set_filename(fileName);
    RefreshFrame();
}

void ScriptFiles::OpenStartupScript(const GwString& fileName)
{
    if (fileName.isEmpty())
        return;
    GwString type;
    // As File > Open does: the header check says what is wrong with the script, and one that was
    // not read is named, so the window is never empty without a word.
    if (ReadScriptHeader(fileName, type) <= 0) {
        ReportUnreadHeader(fileName);
        return;
    }
    GwMessageBox* box = nullptr;
    const int read = LoadScript(fileName, type, box);
    ErrorHandler::msgbox_destroy(box);
    if (read > 0)
        TakeScript(fileName);
    else
        ReportNotRead(fileName);
    if (repository())
        repository()->ResetChanged();
}

void ScriptFiles::ReportUnreadHeader(const GwString& fileName)
{
    // The header check has said why; a file that is not there is named as such once more.
    if (!QFileInfo::exists(GwToQString(fileName)))
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileMissing, 1) + fileName);
}

void ScriptFiles::ReportNotRead(const GwString& fileName)
{
    const unsigned text = QFileInfo::exists(GwToQString(fileName)) ? app::kErrScriptNotRead : app::kErrFileMissing;
    ErrorHandler::show_error(ErrorHandler::error_msg(text, 1) + fileName);
}

GwString ScriptFiles::OtherFamilyThan(const GwString& deviceType, bool& connectedDevice) const
{
    connectedDevice = false;
    const std::unique_ptr<CDevRepoIf> script(CDeviceDoc::NewInterfaceFor(deviceType));
    if (!device() || !script)
        return {};
    std::unique_ptr<CDevRepoIf> connected;
    if (device()->ConnectionState() != 0)
        connected = CDeviceDoc::NewInterfaceFor(CDevRepoIf::GetConnectedID());
    connectedDevice = connected && connected->GetDeviceID() != protocol::kUnknownId;
    CDevRepoIf* reference = connectedDevice ? connected.get() : repository() ? device() : nullptr;
    if (!reference || reference->GetFamilyName() == script->GetFamilyName())
        return {};
    return connectedDevice ? CDevRepoIf::GetConnectedDeviceName() : device()->GetDeviceName();
}

bool ScriptFiles::LoadAssistantResult(const GwString& fileName)
{
    ShowScriptInfo(ErrorHandler::warning(app::kWarnAssistantLoading));
    GwString type;
    bool ok = FileExists(fileName, GwString()) && ReadScriptHeader(fileName, type) != 0;
    // Settings for another kind of device than the one connected would replace the document and
    // reach that device with the next download: the user decides, as when opening such a script.
    bool connected = false;
    if (const GwString other = ok ? OtherFamilyThan(type, connected) : GwString(); !other.isEmpty()) {
        HideScriptInfo();
        if (!AskForOtherType(type, other)) {
            const unsigned text = connected ? app::kWarnAssistantOtherDevice : app::kWarnAssistantOtherDocument;
            ErrorHandler::show_error(ErrorHandler::GetStr(text, "Warnings", type, other));
            return false;
        }
    }
    if (ok) {
        if (repository())
            repository()->ResetChanged();
        GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::warning(app::kWarnAssistantLoading));
        ok = LoadScript(fileName, type, box) > 0;
    }
    if (!ok)
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnAssistantFailed));
    HideScriptInfo();
    // The loaded parameters are an unsaved document: no file name, no recent entry.
    return ok;
}

int ScriptFiles::QuerySave(bool silent)
{
    if (!repository() || !repository()->HasChanged())
        return app::kAnswerOk;
    m_rDocument.StoreActiveView();
    const GwString fileName = CurrentFileName();
    if (silent)
        return SaveScript(fileName);
    if (!gb_InitMgr->AskForSave())
        return app::kAnswerOk;
    const int answer = ErrorHandler::Question("DXPMain", SaveQuestion(fileName), app::kButtonsYesNoCancel);
    if (answer != app::kAnswerYes)
        return answer;
    m_rDocument.StoreActiveView();
    const GwString name = files() ? files()->check_filename(1, false) : GwString();
    // A save that did not happen must not let the caller discard the edits.
    if (name.isEmpty() || SaveScript(name) != 1)
        return app::kAnswerCancel;
    return 1;
}

GwString ScriptFiles::SaveQuestion(const GwString& fileName) const
{
    // The second line says where the changes go in whole words: the script by name, the project
    // only when one is open, else a new script file.
    const GwString project = m_rDocument.GetProject() ? m_rDocument.GetProject()->GetFileName() : GwString();
    GwString target;
    if (fileName.isEmpty())
        target = ErrorHandler::warning(app::kWarnSaveToNewScript);
    else if (project.isEmpty())
        target = ErrorHandler::GetStr(app::kWarnSaveToScript, "Warnings", fileName);
    else
        target = ErrorHandler::GetStr(app::kWarnSaveToProjectScript, "Warnings", fileName, project);
    return ErrorHandler::warning(app::kWarnSaveQuestion1, 1) + "\n" + target;
}

int ScriptFiles::SaveScript(const GwString& fileName)
{
    if (!files())
        return 0;
    const int written = files()->repository_to_scriptfile(m_rDocument.GetExtraCommands(), fileName, 0, GwString());
    if (written > 0) {
        if (m_rDocument.Frame()) {
            m_rDocument.Frame()->Refresh();
            m_rDocument.Frame()->UpdateFileMenu(fileName);
        }
        if (repository())
            repository()->ResetChanged();
        return 1;
    }
    if (written < 0)
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileNotWritten, 1) + fileName);
    return 0;
}

int ScriptFiles::WriteToFile()
{
    m_rDocument.StoreActiveView();
    if (files())
        SaveScript(files()->check_filename(1, false));
    return 1;
}

int ScriptFiles::SaveAsFile()
{
    m_rDocument.StoreActiveView();
    if (files())
        SaveScript(files()->check_filename(1, true));
    return 1;
}

int ScriptFiles::ReadFromFile(GwCore* item)
{
    m_rDocument.StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return 1;
    GwString file;
    const GwString itemName = item ? item->id() : GwString();
    if (itemName.startsWith("FILE") && itemName.length() > 4 && itemName[4] >= '0' && itemName[4] <= '9')
        file = gb_InitMgr->get_filename(itemName[4] - '0');
    GwString type;
    if (files()) {
        // The selector makes the chosen file the current one; a script that is then refused must
        // not stay the document's name, or the next save would write the document over it.
        const GwString current = CurrentFileName();
        if (file.isEmpty())
            file = files()->check_filename(0, true);
        if (file.isEmpty())
            return 1;  // the selector was cancelled: nothing to report
        const int header = ReadScriptHeader(file, type);
        const bool declined = header > 0 && !CheckScriptDeviceType(type);
        if (header <= 0 || declined) {
            files()->set_filename(current);
            // The script was not opened: the document keeps its values, its device type and its
            // changed mark, which a later Close or Open still asks about.
            if (declined)
                ErrorHandler::show_error(ErrorHandler::warning(app::kWarnOtherTypeDeclined, 1) + file);
            else
                ReportUnreadHeader(file);
            return 0;
        }
    } else {
        if (file.isEmpty()) {
            CFileSelector selector("IDD_FILESELECTOR", m_rDocument.GetFrameWindow(), 0);
            if (selector.Go(gb_InitMgr->GetDataPath()) != app::kAnswerOk)
                return 1;
            file = selector.GetFilename();
        }
        if (ReadScriptHeader(file, type) <= 0) {
            ReportUnreadHeader(file);
            return 0;
        }
    }
    if (repository())
        repository()->ResetChanged();
    GwMessageBox* box = nullptr;
    const int result = LoadScript(file, type, box);
    if (result > 0) {
        TakeScript(file);
        ErrorHandler::show_data(ErrorHandler::warning(app::kWarnScriptLoaded, 1) + file);
        ErrorHandler::msgbox_destroy(box);
    } else {
        ErrorHandler::msgbox_destroy(box);
        ReportNotRead(file);
    }
    if (repository())
        repository()->ResetChanged();
    return result;
}

bool ScriptFiles::CloseFile()
{
    m_rDocument.StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return false;
    m_rDocument.RebuildViews();
    m_rDocument.SetInterface(GwString());
    if (m_rDocument.GetProject())
        m_rDocument.GetProject()->SetCurrentMember(GwString());
    RefreshFrame();
    return true;
}

int ScriptFiles::NewFile()
{
    m_rDocument.StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return 1;
    GwCore* dialog = gw_def_mgr()->load("CreateNewFile", ErrorHandler::GetParent());
    GwCore* types = FrameChild("SCANNER_TYPE");
    GwCore* select = dialog ? dialog->child("ID_SELECT") : nullptr;
    if (select && types) {
        select->delete_all_items();
        for (int i = 0; i < types->item_count(); ++i)
            select->add_item(types->item_text(i));
    }
    // Only a new document drops the changed mark: cancelled, the document stays as it was, and a
    // later Close still asks to save what it holds.
    if (dialog && RunDialog(dialog) != app::kAnswerCancel && select && select->selected_item() >= 0) {
        const GwString chosen = select->item_text(select->selected_item());
        if (repository())
            repository()->ResetChanged();
        m_rDocument.SetDeviceType(chosen);
        gb_InitMgr->SetLastDeviceType(chosen);
        if (repository())
            repository()->ResetChanged();
    }
    gw_def_mgr()->free("CreateNewFile");
    RefreshFrame();
    return 1;
}

bool ScriptFiles::OpenMemberScript(const GwString& label, GwMessageBox*& box)
{
    if (!m_rDocument.GetProject())
        return false;
    const GwString key = m_rDocument.GetProject()->GetKeyOfLabel(label);
    const GwString file = m_rDocument.GetProject()->GetMemberFile(key);
    GwString type;
    if (!FileExists(file, GwString()) || ReadScriptHeader(file, type) <= 0)
        return false;
    if (QuerySave(false) == app::kAnswerCancel)
        return true;
    if (!m_rDocument.SetDeviceType(type))
        return false;
    m_rDocument.ChangeCom();
    if (!files() || files()->scriptfile_to_repository(m_rDocument.GetExtraCommands(), file, box, GwString()) <= 0)
        return false;
    m_rDocument.ReadViews();
    if (repository())
        repository()->ResetChanged();
    files()->set_filename(file);
    GwString locked = m_rDocument.GetProject()->GetDeviceFilter(device());
    if (m_rDocument.GetPageRoot())
        for (GwString name = locked.nextToken(" "); !name.isEmpty(); name = locked.nextToken(" "))
            m_rDocument.GetPageRoot()->DisableInAllPages(name.c_str());
    m_rDocument.GetProject()->SetCurrentMember(key);
    return true;
}

// ---------------------------------------------------------------------------------------------

CDevRepoIf* ScriptFiles::device() const
{
    return m_rDocument.GetInterface();
}

EwRepository* ScriptFiles::repository() const
{
    return m_rDocument.GetRepository();
}

FileRepositoryInterface* ScriptFiles::files() const
{
    return m_rDocument.GetFileInterface();
}

GwString ScriptFiles::CurrentFileName() const
{
    return files() ? files()->get_filename() : GwString();
}

GwCore* ScriptFiles::FrameChild(const char* name) const
{
    GwCore* frame = m_rDocument.GetFrameWindow();
    return frame ? frame->child(name) : nullptr;
}

void ScriptFiles::RefreshFrame() const
{
    if (ApplFrameMgr* frame = m_rDocument.Frame())
        frame->Refresh();
}

void ScriptFiles::ShowScriptInfo(const GwString& text)
{
    ErrorHandler::info_msg(text);
}

void ScriptFiles::HideScriptInfo()
{
    ErrorHandler::msgbox_destroy(ErrorHandler::info_box());
}
