#include "app/CDeviceDoc.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CProject.h"
#include "app/CurrentField.h"
#include "app/DeviceSession.h"
#include "app/ProjectConstants.h"
#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/ProtocolConstants.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "pages/PageFuncDesc.h"
#include "views/FileRepositoryInterface.h"
#include "views/HelpManager.h"
#include "views/ScriptPrintMgr.h"

#include <QFileInfo>

#include <memory>
#include <vector>

bool FileExists(const GwString& path, const GwString& errorText)
{
    if (!path.isEmpty() && QFileInfo(GwToQString(path)).isFile())
        return true;
    if (!errorText.isEmpty())
        ErrorHandler::show_error(errorText);
    return false;
}

CDeviceDoc::CDeviceDoc(ApplFrameMgr* frame, std::unique_ptr<EwRepository> repository) : m_pcoFrame(frame)
{
    SetInterface(GwString());
    m_pcoSession->AdoptParameters(std::move(repository));
}

CDeviceDoc::~CDeviceDoc()
{
    // The tabs shown at the end of a run come back at the next start; the session then goes with
    // its members in their order.
    if (GetPageRoot())
        GetPageRoot()->SaveShownPages();
}

std::unique_ptr<CDevRepoIf> CDeviceDoc::NewInterfaceFor(const GwString& deviceType)
{
    return std::unique_ptr<CDevRepoIf>(CIfCreator().NewInterface(nullptr, deviceType));
}

void CDeviceDoc::AttachConnection()
{
    if (GetInterface() && m_pcoConnection)
        GetInterface()->Initialize(m_pcoConnection, GwString());
}

// ---------------------------------------------------------------------------------------------
// interface and accessors

void CDeviceDoc::SetInterface(const GwString& deviceName)
{
    // Pages kept for the next device type move over; the rest of the old session goes whole, after
    // the new one has taken its place.
    std::unique_ptr<CDlgHandler> pages = m_pcoSession ? m_pcoSession->ReleasePageRoot() : nullptr;
    m_pcoSession = std::make_unique<DeviceSession>(deviceName);
    m_pcoSession->AdoptPageRoot(std::move(pages));
    CDevRepoIf::set_connection_status(false);
}

CDevRepoIf* CDeviceDoc::GetInterface() const
{
    return m_pcoSession->Interface();
}

EwRepository* CDeviceDoc::GetRepository() const
{
    return m_pcoSession->Parameters();
}

EwRepository* CDeviceDoc::GetOperatingDataRepository() const
{
    return m_pcoSession->OperatingData();
}

CDlgHandler* CDeviceDoc::GetPageRoot() const
{
    return m_pcoSession->PageRoot();
}

FileRepositoryInterface* CDeviceDoc::GetFileInterface() const
{
    return m_pcoSession->Files();
}

ScriptPrintMgr* CDeviceDoc::GetPrintMgr() const
{
    return m_pcoSession->Printing();
}

EwExtraCommands* CDeviceDoc::GetExtraCommands() const
{
    return GetPageRoot() ? GetPageRoot()->GetExtraCommands() : nullptr;
}

bool CDeviceDoc::ReadViews()
{
    return GetPageRoot() ? GetPageRoot()->ReadAll() : false;
}

bool CDeviceDoc::StoreActiveView()
{
    return GetPageRoot() ? GetPageRoot()->StoreActivePage() : false;
}

bool CDeviceDoc::ChooseMenuField(const GwString& entry)
{
    EwCtrlVw* field = currentfield::Focused(FrameWindow(), m_pcoFrame ? m_pcoFrame->FocusBeforeMenu() : nullptr);
    if (!field && currentfield::IsOnPages(GetPageRoot(), m_pcoCurrentCtrlVw))
        field = m_pcoCurrentCtrlVw;
    m_pcoCurrentCtrlVw = field;
    if (!field)
        ErrorHandler::show_data(ErrorHandler::GetStr(app::kInfoNoCurrentField, "SetupInfos", entry));
    return field != nullptr;
}

GwString CDeviceDoc::GetFileTitle() const
{
    const GwString name = CurrentFileName();
    return name.isEmpty() ? GwString("No File") : name;
}

GwString CDeviceDoc::CurrentFileName() const
{
    return GetFileInterface() ? GetFileInterface()->get_filename() : GwString();
}

