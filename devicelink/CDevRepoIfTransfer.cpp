// Parameter transfer of the device interface: group reads and writes, whole repositories, single
// parameters and views, extra command lines, the search for offending parameters and permanent
// storage.
#include "devicelink/CDevRepoIf.h"

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/ProtocolConstants.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwRcMgr.h"

#include <memory>
#include <utility>
#include <vector>

using namespace protocol;

namespace {

// With a channel prefix in front, the group ID starts with "{" and the bare group begins after
// these four characters: "{abcGN" gives "GN". Both is_unnamed_group and empty_group_reply cut it
// off this way.
constexpr int kGroupChannelPrefixLength = 4;
// Resource name of the dialog that AskForSaveInExtEEPROM loads to ask where parameters are stored.
constexpr const char* kExternalParameterDialog = "External Parameter";
// What AskForSaveInExtEEPROM returns when no dialog could be loaded. StoreParameterPermanent
// treats it like a closed question and changes nothing on the device.
constexpr int kDialogCancelled = 15;
// Answers of the storage question as StoreParameterPermanent reads them. 1 writes into external
// memory, 2 sends the storage parameter as "1", and 3 changes nothing. Any other positive answer
// sends "2".
enum ExternalMemoryChoice { kSaveExternal = 1, kSwitchOffQuestion = 2, kSaveInternalOnly = 3 };



// Groups "GN", "BT" and "FD", with or without the channel prefix, have no per-parameter codes. For
// them StoreInRepo builds a refused value's extra line from the group and the value alone.
bool is_unnamed_group(const GwString& groupId)
{
    const GwString bare = groupId.startsWith("{") ? groupId.mid(kGroupChannelPrefixLength) : groupId;
    return bare == "GN" || bare == "BT" || bare == "FD";
}

// The ID must equal a whole entry: list "AB,ABC" with id "A" gives false, and an empty list gives
// false.
bool list_names(const GwString& commaList, const GwString& id)
{
    GwString rest = commaList;
    while (!rest.isEmpty()) {
        const GwString entry = rest.nextToken(",");
        if (entry == id)
            return true;
    }
    return false;
}

// A system message the device sent where the group's reply was awaited (a value may hold the mark).
bool is_system_message_for(const GwString& groupId, const GwString& reply)
{
    // The reply_fits_group test keeps a real reply of the group from being skipped when one of its
    // values happens to contain the mark.
    return reply.contains(kSystemMessageMark) && !Parser::reply_fits_group(groupId, reply);
}

// A null list from list_of_param_names becomes an empty one, so callers can loop without a null
// check.
std::unique_ptr<DynGwStringPtrArray> owned(std::unique_ptr<DynGwStringPtrArray> list)
{
    return list ? std::move(list) : std::make_unique<DynGwStringPtrArray>();
}

}  // namespace

// The reply of a group with no values: "3" plus the bare ID, so "{abcGN" gives "3GN".
// read_group_replies stores it for a refused group, and StoreInRepo recognises it and leaves that
// group untouched.
GwString CDevRepoIf::empty_group_reply(const GwString& groupId)
{
    return "3" + (groupId.startsWith("{") ? groupId.mid(kGroupChannelPrefixLength) : groupId);
}

// ---------------------------------------------------------------- group level

GwString CDevRepoIf::UploadGroupFromDevice(const GwString& groupId)
{
    // No connection or an empty ID gives an empty reply, which read_group_replies treats as a
    // broken link. The query is the current prefix plus the ID: group "AB" with the default prefix
    // is sent as "3?AB". Callers swap m_sQueryString to read operating data.
    if (!driver() || groupId.isEmpty())
        return {};
    return write_read(m_sQueryString + groupId);
}

GwString CDevRepoIf::DownloadGroupToDevice(const GwString& telegram)
{
    // Unsafe text is refused without sending and gives an empty reply, the same as no answer.
    if (!driver() || !IsSafeTelegramText(telegram))
        return {};
    GwString reply = write_read(telegram);
    // When the request gave nothing back, one more framed read is made before the caller sees an
    // empty reply as a failure.
    if (reply.isEmpty())
        reply = read_framed();
    return reply;
}

