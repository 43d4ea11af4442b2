/*
 * Simulates one device of a family at the telegram level, together with the devices behind a
 * controller's gateway channels. create loads the profile into m_table, takes the default command
 * file into the working values, and copies them to the factory, permanent and external sets.
 * handle routes each telegram either to the device of the open channel or through answer, which
 * checks sync and mode codes and then dispatches on the first character. m_mode gates which
 * handlers accept; writes change only m_working, while "3EEW", "3DF", "8EXT_W", "8EXT_R" and
 * powerCycle copy between the sets. Names prefixed "{nn}" reach the device of that channel through
 * holder.
 */
#include "sim/SimDevice.h"

#include "sim/SimConstants.h"
#include "sim/SimFieldCutter.h"
#include "sim/SimImageLines.h"
#include "sim/SimProfileFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// A whole telegram equal to one of these becomes m_mode and is echoed. For controllers, "O1" and
// "O3" are caught earlier in answer and mapped to "11" and "13"; for other devices they become the
// mode text itself.
constexpr std::array kModeCodes{"12", "13", "14", "15", "16", "1J", "1K", "18", "1S", "O1", "O3"};

// Commands answered by their own echo, whatever the mode.
constexpr std::array kEchoCommands{"21", "22", "2BG_TEACH", "2GET_IMG", "2DEL_IMG", "2AS_CANCEL", "2AS_RESTORE",
                                   "2TE", "2TS", "2TEACH_IN_ROI", "2AA1", "2AA2", "2AA3", "2AA4",
                                   "2AA5", "2AA6", "2AA7", "2AA8"};
// Commands that first leave the current state with "11" and then echo.
constexpr std::array kOperationCommands{"2TRIGGER_ON", "2TRIGGER_OFF", "2BEGIN", "2END", "2AS_START_BDO",
                                        "2AS_START_BDO_CNF"};
// Echoed in parameter mode without touching any value.
constexpr std::array kParameterEchoes{"3DB", "3CMC_CLEAR", "3CVA1", "3CVA0"};

// The controller and the line scanners behind its gateway.
const char* const kControllerFamily = "KWR755";
// The controller's own channel prefix; holder hands names starting with it to the controller
// itself.
const char* const kControllerOwnPrefix = "{00}";
constexpr std::array kControllerChannels{"01", "02"};
const char* const kGatewayDeviceId = "74";
const char* const kGatewayDeviceType = "DXP715";
const char* const kGatewayDeviceVersion = "V1.40";
constexpr std::size_t kChannelPrefixLength = 4; // "{nn}"

// The network controller: its members are whatever devices sit behind its channels.
const char* const kNetworkControllerFamily = "WQE755";
const char* const kMemberList = "OML";
// Members: the geometry teach-in ("21" + mode letter + the fixed settings, "22" + letter), the
// reading configurations, and the code presented while a match code is taught in.
const char* const kGeometryModes = "TU";
const char* const kGeometrySettings = "1111111000";
const char* const kConfigurationChoice = "2AA";
const char* const kTeachInStart = "2TE";
// Milliseconds after "2TE" until the delayed reading is sent.
constexpr int kPresentedCodeDelayMs = 500;

const char* const kReading = "TT=123ms\r\n0123456789\r\nC128 CP=100 CL=10 CS=100 PO=-57 CD=1500 J1=12 J2=-8 J3=300";
// The code sits at 1320 mm: with the first configuration's focus "A1F" nearer than this the reading
// is poor (the alignment check steps the focus until it is good).
const char* const kPoorReading = "TT=123ms\r\n0123456789\r\nC128 CP=100 CL=10 CS=040 PO=-57 CD=1500 J1=12 J2=-8 J3=300";
const char* const kReadingFocus = "A1F";
// Example: A1F "1000" gives the poor reading, while "1200" or an empty value gives the good one.
constexpr int kSharpFromFocus = 1100;

template <std::size_t N>
bool among(const std::array<const char*, N>& names, const std::string& t)
{
    return std::find(names.begin(), names.end(), t) != names.end();
}

// True only when prefix starts text; an empty prefix always matches.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A file counts as existing when it opens for reading.
bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

bool isChannelPrefixed(const std::string& name)
{
    // Example: "{01}ABC" counts as prefixed, but "{01}" alone does not, because a name must
    // follow. The two digits are not checked.
    return name.size() > kChannelPrefixLength && name[0] == '{' && name[kChannelPrefixLength - 1] == '}';
}

