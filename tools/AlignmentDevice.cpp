// The alignment check's device dialogue: the settings forced while the window is open and sent
// back when it closes, the reading that steps the focus until a code is read well, the scan angle
// of a point, the laser switched on while a box is open, and the fields of a measurement.
//
// Replies are outside input: they are cut only through the bounded helpers below, which look at
// the text behind a tag and never index past its end.

#include "tools/CAlignmentCheck.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolConstants.h"
#include "kit/GwApplication.h"
#include "kit/GwCore.h"
#include "tools/AlignmentConstants.h"

#include <cctype>

namespace al = tools::alignment;

namespace {

GwString deviceErrorText(unsigned number, const GwString& argument = GwString())
{
    return ErrorHandler::GetStr(number, core::kSectionErrors, argument);
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Removes the character at each position, in the order given, when it is no digit.
void dropNonDigits(GwString& text, std::initializer_list<int> positions)
{
    for (int position : positions)
        if (position < text.length() && !isDigit(text.str()[static_cast<std::size_t>(position)]))
            text.remove(position, 1);
}

// The text behind the tag; found is false without the tag.
GwString behindTag(const GwString& reply, const char* tag, bool* found)
{
    const int at = reply.find(GwString(tag));
    *found = at >= 0;
    return *found ? reply.mid(at + GwString(tag).length()) : GwString();
}

// The reading's quality: its value when more than three characters follow the tag, else -1.
int qualityOf(const GwString& reply)
{
    bool found = false;
    GwString text = behindTag(reply, al::kTagQuality, &found);
    if (!found || text.length() <= 3)
        return -1;
    text = text.left(3);
    dropNonDigits(text, {2, 1, 0});
    return text.toInt();
}

// A measurement field's integer; false when two characters or fewer follow the tag (or no tag).
bool measurementValue(const GwString& reply, const char* tag, int* value)
{
    bool found = false;
    GwString text = behindTag(reply, tag, &found);
    if (!found || text.length() <= 2)
        return false;
    dropNonDigits(text, {2, 1});
    if (text.length() > 0 && text.str()[0] != '-' && !isDigit(text.str()[0]))
        text.remove(0, 1);
    *value = text.toInt();
    return true;
}

GwString focusTelegram(int focus)
{
    GwString digits = GwString::number(focus);
    while (digits.length() < al::kFocusDigits)
        digits = "0" + digits;
    return GwString(al::kFocusTelegram) + digits;
}

// One device action at a time: a second press while one waits for its replies beeps instead.
class DeviceAction {
public:
    explicit DeviceAction(bool& busy) : m_rBusy(busy), m_bEntered(!busy)
    {
        if (m_bEntered)
            m_rBusy = true;
        else
            GwBeep();
    }
    ~DeviceAction()
    {
        if (m_bEntered)
            m_rBusy = false;
    }
    DeviceAction(const DeviceAction&) = delete;
    DeviceAction& operator=(const DeviceAction&) = delete;
    bool entered() const { return m_bEntered; }

private:
    bool& m_rBusy;
    bool m_bEntered;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// opening and closing

GwString CAlignmentCheck::SaveGroup(const char* group)
{
    const GwString reply = m_pcoDevRepoIf->Command(GwString("3?") + group, true);
    if (reply.startsWith(GwString("3") + group) && !reply.contains(GwString(protocol::kReplyErr)))
        return reply;
    return GwString();
}

void CAlignmentCheck::RunOpeningSequence()
{
    const auto transfer = tools::BeginTransfer(m_fnTransfers);
    m_pcoDevRepoIf->change_scanner_mode(al::kModeParameters);
    // Each setting is forced only after its old value is safe; the first query without its
    // group's reply ends the opening, and the window works without the device.
    bool complete = false;
    do {
        if ((m_sSavedBT = SaveGroup(al::kBusTypeGroup)).isEmpty())
            break;
        m_bForced = true;
        m_pcoDevRepoIf->Command(al::kForceBusType, true);
        if ((m_sSavedAD = SaveGroup(al::kAssignmentGroup)).isEmpty())
            break;
        m_pcoDevRepoIf->Command(al::kForceAssignment, true);
        if ((m_sSavedA1 = SaveGroup(al::kFirstConfigurationGroup)).isEmpty())
            break;
        if ((m_sSavedAF = SaveGroup(al::kFocusLimitsGroup)).isEmpty())
            break;
        for (const char* telegram : al::kForceFocusLimits)
            m_pcoDevRepoIf->Command(telegram, true);
        complete = true;
    } while (false);
    if (!complete) {
        RestoreForced();
        m_bForced = false;
        m_bConnected = false;
    }
    m_pcoDevRepoIf->Command(al::kModeOperation, true);
}

void CAlignmentCheck::RestoreForced()
{
    for (const GwString* saved : {&m_sSavedBT, &m_sSavedAD, &m_sSavedA1, &m_sSavedAF})
        if (!saved->isEmpty())
            m_pcoDevRepoIf->Command(*saved, true);
}

void CAlignmentCheck::RunClosingSequence()
{
    const auto transfer = tools::BeginTransfer(m_fnTransfers);
    m_bForced = false;
    if (!m_pcoDevRepoIf->change_scanner_mode(al::kModeParameters)) {
        GwString groups;
        const std::pair<const char*, const GwString*> kept[] = {{al::kBusTypeGroup, &m_sSavedBT},
                                                                {al::kAssignmentGroup, &m_sSavedAD},
                                                                {al::kFirstConfigurationGroup, &m_sSavedA1},
                                                                {al::kFocusLimitsGroup, &m_sSavedAF}};
        for (const auto& [group, saved] : kept)
            if (!saved->isEmpty())
                groups += (groups.isEmpty() ? GwString() : GwString(", ")) + group;
        ErrorHandler::show_error(deviceErrorText(al::kErrNotRestored, groups));
        return;
    }
    RestoreForced();
    m_pcoDevRepoIf->change_scanner_mode(al::kModeOperation);
}

// ---------------------------------------------------------------------------------------------
// readings

bool CAlignmentCheck::SwitchToOperation()
{
    return m_pcoDevRepoIf && m_pcoDevRepoIf->change_scanner_mode(al::kModeOperation);
}

int CAlignmentCheck::LoseConnection()
{
    m_bConnected = false;
    for (const char* name : al::kDeviceButtons)
        EnableChild(name, 0);
    return 1;
}

int CAlignmentCheck::TakeReading()
{
    GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::GetAssistStr(al::kAssistSearching));
    for (int focus : al::kFocusSteps) {
        if (!SwitchToOperation()) {
            ErrorHandler::msgbox_destroy(box);
            LoseConnection();
            return 1;
        }
        m_pcoDevRepoIf->change_scanner_mode(al::kModeParameters);
        m_pcoDevRepoIf->Command(focusTelegram(focus), true);
        m_pcoDevRepoIf->Command(al::kModeOperation, true);
        m_sReading = m_pcoDevRepoIf->Command(al::kReadingTelegram, true);
        m_iPoIndex = m_sReading.find(GwString(al::kTagPo));
        if (m_iPoIndex >= 0 && qualityOf(m_sReading) > al::kGoodQuality) {
            ErrorHandler::msgbox_destroy(box);
            return 1;
        }
        m_sReading = GwString();
    }
    ErrorHandler::msgbox_destroy(box);
    m_iPoIndex = -1;
    return 1;
}

int CAlignmentCheck::OnReadPoValue(GwCore* w, GwEvent*, const GwUD&)
{
    DeviceAction action(m_bDeviceBusy);
    if (!action.entered() || !m_bConnected)
        return 1;
    const auto transfer = tools::BeginTransfer(m_fnTransfers);
    if (!SwitchToOperation())
        return LoseConnection();
    const GwString again = deviceErrorText(al::kErrTryAgain);
    for (;;) {
        m_sReading = GwString();
        m_pcoDevRepoIf->Command(al::kModeLaserOn, true);
        ErrorHandler::show_data(deviceErrorText(al::kErrLaserOnPoint));
        TakeReading();
        if (!m_bConnected || !SwitchToOperation())
            return LoseConnection();
        if (m_iPoIndex != -1)
            break;
        if (ErrorHandler::Question(GwString(), again, al::kButtonsYesNo) != al::kAnswerYes)
            return 0;
    }
    bool found = false;
    GwString text = behindTag(m_sReading, al::kTagPo, &found);
    if (text.length() > 3) {
        text = text.left(4);
        dropNonDigits(text, {3, 2, 1});
    }
    const double po = text.toDouble();
    const GwString shown = GwString::fromDouble(po * 0.1);
    const bool first = w && w->id() == al::kPoButton1;
    (first ? m_dPo1 : m_dPo2) = po;
    if (GwCore* field = first ? m_pcoPo1 : m_pcoPo2)
        field->set_text(shown);
    ErrorHandler::show_data(deviceErrorText(al::kErrPointAngle, shown));
    UpdateButtons();
    return 1;
}

int CAlignmentCheck::OnLaserOn(GwCore*, GwEvent*, const GwUD&)
{
    DeviceAction action(m_bDeviceBusy);
    if (!action.entered() || !m_bConnected)
        return 1;
    const auto transfer = tools::BeginTransfer(m_fnTransfers);
    if (!SwitchToOperation())
        return LoseConnection();
    m_pcoDevRepoIf->Command(al::kModeLaserOn, true);
    ErrorHandler::show_data(deviceErrorText(al::kErrLaserOn));
    m_pcoDevRepoIf->Command(al::kModeOperation, true);
    return 1;
}

void CAlignmentCheck::EmptyMeasurementFields()
{
    for (GwCore* field : {m_pcoCd, m_pcoPo, m_pcoCx, m_pcoCy, m_pcoCz})
        if (field)
            field->set_text("");
}

int CAlignmentCheck::OnMeasure(GwCore*, GwEvent*, const GwUD&)
{
    DeviceAction action(m_bDeviceBusy);
    if (!action.entered() || !m_bConnected)
        return 1;
    const auto transfer = tools::BeginTransfer(m_fnTransfers);
    // No older value may pass for one of this measurement.
    EmptyMeasurementFields();
    if (!SwitchToOperation())
        return LoseConnection();
    TakeReading();
    if (!m_bConnected || !SwitchToOperation())
        return LoseConnection();
    if (m_iPoIndex == -1) {
        ErrorHandler::show_error(deviceErrorText(al::kErrNoCode));
        return 1;
    }
    GwCore* const fields[] = {m_pcoCd, m_pcoPo, m_pcoCx, m_pcoCy, m_pcoCz};
    for (std::size_t i = 0; i < al::kMeasurementTags.size(); ++i) {
        int number = 0;
        if (!fields[i] || !measurementValue(m_sReading, al::kMeasurementTags[i], &number))
            continue;
        const bool angle = GwString(al::kMeasurementTags[i]) == al::kTagPo;
        fields[i]->set_text(angle ? GwString::fromDouble(number * 0.1) : GwString::number(number));
    }
    return 1;
}
