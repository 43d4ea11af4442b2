/*
 * Binds the names used in the program's two resource files to callback functions: g_MainFuncDesc
 * and g_DllFuncDesc each pair a name with a function and end with a null row. A row can go to one
 * of several kinds of function: a member trampoline that finds the view on the widget
 * (FrameTrampoline also falls back to the message-box frame), a shared show or quit handler, a
 * class's static callback, FuncHndWizard_CB instantiated once per wizard kind, or PendingCallback.
 * PendingCallback logs each unbound name the first time its widget fires and keeps it in a
 * function-local list that PendingCallbackNames returns. FrameOfTheMessages gives the header's
 * frame lookup its fallback window.
 */
#include "app/CallbackTables.h"

#include "app/ApplFrameMgr.h"
#include "app/CDlgAbout.h"
#include "app/CEditInitFile.h"
#include "app/CInterfaceDlgMgr.h"
#include "core/ErrorHandler.h"
#include "devicedialogs/DetectDlgMgr.h"
#include "devicedialogs/NorvODDialogMgr.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "monitor/CCtrlMonitor.h"
#include "pages/CAutoSetupFinishDlg.h"
#include "pages/CDlgHandler.h"
#include "sheets/TeachInProfiles.h"
#include "views/HelpManager.h"
#include "views/ListDlgMgr.h"
#include "views/NorvCharDialogMgr.h"
#include "views/NorvForMaskMgr.h"
#include "views/NorvStrDialogMgr.h"
#include "tools/AutoSetup.h"
#include "tools/CFuncHnd.h"
#include "tools/CMacroPlayer.h"
#include "tools/CTerminal.h"
#include "tools/CPictureOutput.h"

#include <algorithm>
#include <cstdio>

namespace {

// Names of pending rows already reported, each kept once, in the order they were first triggered.
std::vector<GwString>& pendingNames()
{
    // A function-local static is built on the first call rather than at program start, and nothing
    // in this file ever clears it.
    static std::vector<GwString> names;
    // Returned by reference, so PendingCallback's push_back and PendingCallbackNames work on the
    // one shared list.
    return names;
}

}  // namespace

// Bound to the Show_CB rows of many dialog classes in both tables, from the frame and the about
// box to the macro player and the auto-setup dialogs; TeachInProfiles and CCtrlMonitor use
// GwView::Show_CB instead. The row's class name plays no part here: the handler comes from the
// view found on the widget.
int SharedShow_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    GwView* view = GwView::GET_VIEW_FROM(w);
    // A widget with no view gets 1 without any call, the same value PendingCallback returns.
    return view ? view->OnShow(w, e, ud) : 1;
}

// Same lookup as SharedShow_CB, for the Quit_CB rows of the project, interface and CAN-through
// dialogs; ListDlgMgr's quit row uses GwView::Quit_CB instead.
int SharedQuit_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    GwView* view = GwView::GET_VIEW_FROM(w);
    return view ? view->OnQuit(w, e, ud) : 1;
}

// Handles every row still pending. The event carries no row name, so the function reads the
// widget's own bindings for the event's reason and reports the names bound to this function.
// Example: a button bound to CQztIniDlg::Delete_CB that is pressed twice prints one line on the
// first press and nothing on the second.
int PendingCallback(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // Without a widget or an event there are no bindings to read.
    if (!w || !e)
        return 1;
    // The widget knows by which name the callback was bound.
    for (const GwCallback& cb : w->callbacks(e->reason())) {
        // Other functions bound for the same reason, and bindings without a name, are skipped; a
        // widget with several pending names for one reason reports all of them on a single event.
        if (cb.func != &PendingCallback || cb.name.isEmpty())
            continue;
        std::vector<GwString>& names = pendingNames();
        // A linear search; the list only grows by distinct names, so each name is printed at most
        // once per run.
        if (std::find(names.begin(), names.end(), cb.name) == names.end()) {
            names.push_back(cb.name);
            // The string from str().c_str() stays valid through fprintf, since the whole call is
            // one full-expression.
            std::fprintf(stderr, "dxpmain: %s is not available yet\n", cb.name.str().c_str());
        }
    }
    // Returns 1 whether or not anything was reported.
    return 1;
}

