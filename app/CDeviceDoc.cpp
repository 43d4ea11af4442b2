#include "app/CDeviceDoc.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CANThroughDlgMgr.h"
#include "app/CProject.h"
#include "app/CTransferBracket.h"
#include "app/CurrentField.h"
#include "app/CallbackTables.h"
#include "app/ProfileErrors.h"
#include "app/ProjectConstants.h"
#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/MessageCollector.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicedialogs/DetectDlgMgr.h"
#include "devicedialogs/NorvODDialogMgr.h"
#include "devicelink/CAutoDetect.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CRS232Connection.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "pages/PageFuncDesc.h"
#include "sheets/SheetConstants.h"
#include "sheets/TeachInProfiles.h"
#include "views/CFileSelector.h"
#include "views/FileRepositoryInterface.h"
#include "views/ReportConstants.h"
#include "views/ScriptPrintMgr.h"
#include "views/HelpManager.h"
#include "views/ScriptFileReader.h"

#include <QFileInfo>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUnrecognisedDeviceId = "00";

// Every parameter's device-form value, to put back when a transfer fails half-way.
std::vector<std::pair<GwString, GwString>> snapshotOf(const EwRepository& repository)
{
    std::vector<std::pair<GwString, GwString>> values;
    for (int s = 0; s < repository.size(); ++s)
        for (int p = 0; p < repository.at(s)->size(); ++p) {
            const GwString name = repository.at(s)->at(p)->name();
            values.emplace_back(name, repository.value(name, true));
        }
    return values;
}

ControlParam controlParamOf(const EwCtrlVw& ctrlVw)
{
    return {ctrlVw.id(), ctrlVw.control() ? ctrlVw.control()->help_id() : GwString()};
}

void restore(EwRepository& repository, const std::vector<std::pair<GwString, GwString>>& values)
{
    for (const auto& [name, value] : values)
        repository.set_value(name, value, true);
}

}  // namespace

bool FileExists(const GwString& path, const GwString& errorText)
{
    if (!path.isEmpty() && QFileInfo(GwToQString(path)).isFile())
        return true;
    if (!errorText.isEmpty())
        ErrorHandler::show_error(errorText);
    return false;
}

CDeviceDoc::CDeviceDoc(ApplFrameMgr* frame, EwRepository* repository) : m_pcoFrame(frame), m_pcoRepository(repository)
{
    SetInterface(GwString());
}

CDeviceDoc::~CDeviceDoc()
{
    // The tabs shown at the end of a run come back at the next start.
    if (m_pcoPageRoot)
        m_pcoPageRoot->SaveShownPages();
    delete m_pcoPageRoot;
    delete m_pcoRepository;
    delete m_pcoOpDataRepo;
    delete m_pcoDevIf;
}

CDevRepoIf* CDeviceDoc::NewInterfaceFor(const GwString& deviceType)
{
    return CIfCreator().NewInterface(nullptr, deviceType);
}

void CDeviceDoc::AttachConnection()
{
    if (m_pcoDevIf && m_pcoConnection)
        m_pcoDevIf->Initialize(m_pcoConnection, GwString());
}

// ---------------------------------------------------------------------------------------------
// interface and accessors

void CDeviceDoc::SetInterface(const GwString& deviceName)
{
    m_pcoDevIf = CIfCreator().NewInterface(m_pcoDevIf, deviceName);
    CDevRepoIf::set_connection_status(false);
}

EwExtraCommands* CDeviceDoc::GetExtraCommands() const
{
    return m_pcoPageRoot ? m_pcoPageRoot->GetExtraCommands() : nullptr;
}

bool CDeviceDoc::ReadViews()
{
    return m_pcoPageRoot ? m_pcoPageRoot->ReadAll() : false;
}

bool CDeviceDoc::StoreActiveView()
{
    return m_pcoPageRoot ? m_pcoPageRoot->StoreActivePage() : false;
}

bool CDeviceDoc::ChooseMenuField(const GwString& entry)
{
    EwCtrlVw* field = currentfield::Focused(FrameWindow());
    if (!field && currentfield::IsOnPages(m_pcoPageRoot, m_pcoCurrentCtrlVw))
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
    return m_pcoFileIf ? m_pcoFileIf->get_filename() : GwString();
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
    const GwString folder = m_pcoDevIf->GetDeviceDir();
    return folder.isEmpty() ? GwString() : folder + name;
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
        if (!m_pcoRepository) {
            ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileMissing, 1) +
                                     DeviceFile(m_pcoDevIf->GetFamilyName() + ".prf"));
            result = false;
        } else {
            if (keepPages)
                RenewPages();
            else
                CreatePages();
            HelpManager::BuildHelpSubDir(m_pcoDevIf->GetHelpSubdir(), m_pcoDevIf->GetFamilyName());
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
    if (m_pcoPageRoot) {
        // The defaults have just been read into every page; built pages need it again, as showing
        // their tabs stored and read them one by one. Kept pages that are read later still hold
        // the last document: the page in front is read first, so that the page the front page
        // hides stores what the repository holds, as it does when every page has been read.
        if (keepPages) {
            if (read == PageRead::Later)
                m_pcoPageRoot->ReadActivePage();
            m_pcoPageRoot->ShowFrontPage();
        } else {
            m_pcoPageRoot->RestoreShownPages();
            if (read == PageRead::Now)
                m_pcoPageRoot->ReadAll();
        }
        const GwString id = m_pcoDevIf->GetDeviceID();
        if (id == "17" || id == "12" || id.contains("MPT1"))
            m_pcoPageRoot->ShowDialog("Edit Quickstart");
    }
    // A new device type is an unchanged document: the pages shown again from the last run hold
    // the defaults just loaded, and nothing the user did is lost by the next read.
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    return true;
}

