/*
 * Maps the callback names that the family resource files use to the functions behind them, and
 * lists the page icon resource names. Page methods are reached through ViewTrampoline
 * instantiations, one per page class and member, while the kit's own GwView and CDlgHandler
 * callbacks are entered directly. Rows for the signal-choice, monitoring and alignment windows
 * start as PendingCallback and are pointed at their real functions later, by name, through
 * SetPageCallback, which is why g_PageFuncDesc is writable. A row with a null name ends the table.
 */
#include "pages/PageFuncDesc.h"

#include "kit/GwRcMgr.h"
#include "pages/CDlgHandler.h"
#include "pages/CPageCodeVerification.h"
#include "pages/CodeConfPages.h"
#include "pages/CodeTypePages.h"
#include "pages/DevicePages.h"
#include "pages/ExtrasImageAcqPages.h"
#include "pages/ImageAcqPages.h"
#include "pages/ImageProcessingPages.h"
#include "pages/MatchCodePages.h"
#include "pages/NetworkPages.h"
#include "pages/OdetDialogMgr.h"
#include "pages/OutputPages.h"
#include "views/HelpManager.h"
#include "views/ViewCallbacks.h"

#include <cstring>

// The list ends with the "EndOfList" entry instead of a null pointer, so a reader stops on that
// text; the array's size comes from its initializer.
const char* const g_PageIcons[] = {
    "PI_SCANNER", "PI_READINGCONF", "PI_DEVICECONF", "PI_RESULTOUTPUT", "PI_READINGTRIGGER", "PI_CODECONF",
    "PI_CODECONF_2D", "PI_CODECONF_QR", "PI_HOSTINTERFACE", "PI_DATASTRINGS", "PI_AUXINTERFACE",
    "PI_CANINTERFACE", "PI_OSCMIRROR", "PI_EXTRAS", "PI_SCANNERPOS", "PI_TRACKING", "PI_MATCHCODES",
    "PI_OBJECTPOLL", "PI_CODELENGTHLIST", "PI_DISTCONF", "PI_ASSIGNMENT", "PI_READINGSPACE", "PI_BACKGROUND",
    "PI_AUTOFOCUS", "PI_ODETTE", "PI_KLARO", "PI_RK512", "PI_EXTERNALSTRING", "PI_CODESORTING", "PI_SPECIALS",
    "PI_CANOUTPUT", "PI_CANINPUT", "PI_FIELDBUS", "PI_IMAGEACQ", "PI_CODEPROP", "PI_SENSORINPUTS",
    "PI_REDUNDANTMODE", "PI_MODBUS", "PI_ROI", "PI_QUICKSTART", "PI_OFF", "PI_ON", "PI_CODE_FACTORY",
    "PI_MPT17x_ANGLE", "PI_MPT_BUTTON", "PI_MPT_LASER", "PI_ETHERNET", "EndOfList",
};

