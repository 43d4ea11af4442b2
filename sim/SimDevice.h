#pragma once
// One simulated device: its parameter sets, operating data, identity and mode, and the
// protocol engine that answers one telegram at a time. It knows nothing of transports:
// the server hands it telegrams without framing and sends what it returns.

#include "sim/SimLineSettings.h"
#include "sim/SimBackgroundCurves.h"
#include "sim/SimOpData.h"
#include "sim/SimParamTable.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct SimDeviceConfig {
    std::string family = "DXP73x";
    std::string profilePath;   // the family ".prf"
    std::string defaultsPath;  // its default command file; may be empty
    std::string id = "73";     // answer of the identity query
    std::string version = "V1.23";
    std::string deviceType = "DXP731";
    bool camera = false;       // camera readers: "4?ID" carries the longer device type
    bool externalMemory = false;
    char validBit = '0';
    SimLineSettings host;      // the host interface's line settings
    bool hostFixed = false;    // false: taken from the parameters "HSB", "HSD", "HSS" when they exist
    int terminalBaud = 9600;   // the terminal defaults: 9600 or 2400, N,8,1 with STX/ETX
    std::vector<std::string> extraGroups; // "3<G>..." replies of groups the profile lacks
    // A controller's profile names every group with the channel prefix "{nn}" of the device it
    // belongs to; the device takes the groups of its own prefix. Empty: a plain profile.
    std::string channelPrefix;
    // A controller: behind each of these channels a device of the same profile ("O1", "O3" are
    // its operation and parametrisation modes).
    std::vector<std::string> gatewayChannels;

    // The demo families: "DXP73x" (line scanner), "MPT17x" and "MPT12x" (camera readers), "KWR755" (the
    // controller with two line scanners behind its gateway) and "WQE755" (the network controller,
    // whose members are the devices added behind its channels), read from
    // <dataDir>/DevDescr/<family>/.
    static bool forFamily(const std::string& family, const std::string& dataDir, SimDeviceConfig& config,
                          std::string& error);
};

// What the device sends for one telegram.
struct SimResponse {
    std::vector<std::string> replies;       // telegrams, framed by the transport
    std::vector<std::string> binaryLines;   // raw image lines (sent on TCP only)
    // Telegrams that follow the replies after a while (a code presented during a teach-in).
    struct Later {
        int delayMs;
        std::string reply;
    };
    std::vector<Later> later;
};

class SimDevice {
public:
    static std::unique_ptr<SimDevice> create(const SimDeviceConfig& config, std::string& error);
    // The device of a family described under dataDir, its configuration changed by `tweak` first;
    // null with the reason when the description cannot be read.
    static std::unique_ptr<SimDevice> createForFamily(const std::string& family, const std::string& dataDir,
                                                      std::string& error,
                                                      const std::function<void(SimDeviceConfig&)>& tweak = {});
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    SimResponse handle(const std::string& telegram);

    // Working parameters become the permanent ones; mode, channel and terminal defaults reset.
    void powerCycle();
    std::string dump() const;

    const std::string& mode() const { return m_mode; }
    // Values by parameter name; a controller also takes the prefixed names of the devices behind
    // it ("{01}LKX") and of its own ("{00}SZE").
    std::string value(const std::string& name) const;
    std::string permanentValue(const std::string& name) const;
    // The value in the external parameter memory ("8EXT_W" fills it from the working set).
    std::string externalValue(const std::string& name) const;
    bool setValue(const std::string& name, const std::string& value);
    // The value as the device keeps it over a power cycle: working and permanent set alike.
    bool setStoredValue(const std::string& name, const std::string& value);
    bool isController() const { return !m_config.gatewayChannels.empty(); }
    // "O3"/"O1" pause and resume the network of a controller: parametrisation and operation.
    bool switchesByControllerMode() const;
    const SimParamTable& table() const { return m_table; }
    // Values of the default command file the device refused, name and value run together.
    const std::vector<std::string>& refusedDefaults() const { return m_refusedDefaults; }
    const SimDeviceConfig& config() const { return m_config; }
    SimOpData& opData() { return m_opData; }