GwString CDevRepoIf::send_one_parameter(const GwString& telegram)
{
    // Any check of the text is the one write_read makes. An empty reply means either that nothing
    // was sent or that nothing came back.
    return write_read(telegram);
}

GwString CDevRepoIf::GetParamGroupsOfDevice()
{
    const GwString reply = UploadGroupFromDevice(kGroupList);
    // The group list starts after the reply's first eight characters. A reply shorter than nine
    // characters holds no list and gives an empty string.
    return reply.length() >= 9 ? reply.mid(8) : GwString();
}

// ---------------------------------------------------------------- whole repository

bool CDevRepoIf::Upload(EwRepository* repository, EwRepository* opData, EwExtraCommands* extras)
{
    // The box is closed before each error notice below.
    InfoBox box(warn::kUploading);
    DeviceIntoParametrization(kModeParametrization);
    // A set valid bit stops the upload with an error before any group is read.
    if (valid_bit_set()) {
        box.close();
        ErrorHandler::show_error(ErrorHandler::error_msg(err::kValidBit));
        return false;
    }
    // A device that does not match stops the upload before anything is read.
    if (!compare_scanner())
        return false;
    CheckSWVersion();

    // Everything is read before anything is stored, so a failed upload leaves both repositories
    // as they were.
    auto fail = [&]() {
        // Every failure after reading has begun also marks the connection as lost.
        box.close();
        ErrorHandler::show_error(ErrorHandler::warning(warn::kTransferBroken));
        set_connection_status(false);
        return false;
    };
    // Turns extra-line notices back on, so a "for all" answer given in an earlier transfer does
    // not silence this one.
    m_bShowExtras = 1;
    DynGwStringPtrArray replies;
    // A null repository counts as a broken transfer, like a failed read.
    if (!repository || !read_group_replies(repository, replies))
        return fail();
    DynGwStringPtrArray extraLines;
    // Extra groups are read only when there is a list to receive them. They are read while the
    // device is still in parametrization mode.
    if (extras)
        read_extra_groups(repository, extraLines);
    // Operating data is read in its own mode. A failed switch is a broken transfer, and nothing
    // has been stored yet.
    if (!change_scanner_mode(kModeOperatingData))
        return fail();
    DynGwStringPtrArray opReplies;
    bool opDataRead = false;
    // UploadGroupFromDevice uses m_sQueryString, so the operating-data prefix is set for this read
    // and restored after it. A failed operating-data read does not fail the upload; opData is then
    // just not stored.
    if (opData) {
        const GwString saved = m_sQueryString;
        m_sQueryString = kQueryOperatingData;
        opDataRead = read_group_replies(opData, opReplies);
        m_sQueryString = saved;
    }
    box.close();
    // If the device does not return to operation, the upload fails with both repositories
    // unchanged.
    if (!DeviceIntoOperation())
        return false;

    // The result is not checked here. StoreInRepo reports refused values itself, and ResetChanged
    // then marks the repository as matching the device.
    StoreInRepo(extras, repository, &replies, 0);
    repository->ResetChanged();
    add_extra_groups(extras, extraLines);
    if (opDataRead) {
        const GwString saved = m_sQueryString;
        m_sQueryString = kQueryOperatingData;
        // The operating-data prefix stays set while storing, so StoreInRepo makes no extra lines
        // from refused values, since it does that only for kQueryParameters.
        StoreInRepo(nullptr, opData, &opReplies, 0);
        opData->ResetChanged();
        m_sQueryString = saved;
    }
    return true;
}

