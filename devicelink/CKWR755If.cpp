/*
 * Maps the controller's prefixed profile names onto telegrams for three channels. A group or
 * parameter name such as "{01}ABC" gives the channel from inside the braces and the code from
 * index kPrefixLength on, and only the code is sent. Group transfers go through route_to and leave
 * the gateway on that channel. Single-parameter, store and reset paths open the channel themselves
 * and go back to kOwnChannel in operation mode after each telegram.
 */
#include "devicelink/CKWR755If.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/ProtocolConstants.h"
#include "devicelink/ProtocolScopes.h"

#include <array>

using namespace protocol;

namespace {

constexpr int kPrefixLength = 4;
constexpr const char* kReplyFiller = "{--}";
constexpr std::array<const char*, 3> kChannels = {"00", "01", "02"};
constexpr const char* kIntoParametrization = "O3";
constexpr const char* kIntoOperation = "O1";
constexpr const char* kModeParameter = "{00}SZE";
constexpr const char* kModeValueKeepsOutputs = "3";
constexpr const char* kResetOutputs = "3OMR0000";
constexpr const char* kResetTriggers = "3TRO0000";

GwString channel_of(const GwString& prefixedName)
{
    return prefixedName.subString(1, 2);
}

GwString prefix_of(const GwString& channel)
{
    return "{" + channel + "}";
}


}  // namespace

// The scanner is put in operation mode before the gateway moves and into `mode` only after it
// opened, so a failed switch leaves operation mode set; a channel equal to m_sChannel skips both.
bool CKWR755If::route_to(const GwString& channel, const GwString& mode)
{
    if (channel == m_sChannel)
        return true;
    change_scanner_mode(kModeOperation);
    if (!OpenGateway(channel, false))
        return false;
    change_scanner_mode(mode);
    return true;
}

GwString CKWR755If::GetParamGroupsOfDevice()
{
    std::array<GwString, 3> lists;
    for (size_t i = 0; i < kChannels.size(); ++i) {
        // Each list query runs through UploadGroupFromDevice with a prefixed id, so it is routed
        // like any group; one reply shorter than 9 characters on any channel empties the whole
        // result.
        const GwString reply = UploadGroupFromDevice(prefix_of(kChannels[i]) + kGroupList);
        if (reply.length() < 9)
            return {};
        lists[i] = reply.mid(8);
    }
    GwString result;
    for (size_t i = 0; i < kChannels.size(); ++i) {
        GwString rest = lists[i];
        while (!rest.isEmpty()) {
            const GwString code = rest.nextToken(",");
            // Empty tokens, as from ",," or a trailing comma, are skipped; for channel "01" with
            // the list "AB,CD" this appends "{01}AB,{01}CD,".
            if (!code.isEmpty())
                result += prefix_of(kChannels[i]) + code + ",";
        }
    }
    return result;
}

GwString CKWR755If::UploadGroupFromDevice(const GwString& groupId)
{
    if (groupId.length() < kPrefixLength)
        return CDevRepoIf::UploadGroupFromDevice(groupId);
    const GwString channel = channel_of(groupId);
    const GwString code = groupId.mid(kPrefixLength);
    const GwString mode = m_sQueryString == kQueryOperatingData ? kModeOperatingData : kModeParametrization;
    if (!route_to(channel, mode))
        return {};
    CDevConnection* connection = driver();
    if (!connection)
        return {};
    connection->Reset();
    return ask(m_sQueryString + code);
}

GwString CKWR755If::DownloadGroupToDevice(const GwString& telegram)
{
    if (telegram.length() <= 5)
        return {};
    const GwString channel = telegram.subString(2, 3);
    // "3{02}XY12" gives channel "02" and text "3XY12": the leading character and the prefix are
    // dropped and "3" is put back in front.
    const GwString text = "3" + telegram.mid(1 + kPrefixLength);
    if (!route_to(channel, kModeParametrization))
        return {};
    GwString reply = ask(text);
    if (reply.isEmpty())
        reply = read_framed();
    return reply;
}

void CKWR755If::GetArrayOfValues(EwRepository* repository, const GwString& groupId, const GwString& reply,
                                 DynGwStringPtrArray* names, DynGwStringPtrArray* values, GwString& extra)
{
    // The filler stands where the channel prefix stands in the group's name.
    Parser::GetArrayOfValues(repository, groupId, kReplyFiller + reply, names, values, extra);
}

GwString CKWR755If::UploadOneParameter(EwRepository* repository, const ControlParam& control)
{
    GwString help = control.helpId;
    const GwString name = help.nextToken(";");
    GwString group;
    if (!repository || name.isEmpty() || !get_group(repository, name, group))
        return {};
    const GwString channel = channel_of(group);
    const GwString code = group.mid(kPrefixLength);
    // Unlike the group path this opens the gateway every time and, whatever the reply, returns to
    // kOwnChannel in operation mode before the reply is checked.
    if (!OpenGateway(channel, false))
        return {};
    change_scanner_mode(kModeParametrization);
    const GwString reply = ask(GwString(kQueryParameters) + code);
    change_scanner_mode(kModeOperation);
    OpenGateway(kOwnChannel, false);
    if (reply.isEmpty() || reply.contains(kReplyErr))
        return {};
    set_param_names(repository->list_of_param_names(group));
    DynGwStringPtrArray names;
    DynGwStringPtrArray values;
    GwString extra;
    GetArrayOfValues(repository, group, reply, &names, &values, extra);
    // The reply holds the whole group; only the requested name's value is stored, and a name the
    // parser did not return gives an empty result with the repository untouched.
    const int index = names.find(name);
    if (index < 0)
        return {};
    repository->set_value(name, values.stringAt(index), true);
    return reply;
}