// The fallback of FrameViewOf: frame actions raised from widgets with no frame view above them,
// such as the pages' pop-up menus, reach the frame through this window's view.
GwCore* FrameOfTheMessages()
{
    return ErrorHandler::AppFrm();
}

// A read-only reference to the same list PendingCallback fills, so the caller also sees names
// added after this call; it holds only names whose widgets actually fired.
const std::vector<GwString>& PendingCallbackNames()
{
    return pendingNames();
}

// A row stays on PendingCallback until the work that builds the class or the document operation
// it calls binds it: binding it earlier would need that operation. The application's wiring test
// lists the rows still pending and by what they come; each binding takes its row off that list.
// clang-format off
GwFuncDesc g_MainFuncDesc[] = {
    {"ApplFrameMgr::Move_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnMove>},
    {"ApplFrameMgr::Resize_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnResize>},
    {"ApplFrameMgr::Close_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnClose>},
    {"ApplFrameMgr::Timer_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnTimer>},
    {"ApplFrameMgr::Show_CB", SharedShow_CB},
    {"ApplFrameMgr::SelectScanner_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnSelectScanner>},
    {"ApplFrameMgr::OperatingData_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnOperatingData>},
    {"ApplFrameMgr::NewFile_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnNewFile>},
    {"ApplFrameMgr::ReadFromFile_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnReadFromFile>},
    {"ApplFrameMgr::CloseFile_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnCloseFile>},
    {"ApplFrameMgr::WriteToFile_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnWriteToFile>},
    {"ApplFrameMgr::SaveAsFile_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnSaveAsFile>},
    {"ApplFrameMgr::DownLoad_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnDownLoad>},
    {"ApplFrameMgr::UpLoad_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnUpLoad>},
    {"ApplFrameMgr::PrintSclFile_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnPrintSclFile>},
    {"ApplFrameMgr::ExportRtf_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnExportRtf>},
    {"ApplFrameMgr::FactoryDefaults_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnFactoryDefaults>},
    {"ApplFrameMgr::Terminal_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnTerminal>},
    {"ApplFrameMgr::ChangeMode_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnChangeMode>},
    {"ApplFrameMgr::Metric_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnMetric>},
    {"ApplFrameMgr::Inch_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnInch>},
    {"ApplFrameMgr::ChangeLanguage_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnChangeLanguage>},
    {"ApplFrameMgr::ChangeCom_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnChangeCom>},
    {"ApplFrameMgr::AutoBaudDetect_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnAutoBaudDetect>},
    {"ApplFrameMgr::NetworkDetect_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnNetworkDetect>},
    {"ApplFrameMgr::Print_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnPrint>},
    {"ApplFrameMgr::Configure_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnConfigure>},
    {"ApplFrameMgr::StartAssistant_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnStartAssistant>},
    {"ApplFrameMgr::StartTool_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnStartTool>},
    {"ApplFrameMgr::DeviceFunctions_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnDeviceFunctions>},
    {"ApplFrameMgr::ChangeConnectionState_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnChangeConnectionState>},
    {"ApplFrameMgr::About_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnAbout>},
    {"ApplFrameMgr::NewProject_CB", PendingCallback},
    {"ApplFrameMgr::OpenProject_CB", PendingCallback},
    {"ApplFrameMgr::CloseProject_CB", PendingCallback},
    {"ApplFrameMgr::SaveProject_CB", PendingCallback},
    {"ApplFrameMgr::SaveAsProject_CB", PendingCallback},
    {"ApplFrameMgr::SettingsProject_CB", PendingCallback},
    {"ApplFrameMgr::DetectProject_CB", PendingCallback},
    {"ApplFrameMgr::DownloadProject_CB", PendingCallback},
    {"ApplFrameMgr::UploadProject_CB", PendingCallback},
    {"ApplFrameMgr::StoreEntireProject_CB", PendingCallback},
    {"ApplFrameMgr::StoreSelectedProject_CB", PendingCallback},
    {"ApplFrameMgr::SetDefaultValue_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnSetDefaultValue>},
    {"ApplFrameMgr::DownloadOneParameter_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnDownloadOneParameter>},
    {"ApplFrameMgr::UploadOneParameter_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnUploadOneParameter>},
    {"ApplFrameMgr::DownloadView_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnDownloadView>},
    {"ApplFrameMgr::UploadView_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnUploadView>},
    {"ApplFrameMgr::ExtendedOptions_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnExtendedOptions>},
    {"ApplFrameMgr::CtrlMonitor_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnCtrlMonitor>},
    {"ApplFrameMgr::ViewDeviceTree_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnViewDeviceTree>},
    {"ApplFrameMgr::BackgroundAnalysis_CB", PendingCallback},
    {"ApplFrameMgr::ThroughCAN_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnThroughCAN>},
    {"ApplFrameMgr::IOMonitoring_CB", PendingCallback},
    {"ApplFrameMgr::AlignmentCheck_CB", PendingCallback},
    {"ApplFrameMgr::PictureOutput_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnPictureOutput>},
    {"ApplFrameMgr::ParameterExport_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnParameterExport>},
    {"ApplFrameMgr::StartPictureDrop_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnStartPictureDrop>},
    {"ApplFrameMgr::OpenMacroPlayer_CB", ViewTrampoline<ApplFrameMgr, &ApplFrameMgr::OnOpenMacroPlayer>},
    {"CDlgAbout::Show_CB", SharedShow_CB},
    {"CDlgAbout::Timer_CB", ViewTrampoline<CDlgAbout, &CDlgAbout::OnTimer>},
    {"CDlgAbout::JoinInternet_CB", ViewTrampoline<CDlgAbout, &CDlgAbout::OnJoinInternet>},
    {"CDlgAbout::JoinEmail_CB", ViewTrampoline<CDlgAbout, &CDlgAbout::OnJoinEmail>},
    {"CPrjDlgMgr::Show_CB", SharedShow_CB},
    {"CPrjDlgMgr::Quit_CB", SharedQuit_CB},
    {"CPrjDlgMgr::AddDevice_CB", PendingCallback},
    {"CPrjDlgMgr::DelDevice_CB", PendingCallback},
    {"CPrjDlgMgr::ChooseBaseFile_CB", PendingCallback},
    {"CEditInitFile::OK_CB", ViewTrampoline<CEditInitFile, &CEditInitFile::OnOK>},
    {"CEditInitFile::Show_CB", SharedShow_CB},
    {"ApplFrameMgr::SelectDevice_CB", PendingCallback},
    {"HelpManager::ContextHelp", static_cast<GwCallbackFunc>(&HelpManager::ContextHelp)},
    {"HelpManager::SetBrowser", HelpManager::SetBrowser},
    {"NorvStrDialogMgr::Key_CB", NorvStrDialogMgr::Key_CB},
    {"NorvStrDialogMgr::Cancel_CB", NorvStrDialogMgr::Cancel_CB},
    {"NorvStrDialogMgr::OK_CB", NorvStrDialogMgr::OK_CB},
    {"NorvStrDialogMgr::Button_CB", NorvStrDialogMgr::Button_CB},
    {"NorvCharDialogMgr::Key_CB", NorvCharDialogMgr::Key_CB},
    {"NorvCharDialogMgr::Button_CB", NorvCharDialogMgr::Button_CB},
    {"NorvCharDialogMgr::Cancel_CB", NorvCharDialogMgr::Cancel_CB},
    {"NorvCharDialogMgr::OK_CB", NorvCharDialogMgr::OK_CB},
    {"NorvForMaskMgr::Cancel_CB", NorvForMaskMgr::Cancel_CB},
    {"NorvForMaskMgr::Key_CB", NorvForMaskMgr::Key_CB},
    {"NorvForMaskMgr::Focus_CB", NorvForMaskMgr::Focus_CB},
    {"NorvForMaskMgr::OK_CB", NorvForMaskMgr::OK_CB},
    {"CInterfaceDlgMgr::Show_CB", SharedShow_CB},
    {"CInterfaceDlgMgr::Quit_CB", SharedQuit_CB},
    {"CInterfaceDlgMgr::CharEdit_CB", GwView::CharEdit_CB},
    {"CInterfaceDlgMgr::Standard_CB", CInterfaceDlgMgr::Standard_CB},
    {"CTerminal::Logfile_CB", CMonitor::Logfile_CB},
    {"CTerminal::Show_CB", SharedShow_CB},
    {"CTerminal::Hide_CB", ViewTrampoline<CTerminal, &CTerminal::OnHide>},
    {"CTerminal::Write_CB", ViewTrampoline<CTerminal, &CTerminal::OnWrite>},
    {"CTerminal::Delete_CB", ViewTrampoline<CTerminal, &CTerminal::OnDelete>},
    {"CTerminal::StopReceive_CB", ViewTrampoline<CTerminal, &CTerminal::OnStopReceive>},
    {"CTerminal::ChangeTerminalMode_CB", ViewTrampoline<CTerminal, &CTerminal::OnChangeTerminalMode>},
    {"CTerminal::ChangeScannerMode_CB", ViewTrampoline<CTerminal, &CTerminal::OnChangeScannerMode>},
    {"CTerminal::Convert_CB", ViewTrampoline<CTerminal, &CTerminal::OnConvert>},
    {"CFuncHnd::Hide_CB", ViewTrampoline<CFuncHnd, &CFuncHnd::OnHide>},
    {"CFuncHnd::Show_CB", SharedShow_CB},
    {"CFuncHnd::Timer_CB", ViewTrampoline<CFuncHnd, &CFuncHnd::OnTimer>},
    {"CFuncHnd::Autosetup_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::Autosetup>},
    {"CFuncHnd::MatchCodeTeachInDynamic_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::MatchCodeTeachInDynamic>},
    {"CFuncHnd::MatchCodeTeachInStaticWithPharma_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::MatchCodeTeachInStaticWithPharma>},
    {"CFuncHnd::MatchCodeTeachInStaticWithoutPharma_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::MatchCodeTeachInStaticWithoutPharma>},
    {"CFuncHnd::BackgroundTeachIn_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::BackgroundTeachIn>},
    {"CFuncHnd::BackgroundReset_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::BackgroundReset>},
    {"CFuncHnd::FirstGeometryTeachIn_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::FirstGeometryTeachIn>},
    {"CFuncHnd::RepeatedGeometryTeachIn_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::RepeatedGeometryTeachIn>},
    {"CFuncHnd::AutoDetectSlaves_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::AutoDetectSlaves>},
    {"CFuncHnd::ShowCPLimits_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::ShowCPLimits>},
    {"CFuncHnd::AdjustingMode_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::AdjustingMode>},
    {"CFuncHnd::UserButton_CB", ViewTrampoline<CFuncHnd, &CFuncHnd::OnUserButton>},
    {"CFuncHnd::InitializeQZT_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::InitializeQZT>},
    {"CFuncHnd::ExternalToInternal_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::ExternalToInternal>},
    {"CFuncHnd::InternalToExternal_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::InternalToExternal>},
    {"CFuncHnd::PercentageEvaluation_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::PercentageEvaluation>},
    {"CFuncHnd::MeasureDecodingTime_CB", ViewTrampoline<CFuncHnd, &CFuncHnd::OnMeasureDecodingTime>},
    {"CFuncHnd::AnalyseScannerNetwork_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::AnalyseScannerNetwork>},
    {"CFuncHnd::LoadDefaultsInDevice_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::LoadDefaultsInDevice>},
    {"CFuncHnd::ClearCMC_CB", FuncHndWizard_CB<CFuncHnd::WizardKind::ClearCMC>},
    {"CBckgrndAna::Show_CB", SharedShow_CB},
    {"CBckgrndAna::Timer_CB", PendingCallback},
    {"CBckgrndAna::StartStop_CB", PendingCallback},
    {"CBckgrndAna::MouseMove_CB", PendingCallback},
    {"CBckgrndAna::MouseButton_CB", PendingCallback},
    {"CBckgrndAna::Hide_CB", PendingCallback},
    {"CBckgrndAna::AnalyzeAutofocus_CB", PendingCallback},
    {"CBckgrndAna::AnalyzeObjectrecognition_CB", PendingCallback},
    {"CQztIniDlg::Show_CB", SharedShow_CB},
    {"CQztIniDlg::Delete_CB", PendingCallback},
    {"CQztIniDlg::Replace_CB", PendingCallback},
    {"CQztIniDlg::Insert_CB", PendingCallback},
    {"CQztIniDlg::LoadNtiFile_CB", PendingCallback},
    {"CQztIniDlg::SaveNtiFile_CB", PendingCallback},
    {"CQztIniDlg::Key_CB", PendingCallback},
    {"TeachInProfiles::Show_CB", GwView::Show_CB},
    {"TeachInProfiles::Create_CB", TeachInProfiles::Create_CB},
    {"TeachInProfiles::Ok_CB", TeachInProfiles::Ok_CB},
    {"TeachInProfiles::Cancel_CB", TeachInProfiles::Cancel_CB},
    {"TeachInProfiles::FileOpen_CB", TeachInProfiles::FileOpen_CB},
    {"TeachInProfiles::FileSave_CB", TeachInProfiles::FileSave_CB},
    {"TeachInProfiles::FileSaveAs_CB", TeachInProfiles::FileSaveAs_CB},
    {"NorvODDialogMgr::Show_CB", SharedShow_CB},
    {"NorvODDialogMgr::UserTextChanged_CB", ViewTrampoline<NorvODDialogMgr, &NorvODDialogMgr::OnUserTextChanged>},
    {"NorvODDialogMgr::SendText_CB", ViewTrampoline<NorvODDialogMgr, &NorvODDialogMgr::OnSendText>},
    {"NorvODDialogMgr::ResetItem_CB", ViewTrampoline<NorvODDialogMgr, &NorvODDialogMgr::OnResetItem>},
    {"NorvODDialogMgr::Leave_CB", ViewTrampoline<NorvODDialogMgr, &NorvODDialogMgr::OnLeave>},
    {"NorvODDialogMgr::ResetAll_CB", ViewTrampoline<NorvODDialogMgr, &NorvODDialogMgr::OnResetAll>},
    {"CANThroughDlgMgr::Quit_CB", SharedQuit_CB},
    {"CANThroughDlgMgr::Show_CB", SharedShow_CB},
    {"ListDlgMgr::Quit_CB", GwView::Quit_CB},
    {"ListDlgMgr::Hide_CB", ListDlgMgr::Hide_CB},
    {"DetectDlgMgr::Cancel_CB", DetectDlgMgr::Cancel_CB},
    {"DetectDlgMgr::Button_CB", DetectDlgMgr::Button_CB},
    {"DetectDlgMgr::Show_CB", DetectDlgMgr::Show_CB},
    {"DetectDlgMgr::Timer_CB", DetectDlgMgr::Timer_CB},
    {"DetectDlgMgr::ChooseCom_CB", DetectDlgMgr::ChooseCom_CB},
    {"CPictureOutput::OpenFile_CB", CPictureOutput::OpenFile_CB},
    {"CPictureOutput::Resize_CB", CPictureOutput::Resize_CB},
    {"CPictureOutput::Print_CB", CPictureOutput::Print_CB},
    {"CPictureOutput::SaveAs_CB", CPictureOutput::SaveAs_CB},
    {"CPictureOutput::ReceivePicture_CB", CPictureOutput::ReceivePicture_CB},
    {"CPictureOutput::Options_CB", CPictureOutput::Options_CB},
    {"CPictureOutput::Zoom_CB", CPictureOutput::Zoom_CB},
    {"CPictureOutput::MouseMove_CB", CPictureOutput::MouseMove_CB},
    {"CPictureOutput::MouseButton_CB", CPictureOutput::MouseButton_CB},
    {"CPictureOutput::Expose_CB", CPictureOutput::Expose_CB},
    {"CPictureOutputOptions::Show_CB", SharedShow_CB},
    {"CMacroPlayer::OpenMacro_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnOpenMacro>},
    {"CMacroPlayer::StartMacro_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnStartMacro>},
    {"CMacroPlayer::StopMacro_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnStopMacro>},
    {"CMacroPlayer::RewindMacro_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnRewindMacro>},
    {"CMacroPlayer::PauseMacro_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnPauseMacro>},
    {"CMacroPlayer::EditFile_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnEditFile>},
    {"CMacroPlayer::Show_CB", SharedShow_CB},
    {"CMacroPlayer::Hide_CB", ViewTrampoline<CMacroPlayer, &CMacroPlayer::OnHide>},
    {"ApplFrameMgr::TreeShowDialog_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnTreeShowDialog>},
    {"ApplFrameMgr::TreeHideDialog_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnTreeHideDialog>},
    {"ApplFrameMgr::TreePopupShown_CB", FrameTrampoline<ApplFrameMgr, &ApplFrameMgr::OnTreePopupShown>},
    {"CDlgHandler::ShowDialog_CB", CDlgHandler::ShowDialog_CB},
    {"interpreter", interpreter},
    {nullptr, nullptr},
};

// Table for the second resource file, ending in a null row like the first. The detection,
// character, mask and string dialogs, context help and the interpreter are bound here to the same
// functions as in the main table, so a widget built from either file reaches one handler. The
// remaining rows belong only to this table: the control monitor, the page handler's command and
// sync callbacks, the auto-setup progress and finish dialogs through ViewTrampoline, and two
// quick-start rows still on PendingCallback.
GwFuncDesc g_DllFuncDesc[] = {
    {"DetectDlgMgr::Show_CB", DetectDlgMgr::Show_CB},
    {"DetectDlgMgr::Timer_CB", DetectDlgMgr::Timer_CB},
    {"DetectDlgMgr::ChooseCom_CB", DetectDlgMgr::ChooseCom_CB},
    {"DetectDlgMgr::Cancel_CB", DetectDlgMgr::Cancel_CB},
    {"DetectDlgMgr::Button_CB", DetectDlgMgr::Button_CB},
    {"interpreter", interpreter},
    {"HelpManager::ContextHelp", static_cast<GwCallbackFunc>(&HelpManager::ContextHelp)},
    {"NorvCharDialogMgr::Key_CB", NorvCharDialogMgr::Key_CB},
    {"NorvCharDialogMgr::Button_CB", NorvCharDialogMgr::Button_CB},
    {"NorvCharDialogMgr::Cancel_CB", NorvCharDialogMgr::Cancel_CB},
    {"NorvCharDialogMgr::OK_CB", NorvCharDialogMgr::OK_CB},
    {"NorvForMaskMgr::Cancel_CB", NorvForMaskMgr::Cancel_CB},
    {"NorvForMaskMgr::Focus_CB", NorvForMaskMgr::Focus_CB},
    {"NorvForMaskMgr::Key_CB", NorvForMaskMgr::Key_CB},
    {"NorvForMaskMgr::OK_CB", NorvForMaskMgr::OK_CB},
    {"NorvStrDialogMgr::Key_CB", NorvStrDialogMgr::Key_CB},
    {"NorvStrDialogMgr::Cancel_CB", NorvStrDialogMgr::Cancel_CB},
    {"NorvStrDialogMgr::OK_CB", NorvStrDialogMgr::OK_CB},
    {"NorvStrDialogMgr::Button_CB", NorvStrDialogMgr::Button_CB},
    {"CCtrlMonitor::Show_CB", &GwView::Show_CB},
    {"CCtrlMonitor::Hide_CB", CCtrlMonitor::Hide_CB},
    {"CDlgHandler::RunCommand_CB", CDlgHandler::RunCommand_CB},
    {"CDlgHandler::SyncData_CB", CDlgHandler::SyncData_CB},
    {"CAutoSetupProgressDlg::Show_CB", SharedShow_CB},
    {"CAutoSetupProgressDlg::Timer_CB", ViewTrampoline<CAutoSetupProgressDlg, &CAutoSetupProgressDlg::OnTimer>},
    {"CAutoSetupProgressDlg::CancelAS_CB", ViewTrampoline<CAutoSetupProgressDlg, &CAutoSetupProgressDlg::OnCancelAS>},
    {"CAutoSetupFinishDlg::Show_CB", SharedShow_CB},
    {"CAutoSetupFinishDlg::SavePerm_CB", ViewTrampoline<CAutoSetupFinishDlg, &CAutoSetupFinishDlg::OnSavePerm>},
    {"CAutoSetupFinishDlg::SaveTemp_CB", ViewTrampoline<CAutoSetupFinishDlg, &CAutoSetupFinishDlg::OnSaveTemp>},
    {"CAutoSetupFinishDlg::Discard_CB", ViewTrampoline<CAutoSetupFinishDlg, &CAutoSetupFinishDlg::OnDiscard>},
    {"CEditQuickstart::StartAssistant_CB", PendingCallback},
    {"CEditQuickstart::Calibrate_CB", PendingCallback},
    {nullptr, nullptr},
};
// clang-format on