std::string channelPrefix(const std::string& channel) { return "{" + channel + "}"; }

} // namespace

bool SimDeviceConfig::forFamily(const std::string& family, const std::string& dataDir, SimDeviceConfig& config,
                                std::string& error)
{
    SimDeviceConfig c;
    c.family = family;
    // The default command file name, whose existence is checked below; a missing file leaves
    // defaultsPath empty, which loadDefaults treats as no defaults.
    std::string defaults = "3PRF1";
    if (family == "DXP73x") {
        c.id = "73";
        c.deviceType = "DXP731";
    } else if (family == "MPT17x") {
        c.id = "17";
        c.camera = true;
        c.deviceType = "MPT175     01";
    } else if (family == "MPT12x") {
        c.id = "12";
        c.camera = true;
        c.deviceType = "MPT125     01";
        defaults = "3PRF3";  // the one default command file of the family's models
    } else if (family == kControllerFamily) {
        c.id = "C5";
        c.version = "V2.10";
        c.deviceType = kControllerFamily;
        c.channelPrefix = kControllerOwnPrefix;
        c.gatewayChannels.assign(kControllerChannels.begin(), kControllerChannels.end());
    } else if (family == kNetworkControllerFamily) {
        c.id = "C4";
        c.version = "V1.10";
        c.deviceType = kNetworkControllerFamily;
    } else {
        // config stays untouched on failure.
        error = "unknown family " + family + " (known: DXP73x, MPT17x, MPT12x, KWR755, WQE755)";
        return false;
    }
    // Example: dataDir "d" and family DXP73x give profile "d/DevDescr/DXP73x/DXP73x.prf" and
    // defaults "d/DevDescr/DXP73x/3PRF1".
    const std::string folder = dataDir + "/DevDescr/" + family + "/";
    c.profilePath = folder + family + ".prf";
    c.defaultsPath = fileExists(folder + defaults) ? folder + defaults : std::string();
    config = c;
    return true;
}

std::unique_ptr<SimDevice> SimDevice::createForFamily(const std::string& family, const std::string& dataDir,
                                                      std::string& error,
                                                      const std::function<void(SimDeviceConfig&)>& tweak)
{
    SimDeviceConfig config;
    if (!SimDeviceConfig::forFamily(family, dataDir, config, error))
        return nullptr;
    // The tweak sees the family's settings after forFamily and before create, so it can override
    // any of them.
    if (tweak)
        tweak(config);
    return create(config, error);
}

std::unique_ptr<SimDevice> SimDevice::create(const SimDeviceConfig& config, std::string& error)
{
    std::unique_ptr<SimDevice> device(new SimDevice(config));
    SimProfileFile profile;
    if (!profile.load(config.profilePath, error) || !device->m_table.build(profile, error, config.channelPrefix))
        return nullptr;
    // The file's groups overwrite the profile defaults in m_working, and factory, permanent and
    // external then all copy that result. "3DF" and power cycles therefore return to the file's
    // values rather than to the bare profile defaults.
    device->m_factory = device->m_table.defaultValues();
    device->m_working = device->m_factory;
    if (!device->loadDefaults(error))
        return nullptr;
    device->m_factory = device->m_working;
    device->m_permanent = device->m_working;
    device->m_external = device->m_working;
    // Host settings come from the parameters unless the config fixes them. The gateway devices are
    // built last, and any failure returns null with error set.
    if (!config.hostFixed)
        device->takeHostFromParameters();
    if (!device->addGatewayDevices(error))
        return nullptr;
    return device;
}

// The devices behind a controller's gateway share its profile and default file; each takes the
// groups of its own channel.
bool SimDevice::addGatewayDevices(std::string& error)
{
    // Each channel gets its own device, built by create with the channel's "{nn}" prefix, so it
    // takes only its own groups from the shared file. The first failure stops the loop, and
    // channels already added stay.
    for (const std::string& channel : m_config.gatewayChannels) {
        SimDeviceConfig behind;
        behind.family = m_config.family;
        behind.profilePath = m_config.profilePath;
        behind.defaultsPath = m_config.defaultsPath;
        behind.id = kGatewayDeviceId;
        behind.version = kGatewayDeviceVersion;
        behind.deviceType = kGatewayDeviceType;
        behind.hostFixed = true;
        behind.channelPrefix = channelPrefix(channel);
        auto device = create(behind, error);
        if (!device)
            return false;
        addSubDevice(channel, std::move(device));
    }
    return true;
}