bool CDeviceDoc::PagesFit(const GwString& deviceName) const
{
    // A project's member scripts disable the project's locked fields on the pages: those are
    // built afresh for every member.
    if (!m_pcoPageRoot || !m_pcoRepository || !m_pcoDeviceView || m_pcoProject)
        return false;
    const std::unique_ptr<CDevRepoIf> next(NewInterfaceFor(deviceName));
    return next && next->GetDeviceID() != kUnrecognisedDeviceId && next->GetDeviceID() == m_pcoDevIf->GetDeviceID() &&
        next->GetDeviceName() == m_pcoDevIf->GetDeviceName() && next->GetFamilyName() == m_pcoDevIf->GetFamilyName() &&
        next->GetDeviceDir() == m_pcoDevIf->GetDeviceDir();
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
        gb_StaticRepo->set_value("COMPARBAUDRATE", m_pcoDevIf->GetTerminalBaudrate(), true);
        if (ChangeCom())
            UploadOperatingData();
    }
    gb_InitMgr->SetLastDeviceType(text);
}

bool CDeviceDoc::IdentifyConnectedDevice()
{
    // A link that did not open has no device to ask (each request would only wait for its time-out).
    if (m_pcoDevIf->ConnectionState() == 0)
        return false;
    const GwString id = m_pcoDevIf->AskConnectedID();
    return !id.isEmpty() && SetDeviceType(id);
}

bool CDeviceDoc::UpdateDeviceTypeLabel()
{
    if (m_pcoDevIf->GetDeviceID() == kUnrecognisedDeviceId)
        return false;
    GwCore* list = ChildOfFrame("SCANNER_TYPE");
    const GwString name = m_pcoDevIf->GetDeviceName();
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
    if (keepPages && m_pcoPageRoot) {
        m_pcoPageRoot->SaveShownPages();
        m_pcoPageRoot->RebindPages(nullptr);
    }
    m_pcoPrintMgr.reset();
    m_pcoFileIf.reset();
    delete m_pcoRepository;
    m_pcoRepository = nullptr;
    delete m_pcoOpDataRepo;
    m_pcoOpDataRepo = nullptr;
    SetInterface(GwString());
    // The current control view goes with its page.
    m_pcoCurrentCtrlVw = nullptr;
    if (!keepPages)
        DeletePageViews();
}