bool CDevRepoIf::read_group_replies(EwRepository* repository, DynGwStringPtrArray& replies)
{
    // Replies are appended in the repository's group order. StoreInRepo pairs them with the groups
    // by index, which is why a refused group still appends a placeholder.
    const auto groups = repository->list_of_names();
    for (const GwString* group : *groups) {
        const GwString id = group ? *group : GwString();
        GwString reply = UploadGroupFromDevice(id);
        // A system message in place of the reply has already gone to the status display; it is no
        // value of the group, whose own reply follows it.
        for (int more = 0; more < kMaxSystemMessagesPerReply && is_system_message_for(id, reply); ++more)
            reply = read_framed();
        // An empty reply means the link broke. The read fails, and callers store nothing.
        if (reply.isEmpty())
            return false;
        if (reply == kReplyGroupErr || reply == kReplyErr) {
            // The placeholder keeps the order of groups and replies in step.
            replies.appendString(empty_group_reply(id));  // a group the device refuses stays as it is
            continue;
        }
        if (!reply_fits_group(id, reply))
            return false;  // out of step with the device: the reply of another request
        replies.appendString(reply);
    }
    return true;
}

bool CDevRepoIf::UploadEntireParameterSet2Repo(EwExtraCommands* extras, EwRepository* repository, int asProfile)
{
    m_bShowExtras = 1;
    // A missing repository or connection marks the connection as lost.
    if (!repository || !driver()) {
        set_connection_status(false);
        return false;
    }
    // Every group is read before anything is stored: a link that breaks half-way changes nothing.
    DynGwStringPtrArray replies;
    if (!read_group_replies(repository, replies))
        return false;
    StoreInRepo(extras, repository, &replies, asProfile);
    repository->ResetChanged();
    return true;
}

bool CDevRepoIf::UploadEntireParameterSetWithQuery2Repo(EwExtraCommands* extras, EwRepository* repository,
                                                        const GwString& query, int asProfile)
{
    // The caller's prefix is restored whether the upload succeeded or not.
    const GwString saved = m_sQueryString;
    m_sQueryString = query;
    const bool result = UploadEntireParameterSet2Repo(extras, repository, asProfile);
    m_sQueryString = saved;
    return result;
}

bool CDevRepoIf::StoreInRepo(EwExtraCommands* extras, EwRepository* repository, DynGwStringPtrArray* replies,
                             int asProfile)
{
    if (!repository || !replies || !driver())
        return false;
    // The extras list is emptied first, so it holds only lines made from this set of replies.
    if (extras)
        extras->clear_extras();
    bool allStored = true;
    const auto groups = repository->list_of_names();
    // Groups and replies are paired by index. The loop stops at the shorter list.
    for (int i = 0; i < replies->size() && i < groups->size(); ++i) {
        const GwString group = groups->stringAt(i);
        const GwString reply = replies->stringAt(i);
        // A group the device refused keeps its values; an unnamed group would else hand back
        // "3" + group as a command line that blanks the device's value on the next download.
        if (reply == empty_group_reply(group))
            continue;
        // Gives the parser this group's parameter names before GetArrayOfValues splits the reply.
        set_param_names(repository->list_of_param_names(group));
        DynGwStringPtrArray names;
        DynGwStringPtrArray values;
        GwString extra;
        // A reply that does not fit is still parsed and whatever values it yields are stored, but
        // the result becomes false.
        if (!reply_fits_group(group, reply))
            allStored = false;
        GetArrayOfValues(repository, group, reply, &names, &values, extra);
        for (int k = 0; k < names.size(); ++k) {
            const GwString name = names.stringAt(k);
            const GwString value = values.stringAt(k);
            // asProfile selects the profile value instead of the current value.
            const bool stored = asProfile ? repository->set_prf_value(name, value, true)
                                          : repository->set_value(name, value, true);
            if (stored)
                continue;
            allStored = false;
            // A refused profile value only makes the result false; no extra line is built.
            if (asProfile)
                continue;
            // An unnamed group's line is replaced on each refusal, so only its last refused value
            // remains. In a named group, the first refusal gives "3" + name + value, and each
            // later one appends the name as remove_group_id shortens it, plus its value.
            if (is_unnamed_group(group))
                extra = "3" + group + value;
            else if (extra.isEmpty())
                extra = "3" + name + value;
            else
                extra += remove_group_id(name, group) + value;
        }
        // Extra lines come only from parameter queries, never from operating data.
        if (m_sQueryString == kQueryParameters && !extra.isEmpty()) {
            if (extras) {
                extras->add_item(extra);
                extras_show_data(ErrorHandler::warning(warn::kExtraLine, 1) + extra);
            } else {
                ErrorHandler::show_data(ErrorHandler::warning(warn::kExtraLineNoList, 1) + extra);
            }
        }
    }
    // Without an extras list the refused lines were only shown, so one general warning follows.
    if (!allStored && !extras)
        ErrorHandler::show_error(ErrorHandler::warning(warn::kValuesRefused));
    return allStored;
}