// The host interface parameters, when the profile has them in a form we know: baud rate as a
// number or as the index of the rate, data format as in detection, stop bits.
void SimDevice::takeHostFromParameters()
{
    static const int kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};
    static const char* const kFormats[] = {"N,8", "N,8", "E,8", "E,7", "O,8", "O,7", "M,7", "S,7"};
    const int b = std::atoi(value("HSB").c_str());
    // Example: HSB "6" gives kRates[5] = 9600 and HSB "19200" stays 19200. "10" or an empty value
    // is no known rate and leaves the host settings as they were.
    const int baud = (b >= 1 && b <= 9) ? kRates[b - 1] : b;
    if (std::find(std::begin(kRates), std::end(kRates), baud) == std::end(kRates))
        return;
    const int d = std::atoi(value("HSD").c_str());
    // Example: HSD "3" picks kFormats[3] = "E,7", giving parity 'E' and 7 data bits; any value
    // outside 1..7 gives "N,8".
    const std::string format = (d >= 1 && d <= 7) ? kFormats[d] : "N,8";
    const int stop = value("HSS") == "2" ? 2 : 1;
    m_config.host = SimLineSettings{baud, format[0], format[2] - '0', stop};
}

// The operating-data set is chosen by family DXP78x first and then by the camera flag, and it
// reports the configured version as IDv.
SimDevice::SimDevice(SimDeviceConfig config)
    : m_config(std::move(config)),
      m_opData(m_config.family == "DXP78x" ? SimOpData::dxp78x(m_config.deviceType)
                   : m_config.camera       ? SimOpData::camera(m_config.deviceType)
                                           : SimOpData::standard(m_config.deviceType)),
      m_mode(kModeOperation)
{
    m_opData.setField("IDv", m_config.version);
}

// The default command file holds group write telegrams, one a line; other lines are comments.
bool SimDevice::loadDefaults(std::string& error)
{
    if (m_config.defaultsPath.empty())
        return true;
    std::ifstream in(m_config.defaultsPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + m_config.defaultsPath;
        return false;
    }
    std::string line;
    std::size_t total = 0;
    // The byte budget is checked before each line, so reading stops once the lines read so far
    // reach kMaxProfileBytes; the line that crosses it is still processed.
    while (std::getline(in, line) && total < kMaxProfileBytes) {
        total += line.size();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines longer than kMaxProfileLine are skipped like comments.
        if (line.size() < 2 || line.size() > kMaxProfileLine || line[0] != '3')
            continue;
        // A controller's file writes "3{nn}..." as the program sends it; each device takes its own.
        const std::string& prefix = m_config.channelPrefix;
        if (!prefix.empty()) {
            // Example: with prefix "{01}", "3{01}XY..." becomes "3XY...", while lines for "{02}"
            // or without any prefix are skipped.
            if (line.compare(1, prefix.size(), prefix) != 0)
                continue;
            line.erase(1, prefix.size());
        }
        const SimDataSet* set = m_table.setForCommand(line.substr(1));
        if (!set)
            continue; // the program ignores unknown groups of the file as well
        const SimCutResult cut = SimFieldCutter::cut(*set, line.substr(1 + set->name.size()));
        // Accepted values go straight into m_working. A refused value is recorded as name plus
        // value, and text the cutter could not place is recorded as "3", group and rest; loading
        // goes on in both cases.
        for (const auto& [def, value] : cut.fields) {
            if (SimParamTable::accepts(*def, value))
                m_working[def->fullName] = value;
            else
                m_refusedDefaults.push_back(def->fullName + value);
        }
        if (!cut.rest.empty())
            m_refusedDefaults.push_back("3" + set->name + cut.rest);
    }
    return true;
}

SimResponse SimDevice::handle(const std::string& telegram)
{
    SimResponse response;
    // Opening a channel is handled here even while a channel is open, so the program can always
    // switch or close it. While a channel is open, every other telegram goes whole to that
    // channel's device.
    if (startsWith(telegram, kOpenChannel)) {
        response.replies.push_back(answerChannel(telegram));
        return response;
    }
    if (SimDevice* behind = subDevice(m_channel))
        return behind->handle(telegram);
    const std::string reply = answer(telegram, response);
    if (!reply.empty())
        response.replies.push_back(reply);
    return response;
}

