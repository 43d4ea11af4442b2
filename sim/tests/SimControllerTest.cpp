// The controller family: one profile for the controller and the two scanners behind its gateway,
// the gateway switching, each device's own modes, sets and permanent storage.
#include "SimTestPeer.h"
#include "platform/testing/TestPaths.h"

#include "sim/SimControlChannel.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// One request telegram and the single reply it must get.
struct Exchange {
    const char* request;
    const char* reply;
};

std::string only(const sim::SimResponse& r) { return r.replies.size() == 1 ? r.replies.front() : "<none>"; }

// Builds the KWR755 family from the project's data folder; on failure it records the error as a
// test failure and returns null, which every caller stops on with ASSERT_TRUE.
std::unique_ptr<sim::SimDevice> controller()
{
    sim::SimDeviceConfig config;
    std::string error;
    if (!sim::SimDeviceConfig::forFamily("KWR755", std::string(DXP_SOURCE_DIR) + "/data", config, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto device = sim::SimDevice::create(config, error);
    EXPECT_TRUE(device) << error;
    return device;
}

// All requests go in order to the same device, so each exchange sees the mode and channel left by
// the ones before it; a mismatch names its request.
void expectExchanges(sim::SimDevice& device, std::initializer_list<Exchange> exchanges)
{
    for (const Exchange& e : exchanges)
        EXPECT_EQ(only(device.handle(e.request)), e.reply) << "request " << e.request;
}

} // namespace

TEST(SimController, EachDeviceTakesItsOwnGroupsAndDefaults)
{
    auto device = controller();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isController());
    // An empty list means every default value of the command file was accepted, for the controller
    // here and for each scanner in the loop.
    EXPECT_EQ(device->refusedDefaults(), std::vector<std::string>{});
    for (const char* channel : {"01", "02"}) {
        sim::SimDevice* behind = device->subDevice(channel);
        ASSERT_NE(behind, nullptr) << channel;
        EXPECT_EQ(behind->refusedDefaults(), std::vector<std::string>{}) << channel;
        EXPECT_FALSE(behind->isController());
    }
    // "O3" makes the controller answer its own groups; "OCHN01" puts the scanner behind channel 01
    // in front, which refuses group queries until it gets its own "13"; a refused channel such as
    // 07 leaves the selection unchanged; "OCHN00" brings the controller back, and after "O1" its
    // groups are refused again.
    expectExchanges(*device, {{"O3", "O3"},
                              {"3?AQ", "3AQC5V2.1000"},
                              {"3?AP", "3AP00000SZ,OM,HS,DI,A1,A2,A3,A4,CN,GW,X1,X2,"},
                              {"3?SZ", "3SZE1"},
                              {"3?LK", "3ERR"},  // the scanners' groups are not the controller's
                              {"OCHN01", "OCHN01"},
                              {"3?AQ", "ERR"},   // the scanner has a mode of its own
                              {"13", "13"},
                              {"3?AQ", "3AQ74V1.4000"},
                              {"3?AP", "3AP00000LK,TR,OP,"},
                              {"3?LK", "3LKS5X0100Y0800F0119"},
                              {"OCHN02", "OCHN02"},
                              {"13", "13"},
                              {"3?LK", "3LKS6X0200Y0900F0219"},
                              {"3?OP", "3OPX-010Y+020W045D000G000Z+000V+000U+000T+000"},
                              {"OCHN07", "ERR"},
                              {"3?LK", "3LKS6X0200Y0900F0219"},  // still behind channel 02
                              {"OCHN00", "OCHN00"},
                              {"3?SZ", "3SZE1"},
                              {"O1", "O1"},
                              {"3?SZ", "ERR"}});
    // After "O1" the controller reports the mode "11".
    EXPECT_EQ(device->mode(), "11");
}