bool CDevRepoIf::Download(EwRepository* repository, EwExtraCommands* extras, int mode)
{
    if (!repository)
        return false;
    InfoBox box(warn::kDownloading);
    DeviceIntoParametrization(kModeParametrization);
    if (valid_bit_set()) {
        box.close();
        ErrorHandler::show_error(ErrorHandler::error_msg(err::kValidBit));
        return false;
    }
    if (!compare_scanner())
        return false;
    CheckSWVersion();
    // Source 0 sends the repository's current values, not its profile values.
    if (!DownloadParameterSet2Device(extras, repository, 0)) {
        box.close();
        ErrorHandler::show_error(ErrorHandler::warning(warn::kTransferBroken));
        set_connection_status(false);
        return false;
    }
    bool result = true;
    if (!m_aFailedGroups.isEmpty()) {
        // Refused groups are a failed download, also when the device names no groups to search.
        result = false;
        // When the search found no single parameter, or none was run, the refused group IDs are
        // listed one per line instead.
        if (m_sLastOffending.isEmpty()) {
            GwString groups;
            for (const GwString* g : m_aFailedGroups)
                groups += (g ? *g : GwString()) + "\n";
            ErrorHandler::show_error(ErrorHandler::warning(warn::kOffendingParam, 1) + "\n" + groups);
        }
    }
    // Reset so that LastStoreResult describes this download. Only modes 2 and 4 store permanently,
    // and a failed store fails the download.
    m_eLastStore = StoreResult::Stored;
    if (mode == 2 || mode == 4) {
        StoreParameterPermanent(repository);
        if (m_eLastStore != StoreResult::Stored)
            result = false;
    }
    // Modes 3 and 4 also call DefaultMode(0).
    if (mode == 3 || mode == 4)
        DefaultMode(0);
    // The device is returned to operation whatever the result was; these calls' own results are
    // not checked.
    DeviceIntoOperation();
    change_scanner_mode(kModeOperation);
    box.close();
    // The lines kept back are shown only after the info box has closed.
    ShowExtrasNotSent();
    return result;
}

void CDevRepoIf::ShowExtrasNotSent()
{
    if (m_aExtrasNotSent.isEmpty())
        return;
    GwString lines;
    for (const GwString* line : m_aExtrasNotSent)
        lines += (line ? *line : GwString()) + "\n";
    extras_show_data(ErrorHandler::warning(warn::kExtrasNotSent, 1) + lines);
}

