// Permanent storage on a device with an external parameter memory: the user's answer to the
// question decides whether the memory is written, the question is switched off, or nothing more
// happens; the internal storage follows in every case.

#include "DeviceRoadSupport.h"
#include "platform/testing/TestPaths.h"

using namespace roadtest;

namespace {

constexpr int kAnswerExternal = 1;
constexpr int kAnswerNeverAsk = 2;
constexpr int kAnswerInternal = 3;
constexpr int kAnswerCancel = 15;

class ExternalMemory : public DeviceRoad, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override
    {
        DeviceRoad::SetUp();
        ASSERT_TRUE(start("DXP73x", GetParam(), [](sim::SimDeviceConfig& c) { c.externalMemory = true; }));
        ASSERT_TRUE(gw_def_mgr()->use(
            GwString(testpaths::Join(DXP_SOURCE_DIR, "/views/device_tests/data/ExternalParameter.cgw"))));
    }

    // The repository after an upload; the question is on ("PAS" 0).
    void upload(bool withTexts)
    {
        m_repository = profile(withTexts);
        ASSERT_TRUE(m_device->Upload(m_repository.get(), nullptr, nullptr));
        ASSERT_EQ(m_repository->value("PAS", true), GwString("0"));
    }

    std::string externalValue(const std::string& name)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) { value = d.externalValue(name); });
        return value;
    }

    std::unique_ptr<EwRepository> m_repository;
};

TEST_P(ExternalMemory, TheAnswerDecidesWhatIsStoredBesideTheInternalMemory)
{
    // Without display texts "PAS" shows its device values, which is what the storage compares.
    upload(false);
    struct Case {
        int answer;
        bool external;      // the external memory takes the working set
        const char* pas;    // the question switch afterwards, in the device and the repository
    };
    const Case cases[] = {{kAnswerCancel, false, "0"}, {kAnswerInternal, false, "0"}, {kAnswerExternal, true, "0"},
                          {kAnswerNeverAsk, false, "1"}};
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string edited = "02" + std::to_string(10 + ++step);
        const std::string externalBefore = externalValue("LKX");
        ASSERT_TRUE(m_repository->set_value("LKX", GwString(edited), true));
        const long externalWrites = seen("8EXT_W");
        GwTest::answer_dialog("External Parameter", c.answer);
        ASSERT_TRUE(m_device->Download(m_repository.get(), nullptr, 2));
        EXPECT_EQ(GwTest::pending_scripts("External Parameter"), 0);  // the question was asked
        EXPECT_EQ(m_device->LastStoreResult(), StoreResult::Stored);
        EXPECT_EQ(simValue("LKX", true), edited);
        EXPECT_EQ(externalValue("LKX"), c.external ? edited : externalBefore);
        EXPECT_EQ(seen("8EXT_W") - externalWrites, c.external ? 1 : 0);
        EXPECT_EQ(simValue("PAS"), c.pas);
        EXPECT_EQ(m_repository->value("PAS", true), GwString(c.pas));
        EXPECT_EQ(simMode(), "11");
    }
    EXPECT_EQ(seen("3PAS2"), 0);

    // Switched off, the question is not asked again.
    GwTest::answer_dialog("External Parameter", kAnswerExternal);
    ASSERT_TRUE(m_device->Download(m_repository.get(), nullptr, 2));
    EXPECT_EQ(GwTest::pending_scripts("External Parameter"), 1);
    expectNoBoxes();
}

TEST_P(ExternalMemory, TheQuestionComesWithTheFamilysDisplayTexts)
{
    upload(true);
    ASSERT_TRUE(m_repository->set_value("LKX", "0321", true));
    GwTest::answer_dialog("External Parameter", kAnswerExternal);
    ASSERT_TRUE(m_device->Download(m_repository.get(), nullptr, 2));
    EXPECT_EQ(GwTest::pending_scripts("External Parameter"), 0);
    EXPECT_EQ(externalValue("LKX"), "0321");

    GwTest::answer_dialog("External Parameter", kAnswerNeverAsk);
    ASSERT_TRUE(m_device->Download(m_repository.get(), nullptr, 2));
    EXPECT_EQ(GwTest::pending_scripts("External Parameter"), 0);
    EXPECT_EQ(simValue("PAS"), "1");
    EXPECT_EQ(m_repository->value("PAS", true), GwString("1"));
}

INSTANTIATE_TEST_SUITE_P(Links, ExternalMemory, ::testing::Values(Transport::Tcp, Transport::Pty),
                         [](const ::testing::TestParamInfo<Transport>& info) { return transportName(info.param); });

}  // namespace