void CDeviceDoc::DeletePageViews()
{
    m_pcoCurrentCtrlVw = nullptr;
    if (m_pcoPageRoot) {
        m_pcoPageRoot->SaveShownPages();
        m_pcoPageRoot->DeletePages();
        delete m_pcoPageRoot;
        m_pcoPageRoot = nullptr;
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
    const GwString family = m_pcoDevIf->GetFamilyName();
    const GwString dialogFile = DeviceFile(family + ".cgw");
    if (!FileExists(dialogFile, ErrorHandler::error_msg(app::kErrNoDialogFile, 1) + dialogFile))
        return false;
    const GwString commandFile = DeviceFile(m_pcoDevIf->GetDefaultCmdFile());
    if (!FileExists(commandFile, ErrorHandler::error_msg(app::kErrFileMissing, 1) + commandFile))
        return false;
    const GwString profile = DeviceFile(family + ".prf");
    return FileExists(profile, ErrorHandler::error_msg(app::kErrFileMissing, 1) + profile);
}

void CDeviceDoc::CreateRepositories()
{
    ErrorHandler::set_wait();
    const GwString profile = DeviceFile(m_pcoDevIf->GetFamilyName() + ".prf");
    MessageCollector messages;
    ScanRepoBuilder builder;
    builder.SetMessageSink(messages.sink());
    m_pcoRepository = builder.build_repo(profile).release();  // the document deletes it by hand
    app::ShowProfileErrors(profile, messages);
    // A profile without a single parameter group describes no device: no repository at all.
    if (m_pcoRepository && m_pcoRepository->size() == 0) {
        delete m_pcoRepository;
        m_pcoRepository = nullptr;
    }
    if (!m_pcoRepository)
        return;
    m_pcoRepository->ResetChanged();
    CreateOperatingDataRepository(m_pcoDevIf->GetFamilyName());
    m_pcoFileIf = std::make_unique<FileRepositoryInterface>(m_pcoDevIf, m_pcoRepository, m_pcoOpDataRepo, FrameWindow());
    m_pcoPrintMgr = std::make_unique<ScriptPrintMgr>(m_pcoDevIf, m_pcoRepository, m_pcoOpDataRepo);
    ErrorHandler::destroy_wait();
}

void CDeviceDoc::CreateOperatingDataRepository(const GwString& familyName)
{
    delete m_pcoOpDataRepo;
    m_pcoOpDataRepo = NewOpDtRepo(familyName);
}

void CDeviceDoc::CreatePages()
{
    m_pcoCurrentCtrlVw = nullptr;
    delete m_pcoPageRoot;
    m_pcoPageRoot = nullptr;
    const GwString familyResource = DeviceFile(m_pcoDevIf->GetFamilyName());
    GwCore* container = ChildOfFrame("DockingContainer");
    GwCore* area = container ? container->child("MDICont") : nullptr;
    if (!area)
        return;
    const GwString deviceName = m_pcoDevIf->GetDeviceName();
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
    m_pcoPageRoot = new CDlgHandler(m_pcoRepository, familyResource + ".cgw", g_PageFuncDesc, FrameWindow(), this);
    m_pcoPageRoot->install(m_pcoDeviceView);
    m_pcoPageRoot->CreatePages(m_pcoRepository);
    m_pcoPageRoot->ReadAll();
    m_pcoPageRoot->FillPageTree(m_pcoFrame ? m_pcoFrame->Tree() : nullptr);
    if (m_pcoFrame)
        m_pcoFrame->AddDeviceSpecificItems();
}

void CDeviceDoc::RenewPages()
{
    // What a page built afresh would hold: the new repository's values (the defaults read next
    // show them) and no extra commands.
    m_pcoCurrentCtrlVw = nullptr;
    m_pcoPageRoot->RebindPages(m_pcoRepository);
    m_pcoPageRoot->ClearExtraCommands();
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
        if (EwType* type = m_pcoProject && m_pcoRepository ? m_pcoRepository->GetTypePtr(name) : nullptr) {
            type->SetBlocked(true);
            kept.push_back(type);
        }
    if (m_pcoFileIf) {
        if (!quiet)
            ShowInfo(ErrorHandler::warning(app::kWarnFactoryDefaults));
        const GwString commandFile = DeviceFile(m_pcoDevIf->GetDefaultCmdFile());
        m_pcoFileIf->commandfile_to_repository(commandFile, 1);
        const int loaded = m_pcoFileIf->commandfile_to_repository(commandFile, 0);
        if (loaded > 0 && m_pcoPageRoot)
            m_pcoPageRoot->ClearExtraCommands();
        else if (loaded < 0)
            ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrDefaultsUnreadable));
        HideInfo();
    }
    for (EwType* type : kept)
        type->SetBlocked(false);
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    if (readPages)
        ReadViews();
    return true;
}

// ---------------------------------------------------------------------------------------------
// connection and transfers

void CDeviceDoc::SetConnection(CDevConnection* connection)
{
    m_pcoConnection = connection;
    m_pcoDevIf->Initialize(connection, GwString());
}

void CDeviceDoc::ReleaseConnection()
{
    CDevRepoIf::ReleaseDriver(m_pcoConnection);
    m_pcoConnection = nullptr;
}

bool CDeviceDoc::ReinitialiseConnection()
{
    return m_pcoConnection && m_pcoConnection->Initialise(m_pcoDevIf->GetConnectionParam());
}

bool CDeviceDoc::ChangeCom()
{
    ShowInfo(ErrorHandler::warning(app::kWarnInterfaceChanged) + "\n\n" + m_pcoDevIf->GetConnectionParam());
    const bool connected = m_pcoConnection && m_pcoDevIf->Initialize(m_pcoConnection, app::kModeOperation);
    // A controller may still have a gateway open from an earlier session.
    if (connected && m_pcoDevIf->ConnectionState() == 1)
        CloseGateway();
    HideInfo();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return connected;
}