bool CDevRepoIf::DownloadParameterSet2Device(EwExtraCommands* extras, EwRepository* repository, int source)
{
    // Per-download state is cleared so that failures, the offending text and lines kept back refer
    // to this download only.
    m_bOKForAll = 0;
    m_bShowExtras = 1;
    m_sLastOffending.clear();
    m_aFailedGroups.clear();
    m_aExtrasNotSent.clear();
    // Saves the host-settings reply from before any write. CheckOnExternalEEPROM sends it back to
    // the device.
    m_sHSGroup = UploadGroupFromDevice(kGroupHostSettings);
    if (!repository || !driver()) {
        set_connection_status(false);
        return false;
    }
    const auto groups = repository->list_of_names();
    for (const GwString* group : *groups) {
        const GwString id = group ? *group : GwString();
        // The telegram is "3" + group, then each parameter's code without the group ID plus its
        // formatted value. telegram_value is told whether another parameter follows.
        GwString telegram = "3" + id;
        const auto params = owned(repository->list_of_param_names(id));
        for (int i = 0; i < params->size(); ++i) {
            const GwString* name = params->at(i);
            if (!name)
                continue;
            // Source 0 takes the current value, and any other source the profile value.
            const GwString value = source == 0 ? repository->value(*name, true) : repository->prf_value(*name, true);
            telegram += remove_group_id(*name, id) + telegram_value(repository, *name, value, i + 1 < params->size());
        }
        if (!IsSafeTelegramText(telegram)) {
            // A value that could frame a telegram of its own is not sent: the group counts as refused.
            m_aFailedGroups.appendString(id);
            continue;
        }
        const GwString reply = DownloadGroupToDevice(telegram);
        // No reply aborts the whole download. Groups already written stay on the device, and
        // Download reports a broken transfer.
        if (reply.isEmpty()) {
            m_papszErrorGroups = std::make_unique<DynGwStringPtrArray>();
            return false;
        }
        // Every refused group counts as failed. Only groups named in m_sCmdGroups are searched for
        // single offending parameters.
        if (reply.contains(kReplyErr)) {
            m_aFailedGroups.appendString(id);
            if (!m_sCmdGroups.isEmpty() && list_names(m_sCmdGroups, id))
                m_papszErrorGroups->appendString(id);
        }
    }
    if (!m_papszErrorGroups->isEmpty())
        m_sLastOffending = find_offending_parameters(repository);
    // Extra lines are sent from a copy after all groups, so a line that sets a parameter also
    // written in a group is the last write of it.
    if (extras) {
        if (DynGwStringPtrArray* lines = extras->item_list()) {
            DynGwStringPtrArray copy(*lines);
            DownloadExtras2Device(repository, &copy);
        }
    }
    // The list of groups to search is emptied for the next download.
    m_papszErrorGroups = std::make_unique<DynGwStringPtrArray>();
    return true;
}

GwString CDevRepoIf::find_offending_parameters(EwRepository* repository)
{
    GwString result;
    // Each parameter of each refused group is sent alone as "3" + group + code + value. An empty
    // reply is passed over, and a reply holding "ERR" adds the telegram to the result, for example
    // "The following parameters caused an error :\n3ABx1\n".
    for (const GwString* group : *m_papszErrorGroups) {
        const GwString id = group ? *group : GwString();
        const auto params = owned(repository->list_of_param_names(id));
        for (int i = 0; i < params->size(); ++i) {
            const GwString* name = params->at(i);
            if (!name)
                continue;
            const GwString telegram = "3" + id + remove_group_id(*name, id) +
                telegram_value(repository, *name, repository->value(*name, true), i + 1 < params->size());
            const GwString reply = send_one_parameter(telegram);
            if (reply.isEmpty() || !reply.contains(kReplyErr))
                continue;
            if (result.isEmpty())
                result = "The following parameters caused an error :\n";
            result += telegram + "\n";
            // One notice per offending parameter, until the user answers "for all".
            if (!m_bOKForAll
                && ErrorHandler::MsgOKForAll(ErrorHandler::warning(warn::kOffendingParam, 1) + "\n" + telegram)
                       == kAnswerForAll)
                m_bOKForAll = 1;
        }
    }
    return result;
}

