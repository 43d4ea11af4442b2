/*
 * Page commands that act on the PC side. Copy_DPS copies one parameter set's rows into another on
 * the DPS page: it reads two set numbers, asks about unsaved changes, copies each row according to
 * its widget kind into both the repository and the target widget, then marks the repository
 * changed and downloads the page. ResetCodeProp loads the device's default code file into the
 * profile and current targets, then rereads the views. CONNECT_TO_DEVICE starts the assistant.
 */
#include "tools/PcSideCommands.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwCore.h"
#include "pages/CDlgHandler.h"
#include "tools/ToolsConstants.h"
#include "views/CDocumentSeam.h"
#include "views/FileRepositoryInterface.h"
#include "views/GwView.h"

#include <array>

using namespace tools;

namespace {

// The rows of a parameter set: set 1's own names, and the suffix of sets 2 to 4.
struct DpsRow {
    const char* first;
    const char* suffix;
};
// Rows are copied by index, so one position in this table names the same row in every set:
// RowName(1, 0) is "LKX" and RowName(3, 0) is "DPcX".
constexpr std::array<DpsRow, kDpsRows> kDpsTable{{
    {"LKX", "X"}, {"LKY", "Y"}, {"LKP", "P"}, {"LKQ", "Q"}, {"LKA", "A"}, {"LKW", "W"},
    {"IPz", "z"}, {"IPP", "p"}, {"IPB", "b"}, {"IPE", "e"}, {"IPD", "d"}, {"IPI", "i"},
    {"TDwL", "L"}, {"TDwB", "B"}, {"TDwC", "C"}, {"TDwD", "D"}, {"TDwE", "E"}, {"TDwG", "G"},
    {"TDwJ", "J"}, {"TDwI", "I"}, {"TDwF", "F"}, {"TDwT", "T"},
}};
// Indexed by set minus 2: set 2 takes "DPb" and set 4 takes "DPd".
constexpr std::array<const char*, kDpsSets - 1> kDpsPrefixes{"DPb", "DPc", "DPd"};

// The kinds of widget a row is read from and written to, in the order they are told apart.
enum class RowKind { Choice, Text, Number, Slider, Other };

RowKind kindOf(const GwCore& w)
{
    // A widget that matches several kinds is given the first one tested.
    if (w.is_a(GwKind::ComboBox))
        return RowKind::Choice;
    if (w.is_a(GwKind::Edit) || w.is_a(GwKind::FmtEdit) || w.is_a(GwKind::Text))
        return RowKind::Text;
    if (w.is_a(GwKind::Toggle) || w.is_a(GwKind::SpinButton))
        return RowKind::Number;
    if (w.is_a(GwKind::Slider))
        return RowKind::Slider;
    return RowKind::Other;
}

// A set number of the argument: its leading digits; 0 when there are none.
int setNumber(const GwString& token)
{
    int n = 0;
    // The loop stops once n exceeds kDpsSets, so a long run of digits cannot overflow and still
    // fails the range check; for example, "123" stops at 12.
    for (int i = 0; i < token.length() && token[i] >= '0' && token[i] <= '9' && n <= kDpsSets; ++i)
        n = n * 10 + (token[i] - '0');
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// "Copy_DPS"

CDeviceCommandCopyDPS::CDeviceCommandCopyDPS(CCommandHandler* handler) : CDeviceCommand(handler, kCmdCopyDps, false, true)
{
}

GwString CDeviceCommandCopyDPS::RowName(int set, int row)
{
    const DpsRow& r = kDpsTable[static_cast<std::size_t>(row)];
    // row must be below kDpsRows and set must lie from 1 to kDpsSets; Execute checks the set range
    // before any call.
    return set == 1 ? GwString(r.first) : GwString(kDpsPrefixes[static_cast<std::size_t>(set - 2)]) + r.suffix;
}

GwView* CDeviceCommandCopyDPS::FindDpsPage(EwCtrlVw** anchor) const
{
    CDocumentSeam* document = Document();
    CDlgHandler* root = document ? document->GetPageRoot() : nullptr;
    DynVwPtrArray* pages = root ? root->GetPageList() : nullptr;
    for (int i = 0; pages && i < pages->size(); ++i) {
        GwView* page = pages->at(i);
        // A page counts only if it has the dialog name and also holds kDpsPageControl; that
        // control becomes the anchor for the download.
        if (!page || page->GetDialogName() != kDpsPage)
            continue;
        DynEwCtrlVwPtrArray* ctrls = page->GetCtrlArray();
        for (int k = 0; k < ctrls->size(); ++k)
            if (EwCtrlVw* c = ctrls->at(k); c && c->id() == kDpsPageControl) {
                if (anchor)
                    *anchor = c;
                return page;
            }
    }
    return nullptr;
}

void CDeviceCommandCopyDPS::CopyRow(GwView& page, const GwString& from, const GwString& to)
{
    GwCore* source = page.child(from.str().c_str());
    GwCore* target = page.child(to.str().c_str());
    if (!source || !target)
        return;
    // The target is read and written as the same kind as the source.
    const RowKind kind = kindOf(*source);
    EwCtrlVw* sourceView = page.GetCtrlVwFromCtrl(source);
    EwCtrlVw* targetView = page.GetCtrlVwFromCtrl(target);
    GwString value;
    switch (kind) {
    case RowKind::Choice:
    // Choices and sliders are read through the source's control view; without a view the copied
    // value is empty.
    case RowKind::Slider: value = sourceView ? sourceView->value() : GwString(); break;
    case RowKind::Text: value = source->text(); break;
    case RowKind::Number:
    case RowKind::Other: value = GwString::number(source->value()); break;
    }
    // The repository takes the value under the target row's name before the widget is set, so it
    // is updated even when the widget is not.
    if (EwRepository* repository = Repository())
        repository->set_value(to, value, false);
    switch (kind) {
    case RowKind::Choice:
    case RowKind::Slider:
        if (targetView)
            targetView->set_value(value);
        break;
    case RowKind::Text: target->set_text(value); break;
    case RowKind::Number: target->set_value(value.toInt()); break;
    // Other widgets are left as they are; only the repository takes the value.
    case RowKind::Other: break;
    }
}

bool CDeviceCommandCopyDPS::Execute(GwString args)
{
    GwString rest = args;
    // An empty or non-numeric token gives set 0, which the range check below refuses.
    const GwString fromToken = rest.nextToken(kDpsSetSeparator);
    const GwString toToken = rest.nextToken(kDpsSetSeparator);
    const int from = setNumber(fromToken);
    const int to = setNumber(toToken);
    // A set outside the four would address parameters that do not exist.
    if (from < 1 || from > kDpsSets || to < 1 || to > kDpsSets) {
        ReportError(ErrorHandler::GetStr(kErrDpsSets, "Errors", args));
        return false;
    }
    const GwString s = GwString::number(from);
    const GwString d = GwString::number(to);
    protocol::InfoBox info(ErrorHandler::GetStr(kWarnDpsCopying, "Warnings", s, d));
    EwRepository* repository = Repository();
    // The question is asked only when the repository has unsaved changes, and any answer but Yes
    // stops the command before anything is copied.
    if (repository && repository->HasChanged() &&
        ErrorHandler::Question(kDpsTitle, ErrorHandler::GetStr(kWarnDpsUnsaved, "Warnings", s, d), kButtonsYesNo) !=
            kAnswerYes) {
        // The user chose: nothing more to say.
        MarkReported();
        return false;
    }
    GwView* page = FindDpsPage();
    if (!page) {
        info.close();
        ReportError(ErrorHandler::GetStr(kErrMissingElement, "Errors", kDpsPage, kDpsPageControl));
        return false;
    }
    for (int row = 0; row < kDpsRows; ++row)
        CopyRow(*page, RowName(from, row), RowName(to, row));
    // The copied values stay marked as unsaved edits.
    if (repository)
        repository->SetChanged();
    DownloadDpsPage();
    return true;
}

void CDeviceCommandCopyDPS::DownloadDpsPage()
{
    EwCtrlVw* anchor = nullptr;
    GwView* page = FindDpsPage(&anchor);
    CDocumentSeam* document = Document();
    if (!page || !document)
        return;
    // The page's controls are highlighted only during the download, and the anchor is made the
    // current control before DownloadView runs.
    page->HighLightControls();
    document->SetCurrentCtrlVw(anchor);
    document->DownloadView();
    page->ResetHighLightControls();
}

// ---------------------------------------------------------------------------------------------
// "ResetCodeProp"

CDeviceCommandResetCodeProp::CDeviceCommandResetCodeProp(CCommandHandler* handler)
    : CDeviceCommand(handler, kCmdResetCodeProp, false, true)
{
}

bool CDeviceCommandResetCodeProp::Execute(GwString)
{
    CDocumentSeam* document = Document();
    // With no document, or when the user cancels the save question, the command returns true and
    // nothing is reloaded.
    if (!document || document->QuerySave(false) == kAnswerCancel)
        return true;
    CDevRepoIf* device = Interface();
    if (FileRepositoryInterface* files = document->GetFileInterface(); files && device) {
        const GwString file = device->GetDeviceDir() + device->GetDefaultCmdFile() + kCodeFileSuffix;
        // The profile target's count is ignored; only the count for the current target decides
        // what follows.
        files->commandfile_to_repository(file, kTargetProfile);
        const int read = files->commandfile_to_repository(file, kTargetCurrent);
        // A count above zero clears the page's extra commands, zero leaves them, and a negative
        // count reports that the file could not be read.
        if (read > 0) {
            if (CDlgHandler* page = Page())
                page->ClearExtraCommands();
        } else if (read < 0) {
            ReportError(ErrorHandler::error_msg(kErrFileNotRead));
        }
    }
    // The changed flag is reset and the views are reread even when no file interface or device was
    // available.
    if (EwRepository* repository = Repository())
        repository->ResetChanged();
    document->ReadViews();
    return true;
}

// ---------------------------------------------------------------------------------------------
// "CONNECT_TO_DEVICE"

CDeviceCommandConnectToDevice::CDeviceCommandConnectToDevice(CCommandHandler* handler)
    : CDeviceCommand(handler, kCmdConnectToDevice, false, false)
{
}

bool CDeviceCommandConnectToDevice::Execute(GwString)
{
    // The page's callback holds the guard, which the frame's action would refuse.
    const GwCallbackRelease release;
    if (CDocumentSeam* document = Document())
        document->StartAssistantFromFrame();
    return true;
}