int CDeviceDoc::ThroughCAN()
{
    const GwString before = gb_StaticRepo->value(app::kCanThroughParameter, true);
    const bool flagBefore = m_bCANThrough;
    GwString channel;
    {
        CANThroughDlgMgr dialog(gb_StaticRepo, app::kCanThroughDialog, nullptr, ErrorHandler::GetParent());
        if (!dialog.dialog() || RunDialog(dialog.dialog()) != app::kAnswerOk)
            return 0;
        channel = gb_StaticRepo->value(app::kCanThroughParameter, true);
    }
    // A gateway that does not switch leaves the channel and the flag as they were.
    auto keepBefore = [&] {
        gb_StaticRepo->set_value(app::kCanThroughParameter, before, true);
        m_bCANThrough = flagBefore;
        return 0;
    };
    if (!ReinitialiseConnection())
        return keepBefore();
    m_bCANThrough = true;
    if (channel == app::kNoCanChannel) {
        if (!CloseGateway())
            return keepBefore();
        m_bCANThrough = false;
    } else if (!OpenGateway(channel)) {
        return keepBefore();
    }
    StoreActiveView();
    if (m_pcoDevIf->change_scanner_mode(app::kModeOperatingData))
        ConnectAndUpload();
    SwitchChannel(true);
    return channel.toInt();
}

int CDeviceDoc::AutoBaudDetect()
{
    auto* serial = dynamic_cast<CRS232Connection*>(m_pcoConnection);
    if (!serial || m_pcoDevIf->ConnectionType() != 1) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnSerialOnly));
        return 0;
    }
    StoreActiveView();
    CAutoBaudDetect detector(m_pcoDevIf, serial);
    detector.PublishParameterRepository(m_pcoRepository);
    if (RunDetection(detector) != app::kAnswerOk) {
        CDevRepoIf::set_connection_status(false);
        return 1;
    }
    if (AskToUploadFound(app::kAutoBaudTitle))
        ConnectAndUpload();
    return 1;
}

int CDeviceDoc::NetworkDetect()
{
    auto* serial = dynamic_cast<CRS232Connection*>(m_pcoConnection);
    if (!serial || m_pcoDevIf->ConnectionType() != 1) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnSerialOnly));
        return 0;
    }
    CAutoNetworkDetect detector(m_pcoDevIf, serial);
    if (RunDetection(detector) != app::kAnswerOk) {
        CDevRepoIf::set_connection_status(false);
        return 1;
    }
    if (m_pcoDevIf->Initialize(m_pcoConnection, app::kModeOperation) && AskToUploadFound(app::kNetworkDetectTitle))
        ConnectAndUpload();
    return 1;
}

int CDeviceDoc::RunDetection(CAutoDetect& detector)
{
    DetectDlgMgr dialog(gb_StaticRepo, app::kDetectDialog, ErrorHandler::GetParent(), &detector);
    return dialog.dialog() ? RunDialog(dialog.dialog()) : 0;
}

bool CDeviceDoc::AskToUploadFound(const char* title)
{
    const GwString text = ErrorHandler::error_msg(app::kErrDetectFound) + " " + CDevRepoIf::GetConnectedDeviceName() +
                          ".\n \n" + ErrorHandler::error_msg(app::kErrDetectUpload);
    return ErrorHandler::Question(title, text, app::kButtonsYesNo) == app::kAnswerYes;
}

// ---------------------------------------------------------------------------------------------
// transfers

namespace {

// Whether a failure has been reported already: the device interface shows its own boxes for the
// failures it knows the reason of, and a transfer reports only what nobody said.
class ErrorWatch {
public:
    ErrorWatch() : m_nBefore(ErrorHandler::ErrorsShown()) {}
    bool silent() const { return ErrorHandler::ErrorsShown() == m_nBefore; }
    void report(const GwString& text) const
    {
        if (silent())
            ErrorHandler::show_error(text);
    }

private:
    unsigned m_nBefore;
};

}  // namespace

bool CDeviceDoc::Upload()
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return true;
    if (!m_pcoRepository)
        return false;
    // A failed upload leaves values, changed flag and pages as they were.
    const auto before = snapshotOf(*m_pcoRepository);
    const int changedBefore = m_pcoRepository->HasChanged();
    m_pcoRepository->ResetChanged();
    auto keepBefore = [&] {
        restore(*m_pcoRepository, before);
        changedBefore ? m_pcoRepository->SetChanged() : m_pcoRepository->ResetChanged();
    };
    CTransferBracket bracket(*this);
    if (!bracket.IsOpen()) {
        keepBefore();
        return false;
    }
    const ErrorWatch errors;
    FactoryDefaults(false, false);
    const bool ok = m_pcoDevIf->Upload(m_pcoRepository, m_pcoOpDataRepo, GetExtraCommands());
    bracket.Close();
    if (!ok) {
        keepBefore();
        errors.report(ErrorHandler::error_msg(app::kMsgUploadFailed));
    }
    ReadViews();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return ok;
}

bool CDeviceDoc::ConnectAndUpload()
{
    return IdentifyConnectedDevice() && Upload();
}