std::string SimDevice::answer(const std::string& t, SimResponse& response)
{
    // Order matters: sync, the invalid test telegram, ACK/DC1 and the controller mode telegrams
    // are checked before the mode codes and before the dispatch on the first character.
    if (t == kSyncTelegram)
        return answerMode(kModeOperation);
    if (t == kInvalidTestTelegram)
        return kReplyErr;
    // Detection acknowledges a reply with ACK, framed or not, and may wake the line with DC1:
    // neither is a request.
    if (t.size() == 1 && (static_cast<unsigned char>(t[0]) == kAck || static_cast<unsigned char>(t[0]) == kDc1))
        return {};
    if (switchesByControllerMode() && (t == kControllerOperation || t == kControllerParameters)) {
        m_mode = t == kControllerOperation ? kModeOperation : kModeParameters;
        return t;
    }
    if (among(kModeCodes, t))
        return answerMode(t);
    if (t.empty())
        return kReplyErr;
    switch (t[0]) {
    case '3': return answerParameters(t);
    case '4': return answerOperatingData(t);
    case '8': return answerExternal(t);
    default: return answerAction(t, response);
    }
}

std::string SimDevice::answerChannel(const std::string& t)
{
    // handle only sends telegrams starting with "OCHN", so the channel is the text after those
    // four characters. Example: "OCHN01" on a controller opens channel 01, while "OCHN00" and
    // "OCHN32" close any open one.
    const std::string ch = t.substr(4);
    if (m_subDevices.empty())
        return kReplyErr; // a device without a network behind it knows no channels
    if (ch == kClosedChannel || ch == kOwnChannel) {
        m_channel.clear();
        return t;
    }
    if (ch.size() == 2 && m_subDevices.count(ch)) {
        m_channel = ch;
        return t;
    }
    return kReplyErr;
}

std::string SimDevice::answerMode(const std::string& t)
{
    m_mode = t;
    // Example: a successful "3OJF..." write arms the calibration. The next "11" applies each
    // calibration value through setValue, silently dropping refused ones, then disarms it so later
    // "11"s do not apply it again.
    if (t == kModeOperation && m_calibrationArmed) {
        m_calibrationArmed = false;
        for (const auto& [name, value] : m_calibrationResult)
            setValue(name, value);
    }
    return t;
}

std::string SimDevice::answerParameters(const std::string& t)
{
    // Every '3' telegram needs parameter mode "13".
    if (m_mode != kModeParameters)
        return kReplyErr;
    if (t == kTerminalDefaultsOn || t == kTerminalDefaultsOff) {
        m_terminalDefaults = (t == kTerminalDefaultsOn);
        return t;
    }
    if (t == kStorePermanent) {
        // Only "3EEW" makes working values permanent. "3DF" resets the working values to the
        // factory ones but leaves the permanent set alone until the next "3EEW".
        m_permanent = m_working;
        return t;
    }
    if (t == kFactoryDefaults) {
        m_working = m_factory;
        return t;
    }
    if (among(kParameterEchoes, t))
        return t;
    if (startsWith(t, "3?"))
        return answerQuery(t.substr(2));
    return answerWrite(t);
}

std::string SimDevice::answerQuery(const std::string& group) const
{
    if (group == "AQ")
        return identityReply();
    if (group == "AP")
        return groupListReply();
    if (const SimDataSet* set = m_table.set(group))
        return "3" + group + m_table.formatSet(*set, m_working);
    // Extra groups hold their whole telegram, so the comparison starts after the leading "3".
    for (const std::string& extra : m_config.extraGroups)
        if (extra.compare(1, group.size(), group) == 0)
            return extra;
    return kReplyGroupErr;
}

std::string SimDevice::answerWrite(const std::string& t)
{
    const SimDataSet* set = m_table.setForCommand(t.substr(1));
    // applyWrite checks every field before it writes, so a refused write answers "3ERR" and leaves
    // m_working as it was. The calibration is armed only after a write succeeds.
    if (!set)
        return answerExtraWrite(t);
    if (!applyWrite(*set, t.substr(1 + set->name.size()), m_working))
        return kReplyGroupErr;
    if (startsWith(t, kCalibrationFocusWrite))
        m_calibrationArmed = true;
    return t;
}

