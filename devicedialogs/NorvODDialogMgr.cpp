/*
 * Binds the operating-data repository to its dialog and carries out the device requests the dialog
 * offers. The constructor wraps each value widget it finds in a control view. OnShow reads the
 * data from the device when SetOnline(true) came first, and enables the device buttons to match.
 * Each reset or send switches the device into the operating-data mode, sends one or more
 * "4"-prefixed requests and switches back. m_bTextChanged tracks edits of the user text until a
 * send succeeds or the dialog is shown again, and OnLeave asks about it before hiding.
 */
#include "devicedialogs/NorvODDialogMgr.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"

#include <algorithm>
#include <iterator>

namespace {

// The value widgets the dialog may hold; each shows the parameter of its name.
constexpr const char* kValueWidgets[] = {
    "IDv", "IDv00", "IDv01", "IDv02", "IDa", "IDa00", "IDa01", "IDa02", "IDt", "IDs", "IDn",
    "IDf", "IDd",   "IDq",   "TXu",   "DDt", "DDc",   "DDo",   "DDa",   "DDi", "DDg", "HDt",
    "HDl", "CNh",   "CNs",   "CCc",   "CCg", "CCx",   "CCm",   "CCn",   "CCy", "CCt"};
// The buttons that talk to the device, enabled only online.
constexpr const char* kDeviceButtons[] = {"TXUBUTTON", "RESET_ALL", "RDDt", "RDDc", "RDDo", "RDDi", "RDDa",
                                          "RDDg",      "RCCc",      "RCCg", "RCCx", "RCCm", "RCCn", "RCCy"};

// Every request is kRequestPrefix followed by a parameter name, plus the value for the user text;
// the query reads all operating data.
constexpr const char* kOperatingDataQuery = "4?";
constexpr const char* kOperatingDataMode = "14";
constexpr const char* kOperationMode = "11";
constexpr const char* kRequestPrefix = "4";
constexpr const char* kUserText = "TXu";
constexpr const char* kResetSeparator = ",";
constexpr unsigned kErrNoAnswer = 1;         // "Errors": the device did not answer
constexpr unsigned kInfOffline = 69;         // "SetupInfos": shown when the dialog opens offline
constexpr unsigned kWarnLeaveTitle = 14;     // "Warnings": title of the unsent-text question
constexpr unsigned kWarnLeaveQuestion = 15;  // "Warnings": the question
constexpr int kButtonsYesNo = 0x4200;
constexpr int kAnswerYes = 10;

}  // namespace

NorvODDialogMgr::NorvODDialogMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent,
                                 CDevRepoIf* device)
    : GwView(dialogName.c_str(), parent, repository, nullptr), m_pDevice(device)
{
    BindValueWidgets();
}

NorvODDialogMgr::~NorvODDialogMgr() = default;

// Walks every set and every parameter in each set, so two sets of three parameters give six names,
// set by set; without a repository the list is empty.
std::vector<GwString> NorvODDialogMgr::ParameterNames() const
{
    std::vector<GwString> names;
    if (!m_pRepository)
        return names;
    for (int s = 0; s < m_pRepository->size(); ++s)
        for (int p = 0; p < m_pRepository->at(s)->size(); ++p)
            names.push_back(m_pRepository->at(s)->at(p)->name());
    return names;
}

void NorvODDialogMgr::BindValueWidgets()
{
    // The fixed names, then every parameter of the repository that has a widget of its name (a
    // controller's groups carry the address of the device, "{00}IDt").
    std::vector<GwString> names(std::begin(kValueWidgets), std::end(kValueWidgets));
    for (const GwString& name : ParameterNames()) {
        // Any name ending in "TXu" becomes the user-text parameter; if there are several, the last
        // one in repository order wins.
        if (name.endsWith(kUserText))
            m_sUserText = name;
        // Names already in the fixed list are not added twice, so no widget gets two control
        // views.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const GwString& name : names)
        if (GwCore* widget = child(name.c_str())) {
            // Only the user text is the user's to edit.
            widget->set_editable(name == m_sUserText);
            AddCtrlVw(new EwCtrlVw(widget));
        }
}

// Must come before the dialog is shown, because OnShow reads m_bOnline to choose between the
// upload and the offline notice.
void NorvODDialogMgr::SetOnline(bool online)
{
    m_bOnline = online;
    ShowChild("LBL_ONLINE", online ? 1 : 0);
    ShowChild("LBL_OFFLINE", online ? 0 : 1);
}

bool NorvODDialogMgr::UploadData()
{
    if (!m_pDevice || !m_pRepository)
        return false;
    // The upload's outcome is not looked at; true only means that an interface and a repository
    // exist.
    m_pDevice->UploadEntireParameterSetWithQuery2Repo(nullptr, m_pRepository, kOperatingDataQuery, 0);
    return true;
}

int NorvODDialogMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (m_bOnline)
        UploadData();
    else
        ErrorHandler::show_data(ErrorHandler::GetInfStr(kInfOffline));
    for (const char* name : kDeviceButtons)
        if (GwCore* button = child(name))
            button->set_enabled(m_bOnline);
    // Buttons named "R" plus a parameter, e.g. "RDDt" for "DDt", follow the online state just as
    // the fixed list does.
    for (const GwString& name : ParameterNames())
        if (GwCore* button = child(("R" + name).c_str()))
            button->set_enabled(m_bOnline);
    // A new showing starts with no pending text.
    m_bTextChanged = false;
    return GwView::OnShow(w, e, ud);
}