TEST(SimController, WritesAndPermanentStorageStayOnTheirChannel)
{
    auto device = controller();
    ASSERT_TRUE(device);
    // "3EEW" stores the values of whichever device is selected at that moment: first the scanner
    // on channel 01, and at the end the controller after its SZE write; channel 02 refuses
    // "3LKX2600" and is never stored.
    expectExchanges(*device, {{"OCHN01", "OCHN01"},
                              {"13", "13"},
                              {"3LKX0300", "3LKX0300"},
                              {"3EEW", "3EEW"},
                              {"OCHN02", "OCHN02"},
                              {"13", "13"},
                              {"3LKX0400", "3LKX0400"},
                              {"3LKX2600", "3ERR"},
                              {"OCHN32", "OCHN32"},
                              {"O3", "O3"},
                              {"3SZE2", "3SZE2"},
                              {"3EEW", "3EEW"}});
    // A "{NN}" prefix names the channel a value belongs to, with 00 the controller itself; a name
    // without a prefix reaches the controller, as SZE shows.
    EXPECT_EQ(device->value("{01}LKX"), "0300");
    EXPECT_EQ(device->permanentValue("{01}LKX"), "0300");
    EXPECT_EQ(device->value("{02}LKX"), "0400");
    EXPECT_EQ(device->permanentValue("{02}LKX"), "0200");  // channel 02 never stored
    EXPECT_EQ(device->value("{00}SZE"), "2");
    EXPECT_EQ(device->value("SZE"), "2");
    EXPECT_EQ(device->permanentValue("{00}SZE"), "2");

    // A set on a channel needs a device behind it and a value that device accepts: channel 03 has
    // none, and "7" is refused for TRI; an unknown channel reads as an empty text.
    EXPECT_TRUE(device->setValue("{02}TRI", "1"));
    EXPECT_EQ(device->subDevice("02")->value("TRI"), "1");
    EXPECT_FALSE(device->setValue("{03}TRI", "1"));
    EXPECT_FALSE(device->setValue("{01}TRI", "7"));
    EXPECT_EQ(device->value("{05}LKX"), "");

    // After the power cycle each channel has its permanent values again, so 02 loses its unstored
    // 0400 while 01 keeps the stored 0300, and no channel is selected.
    device->powerCycle();
    EXPECT_EQ(device->value("{02}LKX"), "0200");
    EXPECT_EQ(device->value("{01}LKX"), "0300");
    EXPECT_EQ(device->channel(), "");
}

TEST(SimController, ControlChannelNamesParametersWithTheirChannel)
{
    auto device = controller();
    ASSERT_TRUE(device);
    // The server takes the device over; from here on it is reached only through the server and the
    // control channel.
    sim::SimServer server(std::move(device));
    std::string error;
    ASSERT_TRUE(server.listenTcp("127.0.0.1", 0, error)) << error;
    server.start();
    sim::SimControlChannel control(server);
    bool quit = false;
    EXPECT_EQ(control.execute("set {02}LKX 0999", quit), "OK\n");
    EXPECT_EQ(control.execute("get {02}LKX", quit), "0999\nOK\n");
    EXPECT_EQ(control.execute("get {01}LKX", quit), "0100\nOK\n");
    // The dump lists current (W) and permanent (P) values with their channel prefix and one "sub"
    // line per device behind the gateway; "P {02}LKX=0200" shows the set of 0999 changed only the
    // current value.
    const std::string dump = control.execute("dump", quit);
    for (const char* line : {"W {00}SZE=1\n", "W {01}LKX=0100\n", "W {02}LKX=0999\n", "P {02}LKX=0200\n", "sub 02 KWR755\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
}

TEST(SimController, OtherDevicesOnlyEchoTheControllerModes)
{
    auto device = demoDevice();
    EXPECT_FALSE(device->isController());
    // A device that is no controller echoes "O3" yet refuses "3?LK" afterwards, a query the demo
    // device answers after "13" alone.
    expectExchanges(*device, {{"13", "13"}, {"O3", "O3"}, {"3?LK", "ERR"}});
}

TEST(SimExtraGroups, AWriteReplacesTheGroupsContents)
{
    auto device = demoDevice();
    device->addExtraGroup("3XQA1B22");
    // A write with new contents replaces the whole stored group, as the query after it shows; a
    // write with nothing after the name and a write to a group that does not exist are both
    // refused.
    expectExchanges(*device, {{"13", "13"},
                              {"3XQA5B66", "3XQA5B66"},
                              {"3?XQ", "3XQA5B66"},
                              {"3XQ", "3ERR"},
                              {"3XR1", "3ERR"}});
}