void CDevRepoIf::DownloadExtras2Device(EwRepository* repository, DynGwStringPtrArray* lines)
{
    // A null list sends nothing.
    if (!lines)
        return;
    bool knownForAll = false;
    bool errorForAll = false;
    for (const GwString* entry : *lines) {
        // Only write telegrams travel; other lines (such as the device identity the extras page
        // shows) are notes of the configuration, as the script reader keeps them. The download
        // lists them, so that no line is left out without a word.
        if (!entry || entry->fieldCount(" \t\r") == 0)
            continue;
        // Lines that are not write telegrams are kept for ShowExtrasNotSent instead of being sent.
        if (!entry->startsWith(kWriteTelegramPrefix)) {
            m_aExtrasNotSent.appendString(*entry);
            continue;
        }
        const GwString line = *entry;
        GwString group;
        // The line without its first character is looked up as a parameter. If the repository
        // already holds it in a group, a warning comes (until "for all"), but the line is sent
        // anyway.
        if (!knownForAll && get_group(repository, line.mid(1), group)) {
            using namespace warn;
            if (ErrorHandler::MsgOKForAll(ErrorHandler::warning(kExtraKnownA, 1) + line + "\n"
                                          + ErrorHandler::warning(kExtraKnownB) + group + "\n \n"
                                          + ErrorHandler::warning(kExtraKnownC))
                == kAnswerForAll)
                knownForAll = true;
        }
        // A line that could carry a telegram of its own is not sent, and counts as refused.
        const GwString reply = IsSafeTelegramText(line) ? DownloadGroupToDevice(line) : GwString(kReplyErr);
        // Refusals are warned about line by line until the user answers "for all". Nothing else
        // follows from a refusal.
        if (reply.contains(kReplyErr) && !errorForAll
            && ErrorHandler::MsgOKForAll(ErrorHandler::warning(warn::kExtraErrA, 1) + line + "\n"
                                         + ErrorHandler::warning(warn::kExtraErrB))
                   == kAnswerForAll)
            errorForAll = true;
    }
}

std::unique_ptr<DynGwStringPtrArray> CDevRepoIf::ListOfScannerExtraGroups(EwRepository* repository)
{
    // Each ID in the device's group list that the repository has no item for is taken. Empty IDs
    // are skipped, and a null repository gives an empty list.
    auto list = std::make_unique<DynGwStringPtrArray>();
    GwString rest = GetParamGroupsOfDevice();
    while (!rest.isEmpty()) {
        const GwString id = rest.nextToken(",");
        if (!id.isEmpty() && repository && !repository->item(id))
            list->appendString(id);
    }
    return list;
}

int CDevRepoIf::handle_extra_groups(EwExtraCommands* extras, EwRepository* repository)
{
    // Always returns 0, with or without extras.
    if (!extras)
        return 0;
    DynGwStringPtrArray lines;
    read_extra_groups(repository, lines);
    add_extra_groups(extras, lines);
    return 0;
}

void CDevRepoIf::read_extra_groups(EwRepository* repository, DynGwStringPtrArray& lines)
{
    const std::unique_ptr<DynGwStringPtrArray> groups = ListOfScannerExtraGroups(repository);
    for (const GwString* group : *groups) {
        const GwString id = group ? *group : GwString();
        const GwString reply = UploadGroupFromDevice(id);
        // A refusal is no command line: sent back, it would only be refused again.
        if (reply.isEmpty() || reply.contains(kReplyErr) || !reply_fits_group(id, reply))
            continue;
        // Behind a gateway the device answers without the channel prefix; the line keeps it, so
        // that the download sends it back to the same device.
        const bool prefixed = id.startsWith("{") && !reply.startsWith("{");
        // For id "{abcXY" and reply "3XYdata", the line becomes "3" + "{abc" + "XYdata", that is
        // "3{abcXYdata".
        lines.appendString(prefixed ? reply.left(1) + id.left(kGroupChannelPrefixLength) + reply.mid(1) : reply);
    }
}

void CDevRepoIf::add_extra_groups(EwExtraCommands* extras, const DynGwStringPtrArray& lines)
{
    // All lines are added, then shown together in one notice.
    if (!extras || lines.isEmpty())
        return;
    GwString text;
    for (const GwString* line : lines) {
        extras->add_item(*line);
        text += *line + "\n";
    }
    extras_show_data(ErrorHandler::warning(warn::kExtraGroups, 1) + text);
}

void CDevRepoIf::extras_show_data(const GwString& text)
{
    // After a "for all" answer, later notices are suppressed until the next transfer sets
    // m_bShowExtras again.
    if (m_bShowExtras && ErrorHandler::show_extra(text) == kAnswerForAll)
        m_bShowExtras = 0;
}