// Expects m_pDevice to be set, and every caller checks it first. A failed switch shows the
// no-answer error.
bool NorvODDialogMgr::EnterOperatingDataMode()
{
    if (m_pDevice->change_scanner_mode(kOperatingDataMode))
        return true;
    ErrorHandler::show_error(ErrorHandler::error_msg(kErrNoAnswer));
    return false;
}

GwString NorvODDialogMgr::UserText() const
{
    GwCore* field = child(m_sUserText.c_str());
    return field ? field->text() : GwString();
}

// ---------------------------------------------------------------------------------------------
// resetting

int NorvODDialogMgr::OnResetItem(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Without a device, a sender or a successful switch into the mode, no request is sent.
    if (!m_pDevice || !w || !EnterOperatingDataMode())
        return 1;
    // The request is the prefix plus the button's id, so a button "RDDt" sends "4RDDt".
    m_pDevice->send_one_parameter(kRequestPrefix + w->id());
    // An edited user text not yet sent stays in the field through the refresh.
    const GwString kept = UserText();
    UploadData();
    // The upload overwrites the repository's user text with the device's value. The text read from
    // the field before it is written back, but only when the dialog has that field, and lesen then
    // shows the refreshed counters.
    if (child(m_sUserText.c_str()) && m_pRepository)
        m_pRepository->set_value(m_sUserText, kept, false);
    lesen();
    // The switch back to operation mode happens whatever the reset brought.
    m_pDevice->change_scanner_mode(kOperationMode);
    return 1;
}

int NorvODDialogMgr::OnResetAll(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!m_pDevice || !w || !EnterOperatingDataMode())
        return 1;
    // The button's user data lists the counters, e.g. "DDt,DDc" sends "4DDt" and then "4DDc". An
    // empty list sends nothing but still uploads and switches back.
    GwString list = w->user_data().text();
    // An empty item names no counter: a bare "4" is no reset.
    for (GwString item = list.nextToken(kResetSeparator); !item.isEmpty(); item = list.nextToken(kResetSeparator))
        m_pDevice->send_one_parameter(kRequestPrefix + item);
    UploadData();
    lesen();
    m_pDevice->change_scanner_mode(kOperationMode);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// the user text

bool NorvODDialogMgr::UserTextAcceptable(const GwString& text) const
{
    for (const char c : text.view()) {
        const auto byte = static_cast<unsigned char>(c);
        // Any control byte below 0x20 and DEL refuse the text before any repository rule is
        // checked.
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    if (!m_pRepository)
        return true;
    // A length of zero or less means no limit. With a limit of 16, a 17-character text is refused
    // even if IsValid would accept it.
    const int limit = m_pRepository->length(m_sUserText).toInt();
    return (limit <= 0 || text.length() <= limit) && m_pRepository->IsValid(m_sUserText, text);
}

bool NorvODDialogMgr::SendUserText()
{
    if (!m_pDevice)
        return false;
    const GwString text = UserText();
    if (!UserTextAcceptable(text)) {
        // Only the field turns red here; the repository still holds the refused text written by
        // OnUserTextChanged.
        if (GwCore* field = child(m_sUserText.c_str()))
            field->set_background("red");
        return false;
    }
    if (!EnterOperatingDataMode())
        return false;
    // The text "Hello" for "TXu" goes out as "4TXuHello"; a controller's "{00}TXu" is sent with
    // its prefix.
    m_pDevice->send_one_parameter(GwString(kRequestPrefix) + m_sUserText + text);
    m_pDevice->change_scanner_mode(kOperationMode);
    return true;
}

int NorvODDialogMgr::OnSendText(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // The flag is cleared only when the text really went out, so OnLeave still asks after a
    // refused send.
    if (SendUserText())
        m_bTextChanged = false;
    return 1;
}

// Colors the field on each edit and mirrors the text into the repository under the field's id. The
// flag is set when the text differs from the value stored before this edit and is never cleared
// here, so typing the original back still counts as changed.
int NorvODDialogMgr::OnUserTextChanged(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!w || !m_pRepository)
        return 1;
    const GwString text = w->text();
    w->set_background(UserTextAcceptable(text) ? "white" : "red");
    if (text != m_pRepository->value(w->id(), false))
        m_bTextChanged = true;
    m_pRepository->set_value(w->id(), text, false);
    return 1;
}

int NorvODDialogMgr::OnLeave(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Any answer but yes closes without sending; yes sends first.
    if (m_bTextChanged && ErrorHandler::Question(ErrorHandler::warning(kWarnLeaveTitle),
                                                 ErrorHandler::warning(kWarnLeaveQuestion), kButtonsYesNo) == kAnswerYes) {
        // A text the device cannot take keeps the dialog open, red, for the user to mend.
        if (!SendUserText())
            return 1;
        m_bTextChanged = false;
    }
    // Hides the sender's frame, or the dialog itself when no widget is given.
    if (GwCore* frame = w ? w->frame() : dialog())
        frame->hide();
    return 1;
}