// A group the profile lacks takes the whole telegram as its new contents, as long as it holds more
// than the group code.
std::string SimDevice::answerExtraWrite(const std::string& t)
{
    // Example: extra group "3XY0001" and telegram "3XY0005" share "3XY", so the extra becomes
    // "3XY0005"; a bare "3XY" is refused.
    constexpr std::size_t kHead = 3; // "3" + group code
    for (std::string& extra : m_config.extraGroups)
        if (extra.size() >= kHead && t.size() > kHead && t.compare(0, kHead, extra, 0, kHead) == 0) {
            extra = t;
            return t;
        }
    return kReplyGroupErr;
}

bool SimDevice::applyWrite(const SimDataSet& set, const std::string& fields, SimValues& target) const
{
    const SimCutResult cut = SimFieldCutter::cut(set, fields);
    // All or nothing: leftover text, no field at all, or any refused value fails before target is
    // touched. Accepted values are stored in the table's held form.
    if (!cut.rest.empty() || cut.fields.empty())
        return false;
    for (const auto& [def, value] : cut.fields)
        if (!SimParamTable::accepts(*def, value))
            return false;
    for (const auto& [def, value] : cut.fields)
        target[def->fullName] = m_table.held(*def, value);
    return true;
}

std::string SimDevice::identityReply() const
{
    // "3AQ" + ID + version, padded so the program finds the version at 5..9.
    std::string version = m_config.version.substr(0, 5);
    // Example: id "73" and version "V1.4" give "3AQ73V1.4 00"; a longer version is cut to five
    // characters.
    version.resize(5, ' ');
    return "3AQ" + m_config.id.substr(0, 2) + version + "00";
}

std::string SimDevice::groupListReply() const
{
    std::string list;
    for (const SimDataSet& s : m_table.sets())
        list += s.name + ",";
    // An extra group contributes the two characters after its "3".
    for (const std::string& extra : m_config.extraGroups)
        if (extra.size() >= 3)
            list += extra.substr(1, 2) + ",";
    return std::string("3AP0") + m_config.validBit + "000" + list;
}

// "OAD" + the two-digit channel of every device behind the gateway + "00".
std::string SimDevice::networkMembersReply() const
{
    if (m_subDevices.empty())
        return kReplyErr;
    std::string reply = "OAD";
    // Example: with the single channel 01 the reply is "OAD0100".
    for (const auto& [ch, device] : m_subDevices)
        reply += ch;
    return reply + kClosedChannel;
}

// The camera searches its region first, then answers with left, top and the far corner (or width
// and height, as the family names them), which it keeps.
std::string SimDevice::teachInRegion(SimResponse& response)
{
    // The search message goes out first as a reply of its own. The corner values fall back to the
    // W and H names when the profile has no U or V parameter or refuses the value. The returned
    // reply is the same either way.
    response.replies.push_back(kRoiSearching);
    setValue("RI0X", "0120");
    setValue("RI0Y", "0080");
    if (!setValue("RI0U", "0640"))
        setValue("RI0W", "0640");
    if (!setValue("RI0V", "0480"))
        setValue("RI0H", "0480");
    return std::string(kRoiTeachIn) + " 0120,0080,0640,0480";
}

// "OSNN" + node + "S" + serial: the member of that serial ("SNR000" + its channel) gets the node.
std::string SimDevice::assignNode(const std::string& t)
{
    // Example: "OSNN05SSNR00001" is 15 characters with "S" at index 6, so node "05" goes to the
    // member of channel 01. A node already taken answers "ERR N_EXISTING", and an unknown serial
    // answers "ERR S_NOT_EXISTING".
    const std::size_t mark = t.find('S', 4);
    if (m_subDevices.empty() || mark != 6 || t.size() != 7 + kSerialLength)
        return kReplyErr;
    const std::string node = t.substr(4, 2);
    const std::string serial = t.substr(7);
    if (m_nodes.count(node))
        return std::string(kReplyErr) + " N_EXISTING";
    const bool known = std::any_of(m_subDevices.begin(), m_subDevices.end(),
                                   [&](const auto& member) { return serial == kSerialHead + member.first; });
    if (!known)
        return std::string(kReplyErr) + " S_NOT_EXISTING";
    m_nodes[node] = serial;
    return "OSN" + node + "S" + serial;
}