// The rows of the device functions' windows (signal choice, I/O monitoring, alignment check) start
// on PendingCallback: their classes belong to the tools, which this folder cannot reach, and the
// tools' library fills the rows at start-up (SetPageCallback).
// clang-format off
GwFuncDesc g_PageFuncDesc[kPageFuncCount + 1] = {
    {"interpreter", interpreter},
    {"HelpManager::ContextHelp", static_cast<GwCallbackFunc>(&HelpManager::ContextHelp)},
    {"GwView::Key_CB", GwView::Key_CB},
    {"GwView::Quit_CB", GwView::Quit_CB},
    {"GwView::Save_CB", GwView::Save_CB},
    {"GwView::Show_CB", GwView::Show_CB},
    {"GwView::ScrollSlider_CB", GwView::ScrollSlider_CB},
    {"GwView::CheckToggleArray_CB", GwView::CheckToggleArray_CB},
    {"GwView::CharEdit_CB", GwView::CharEdit_CB},
    {"GwView::StringEdit_CB", GwView::StringEdit_CB},
    {"GwView::ListEdit_CB", GwView::ListEdit_CB},
    {"GwView::FormatMaskEdit_CB", GwView::FormatMaskEdit_CB},
    {"GwView::RemoveTableItem_CB", GwView::RemoveTableItem_CB},
    {"GwView::AddTableItem_CB", GwView::AddTableItem_CB},
    {"GwView::ListKey_CB", GwView::ListKey_CB},
    {"GwView::ShowDialog_CB", GwView::ShowDialog_CB},
    {"GwView::EnableDisable_CB", GwView::EnableDisable_CB},
    {"GwView::DetectLocalIP_CB", GwView::DetectLocalIP_CB},
    {"OutputDlgMgr::Select_CB", ViewTrampoline<OutputDlgMgr, &OutputDlgMgr::OnSelect>},
    {"CPageCodeConf::HandleCO_CB", ViewTrampoline<CPageCodeConf, &CPageCodeConf::OnHandleCO>},
    {"CPageCodeConf::SetDependency_CB", ViewTrampoline<CPageCodeConf, &CPageCodeConf::OnSetDependency>},
    {"CPageOptimization::HandleDeco_CB", ViewTrampoline<CPageOptimization, &CPageOptimization::OnHandleDeco>},
    {"CPageCANConf::ChooseBitmap_CB", ViewTrampoline<CPageCANConf, &CPageCANConf::OnChooseBitmap>},
    {"CMatchCodeDlgMgr::YBF755Value_CB", ViewTrampoline<CMatchCodeDlgMgr, &CMatchCodeDlgMgr::OnYBF755Value>},
    {"CMatchCodeDlgMgr::CodeValue_CB", ViewTrampoline<CMatchCodeDlgMgr, &CMatchCodeDlgMgr::OnCodeValue>},
    {"CEditScannerPosition::OrientationChanged_CB", ViewTrampoline<CEditScannerPosition, &CEditScannerPosition::OnOrientationChanged>},
    {"OdetDialogMgr::Input_CB", ViewTrampoline<OdetDialogMgr, &OdetDialogMgr::OnInput>},
    {"OdetDialogMgr::Button_CB", ViewTrampoline<OdetDialogMgr, &OdetDialogMgr::OnButton>},
    {"OdetDialogMgr::FocusOut_CB", ViewTrampoline<OdetDialogMgr, &OdetDialogMgr::OnFocusOut>},
    {"CImageAcqConditionDlgMgr::Select_CB", ViewTrampoline<CImageAcqConditionDlgMgr, &CImageAcqConditionDlgMgr::OnSelect>},
    {"CIOSignalChoice::Add_CB", PendingCallback},
    {"CIOSignalChoice::Remove_CB", PendingCallback},
    {"CIOSignalChoice::Start_CB", PendingCallback},
    {"CIOSignalChoice::ComboFocus_CB", PendingCallback},
    {"CIOSignalChoice::ComboSelect_CB", PendingCallback},
    {"CIOSignalChoice::Upwards_CB", PendingCallback},
    {"CIOSignalChoice::Downwards_CB", PendingCallback},
    {"CIOSignalChoice::Focus_CB", PendingCallback},
    {"CIOMonitoring::Show_CB", PendingCallback},
    {"CIOMonitoring::Hide_CB", PendingCallback},
    {"CIOMonitoring::Track_CB", PendingCallback},
    {"CIOMonitoring::Print_CB", PendingCallback},
    {"CIOMonitoring::Freeze_CB", PendingCallback},
    {"CIOMonitoring::Run_CB", PendingCallback},
    {"CIOMonitoring::MouseButton_CB", PendingCallback},
    {"CIOMonitoring::TrendTimer_CB", PendingCallback},
    {"CIOMonitoring::XScrollMove_CB", PendingCallback},
    {"CAlignmentCheck::Show_CB", PendingCallback},
    {"CAlignmentCheck::Calculate_CB", PendingCallback},
    {"CAlignmentCheck::PositionToParameter_CB", PendingCallback},
    {"CAlignmentCheck::PositionToInput_CB", PendingCallback},
    {"CAlignmentCheck::AnglesToParameter_CB", PendingCallback},
    {"CAlignmentCheck::ReadPoValue_CB", PendingCallback},
    {"CAlignmentCheck::LaserOn_CB", PendingCallback},
    {"CAlignmentCheck::Measure_CB", PendingCallback},
    {"CAlignmentCheck::KeyInput_CB", PendingCallback},
    {"CAlignmentCheck::OK_CB", PendingCallback},
    {"CAlignmentCheck::ShowDeviation_CB", PendingCallback},
    {"CAlignmentCheck::ShowScanplane_CB", PendingCallback},
    {"CPageCodeVerification::ListKey_CB", ViewTrampoline<CPageCodeVerification, &CPageCodeVerification::OnListKey>},
    {"CPageCodeVerification::AddTableItem_CB", ViewTrampoline<CPageCodeVerification, &CPageCodeVerification::OnAddTableItem>},
    {"CPageCodeVerification::RemoveTableItem_CB", ViewTrampoline<CPageCodeVerification, &CPageCodeVerification::OnRemoveTableItem>},
    {"CPageCodeVerification::InsertItem_CB", CPageCodeVerification::InsertItem_CB},
    {"CDlgHandler::ContextHelp_CB", CDlgHandler::ContextHelp_CB},
    {"CDlgHandler::QuickInfo_CB", CDlgHandler::QuickInfo_CB},
    {"CPageEAN::SetRelated_CB", ViewTrampoline<CPageEAN, &CPageEAN::OnSetRelated>},
    {"CPageUPC::SetRelated_CB", ViewTrampoline<CPageUPC, &CPageUPC::OnSetRelated>},
    {"CEditImageProcessing::ChangeIllumination_CB", ViewTrampoline<CEditImageProcessing, &CEditImageProcessing::OnChangeIllumination>},
    {"CPageDeviceConf::ShowOutput1_CB", ViewTrampoline<CPageDeviceConf, &CPageDeviceConf::OnShowOutput1>},
    {"CPageImageAcqConf::ShowWarningIAS_CB", ViewTrampoline<CPageImageAcqConf, &CPageImageAcqConf::OnShowWarningIAS>},
    {"CPageExtrasConf::UpdateInfo_CB", ViewTrampoline<CPageExtrasConf, &CPageExtrasConf::OnUpdateInfo>},
    {nullptr, nullptr},
};
// clang-format on

bool SetPageCallback(const char* name, GwCallbackFunc func)
{
    // A null name is refused before strcmp, which needs a real string.
    if (!name)
        return false;
    // Scans until the null-name row; that closing row is never matched or overwritten.
    for (GwFuncDesc* row = g_PageFuncDesc; row->name; ++row) {
        // Exact, case-sensitive match on the whole name such as "CIOMonitoring::Show_CB"; a prefix
        // or the bare member name finds nothing.
        if (std::strcmp(row->name, name) == 0) {
            // Replaces whatever the row held, PendingCallback or an earlier function, so a later
            // call for the same name wins; the given func is stored as it is, null included.
            row->func = func;
            // Stops at the first row with that name; any later row is left alone.
            return true;
        }
    }
    // An unknown name changes no row, and the caller learns it only from the false result.
    return false;
}
