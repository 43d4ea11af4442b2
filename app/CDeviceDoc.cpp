#include "app/CDeviceDoc.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "pages/PageFuncDesc.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* kScriptHeader = "[Norv AG, Script DXP Language]";
constexpr const char* kTargetSection = "[DXP_Type_Target]";
constexpr const char* kTypeKey = "Type=";
constexpr qint64 kMaxScriptLine = 1023;  // a longer line is read in pieces of this length
constexpr const char* kUnrecognisedDeviceId = "00";

GwString trimmedRight(GwString text)
{
    int end = text.length();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.left(end);
}

GwString trimmedLeft(const GwString& text)
{
    int start = 0;
    while (start < text.length() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    return text.mid(start);
}

// What the header check reads of a script: the first section header, whether the target section
// exists, and the last "Type=" value in it. One pass, lines bounded.
struct ScriptHeader {
    bool opened = false;
    GwString firstSection;
    bool hasTarget = false;
    GwString type;
};

ScriptHeader readScriptHeader(const GwString& fileName)
{
    ScriptHeader header;
    QFile file(GwToQString(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return header;
    header.opened = true;
    bool inTarget = false;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine(kMaxScriptLine + 1);
        GwString line = trimmedRight(trimmedLeft(GwFromBytes(raw.endsWith('\n') ? raw.chopped(1) : raw)));
        if (line.startsWith("[")) {
            if (header.firstSection.isEmpty())
                header.firstSection = line;
            inTarget = line == kTargetSection;
            header.hasTarget = header.hasTarget || inTarget;
            continue;
        }
        if (inTarget && line.startsWith(kTypeKey)) {
            GwString value = line.mid(GwString(kTypeKey).length());
            const int comment = value.find(';');
            if (comment >= 0)
                value = value.left(comment);
            header.type = trimmedRight(value);
        }
    }
    return header;
}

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
    delete m_pcoPageRoot;
    delete m_pcoRepository;
    delete m_pcoOpDataRepo;
    delete m_pcoDevIf;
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

GwString CDeviceDoc::GetFileTitle() const
{
    // The script-file manager holds the name; until it exists there is none.
    return "No File";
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
    ErrorHandler::msgbox_destroy(ErrorHandler::info_msg(GwString()));
}

// ---------------------------------------------------------------------------------------------
// device type

bool CDeviceDoc::SetDeviceType(const GwString& deviceName)
{
    RebuildViews();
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
            CreatePages();
        }
    }
    HideInfo();
    ErrorHandler::destroy_wait();
    if (!result)
        return false;
    FactoryDefaults(false, false);
    if (m_pcoPageRoot) {
        m_pcoPageRoot->RestoreShownPages();
        m_pcoPageRoot->ReadAll();
        const GwString id = m_pcoDevIf->GetDeviceID();
        if (id == "17" || id == "12" || id.contains("MPT1"))
            m_pcoPageRoot->ShowDialog("Edit Quickstart");
    }
    return true;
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

void CDeviceDoc::RebuildViews()
{
    if (m_pcoFrame)
        m_pcoFrame->UpdateDeviceToolbar();
    ClearDevice();
}

void CDeviceDoc::ClearDevice()
{
    delete m_pcoRepository;
    m_pcoRepository = nullptr;
    delete m_pcoOpDataRepo;
    m_pcoOpDataRepo = nullptr;
    SetInterface(GwString());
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
    m_pcoRepository = ScanRepoBuilder().build_repo(DeviceFile(m_pcoDevIf->GetFamilyName() + ".prf"));
    // A profile without a single parameter group describes no device: no repository at all.
    if (m_pcoRepository && m_pcoRepository->size() == 0) {
        delete m_pcoRepository;
        m_pcoRepository = nullptr;
    }
    if (!m_pcoRepository)
        return;
    m_pcoRepository->ResetChanged();
    CreateOperatingDataRepository(m_pcoDevIf->GetFamilyName());
    // The script-file and report managers join here when they exist.
    ErrorHandler::destroy_wait();
}

void CDeviceDoc::CreateOperatingDataRepository(const GwString& familyName)
{
    delete m_pcoOpDataRepo;
    m_pcoOpDataRepo = NewOpDtRepo(familyName);
}

void CDeviceDoc::CreatePages()
{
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

bool CDeviceDoc::FactoryDefaults(bool quiet, bool storeFirst)
{
    (void)quiet;
    if (storeFirst)
        StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return true;
    // The default command file is read by the script-file manager; until it exists the
    // repository keeps the profile's values, which are the family's defaults.
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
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

bool CDeviceDoc::ChangeCom()
{
    if (!m_pcoConnection)
        return false;
    m_pcoDevIf->Initialize(m_pcoConnection, GwString());
    if (m_pcoFrame)
        m_pcoFrame->UpdateStatusBar();
    return m_pcoDevIf->ConnectionState() != 0;
}

bool CDeviceDoc::Upload()
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel || !m_pcoRepository)
        return false;
    if (!m_pcoDevIf->Initialize(m_pcoConnection, "11")) {
        ErrorHandler::show_error(ErrorHandler::GetInfStr(app::kInfoNoParameterMode));
        return false;
    }
    const auto before = snapshotOf(*m_pcoRepository);
    FactoryDefaults(true, false);
    const bool ok = m_pcoDevIf->Upload(m_pcoRepository, m_pcoOpDataRepo, GetExtraCommands());
    if (!ok) {
        // A partial upload over the defaults would look like the device's set; keep the old one.
        restore(*m_pcoRepository, before);
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kMsgUploadFailed));
    }
    m_pcoRepository->ResetChanged();
    ReadViews();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return ok;
}