bool CKWR755If::DownloadOneParameter(EwRepository* repository, const ControlParam& control)
{
    GwString help = control.helpId;
    GwString last;
    // Entries are sent in order and the first failure returns false at once, leaving earlier
    // entries already written; a help id without entries sends nothing and gives true.
    while (!help.isEmpty()) {
        const GwString entry = help.nextToken(";");
        if (entry.isEmpty())
            continue;
        if (!repository)
            return false;
        GwString code = entry.mid(kPrefixLength);
        if (code.contains("NONAME"))
            code = code.left(2);
        const GwString telegram = "3" + code +
            telegram_value(repository, entry, repository->value(entry, true), followed_in_group(repository, entry));
        if (!IsSafeTelegramText(telegram) || !OpenGateway(channel_of(entry), false))
            return false;
        change_scanner_mode(kModeParametrization);
        const GwString reply = ask(telegram);
        change_scanner_mode(kModeOperation);
        OpenGateway(kOwnChannel, false);
        // The confirmation must contain the telegram's first three characters, the "3" and the
        // start of the code.
        if (!reply.contains(telegram.left(3)))
            return false;
        last = entry;
    }
    // Only the last entry is checked: when it is the controller mode parameter and its new value
    // is anything but kModeValueKeepsOutputs, the outputs are reset.
    if (last == kModeParameter && repository->value(last, true) != kModeValueKeepsOutputs)
        return reset_outputs();
    return true;
}

bool CKWR755If::reset_outputs()
{
    // A new controller mode: the outputs of every channel start from rest.
    change_scanner_mode(kModeParametrization);
    // This goes to whatever channel is open after DownloadOneParameter's last
    // OpenGateway(kOwnChannel); its reply is not checked, so only reaching the two channels
    // decides the result.
    ask(kResetOutputs);
    change_scanner_mode(kModeOperation);
    bool reached = true;
    for (const char* channel : {"01", "02"}) {
        // A device out of reach is skipped: its reset would reach the controller instead.
        if (!OpenGateway(channel, false)) {
            reached = false;
            continue;
        }
        change_scanner_mode(kModeParametrization);
        ask(kResetTriggers);
        change_scanner_mode(kModeOperation);
    }
    OpenGateway(kOwnChannel, false);
    return reached;
}

int CKWR755If::StoreParameterPermanent(EwRepository*)
{
    InfoBox box(warn::kStoring);
    bool stored = true;
    {
        TimeoutScope timeout(gb_InitMgr->TimeoutLongPlus());
        for (const char* channel : kChannels) {
            // A channel that cannot be reached must not get the telegram meant for it elsewhere.
            if (!OpenGateway(channel, false)) {
                stored = false;
                // An unreachable channel stops the loop, so later channels are not stored; a wrong
                // confirmation marks failure, but the next channel is still tried.
                break;
            }
            change_scanner_mode(kModeParametrization);
            if (ask(kStorePermanent) != kStorePermanent)
                stored = false;
            change_scanner_mode(kModeOperation);
        }
        OpenGateway(kOwnChannel, false);
    }
    box.close();
    m_eLastStore = stored ? StoreResult::Stored : StoreResult::TemporaryOnly;
    if (!stored)
        ErrorHandler::show_error(ErrorHandler::error_msg(err::kNotStored));
    return static_cast<int>(m_eLastStore);
}

bool CKWR755If::DeviceIntoParametrization()
{
    if (ask(kIntoParametrization) != kIntoParametrization)
        return false;
    CDevRepoIf::DeviceIntoParametrization(kModeParametrization);
    return true;
}

bool CKWR755If::DeviceIntoOperation()
{
    CDevRepoIf::DeviceIntoOperation();
    if (!OpenGateway(kOwnChannel, false))
        return false;
    return ask(kIntoOperation) == kIntoOperation;
}

GwString CKWR755If::UploadBGString(const GwString& telegram)
{
    const int n = telegram.length();
    std::array<GwString, 2> replies;
    const std::array<const char*, 2> channels = {"01", "02"};
    // A device out of reach is not asked (the telegram would reach the wrong one), but the
    // gateway is closed all the same so that the controller answers the next telegram.
    for (size_t i = 0; i < channels.size() && OpenGateway(channels[i], false); ++i) {
        TimeoutScope timeout(gb_InitMgr->TimeoutStandardPlus());
        // Each device gets its own standard timeout; the loop stops at the first channel that does
        // not open, leaving that reply and all later ones empty.
        replies[i] = ask(telegram);
    }
    CloseGateway(false);
    // Both replies must echo the telegram, carry no error mark and exceed it by more than four
    // characters; otherwise the whole answer is empty.
    for (const GwString& reply : replies)
        if (!reply.contains(telegram) || reply.contains(kReplyErr) || reply.length() <= n + 4)
            return {};
    GwString second = replies[1].mid(n);
    if (telegram == "2BG_CORR" || telegram == "2PR_DIAGN" || telegram == "2BG_OBJ") {
        second.setAt(0, 'C');
        second.setAt(5, 'D');
        second.setAt(10, 'V');
    } else if (telegram == "2PL_DIAGN" || telegram == "2PL_OBJ_DIAGN") {
        second.setAt(0, 'B');
        second.setAt(4, 'V');
    }
    return replies[0] + second;
}