    // The line settings in force: the terminal defaults while they are switched on.
    SimLineSettings lineSettings() const;
    bool terminalDefaults() const { return m_terminalDefaults; }
    void setTerminalDefaults(bool on) { m_terminalDefaults = on; }

    // Gateway: a device behind channel `channel` ("01".."31"). A network controller's member list
    // ("OML") follows the channels added.
    void addSubDevice(const std::string& channel, std::unique_ptr<SimDevice> device);
    const std::string& channel() const { return m_channel; }
    SimDevice* subDevice(const std::string& channel) const;

    void setValidBit(char bit) { m_config.validBit = bit; }
    void setExternalMemory(bool present) { m_config.externalMemory = present; }
    // A group the profile lacks, answered with `reply` ("3" + group + fields) and named by "3?AP".
    void addExtraGroup(const std::string& reply) { m_config.extraGroups.push_back(reply); }

    // Camera auto-setup: the start keeps the working set; a finished run (a state-1 reply) applies
    // the values set here ("LKX" -> "01200"); "2AS_RESTORE" brings the kept set back.
    void setAutoSetupResult(std::vector<std::pair<std::string, std::string>> values);
    void finishAutoSetup();
    bool autoSetupStarted() const { return m_autoSetupStarted; }

    // Camera calibration: once "OJF" was written on its own ("3OJF..."), the next switch to mode
    // "11" measures, which applies the values set here ("OJM" -> "045").
    void setCalibrationResult(std::vector<std::pair<std::string, std::string>> values);

private:
    explicit SimDevice(SimDeviceConfig config);
    bool loadDefaults(std::string& error);
    bool addGatewayDevices(std::string& error);
    void takeHostFromParameters();
    // The device that holds a parameter of that name (self or one behind the gateway), and the
    // name it knows it by; null when no device has that prefix.
    template <typename Self>
    static Self* holder(Self* self, const std::string& name, std::string& own);
    std::string ownValue(const SimValues& values, const std::string& name) const;
    void dumpValues(std::ostream& out) const;

    std::string answer(const std::string& t, SimResponse& response);
    std::string answerChannel(const std::string& t);
    std::string answerMode(const std::string& t);
    std::string answerParameters(const std::string& t);
    std::string answerQuery(const std::string& group) const;
    std::string answerWrite(const std::string& t);
    std::string answerExtraWrite(const std::string& t);
    std::string answerOperatingData(const std::string& t);
    std::string answerExternal(const std::string& t);
    std::string answerAction(const std::string& t, SimResponse& response);
    std::string identityReply() const;
    std::string groupListReply() const;
    std::string networkMembersReply() const;
    std::string networkReport(SimResponse& response) const;
    std::string teachInRegion(SimResponse& response);
    std::string assignNode(const std::string& t);
    std::string answerTeachIn(const std::string& t, SimResponse& response) const;
    void listMembers();
    void sendPicture(SimResponse& response) const;
    // Applies a group write; false (nothing changed) when a value is refused or text is left over.
    bool applyWrite(const SimDataSet& set, const std::string& fields, SimValues& target) const;

    SimDeviceConfig m_config;
    SimParamTable m_table;
    SimValues m_working;
    SimValues m_permanent;
    SimValues m_factory;
    SimValues m_external;
    SimOpData m_opData;
    SimBackgroundCurves m_backgroundCurves;
    std::string m_mode;
    bool m_terminalDefaults = false;
    std::string m_channel;
    std::map<std::string, std::unique_ptr<SimDevice>> m_subDevices;
    std::map<std::string, std::string> m_nodes;  // the controller's node table: node, serial
    std::vector<std::string> m_refusedDefaults;
    bool m_autoSetupStarted = false;
    SimValues m_autoSetupSnapshot;
    std::vector<std::pair<std::string, std::string>> m_autoSetupResult;
    bool m_calibrationArmed = false;
    std::vector<std::pair<std::string, std::string>> m_calibrationResult;
};

} // namespace sim