GwCore* CDeviceDoc::FrameWindow() const
{
    return m_pcoFrame ? m_pcoFrame->window() : nullptr;
}

GwCore* CDeviceDoc::ChildOfFrame(const char* name) const
{
    GwCore* frame = FrameWindow();
    return frame ? frame->child(name) : nullptr;
}

GwString CDeviceDoc::DeviceFile(const GwString& name) const
{
    return m_pcoSession->DeviceFile(name);
}

void CDeviceDoc::ShowInfo(const GwString& text)
{
    ErrorHandler::info_msg(text);
}

void CDeviceDoc::HideInfo()
{
    ErrorHandler::msgbox_destroy(ErrorHandler::info_box());
}

// ---------------------------------------------------------------------------------------------
// device type

bool CDeviceDoc::SetDeviceType(const GwString& deviceName, PageRead read)
{
    // The pages of the same device type stay: building them again and showing their tabs once more
    // was most of the time of every script opened.
    const bool keepPages = PagesFit(deviceName);
    RebuildViews(keepPages);
    ShowInfo(ErrorHandler::warning(app::kWarnLoadingDevice));
    SetInterface(deviceName);
    bool result = UpdateDeviceTypeLabel() && CheckDeviceFiles();
    if (result) {
        CreateRepositories();
        // A profile that builds no repository is a failure, not a device type without parameters.
        if (!GetRepository()) {
            ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileMissing, 1) +
                                     DeviceFile(GetInterface()->GetFamilyName() + ".prf"));
            result = false;
        } else {
            if (keepPages)
                RenewPages();
            else
                CreatePages();
            HelpManager::BuildHelpSubDir(GetInterface()->GetHelpSubdir(), GetInterface()->GetFamilyName());
        }
    }
    // Kept pages of a type that did not load go as built ones did.
    if (!result && keepPages)
        DeletePageViews();
    HideInfo();
    ErrorHandler::destroy_wait();
    if (!result)
        return false;
    FactoryDefaults(false, false, read == PageRead::Now || !keepPages);
    if (GetPageRoot()) {
        // The defaults have just been read into every page; built pages need it again, as showing
        // their tabs stored and read them one by one. Kept pages that are read later still hold
        // the last document: the page in front is read first, so that the page the front page
        // hides stores what the repository holds, as it does when every page has been read.
        if (keepPages) {
            if (read == PageRead::Later)
                GetPageRoot()->ReadActivePage();
            GetPageRoot()->ShowFrontPage();
        } else {
            GetPageRoot()->RestoreShownPages();
            if (read == PageRead::Now)
                GetPageRoot()->ReadAll();
        }
        const GwString id = GetInterface()->GetDeviceID();
        if (id == "17" || id == "12" || id.contains("MPT1"))
            GetPageRoot()->ShowDialog("Edit Quickstart");
    }
    // A new device type is an unchanged document: the pages shown again from the last run hold
    // the defaults just loaded, and nothing the user did is lost by the next read.
    if (GetRepository())
        GetRepository()->ResetChanged();
    return true;
}

bool CDeviceDoc::PagesFit(const GwString& deviceName) const
{
    // A project's member scripts disable the project's locked fields on the pages: those are
    // built afresh for every member.
    if (!GetPageRoot() || !GetRepository() || !m_pcoDeviceView || m_pcoProject)
        return false;
    const std::unique_ptr<CDevRepoIf> next = NewInterfaceFor(deviceName);
    CDevRepoIf* now = GetInterface();
    return next && next->GetDeviceID() != protocol::kUnknownId && next->GetDeviceID() == now->GetDeviceID() &&
        next->GetDeviceName() == now->GetDeviceName() && next->GetFamilyName() == now->GetFamilyName() &&
        next->GetDeviceDir() == now->GetDeviceDir();
}

void CDeviceDoc::SelectScanner(GwCore* list)
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel) {
        UpdateDeviceTypeLabel();
        return;
    }
    const int selected = list ? list->selected_item() : -1;
    const GwString text = selected >= 0 ? list->item_text(selected) : GwString();
    if (text.isEmpty())
        return;
    SetDeviceType(text);
    if (gb_InitMgr->ConnectOnScannerSelect() && gb_StaticRepo) {
        gb_StaticRepo->set_value("COMPARBAUDRATE", GetInterface()->GetTerminalBaudrate(), true);
        if (ChangeCom())
            UploadOperatingData();
    }
    gb_InitMgr->SetLastDeviceType(text);
}

