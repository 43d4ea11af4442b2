// The procedures the assistant runs on a connected device: evaluating a reading, the device's
// auto-setup, the background teach-in, the search for a code over the focus positions, the
// alignment values and the Ethernet scan. Progress shows in the one information box; every pause
// lets the GUI run on the kit's clock.
#include "readerbasis/DXPReaderBasis.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CEthernetScan.h"
#include "kit/GwClock.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/ReaderBasisSupport.h"

#include <algorithm>
#include <cctype>

using namespace readerbasis;

namespace {

// The position in the focus list of the code search: one for the whole process, so that a search
// after a success goes on with the next focus position, whichever model runs it.
int g_nFocusListPosition = 0;

constexpr int kStatusLength = 2;
constexpr int kAxisLength = 6;
constexpr double kHundredths = 0.01;
constexpr double kTenths = 0.1;

void Pause(long ms)
{
    if (ms > 0)
        GwWaitFor(nullptr, static_cast<int>(std::min(ms, 3600000L)));
}

bool Refused(const GwString& reply) { return reply.isEmpty() || reply == kReplyErr; }

// "TT=" and a number of milliseconds, as "TT=%ldms" reads at least its one field.
bool IsReadingTimeLine(const GwString& line)
{
    if (line.subString(0, 2) != "TT=")
        return false;
    int i = 3;
    while (i < line.length() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    if (i < line.length() && (line[i] == '+' || line[i] == '-'))
        ++i;
    return i < line.length() && std::isdigit(static_cast<unsigned char>(line[i]));
}

// The `length` characters after the first `key` from `from` on; false when the key is missing.
bool FieldAfter(const GwString& line, const GwString& key, int from, int length, GwString& field)
{
    const int at = line.find(key, from);
    if (at < 0)
        return false;
    const int first = at + key.length();
    field = line.subString(first, std::min(first + length, line.length()) - 1);
    return true;
}

// The number in the `length` characters after the first `letter` of the text; 0 without one.
int LetterField(const GwString& text, char letter, int length)
{
    const int at = text.find(letter);
    if (at < 0)
        return 0;
    const int first = at + 1;
    return text.subString(first, std::min(first + length, text.length()) - 1).toInt();
}

}  // namespace

bool DXPReaderBasis::GoodRead(const GwString& reply, GwString& codeName, GwString& cp, GwString& cl, GwString& cs,
                              GwString& content, GwString& message, int lowerLimit)
{
    const GwString upper = reply.upper();
    if (upper.contains("NO CODE") || upper.contains("NO  CODE")) {
        message = AssistText(kMsgNoCode);
        return false;
    }
    GwString timeLine = GetLine(reply, 0);
    const GwString codeLine = GetLine(reply, 1);
    GwString fieldLine = GetLine(reply, 2);
    timeLine.replaceAll("_", "0");
    fieldLine.replaceAll("_", "0");
    if (!IsReadingTimeLine(timeLine)) {
        message = AssistText(kMsgReadingFieldMissing, reply);
        return false;
    }
    const int blank = fieldLine.find(' ');
    const GwString id = blank < 0 ? fieldLine : fieldLine.subString(0, blank - 1);
    const GwString name = GetCodeNameForCodeID(id);
    if (name.isEmpty()) {
        message = AssistText(kMsgUnknownCodeId, id);
        return false;
    }
    GwString readCp;
    GwString readCl;
    GwString readCs;
    const int after = id.length();
    if (!FieldAfter(fieldLine, "CP=", after, 3, readCp) || !FieldAfter(fieldLine, "CL=", after, 2, readCl) ||
        !FieldAfter(fieldLine, "CS=", after, 3, readCs)) {
        message = AssistText(kMsgReadingFieldMissing, reply);
        return false;
    }
    if (readCs.toInt() < lowerLimit)
        return false;
    codeName = name;
    cp = readCp;
    cl = readCl;
    cs = readCs;
    content = codeLine;
    message = GwString();
    return true;
}

bool DXPReaderBasis::AutoSetup()
{
    if (!m_pDevIf || !m_pDevIf->change_scanner_mode(kModeOperation))
        return false;
    const long oldTimeout = DriverSetTimeout(static_cast<long>(gb_InitMgr->TimeoutLong()));
    // The device reports its progress until it echoes the mode; a refusal or the long time-out
    // in silence ends the wait.
    GwString reply = DriverWriteReadFramed(kModeAutoSetup);
    while (reply != kModeAutoSetup && !Refused(reply))
        reply = m_pDevIf->ReceiveFramed();
    const bool finished = reply == kModeAutoSetup;
    Pause(kPauseAfterAutoSetupMs);
    const bool back = m_pDevIf->change_scanner_mode(kModeOperation);
    DriverSetTimeout(oldTimeout);
    return finished && back;
}

bool DXPReaderBasis::DoAutosetup(GwString& codeName, int& cl, GwString& content)
{
    protocol::InfoBox box(AssistText(kMsgAutoSetupRunning));
    if (!AutoSetup()) {
        box.close();
        ErrorHandler::show_error(AssistText(kMsgAutoSetupFailed));
        if (m_pDevIf)
            m_pDevIf->change_scanner_mode(kModeOperation);
        return false;
    }
    Pause(GetDelayAfterAutoSetup());
    const GwString reply = DriverWriteReadFramed(kReadCommand);
    if (Refused(reply)) {
        box.close();
        ErrorHandler::show_error(AssistText(kMsgAutoSetupFailed));
        return false;
    }
    GwString name;
    GwString cp;
    GwString readCl;
    GwString cs;
    GwString code;
    GwString message;
    if (GoodRead(reply, name, cp, readCl, cs, code, message, 0)) {
        codeName = name;
        content = code;
        cl = readCl.toInt();
        return true;
    }
    box.close();
    ErrorHandler::show_error(AssistText(kMsgNoReadingAfterSetup, message));
    return false;
}

bool DXPReaderBasis::BackgroundTeachIn()
{
    const long oldTimeout = DriverSetTimeout(static_cast<long>(gb_InitMgr->TimeoutLong()));
    const GwString reply = DriverWriteReadFramed(kBackgroundTeachCommand);
    DriverSetTimeout(oldTimeout);
    return reply == kBackgroundTeachCommand;
}

bool DXPReaderBasis::DoBackgroundTeachIn()
{
    protocol::InfoBox box(AssistText(kMsgTeachingBackground));
    const bool taught = BackgroundTeachIn();
    box.close();
    if (!taught)
        ErrorHandler::show_error(AssistText(kMsgTeachInFailed));
    return taught;
}

bool DXPReaderBasis::DoFindCode(GwString& codeName, int& cl, GwString& content)
{
    protocol::InfoBox box(AssistText(kMsgSearchingCode));
    InitConfigurationMap();
    const std::vector<GwString>* list = GetConfigurationList(GwString(kFocusList));
    if (!list)
        return false;
    bool found = false;
    bool failed = false;
    while (!found && !failed && g_nFocusListPosition >= 0 &&
           g_nFocusListPosition < static_cast<int>(list->size())) {
        if (m_pDevIf)
            m_pDevIf->change_scanner_mode(kModeParametrization);
        if (Refused(DriverWriteReadFramed(GwString("3") + kFocusList + (*list)[g_nFocusListPosition]))) {
            failed = true;
            break;
        }
        if (m_pDevIf)
            m_pDevIf->change_scanner_mode(kModeOperation);
        Pause(kPauseBeforeReadingMs);
        const GwString reply = DriverWriteReadFramed(kReadCommand);
        if (Refused(reply)) {
            failed = true;
            break;
        }
        GwString cp;
        GwString readCl;
        GwString cs;
        GwString message;
        found = GoodRead(reply, codeName, cp, readCl, cs, content, message, kFindCodeLowerLimit);
        cl = readCl.toInt();
        ++g_nFocusListPosition;
    }
    box.close();
    if (failed) {
        ErrorHandler::show_error(AssistText(kMsgSearchFailed));
        g_nFocusListPosition = 0;
        return false;
    }
    if (!found)
        g_nFocusListPosition = 0;
    return found;
}

void DXPReaderBasis::GetAdjustmentParameters(int& status, float& x, float& y, float& z, float& a, float& b, float& g)
{
    status = 0;
    x = y = z = a = b = g = 0;
    const GwString reply = DriverWriteReadFramed(kAdjustmentQuery);
    const int marker = reply.find(GwString(kAdjustmentMarker));
    if (marker < 0)
        return;
    // The fields follow the marker, whose own 'A' and 'D' are no fields.
    const GwString fields = reply.subString(marker + 3, reply.length() - 1);
    status = LetterField(fields, 'S', kStatusLength);
    x = static_cast<float>(LetterField(fields, 'X', kAxisLength) * kHundredths);
    y = static_cast<float>(LetterField(fields, 'Y', kAxisLength) * kHundredths);
    z = static_cast<float>(LetterField(fields, 'Z', kAxisLength) * kHundredths);
    a = static_cast<float>(LetterField(fields, 'A', kAxisLength) * kTenths);
    b = static_cast<float>(LetterField(fields, 'B', kAxisLength) * kTenths);
    g = static_cast<float>(LetterField(fields, 'G', kAxisLength) * kTenths);
}

bool DXPReaderBasis::ScanEthernetNetwork(CDynEnetScanArray* result)
{
    if (!result)
        return false;
    protocol::InfoBox box(AssistText(kMsgScanningNetwork));
    CEthernetScan scan;
    scan.Initialize();  // without a socket ScanNetwork refuses by itself
    const bool scanned = scan.ScanNetwork(result);
    box.close();
    return scanned;
}

bool DXPReaderBasis::AssignIPConfig(CEnetScanDescr* descriptor)
{
    if (!descriptor)
        return false;
    protocol::InfoBox box(AssistText(kMsgAssigningIp));
    CEthernetScan scan;
    scan.Initialize();
    const bool assigned = scan.ConfigIP(descriptor);
    box.close();
    return assigned;
}