bool CDeviceDoc::Download()
{
    StoreActiveView();
    const int mode = AskDownloadMode();
    if (mode == 0 || !m_pcoRepository)
        return false;
    CTransferBracket bracket(*this);
    if (!bracket.IsOpen())
        return false;
    const ErrorWatch errors;
    const bool ok = m_pcoDevIf->Download(m_pcoRepository, GetExtraCommands(), mode);
    if (ok)
        ReadViews();
    bracket.Close();
    if (!ok)
        errors.report(ErrorHandler::error_msg(app::kErrNotDownloaded));
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return ok;
}

int CDeviceDoc::AskDownloadMode()
{
    GwCore* dialog = gw_def_mgr()->load(app::kDownloadModeDialog, ErrorHandler::GetParent());
    if (!dialog)
        return 0;
    const bool temporaryDefaults = m_pcoDevIf->IsDefaultTmpOnEnable();
    GwCore* defaultsOff = dialog->child("ID_DFTMPOFF");
    if (defaultsOff && temporaryDefaults)
        defaultsOff->show();
    else if (defaultsOff)
        defaultsOff->hide();
    const int result = RunDialog(dialog);
    const bool switchOff = temporaryDefaults && defaultsOff && defaultsOff->value() == 1;
    gw_def_mgr()->free(app::kDownloadModeDialog);
    // Only the two storage buttons confirm; closing the window is a cancel.
    if (result != app::kAnswerPermanent && result != app::kAnswerTemporary)
        return 0;
    return (result == app::kAnswerPermanent ? 2 : 1) + (switchOff ? 2 : 0);
}

bool CDeviceDoc::InParametrization(const std::function<bool()>& step, unsigned failureText, const GwString& name)
{
    CTransferBracket bracket(*this);
    if (!bracket.IsOpen())
        return false;
    bracket.EnterMode(app::kModeParametrization);
    const ErrorWatch errors;
    const bool ok = step();
    bracket.Close();
    if (!ok)
        errors.report(ErrorHandler::GetStr(failureText, "SetupInfos", name));
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return ok;
}

bool CDeviceDoc::DownloadOneParameter()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!ctrlVw || !m_pcoRepository)
        return false;
    // The value goes into the repository first, under every parameter the control stands for.
    const GwString value = ctrlVw->value();
    if (ctrlVw->IsMultiple())
        for (int i = 0; i < ctrlVw->NrOfMultiples(); ++i)
            m_pcoRepository->set_value(ctrlVw->MultipleID(i), value, false);
    else
        m_pcoRepository->set_value(ctrlVw->DataBaseID(), value, false);
    return InParametrization([&] { return m_pcoDevIf->DownloadOneParameter(m_pcoRepository, controlParamOf(*ctrlVw)); },
                             app::kInfoNotWritten, ctrlVw->id());
}

bool CDeviceDoc::UploadOneParameter()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!ctrlVw || !m_pcoRepository)
        return false;
    return InParametrization(
        [&] {
            if (m_pcoDevIf->UploadOneParameter(m_pcoRepository, controlParamOf(*ctrlVw)).isEmpty())
                return false;
            ctrlVw->set_value(m_pcoRepository->value(ctrlVw->DataBaseID(), false));
            ctrlVw->CheckRange(m_pcoRepository);
            return true;
        },
        app::kInfoNotRead, ctrlVw->id());
}

bool CDeviceDoc::DownloadView()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!ctrlVw || !m_pcoRepository)
        return false;
    m_pcoRepository->set_value(ctrlVw->DataBaseID(), ctrlVw->value(), false);
    GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw);
    return InParametrization(
        [&] {
            if (!page)
                return false;
            page->speichern();
            return m_pcoDevIf->DownloadView(m_pcoRepository, CDlgHandler::ControlParamsOf(*page));
        },
        app::kInfoNotWritten, page ? page->GetDialogName() : ctrlVw->id());
}

bool CDeviceDoc::UploadView()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!ctrlVw || !m_pcoRepository)
        return false;
    GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw);
    return InParametrization(
        [&] {
            if (!page)
                return false;
            const bool ok = m_pcoDevIf->UploadView(m_pcoRepository, CDlgHandler::ControlParamsOf(*page));
            page->lesen();
            return ok;
        },
        app::kInfoNotRead, page ? page->GetDialogName() : ctrlVw->id());
}

void CDeviceDoc::SetDefaultValue()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!ctrlVw || !m_pcoRepository)
        return;
    ctrlVw->set_value(m_pcoRepository->Default(ctrlVw->DataBaseID(), false));
    ctrlVw->CheckRange(m_pcoRepository);
}

