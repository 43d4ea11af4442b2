// Faults on the main road against the simulator: a group the device refuses, a reply that comes
// too late, a control character typed into a field.

#include "DeviceRoadSupport.h"

#include <chrono>

using namespace roadtest;

namespace {

class RoadFaults : public DeviceRoad {};

// A group the device refuses: the download is reported as failed, and the search names the one
// parameter the device refuses on its own.
TEST_F(RoadFaults, RefusedGroupIsSearchedParameterByParameter)
{
    ASSERT_TRUE(start("DXP73x", Transport::Tcp));
    auto repository = profile();
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    GwTest::queue_answer(17);
    m_server->failNext(sim::SimFault::Err, 0, "3LK");  // the group write
    m_server->failNext(sim::SimFault::Err, 0, "3LK");  // its first parameter alone
    EXPECT_FALSE(m_device->Download(repository.get(), nullptr, 1));
    const GwString found = m_device->LastOffendingParameters();
    EXPECT_TRUE(found.contains("3LKS" + repository->value("LKS", true))) << found;
    EXPECT_FALSE(found.contains("3LKX")) << found;
    EXPECT_FALSE(GwTest::boxes().empty());
}

// A reply that comes after its request timed out must not be taken for the answer to a later one.
TEST_F(RoadFaults, LateReplyDoesNotSpoilTheNextUpload)
{
    ASSERT_TRUE(start("DXP73x", Transport::Tcp));
    auto repository = profile();
    ASSERT_GT(repository->size(), 3);
    const std::string middle = repository->at(repository->size() / 2)->get_name().str();
    m_server->failNext(sim::SimFault::Delay, static_cast<int>(2 * kTimeoutMs), "3?" + middle);
    EXPECT_FALSE(m_device->Upload(repository.get(), nullptr, nullptr));
    ASSERT_TRUE(m_server->waitUntilSent(std::chrono::milliseconds(10 * kTimeoutMs)));  // the late reply is out
    GwTest::reset();
    GwTest::enable(false);
    EXPECT_TRUE(m_device->Initialize(m_connection.get(), "11"));
    EXPECT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    EXPECT_EQ(differences(*repository), std::vector<std::string>{});
}

// A value typed with a framing byte in it never reaches the device as a telegram of its own.
TEST_F(RoadFaults, TypedFramingByteNeverReachesTheDevice)
{
    ASSERT_TRUE(start("DXP73x", Transport::Tcp));
    auto repository = profile();
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    GwView* view = page("Output", repository.get());
    ASSERT_TRUE(view->lesen());
    const std::string before = simValue("DIN");
    GwCore* name = view->child("DIN");
    name->set_text("");
    ASSERT_TRUE(GwTest::type(name, GwString("UNIT\x03" "3EEW", 9)));
    EXPECT_FALSE(name->text().contains("\x03"));  // the field takes no control character
    ASSERT_TRUE(view->speichern());
    ASSERT_TRUE(m_device->Download(repository.get(), nullptr, 1));
    for (const std::string& t : m_server->receivedTelegrams())
        EXPECT_EQ(t.find('\x03'), std::string::npos) << t;
    EXPECT_EQ(simValue("DIN"), name->text().str());
    EXPECT_EQ(simValue("DIN", true), before);  // no storage slipped in with the text
    EXPECT_EQ(seen("3EEW"), 0);
}

}  // namespace