// ---------------------------------------------------------------- permanent storage

int CDevRepoIf::StoreParameterPermanent(EwRepository* repository)
{
    // "PAS" is read and set in device form: a family may give its codes display texts ("Ask"), and
    // the question must still come for the code "0".
    if (repository && CheckOnExternalEEPROM() == 1 && repository->value(kParamStorage, true) == "0") {
        // Asked only when external memory is present and the storage parameter reads "0".
        const int choice = AskForSaveInExtEEPROM();
        if (choice == kSaveExternal) {
            InfoBox box(warn::kExternalStoring);
            // The external write is made in external-memory mode, and the device is set back to
            // parametrization afterwards.
            change_scanner_mode(kModeExternalMemory);
            {
                // The braces limit the longer timeout to this one request.
                TimeoutScope timeout(gb_InitMgr->TimeoutLongPlus());
                write_read(kExternalWrite);
            }
            change_scanner_mode(kModeParametrization);
        } else if (choice == kSwitchOffQuestion) {
            // Sets storage to "1" on the device and then in the repository, so both agree.
            DownloadGroupToDevice(GwString("3") + kParamStorage + "1");
            repository->set_value(kParamStorage, "1", true);
        } else if (choice == kSaveInternalOnly || choice == kDialogCancelled || choice <= 0) {
            // A cancelled or closed question changes nothing on the device.
        } else {
            repository->set_value(kParamStorage, "2", true);
            DownloadGroupToDevice(GwString("3") + kParamStorage + "2");
        }
    }
    // The device confirms a permanent store by echoing the command. Any other reply, an empty one
    // included, counts as temporary only, with an error notice. The return value is 0 for stored
    // and 1 for temporary.
    InfoBox box(warn::kStoring);
    GwString reply;
    {
        TimeoutScope timeout(kStoreTimeoutMs);
        reply = write_read(kStorePermanent);
    }
    m_eLastStore = reply == kStorePermanent ? StoreResult::Stored : StoreResult::TemporaryOnly;
    if (m_eLastStore != StoreResult::Stored) {
        box.close();
        ErrorHandler::show_error(ErrorHandler::error_msg(err::kNotStored));
    }
    return static_cast<int>(m_eLastStore);
}

int CDevRepoIf::CheckOnExternalEEPROM()
{
    // Reads the current host settings and sends back the ones saved at the start of the download.
    // The current ones are restored at the end, after the external memory was queried in operation
    // mode.
    const GwString hostSettings = UploadGroupFromDevice(kGroupHostSettings);
    // Only a real host-settings reply goes back to the device as a telegram.
    if (reply_fits_group(kGroupHostSettings, m_sHSGroup))
        write_read(m_sHSGroup);
    change_scanner_mode(kModeOperation);
    int result = 0;
    // Returns 1 only when the device echoes the mode command and its answer to the query is not
    // kNoExternalMemory.
    if (write_read(kModeExternalMemory) == kModeExternalMemory)
        result = write_read(kAskExternalMemory) == kNoExternalMemory ? 0 : 1;
    change_scanner_mode(kModeParametrization);
    if (reply_fits_group(kGroupHostSettings, hostSettings))
        write_read(hostSettings);
    return result;
}

int CDevRepoIf::AskForSaveInExtEEPROM()
{
    GwRcMgr* manager = gw_def_mgr();
    // No resource manager or no dialog gives kDialogCancelled; otherwise the dialog's own answer
    // is returned.
    GwCore* dialog = manager ? manager->load(kExternalParameterDialog, ErrorHandler::AppFrm()) : nullptr;
    if (!dialog)
        return kDialogCancelled;
    return dialog->go();
}

// ---------------------------------------------------------------- single parameters and views

GwString CDevRepoIf::single_parameter_telegram(EwRepository* repository, const GwString& name)
{
    // A name containing "NONAME" sends only its first two characters as the code: "ABNONAME1"
    // gives "3AB" plus the value.
    const GwString code = name.contains("NONAME") ? name.left(2) : name;
    return "3" + code +
        telegram_value(repository, name, repository->value(name, true), followed_in_group(repository, name));
}