bool CDeviceDoc::UploadOperatingData()
{
    // The operating data are read with the transfers; the repository stays as it is until then.
    return false;
}

// ---------------------------------------------------------------------------------------------
// script files

int CDeviceDoc::ReadScriptHeader(const GwString& fileName, GwString& deviceType)
{
    if (fileName.isEmpty())
        return 0;
    const ScriptHeader header = readScriptHeader(fileName);
    if (!header.opened) {
        ErrorHandler::show_error(ErrorHandler::GetStr(app::kErrCannotOpen, "Errors", fileName));
        return 0;
    }
    if (header.firstSection != kScriptHeader) {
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
    const GwString type = header.type == "785" ? GwString("78x") : header.type;
    std::unique_ptr<CDevRepoIf> probe(CIfCreator().NewInterface(nullptr, type));
    if (probe->GetDeviceID() == kUnrecognisedDeviceId) {
        ErrorHandler::show_error(ErrorHandler::warning(app::kWarnNoType1, 1) + "\n" +
                                 ErrorHandler::GetStr(app::kWarnUnknownType, "Warnings", type, fileName));
        return 0;
    }
    deviceType = probe->GetDeviceName();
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

void CDeviceDoc::OpenStartupScript(const GwString& fileName)
{
    if (fileName.isEmpty())
        return;
    GwString type;
    if (ReadScriptHeader(fileName, type) > 0 && SetDeviceType(type)) {
        // The values are read into the repository by the script-file manager once it exists.
        ReadViews();
        if (m_pcoFrame) {
            m_pcoFrame->UpdateFileMenu(fileName);
            m_pcoFrame->Refresh();
        }
    }
    if (m_pcoRepository)
        m_pcoRepository->ResetChanged();
}

int CDeviceDoc::QuerySave(bool silent)
{
    if (!m_pcoRepository || !m_pcoRepository->HasChanged())
        return app::kAnswerOk;
    StoreActiveView();
    // Without a script-file manager nothing can be saved: a save counts as cancelled, so edits
    // are never dropped on the strength of a save that did not happen.
    if (silent)
        return 0;
    if (!gb_InitMgr->AskForSave())
        return app::kAnswerOk;
    GwString question = ErrorHandler::warning(app::kWarnSaveQuestion1, 1) + " \n" + ErrorHandler::warning(app::kWarnSaveQuestion2);
    const GwString fileName;
    if (fileName.isEmpty())
        question = question.left(std::max(0, question.length() - 4));
    question += fileName + " ?";
    const int answer = ErrorHandler::Question("DXPMain", question, app::kButtonsYesNoCancel);
    if (answer == app::kAnswerYes) {
        StoreActiveView();
        return app::kAnswerCancel;
    }
    return answer;
}

bool CDeviceDoc::CloseFile()
{
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return false;
    RebuildViews();
    SetInterface(GwString());
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return true;
}

bool CDeviceDoc::CanClose()
{
    return CloseFile();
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
}