// One line per bus node, "Node 01 ..." to "Node 63 ...", in order (the last one is the reply).
std::string SimDevice::networkReport(SimResponse& response) const
{
    if (m_subDevices.empty())
        return kReplyErr;
    std::vector<std::string> lines;
    for (int node = 1; node <= kReportedNodes; ++node) {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", node);
        lines.push_back(std::string("Node ") + number + (m_subDevices.count(number) ? " present" : " absent"));
    }
    // All lines but the last become earlier replies. handle appends the returned last line after
    // them, so the 63 lines arrive in node order.
    response.replies.insert(response.replies.end(), lines.begin(), lines.end() - 1);
    return lines.back();
}

std::string SimDevice::answerOperatingData(const std::string& t)
{
    if (m_mode != kModeOperatingData)
        return kReplyErr;
    // Operating data needs mode "14". "4?" plus a group name queries that group; anything else
    // goes to m_opData as a write and is echoed if it is accepted.
    if (startsWith(t, "4?")) {
        const SimDataSet* group = m_opData.group(t.substr(2));
        return group ? m_opData.reply(*group) : kReplyErr;
    }
    return m_opData.write(t) ? t : kReplyErr;
}

std::string SimDevice::answerExternal(const std::string& t)
{
    if (m_mode != kModeExternalMemory)
        return kReplyErr;
    // In mode "18" the question "8?PS" is answered whether or not external memory exists. The copy
    // telegrams need external memory: "8EXT_W" saves the working values and "8EXT_R" loads them
    // back.
    if (t == kAskExternalMemory)
        return m_config.externalMemory ? kReplyExternalMemory : kReplyNoExternalMemory;
    if (!m_config.externalMemory)
        return kReplyErr;
    if (t == kExternalWrite) {
        m_external = m_working;
        return t;
    }
    if (t == kExternalRead) {
        m_working = m_external;
        return t;
    }
    return kReplyErr;
}

std::string SimDevice::answerAction(const std::string& t, SimResponse& response)
{
    // Pictures are sent only in operation mode.
    if (t == kPictureTriggered || t == kPictureImmediate) {
        if (m_mode != kModeOperation)
            return kReplyErr;
        sendPicture(response);
        return {}; // the program expects no reply, only the lines
    }
    // Restoring takes back the values saved when auto setup started, once per start. It then falls
    // through to the echo list, which holds "2AS_RESTORE".
    if (t == kAutoSetupRestore && m_autoSetupStarted) {
        m_working = m_autoSetupSnapshot;
        m_autoSetupStarted = false;
    }
    // Non-camera devices still echo "2TEACH_IN_ROI" through kEchoCommands.
    if (t == kRoiTeachIn && m_config.camera)
        return teachInRegion(response);
    // answerTeachIn runs before the echo list, so "2TE" and "2AA1".."2AA8" take its path, and
    // "2TE" also schedules the delayed reading.
    if (const std::string teachIn = answerTeachIn(t, response); !teachIn.empty())
        return teachIn;
    if (std::string curves = m_backgroundCurves.answer(t); !curves.empty())
        return curves;
    if (among(kEchoCommands, t) || startsWith(t, "2SET_TIME"))
        return t;
    // These switch to operation mode and send "11" as an extra reply before the echo. The
    // auto-setup starts also save the working values for a later "2AS_RESTORE".
    if (among(kOperationCommands, t)) {
        if (t == kAutoSetupStart || t == kAutoSetupStartConfigured) {
            m_autoSetupStarted = true;
            m_autoSetupSnapshot = m_working;
        }
        m_mode = kModeOperation;
        response.replies.push_back(kSyncTelegram);
        return t;
    }
    if (t == "2TT") {
        const std::string focus = value(kReadingFocus);
        return !focus.empty() && std::atoi(focus.c_str()) < kSharpFromFocus ? kPoorReading : kReading;
    }
    if (t == "2AS_PROGRESS")
        return "2AS_PROGRESS100";
    if (t == "2AS_STATE") {
        // The auto-setup result is applied only when an auto setup was started.
        finishAutoSetup();
        return "2AS_STATE1";
    }
    // Example: "2?1T" answers "21T0000".
    if (t.size() == 4 && startsWith(t, "2?1"))
        return "21" + t.substr(3) + "0000";
    if (t == "J?AD")
        return "JADS01X+01234Y-00056Z+12000A+00150B-00020G+01799"; // status, X Y Z in 1/100, A B G in 1/10
    if (t == "O?AD")
        return networkMembersReply();
    if (t == "O?ND")
        return networkReport(response);
    if (startsWith(t, kAssignNode))
        return assignNode(t);
    if (startsWith(t, "sRN ")) {
        const std::string what = t.substr(4);
        // Example: device type "MPT175     01" answers "sRA DItype x MPT175"; a type without a
        // space is sent whole. Unknown names fall through to ERR.
        if (what == "DItype")
            return "sRA DItype x " + m_config.deviceType.substr(0, m_config.deviceType.find(' '));
        if (what == "FirmwareVersion")
            return "sRA FirmwareVersion x " + m_config.version;
        if (what == "SerialNumber")
            return "sRA SerialNumber x 12345678";
        if (what == "LocationName")
            return "sRA LocationName x demo";
    }
    return kReplyErr;
}