void CDeviceDoc::OperatingData()
{
    if (!m_pcoOpDataRepo)
        return;
    const GwString title = m_pcoOpDataRepo->get_name();
    // The dialog is the one named like the repository; a family without one is told so before
    // anything goes to the device.
    if (!gw_def_mgr()->load(title)) {
        ErrorHandler::show_data(ErrorHandler::GetStr(app::kInfoNoOperatingDataDialog, "SetupInfos",
                                                     m_pcoDevIf->GetDeviceName(), title));
        return;
    }
    gw_def_mgr()->free(title);
    CTransferBracket bracket(*this, app::kModeOperatingData);
    // Online but without a channel: nothing to show of this device.
    if (bracket.ChannelFailed())
        return;
    if (bracket.IsOpen())
        m_pcoDevIf->compare_scanner();
    NorvODDialogMgr dialog(m_pcoOpDataRepo, title, ErrorHandler::GetParent(), m_pcoDevIf);
    dialog.SetOnline(bracket.IsOpen());
    RunDialog(dialog.dialog());
}

bool CDeviceDoc::UploadOperatingData()
{
    CreateOperatingDataRepository(CDevRepoIf::GetConnectedID());
    if (!m_pcoOpDataRepo || !m_pcoDevIf->change_scanner_mode(app::kModeOperatingData))
        return false;
    const bool ok = m_pcoDevIf->UploadEntireParameterSetWithQuery2Repo(nullptr, m_pcoOpDataRepo,
                                                                      app::kQueryOperatingData, 0);
    m_pcoDevIf->change_scanner_mode(app::kModeOperation);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// the bracket's steps

bool CDeviceDoc::SetProjectTransferMode(bool after)
{
    if (!m_pcoProject || !m_pcoDevIf)
        return false;
    const int type = m_pcoProject->GetType();
    if (type != CProject::kControllerProject && type != CProject::kControllerNetworkProject)
        return false;
    m_pcoDevIf->Command(after ? app::kProjectTransferEnd : app::kProjectTransferStart, true);
    return true;
}

bool CDeviceDoc::SwitchChannel(bool after)
{
    bool result = true;
    if (m_bCANThrough) {
        result = after ? CloseGateway() : OpenGateway(gb_StaticRepo->value("CHNCANTHROUGH", true));
    } else if (m_pcoProject && m_pcoDevIf) {
        result = after ? m_pcoProject->CloseMemberChannel(m_pcoDevIf) : m_pcoProject->OpenMemberChannel(m_pcoDevIf);
    }
    if (m_pcoFrame)
        m_pcoFrame->UpdateStatusBar();
    return result;
}

bool CDeviceDoc::OpenGateway(const GwString& channel)
{
    return m_pcoDevIf && m_pcoDevIf->OpenGateway(channel, true);
}

bool CDeviceDoc::CloseGateway()
{
    return m_pcoDevIf && m_pcoDevIf->CloseGateway(true);
}

// ---------------------------------------------------------------------------------------------
// script files

int CDeviceDoc::ReadScriptHeader(const GwString& fileName, GwString& deviceType)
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
    // A type no family knows gives the unrecognised device's name ("Unknown"): the device-type change
    // refuses it without a box of its own, and the caller reports the file.
    const GwString type = header.type == "785" ? GwString("78x") : header.type;
    std::unique_ptr<CDevRepoIf> probe(CIfCreator().NewInterface(nullptr, type));
    deviceType = probe->GetDeviceName();
    if (deviceType.isEmpty()) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnNoType1, 1) + "\n" +
                                 ErrorHandler::GetStr(app::kWarnUnknownType, "Warnings", type, fileName));
        return 0;
    }
    return 1;
}

bool CDeviceDoc::CheckScriptDeviceType(const GwString& deviceType)
{
    if (!m_pcoDevIf || m_pcoDevIf->GetDeviceName().contains(deviceType))
        return true;
    const GwString text = ErrorHandler::warning(app::kWarnOtherDevice1, 1) + ErrorHandler::warning(app::kWarnOtherDevice2) +
                          deviceType + "\n" + ErrorHandler::warning(app::kWarnOtherDevice3) + m_pcoDevIf->GetDeviceName();
    return ErrorHandler::Question(ErrorHandler::error_msg(app::kErrScriptTypeTitle), text, app::kButtonsYesNo) ==
           app::kAnswerYes;
}

int CDeviceDoc::LoadScript(const GwString& fileName, const GwString& deviceType, GwMessageBox*& box)
{
    if (!SetDeviceType(deviceType, PageRead::Later) || !m_pcoFileIf)
        return 0;
    const int read = m_pcoFileIf->scriptfile_to_repository(GetExtraCommands(), fileName, box, GwString());
    ReadViews();
    return read;
}

void CDeviceDoc::TakeScript(const GwString& fileName)
{
    if (m_pcoFrame)
        m_pcoFrame->UpdateFileMenu(fileName);
    m_pcoFileIf->set_filename(fileName);
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
}

void CDeviceDoc::OpenStartupScript(const GwString& fileName)
{
    if (fileName.isEmpty())
        return;
    GwString type;
    if (ReadScriptHeader(fileName, type) > 0) {
        GwMessageBox* box = nullptr;
        const int read = LoadScript(fileName, type, box);
        ErrorHandler::msgbox_destroy(box);
        if (read > 0)
            TakeScript(fileName);
    }
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
}