bool CDevRepoIf::DownloadOneParameter(EwRepository* repository, const ControlParam& control)
{
    return DownloadOneParameter(repository, control.id);
}

bool CDevRepoIf::DownloadOneParameter(EwRepository* repository, const GwString& name)
{
    // An empty name has nothing to send and counts as success, so a control bound to no parameter
    // does not fail a view.
    if (name.isEmpty())
        return true;
    if (!driver() || !repository)
        return false;
    const GwString telegram = single_parameter_telegram(repository, name);
    if (!IsSafeTelegramText(telegram))
        return false;
    GwString reply = write_read(telegram);
    // A refusal gets one retry after the device is put back into parametrization.
    if (reply.contains(kReplyErr)) {
        if (!DeviceIntoParametrization(kModeParametrization))
            return false;
        reply = write_read(telegram);
    }
    // Success means the reply holds the telegram's first three characters, "3" plus two characters
    // of code: telegram "3ABx5" needs "3AB".
    return reply.contains(telegram.left(3));
}

GwString CDevRepoIf::query_group(const GwString& telegram, const GwString& group)
{
    // The device answers in order: the late reply of a telegram sent before without waiting for it
    // (a wizard's mode switch), or a system message, comes before the query's own and is no value.
    auto foreign = [&](const GwString& reply) {
        // Foreign means non-empty, without "ERR", and not fitting the group. An error or an empty
        // reply ends the loop at once.
        return !reply.isEmpty() && !reply.contains(kReplyErr) && !reply_fits_group(group, reply);
    };
    GwString reply = write_read(telegram);
    for (int more = 0; more < kMaxExtraReplies && foreign(reply); ++more)
        reply = read_framed();
    return reply;
}

GwString CDevRepoIf::UploadOneParameter(EwRepository* repository, const ControlParam& control)
{
    return UploadOneParameter(repository, control.id);
}

GwString CDevRepoIf::UploadOneParameter(EwRepository* repository, const GwString& name)
{
    GwString group;
    // An unknown parameter gives an empty reply without sending anything.
    if (!repository || !get_group(repository, name, group))
        return {};
    set_param_names(repository->list_of_param_names(group));
    const GwString telegram = m_sQueryString + group;
    // The retry uses the mode that matches the query: operating-data queries retry in
    // operating-data mode.
    const GwString retryMode = m_sQueryString == kQueryOperatingData ? kModeOperatingData : kModeParametrization;
    GwString reply = query_group(telegram, group);
    if (reply.contains(kReplyErr)) {
        if (!DeviceIntoParametrization(retryMode))
            return {};
        reply = query_group(telegram, group);
        if (reply.contains(kReplyErr))
            return {};
    }
    // No reply, or only those of other requests: nothing read, and the repository keeps its value.
    if (!reply_fits_group(group, reply))
        return {};
    DynGwStringPtrArray names;
    DynGwStringPtrArray values;
    GwString extra;
    GetArrayOfValues(repository, group, reply, &names, &values, extra);
    // Only the requested parameter is stored. The group's other values are ignored, and the whole
    // reply is returned.
    const int index = names.find(name);
    if (index < 0)
        return {};
    repository->set_value(name, values.stringAt(index), true);
    return reply;
}

bool CDevRepoIf::DownloadView(EwRepository* repository, const std::vector<ControlParam>& controls)
{
    bool all = true;
    // The call comes before the "&&", so every control is sent even after a failure.
    for (const ControlParam& control : controls)
        all = DownloadOneParameter(repository, control) && all;
    return all;
}

bool CDevRepoIf::UploadView(EwRepository* repository, const std::vector<ControlParam>& controls)
{
    // An empty view counts as a failed upload, while DownloadView returns true for one.
    if (controls.empty())
        return false;
    bool all = true;
    for (const ControlParam& control : controls)
        all = !UploadOneParameter(repository, control).isEmpty() && all;
    return all;
}