// The teach-ins and the configuration choice: echoed; empty for any other telegram.
std::string SimDevice::answerTeachIn(const std::string& t, SimResponse& response) const
{
    const auto geometry = [&](const char* head, const std::string& tail) {
        // Example: "21T1111111000" and "22U" are echoed, but "21X1111111000" and "22T0" are not.
        return t.size() == 3 + tail.size() && startsWith(t, head) && std::string(kGeometryModes).find(t[2]) != std::string::npos
               && t.compare(3, std::string::npos, tail) == 0;
    };
    if (geometry("21", kGeometrySettings) || geometry("22", ""))
        return t;
    if (t.size() == 4 && startsWith(t, kConfigurationChoice) && t[3] >= '1' && t[3] <= '8')
        return t;
    if (t == kTeachInStart) {
        response.later.push_back({kPresentedCodeDelayMs, kReading});
        return t;
    }
    return {};
}

void SimDevice::sendPicture(SimResponse& response) const
{
    SimPictureSettings p;
    p.lines = std::atoi(value("PIN").c_str());
    p.kind = std::atoi(value("PIF").c_str());
    p.first = std::atoi(value("PIA").c_str());
    p.last = std::atoi(value("PIB").c_str());
    // Missing picture parameters read as 0 through atoi.
    response.binaryLines = SimImageLines::picture(p);
}

void SimDevice::powerCycle()
{
    // Unsaved writes are lost, because the working values return to the permanent ones. Mode,
    // terminal defaults, channel and auto-setup state are reset, and each sub-device is
    // power-cycled as well.
    m_working = m_permanent;
    m_autoSetupStarted = false;
    if (!m_config.hostFixed)
        takeHostFromParameters();
    m_mode = kModeOperation;
    m_terminalDefaults = false;
    m_channel.clear();
    for (auto& [ch, device] : m_subDevices)
        device->powerCycle();
}

void SimDevice::setAutoSetupResult(std::vector<std::pair<std::string, std::string>> values)
{
    m_autoSetupResult = std::move(values);
}

void SimDevice::setCalibrationResult(std::vector<std::pair<std::string, std::string>> values)
{
    m_calibrationResult = std::move(values);
}

void SimDevice::finishAutoSetup()
{
    if (!m_autoSetupStarted)
        return;
    for (const auto& [name, value] : m_autoSetupResult)
        setValue(name, value);
}

SimLineSettings SimDevice::lineSettings() const
{
    // Terminal defaults override the host settings with terminalBaud, no parity, 8 data bits and 1
    // stop bit.
    return m_terminalDefaults ? SimLineSettings{m_config.terminalBaud, 'N', 8, 1} : m_config.host;
}

template <typename Self>
Self* SimDevice::holder(Self* self, const std::string& name, std::string& own)
{
    // Example: on a controller, "{01}ABC" gives own "ABC" and the device of channel 01, "{00}ABC"
    // gives the controller itself, and "ABC" gives the device itself. A prefix whose channel has
    // no device, or whose device carries another prefix, gives null.
    own = name;
    if (!isChannelPrefixed(name))
        return self;
    const std::string prefix = name.substr(0, kChannelPrefixLength);
    own = name.substr(kChannelPrefixLength);
    if (prefix == self->m_config.channelPrefix)
        return self;
    SimDevice* behind = self->subDevice(prefix.substr(1, 2));
    return behind && behind->m_config.channelPrefix == prefix ? behind : nullptr;
}

