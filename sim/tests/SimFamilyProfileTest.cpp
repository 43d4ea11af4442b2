// The demo families read from the project's own profiles: every default value is accepted, and
// every group reply, written back as the download does, is echoed unchanged.
#include "SimTestPeer.h"
#include "platform/testing/TestPaths.h"

#include "sim/SimConstants.h"

#include <gtest/gtest.h>

#include <random>

using namespace simtest;

namespace {

std::unique_ptr<sim::SimDevice> family(const std::string& name)
{
    sim::SimDeviceConfig config;
    std::string error;
    if (!sim::SimDeviceConfig::forFamily(name, std::string(DXP_SOURCE_DIR) + "/data", config, error))
        return nullptr;
    auto device = sim::SimDevice::create(config, error);
    EXPECT_TRUE(device) << error;
    return device;
}

std::string soleReply(const sim::SimResponse& r) { return r.replies.size() == 1 ? r.replies.front() : "<none>"; }

} // namespace

class SimFamilyProfile : public ::testing::TestWithParam<const char*> {};

TEST_P(SimFamilyProfile, DefaultCommandFileIsAcceptedWhole)
{
    auto device = family(GetParam());
    ASSERT_TRUE(device);
    const std::vector<std::string>& refused = device->refusedDefaults();
    EXPECT_TRUE(refused.empty()) << refused.front();
}

TEST_P(SimFamilyProfile, EveryGroupReplyWrittenBackIsEchoed)
{
    auto device = family(GetParam());
    ASSERT_TRUE(device);
    ASSERT_FALSE(device->table().sets().empty());
    EXPECT_EQ(soleReply(device->handle("13")), "13");
    for (const sim::SimDataSet& set : device->table().sets()) {
        const std::string reply = soleReply(device->handle("3?" + set.name));
        ASSERT_EQ(reply.compare(0, 1 + set.name.size(), "3" + set.name), 0) << reply;
        EXPECT_EQ(soleReply(device->handle(reply)), reply) << "group " << set.name;
    }
}

TEST_P(SimFamilyProfile, IdentityNamesTheFamily)
{
    auto device = family(GetParam());
    ASSERT_TRUE(device);
    device->handle("13");
    const std::string id = soleReply(device->handle("3?AQ"));
    EXPECT_EQ(id.substr(3, 2), device->config().id);
    EXPECT_EQ(id.substr(5, 5), "V1.23");
}

INSTANTIATE_TEST_SUITE_P(DemoFamilies, SimFamilyProfile, ::testing::Values("DXP73x", "MPT17x", "MPT12x"));

// A text narrower than its field, set or written, is held filled with blanks where another field
// follows it, so the group's reply still cuts into the values written; the last field of a group
// ends with the telegram and holds the text as it came.
TEST(SimFamilyProfileFields, NarrowTextFillsItsFieldWhereAnotherFollows)
{
    auto device = family("DXP73x");
    ASSERT_TRUE(device);
    device->handle("13");
    ASSERT_TRUE(device->setStoredValue("COeS", "9"));
    EXPECT_EQ(device->value("COeS"), "9   ");
    EXPECT_EQ(device->permanentValue("COeS"), "9   ");
    const std::string codeLength = device->value("COeL");
    EXPECT_EQ(soleReply(device->handle("3COeS12")), "3COeS12");
    EXPECT_EQ(device->value("COeS"), "12  ");
    const std::string reply = soleReply(device->handle("3?COe"));
    EXPECT_NE(reply.find("S12  L" + codeLength), std::string::npos) << reply;
    ASSERT_TRUE(device->setValue("DIN", "Line 3"));
    EXPECT_EQ(device->value("DIN"), "Line 3");
}

TEST(SimFamilyProfileConfig, UnknownFamilyIsRefused)
{
    sim::SimDeviceConfig config;
    std::string error;
    EXPECT_FALSE(sim::SimDeviceConfig::forFamily("XYZ", "/nonexistent", config, error));
    EXPECT_NE(error.find("XYZ"), std::string::npos);
}

TEST(SimFamilyProfileRobustness, RandomTelegramsGetAnAnswerAndNeverBreakTheDevice)
{
    auto device = family("MPT17x");
    ASSERT_TRUE(device);
    std::mt19937 random(4711);
    const std::vector<std::string> heads{"3?", "3", "4?", "4", "8", "OCHN", "13", "14", "18", "11", "2", "3CO", "3M",
                                         "3DP", "3TF", "3EN", "3GN", "230"};
    const std::string alphabet = "0123456789ABCDEFabcdefLXYZ.,;:?\x02\x03 ";
    int answered = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string telegram = heads[random() % heads.size()];
        for (std::size_t n = random() % 30; n > 0; --n)
            telegram += alphabet[random() % alphabet.size()];
        const sim::SimResponse r = device->handle(telegram);
        ASSERT_LE(r.replies.size(), 2u) << telegram;
        answered += r.replies.empty() ? 0 : 1;
    }
    EXPECT_GT(answered, 19000);
    device->handle("11");
    EXPECT_EQ(soleReply(device->handle("13")), "13"); // still talks the protocol
}