GwString CDeviceDoc::ConnectedFamilyOtherThan(const GwString& deviceType) const
{
    if (!m_pcoDevIf || m_pcoDevIf->ConnectionState() == 0)
        return {};
    const std::unique_ptr<CDevRepoIf> connected(NewInterfaceFor(CDevRepoIf::GetConnectedID()));
    const std::unique_ptr<CDevRepoIf> script(NewInterfaceFor(deviceType));
    if (!connected || !script || connected->GetDeviceID() == kUnrecognisedDeviceId)
        return {};
    return connected->GetFamilyName() == script->GetFamilyName() ? GwString() : CDevRepoIf::GetConnectedDeviceName();
}

bool CDeviceDoc::LoadAssistantResult(const GwString& fileName)
{
    ShowInfo(ErrorHandler::warning(app::kWarnAssistantLoading));
    GwString type;
    bool ok = FileExists(fileName, GwString()) && ReadScriptHeader(fileName, type) != 0;
    // Settings for another kind of device than the one connected would replace the document and
    // reach that device with the next download: they are refused.
    if (const GwString other = ok ? ConnectedFamilyOtherThan(type) : GwString(); !other.isEmpty()) {
        HideInfo();
        ErrorHandler::show_error(ErrorHandler::GetStr(app::kWarnAssistantOtherDevice, "Warnings", type, other));
        return false;
    }
    if (ok) {
        if (m_pcoRepository)
            m_pcoRepository->ResetChanged();
        GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::warning(app::kWarnAssistantLoading));
        ok = LoadScript(fileName, type, box) > 0;
    }
    if (!ok)
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnAssistantFailed));
    HideInfo();
    // The loaded parameters are an unsaved document: no file name, no recent entry.
    return ok;
}

int CDeviceDoc::QuerySave(bool silent)
{
    if (!m_pcoRepository || !m_pcoRepository->HasChanged())
        return app::kAnswerOk;
    StoreActiveView();
    const GwString fileName = CurrentFileName();
    if (silent)
        return SaveScript(fileName);
    if (!gb_InitMgr->AskForSave())
        return app::kAnswerOk;
    const int answer = ErrorHandler::Question("DXPMain", SaveQuestion(fileName), app::kButtonsYesNoCancel);
    if (answer != app::kAnswerYes)
        return answer;
    StoreActiveView();
    const GwString name = m_pcoFileIf ? m_pcoFileIf->check_filename(1, false) : GwString();
    // A save that did not happen must not let the caller discard the edits.
    if (name.isEmpty() || SaveScript(name) != 1)
        return app::kAnswerCancel;
    return 1;
}

GwString CDeviceDoc::SaveQuestion(const GwString& fileName) const
{
    // The second line says where the changes go in whole words: the script by name, the project
    // only when one is open, else a new script file.
    const GwString project = m_pcoProject ? m_pcoProject->GetFileName() : GwString();
    GwString target;
    if (fileName.isEmpty())
        target = ErrorHandler::warning(app::kWarnSaveToNewScript);
    else if (project.isEmpty())
        target = ErrorHandler::GetStr(app::kWarnSaveToScript, "Warnings", fileName);
    else
        target = ErrorHandler::GetStr(app::kWarnSaveToProjectScript, "Warnings", fileName, project);
    return ErrorHandler::warning(app::kWarnSaveQuestion1, 1) + "\n" + target;
}

int CDeviceDoc::SaveScript(const GwString& fileName)
{
    if (!m_pcoFileIf)
        return 0;
    const int written = m_pcoFileIf->repository_to_scriptfile(GetExtraCommands(), fileName, 0, GwString());
    if (written > 0) {
        if (m_pcoFrame) {
            m_pcoFrame->Refresh();
            m_pcoFrame->UpdateFileMenu(fileName);
        }
        if (m_pcoRepository)
            m_pcoRepository->ResetChanged();
        return 1;
    }
    if (written < 0)
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileNotWritten, 1) + fileName);
    return 0;
}

int CDeviceDoc::WriteToFile()
{
    StoreActiveView();
    if (m_pcoFileIf)
        SaveScript(m_pcoFileIf->check_filename(1, false));
    return 1;
}

int CDeviceDoc::SaveAsFile()
{
    StoreActiveView();
    if (m_pcoFileIf)
        SaveScript(m_pcoFileIf->check_filename(1, true));
    return 1;
}