std::string SimDevice::ownValue(const SimValues& values, const std::string& name) const
{
    const auto it = values.find(name);
    // A name missing from the set reads as empty.
    return it == values.end() ? std::string() : it->second;
}

std::string SimDevice::value(const std::string& name) const
{
    std::string own;
    const SimDevice* device = holder(this, name, own);
    return device ? device->ownValue(device->m_working, own) : std::string();
}

std::string SimDevice::permanentValue(const std::string& name) const
{
    std::string own;
    const SimDevice* device = holder(this, name, own);
    return device ? device->ownValue(device->m_permanent, own) : std::string();
}

std::string SimDevice::externalValue(const std::string& name) const
{
    std::string own;
    const SimDevice* device = holder(this, name, own);
    return device ? device->ownValue(device->m_external, own) : std::string();
}

bool SimDevice::setValue(const std::string& name, const std::string& value)
{
    std::string own;
    SimDevice* device = holder(this, name, own);
    if (!device)
        return false;
    // Refused for an unknown channel, an unknown parameter or a value the table does not accept;
    // accepted values are stored in held form.
    const SimParamDef* def = device->m_table.param(own);
    if (!def || !SimParamTable::accepts(*def, value))
        return false;
    device->m_working[own] = device->m_table.held(*def, value);
    return true;
}

bool SimDevice::setStoredValue(const std::string& name, const std::string& value)
{
    std::string own;
    SimDevice* device = holder(this, name, own);
    if (!device || !setValue(name, value))
        return false;
    // Copying the stored working value makes it survive a power cycle.
    device->m_permanent[own] = device->m_working[own];
    return true;
}

void SimDevice::addSubDevice(const std::string& channel, std::unique_ptr<SimDevice> device)
{
    // A channel already present is replaced.
    m_subDevices[channel] = std::move(device);
    listMembers();
}

// Detection and the member list agree: "OML" holds the numbered channels, "00" after them. The
// gateways of a redundant pair ("PR", "SE") lead to controllers, not members.
void SimDevice::listMembers()
{
    // Only profiles with an "OML" parameter get a member list.
    if (!m_table.param(kMemberList))
        return;
    std::string members;
    // Example: channels "01" and "PR" give "0100".
    for (const auto& [ch, device] : m_subDevices)
        if (std::all_of(ch.begin(), ch.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            members += ch;
    members += kClosedChannel;
    // The list is written to the factory and permanent sets as well, so "3DF" and power cycles
    // keep it.
    for (SimValues* values : {&m_working, &m_permanent, &m_factory})
        (*values)[kMemberList] = members;
}

bool SimDevice::switchesByControllerMode() const
{
    return isController() || m_config.family == kNetworkControllerFamily;
}

SimDevice* SimDevice::subDevice(const std::string& channel) const
{
    const auto it = m_subDevices.find(channel);
    return it == m_subDevices.end() ? nullptr : it->second.get();
}

std::string SimDevice::dump() const
{
    std::ostringstream out;
    out << "family=" << m_config.family << "\nid=" << m_config.id << "\nmode=" << m_mode
        << "\nchannel=" << m_channel << "\nterminalDefaults=" << (m_terminalDefaults ? 1 : 0)
        << "\nline=" << lineSettings().text() << "\n";
    dumpValues(out);
    for (const auto& [name, value] : m_opData.values())
        out << "O " << name << "=" << value << "\n";
    for (const auto& [node, serial] : m_nodes)
        out << "node " << node << "=" << serial << "\n";
    for (const auto& [ch, device] : m_subDevices) {
        out << "sub " << ch << " " << device->config().family << "\n";
        // Only a controller lists its sub-devices' values.
        if (isController())
            device->dumpValues(out); // their names carry the channel prefix
    }
    return out.str();
}

void SimDevice::dumpValues(std::ostream& out) const
{
    const std::string& prefix = m_config.channelPrefix;
    for (const auto& [name, value] : m_working) {
        out << "W " << prefix << name << "=" << value << "\n";
        const std::string permanent = ownValue(m_permanent, name);
        // A "P" line appears only where the permanent value differs, a missing one counting as
        // empty.
        if (permanent != value)
            out << "P " << prefix << name << "=" << permanent << "\n";
    }
}

} // namespace sim