bool CDeviceDoc::IdentifyConnectedDevice()
{
    // A link that did not open has no device to ask (each request would only wait for its time-out).
    if (GetInterface()->ConnectionState() == 0)
        return false;
    const GwString id = GetInterface()->AskConnectedID();
    return !id.isEmpty() && SetDeviceType(id);
}

bool CDeviceDoc::UpdateDeviceTypeLabel()
{
    if (GetInterface()->GetDeviceID() == protocol::kUnknownId)
        return false;
    GwCore* list = ChildOfFrame("SCANNER_TYPE");
    const GwString name = GetInterface()->GetDeviceName();
    const int index = list ? list->item_position(name) : -1;
    if (index >= 0) {
        list->select_item(index);
        return true;
    }
    ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrNoDeviceDescriptions, 1) + name);
    return false;
}

void CDeviceDoc::RebuildViews(bool keepPages)
{
    if (m_pcoFrame)
        m_pcoFrame->UpdateDeviceToolbar();
    ClearDevice(keepPages);
    HelpManager::BuildHelpSubDir("", "");
}

void CDeviceDoc::ClearDevice(bool keepPages)
{
    // Kept pages read nothing until the new repository is theirs.
    if (keepPages && GetPageRoot()) {
        GetPageRoot()->SaveShownPages();
        GetPageRoot()->RebindPages(nullptr);
    }
    // The pages go first, while the repositories they were bound to still exist.
    if (!keepPages)
        DeletePageViews();
    SetInterface(GwString());
    // The current control view goes with its page.
    m_pcoCurrentCtrlVw = nullptr;
}

void CDeviceDoc::DeletePageViews()
{
    m_pcoCurrentCtrlVw = nullptr;
    if (const std::unique_ptr<CDlgHandler> root = m_pcoSession->ReleasePageRoot()) {
        root->SaveShownPages();
        root->DeletePages();
    }
    if (GwCore* area = ChildOfFrame("DockingContainer") ? ChildOfFrame("DockingContainer")->child("MDICont") : nullptr)
        delete area->first_child();
    m_pcoDeviceView = nullptr;
    if (GwTree* tree = m_pcoFrame ? m_pcoFrame->Tree() : nullptr)
        tree->delete_all();
    m_pcoDeviceEntry = nullptr;
}

bool CDeviceDoc::CheckDeviceFiles()
{
    const GwString family = GetInterface()->GetFamilyName();
    const GwString dialogFile = DeviceFile(family + ".cgw");
    if (!FileExists(dialogFile, ErrorHandler::error_msg(app::kErrNoDialogFile, 1) + dialogFile))
        return false;
    const GwString commandFile = DeviceFile(GetInterface()->GetDefaultCmdFile());
    if (!FileExists(commandFile, ErrorHandler::error_msg(app::kErrFileMissing, 1) + commandFile))
        return false;
    const GwString profile = DeviceFile(family + ".prf");
    return FileExists(profile, ErrorHandler::error_msg(app::kErrFileMissing, 1) + profile);
}

void CDeviceDoc::CreateRepositories()
{
    ErrorHandler::set_wait();
    if (m_pcoSession->BuildRepositories(FrameWindow()))
        ErrorHandler::destroy_wait();
}

void CDeviceDoc::CreateOperatingDataRepository(const GwString& familyName)
{
    m_pcoSession->RenewOperatingData(familyName);
}