int CDeviceDoc::ReadFromFile(GwCore* item)
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return 1;
    GwString file;
    const GwString itemName = item ? item->id() : GwString();
    if (itemName.startsWith("FILE") && itemName.length() > 4 && itemName[4] >= '0' && itemName[4] <= '9')
        file = gb_InitMgr->get_filename(itemName[4] - '0');
    GwString type;
    int result = 0;
    if (m_pcoFileIf) {
        if (file.isEmpty())
            file = m_pcoFileIf->check_filename(0, true);
        if (file.isEmpty())
            return 1;  // the selector was cancelled: nothing to report
        result = ReadScriptHeader(file, type);
        if (result > 0)
            result = CheckScriptDeviceType(type) ? 1 : 0;
    } else {
        if (file.isEmpty()) {
            CFileSelector selector("IDD_FILESELECTOR", FrameWindow(), 0);
            if (selector.Go(gb_InitMgr->GetDataPath()) != app::kAnswerOk)
                return 1;
            file = selector.GetFilename();
        }
        result = ReadScriptHeader(file, type);
    }
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    GwMessageBox* box = nullptr;
    if (result > 0)
        result = LoadScript(file, type, box);
    if (result > 0) {
        TakeScript(file);
        ErrorHandler::show_data(ErrorHandler::warning(app::kWarnScriptLoaded, 1) + file);
        ErrorHandler::msgbox_destroy(box);
    } else {
        ErrorHandler::msgbox_destroy(box);
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileMissing, 1) + file);
    }
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    return result;
}

bool CDeviceDoc::CloseFile()
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return false;
    RebuildViews();
    SetInterface(GwString());
    if (m_pcoProject)
        m_pcoProject->SetCurrentMember(GwString());
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return true;
}

bool CDeviceDoc::CanClose()
{
    return CloseFile() && CloseOldProject();
}

int CDeviceDoc::NewFile()
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return 1;
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    GwCore* dialog = gw_def_mgr()->load("CreateNewFile", ErrorHandler::GetParent());
    GwCore* types = ChildOfFrame("SCANNER_TYPE");
    GwCore* select = dialog ? dialog->child("ID_SELECT") : nullptr;
    if (select && types) {
        select->delete_all_items();
        for (int i = 0; i < types->item_count(); ++i)
            select->add_item(types->item_text(i));
    }
    if (dialog && RunDialog(dialog) != app::kAnswerCancel && select && select->selected_item() >= 0) {
        const GwString chosen = select->item_text(select->selected_item());
        SetDeviceType(chosen);
        gb_InitMgr->SetLastDeviceType(chosen);
    }
    gw_def_mgr()->free("CreateNewFile");
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    return 1;
}

void CDeviceDoc::DropEdits()
{
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
    // A question would block the end on a termination signal: the project's changes go too.
    m_pcoProject.reset();
}

// ---------------------------------------------------------------------------------------------
// profile sheets

void CDeviceDoc::Print()
{
    StoreActiveView();
    if (!m_pcoRepository || !m_pcoFileIf)
        return;
    TeachInProfiles sheet(m_pcoRepository, sheets::kOptionsDialog, ErrorHandler::GetParent());
    sheet.OnPrint(GetExtraCommands(), m_pcoFileIf.get());
}

void CDeviceDoc::Configure()
{
    {
        TeachInProfiles sheet(m_pcoRepository, sheets::kOptionsDialog, ErrorHandler::GetParent());
        RunDialog(sheet.dialog());
    }
    // Built afresh next time, so that its create handler fills it from the settings again.
    gw_def_mgr()->free(sheets::kOptionsDialog);
}

// reports

int CDeviceDoc::PrintSclFile()
{
    StoreActiveView();
    GwCore* dialog = gw_def_mgr()->load("Printer Comment", ErrorHandler::GetParent());
    GwCore* comment = dialog ? dialog->child("ID_COMMENT") : nullptr;
    if (comment)
        comment->set_text(g_sPrintComment);
    const int answer = RunDialog(dialog);
    if (answer == app::kAnswerOk && comment)
        g_sPrintComment = comment->text();
    gw_def_mgr()->free("Printer Comment");
    if (answer != app::kAnswerOk || !m_pcoPrintMgr)
        return 1;
    // A cancelled printer dialog also gives 1: "printed" is said only of pages that were printed.
    if (m_pcoPrintMgr->Repo2Printer(GetExtraCommands(), FrameWindow(), 0, CurrentFileName()) > 0
        && m_pcoPrintMgr->last_job_printed())
        ErrorHandler::show_data(ErrorHandler::error_msg(report::msg::kPrinted));
    return 1;
}

int CDeviceDoc::ExportRtf()
{
    StoreActiveView();
    if (!m_pcoFileIf || !m_pcoPrintMgr)
        return 1;
    const GwString file = m_pcoPrintMgr->check_filename_rtf(FrameWindow());
    const int written = m_pcoPrintMgr->repository_to_rtffile(GetExtraCommands(), file, 0);
    if (written > 0)
        ErrorHandler::show_data(ErrorHandler::warning(report::msg::kReportWritten, 1) + file);
    else if (written < 0)
        ErrorHandler::show_error(ErrorHandler::error_msg(report::msg::kCannotOpen, 1) + file);
    return 1;
}