void CDeviceDoc::CreatePages()
{
    m_pcoCurrentCtrlVw = nullptr;
    m_pcoSession->AdoptPageRoot(nullptr);
    const GwString familyResource = DeviceFile(GetInterface()->GetFamilyName());
    GwCore* container = ChildOfFrame("DockingContainer");
    GwCore* area = container ? container->child("MDICont") : nullptr;
    if (!area)
        return;
    const GwString deviceName = GetInterface()->GetDeviceName();
    m_pcoDeviceView = new GwCore(GwKind::MdiChild, deviceName, area);
    m_pcoDeviceView->set_title(deviceName);
    m_pcoDeviceView->move(app::kDeviceViewX, app::kDeviceViewY);
    if (GwCore* prototype = gw_def_mgr()->load("MDIProto")) {
        if (GwCore* scrolled = prototype->child("ID_SCROLLED"))
            gw_def_mgr()->copy(scrolled, m_pcoDeviceView);
        gw_def_mgr()->free("MDIProto");
    }
    m_pcoDeviceView->maximize();
    m_pcoDeviceView->set_close_mode(0);
    m_pcoDeviceView->add_callback(GwCB_CLOSE, &CDlgHandler::Close_CB);
    m_pcoDeviceView->show();

    if (GwTree* tree = m_pcoFrame ? m_pcoFrame->Tree() : nullptr) {
        tree->show();
        GwTreeEntry* root = tree->add_root("ROOT", GwUD(static_cast<void*>(FrameWindow())), GwString(), true);
        m_pcoDeviceEntry = root->append(deviceName, GwUD(GwString()), "PI_SCANNER");
        m_pcoDeviceEntry->expand();
    }
    m_pcoSession->AdoptPageRoot(
        std::make_unique<CDlgHandler>(GetRepository(), familyResource + ".cgw", g_PageFuncDesc, FrameWindow(), this));
    GetPageRoot()->install(m_pcoDeviceView);
    GetPageRoot()->CreatePages(GetRepository());
    GetPageRoot()->ReadAll();
    GetPageRoot()->FillPageTree(m_pcoFrame ? m_pcoFrame->Tree() : nullptr);
    if (m_pcoFrame)
        m_pcoFrame->AddDeviceSpecificItems();
}

void CDeviceDoc::RenewPages()
{
    // What a page built afresh would hold: the new repository's values (the defaults read next
    // show them) and no extra commands.
    m_pcoCurrentCtrlVw = nullptr;
    GetPageRoot()->RebindPages(GetRepository());
    GetPageRoot()->ClearExtraCommands();
    if (m_pcoFrame)
        m_pcoFrame->AddDeviceSpecificItems();
}

bool CDeviceDoc::FactoryDefaults(bool quiet, bool storeFirst, bool readPages)
{
    if (storeFirst)
        StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return true;
    // A project member keeps its name and address across the defaults.
    std::vector<EwType*> kept;
    for (const char* name : project::kKeptParameters)
        if (EwType* type = m_pcoProject && GetRepository() ? GetRepository()->GetTypePtr(name) : nullptr) {
            type->SetBlocked(true);
            kept.push_back(type);
        }
    if (GetFileInterface()) {
        if (!quiet)
            ShowInfo(ErrorHandler::warning(app::kWarnFactoryDefaults));
        const GwString commandFile = DeviceFile(GetInterface()->GetDefaultCmdFile());
        GetFileInterface()->commandfile_to_repository(commandFile, 1);
        const int loaded = GetFileInterface()->commandfile_to_repository(commandFile, 0);
        if (loaded > 0 && GetPageRoot())
            GetPageRoot()->ClearExtraCommands();
        else if (loaded < 0)
            ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrDefaultsUnreadable));
        HideInfo();
    }
    for (EwType* type : kept)
        type->SetBlocked(false);
    if (GetRepository())
        GetRepository()->ResetChanged();
    if (readPages)
        ReadViews();
    return true;
}

// ---------------------------------------------------------------------------------------------
// connection

void CDeviceDoc::SetConnection(CDevConnection* connection)
{
    m_pcoConnection = connection;
    GetInterface()->Initialize(connection, GwString());
}

void CDeviceDoc::ReleaseConnection()
{
    CDevRepoIf::ReleaseDriver(m_pcoConnection);
    m_pcoConnection = nullptr;
}

bool CDeviceDoc::ReinitialiseConnection()
{
    return m_pcoConnection && m_pcoConnection->Initialise(GetInterface()->GetConnectionParam());
}

bool CDeviceDoc::ChangeCom()
{
    ShowInfo(ErrorHandler::warning(app::kWarnInterfaceChanged) + "\n\n" + GetInterface()->GetConnectionParam());
    const bool connected = m_pcoConnection && GetInterface()->Initialize(m_pcoConnection, app::kModeOperation);
    // A controller may still have a gateway open from an earlier session.
    if (connected && GetInterface()->ConnectionState() == 1)
        CloseGateway();
    HideInfo();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return connected;
}

bool CDeviceDoc::CanClose()
{
    return CloseFile() && CloseOldProject();
}

void CDeviceDoc::DropEdits()
{
    if (GetRepository())
        GetRepository()->ResetChanged();
    // A question would block the end on a termination signal: the project's changes go too.
    m_pcoProject.reset();
}
