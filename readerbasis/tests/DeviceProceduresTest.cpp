// The device procedures of the model layer on "DXP76T" (rbt_bases.so) against the simulated
// DXP73x device over TCP: the evaluation of a reading, the auto-setup, the code search over the
// focus positions, the background teach-in, the alignment values and the network scan.
#include "platform/testing/TestPaths.h"
#include "readerbasis/tests/ModelBaseFixture.h"

#include "devicelink/CEnetScanDescr.h"
#include "devicelink/EnetScanConstants.h"
#include "platform/SettingsStore.h"

#include <algorithm>

using namespace modeltest;

namespace {

const char* const kGoodReading = "TT=0042ms\\r\\n0123456789\\r\\nC128\\x20CP=100\\x20CL=10\\x20CS=100";
const char* const kNoCode = "TT=0042ms\\r\\nNO\\x20CODE\\r\\n";

class Procedures : public ModelWorld {
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        ASSERT_TRUE(StartDevice("DXP73x", testpaths::Join(DXP_SOURCE_DIR, "/data"), {"--udp", "127.0.0.1:0"}));
        ASSERT_TRUE(Connect());
        // The test plug-in's model in place of the identified one, on the same connection.
        m_model.reset(DXPReaderBasis::CreateInstance("DXP76T", &m_frame));
        ASSERT_NE(m_model, nullptr) << BoxTexts();
        ASSERT_TRUE(m_model->IsOnline());
        SentTelegrams().clear();
    }

    // Whether a box from the n-th on shows the text.
    static bool BoxSince(size_t n, const GwString& text)
    {
        for (size_t i = n; i < GwTest::boxes().size(); ++i)
            if (GwTest::boxes()[i].text == text)
                return true;
        return false;
    }

    bool Sent(const std::string& telegram) const
    {
        const auto& sent = SentTelegrams();
        return std::find(sent.begin(), sent.end(), telegram) != sent.end();
    }

    std::string FirstFocusSent() const
    {
        for (const std::string& t : SentTelegrams())
            if (t.rfind("3LKF", 0) == 0)
                return t;
        return {};
    }

    // The code search from the first focus position on, whatever an earlier test left: an error
    // puts the process-wide position back to the start.
    void RestartTheSearch()
    {
        ASSERT_EQ(m_sim.control("on 3LKF err"), "");
        GwString name, content;
        int cl = 0;
        ASSERT_FALSE(m_model->DoFindCode(name, cl, content));
        SentTelegrams().clear();
    }
};

TEST_F(Procedures, AReadingIsJudgedByItsFields)
{
    struct Case {
        const char* what;
        const char* reply;
        int limit;
        bool ok;
        unsigned message;  // 0: cleared on success, kept ("kept") on a low quality
        const char* argument;
        const char* name;
        const char* cs;
    } const cases[] = {
        {"no code, lower case", "TT=12ms\r\nx\r\nno code", 0, false, 24, "", "kept", "kept"},
        {"no code, two blanks", "TT=12ms\r\nNO  CODE\r\n", 0, false, 24, "", "kept", "kept"},
        {"'_' counts as '0'", "TT=_23ms\r\n0123\r\nC128 CP=1_0 CL=10 CS=1__", 75, true, 0, "", "Code 128", "100"},
        {"quality below the limit", "TT=5ms\r\nx\r\nC39 CP=100 CL=08 CS=074", 75, false, 1, "", "kept", "kept"},
        {"quality against 0", "TT=5ms\r\nx\r\nC39 CP=100 CL=08 CS=074", 0, true, 0, "", "Code 39", "074"},
        {"unknown identifier", "TT=5ms\r\nx\r\nXYZ CP=100 CL=08 CS=090", 0, false, 27, "XYZ", "kept", "kept"},
        {"no CL field", "TT=5ms\r\nx\r\nC128 CP=100 CS=090", 0, false, 25, "*", "kept", "kept"},
        {"no reading time", "T=5ms\r\nx\r\nC128 CP=100 CL=08 CS=090", 0, false, 25, "*", "kept", "kept"},
        {"a reading time without digits", "TT=ms\r\nx\r\nC128 CP=100 CL=08 CS=090", 0, false, 25, "*", "kept", "kept"},
    };
    for (const Case& c : cases) {
        GwString name = "kept", cp = "kept", cl = "kept", cs = "kept", content = "kept", message = "kept";
        EXPECT_EQ(m_model->GoodRead(c.reply, name, cp, cl, cs, content, message, c.limit), c.ok) << c.what;
        const GwString argument = std::string(c.argument) == "*" ? GwString(c.reply) : GwString(c.argument);
        const GwString wanted = c.message == 0 ? GwString() : c.message == 1 ? GwString("kept") : Assist(c.message, argument);
        EXPECT_EQ(message, wanted) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(cs, c.cs) << c.what;
    }
    GwString name, cp, cl, cs, content, message;
    ASSERT_TRUE(m_model->GoodRead("TT=1ms\r\nABC\r\nC128 CP=100 CL=12 CS=099", name, cp, cl, cs, content, message, 75));
    EXPECT_EQ(content, "ABC");
    EXPECT_EQ(cp, "100");
    EXPECT_EQ(cl, "12");
}

TEST_F(Procedures, AutoSetupReadsProgressUntilTheModeComesBack)
{
    const long before = m_model->DriverSetTimeout(1234);
    ASSERT_EQ(m_sim.control("answer 16 TT=0042|16"), "");
    GwString name, content;
    int cl = 0;
    EXPECT_TRUE(m_model->DoAutosetup(name, cl, content)) << BoxTexts();
    EXPECT_EQ(name, "Code 128");
    EXPECT_EQ(cl, 10);
    EXPECT_EQ(content, "0123456789");
    EXPECT_TRUE(Sent("11"));
    EXPECT_TRUE(Sent("16"));
    EXPECT_TRUE(Sent("2TT"));
    EXPECT_EQ(m_model->DriverSetTimeout(1234), 1234);
    ASSERT_EQ(m_sim.control("answer-clear"), "");

    // A device that falls silent ends the wait after the long time-out; one that refuses ends it
    // at once. Neither counts as done, and the time-out comes back either way.
    for (const char* fault : {"silent", "err"}) {
        const size_t boxes = GwTest::boxes().size();
        ASSERT_EQ(m_sim.control(std::string("on 16 ") + fault), "");
        EXPECT_FALSE(m_model->DoAutosetup(name, cl, content)) << fault;
        EXPECT_TRUE(BoxSince(boxes, Assist(23))) << fault << ": " << BoxTexts();
        EXPECT_EQ(m_model->DriverSetTimeout(1234), 1234) << fault;
    }
    m_model->DriverSetTimeout(before);
}

TEST_F(Procedures, TheCodeSearchGoesOnWhereItFoundTheLastCode)
{
    RestartTheSearch();
    ASSERT_EQ(m_sim.control(std::string("answer 2TT ") + kNoCode + " " + kGoodReading), "");
    GwString name, content;
    int cl = 0;
    EXPECT_TRUE(m_model->DoFindCode(name, cl, content)) << BoxTexts();
    EXPECT_EQ(FirstFocusSent(), "3LKF050");
    EXPECT_TRUE(Sent("3LKF100"));
    EXPECT_FALSE(Sent("3LKF150"));
    EXPECT_EQ(name, "Code 128");
    EXPECT_EQ(cl, 10);
    EXPECT_EQ(m_sim.value("LKF"), "100");

    SentTelegrams().clear();
    EXPECT_TRUE(m_model->DoFindCode(name, cl, content));
    EXPECT_EQ(FirstFocusSent(), "3LKF150");

    // A refused focus ends the search with its message and starts the next one from the first.
    const size_t boxes = GwTest::boxes().size();
    ASSERT_EQ(m_sim.control("on 3LKF err"), "");
    EXPECT_FALSE(m_model->DoFindCode(name, cl, content));
    EXPECT_TRUE(BoxSince(boxes, Assist(56))) << BoxTexts();
    SentTelegrams().clear();
    EXPECT_TRUE(m_model->DoFindCode(name, cl, content));
    EXPECT_EQ(FirstFocusSent(), "3LKF050");

    // No code at any focus: the list is tried to its end, and the next search starts afresh.
    ASSERT_EQ(m_sim.control(std::string("answer 2TT ") + kNoCode), "");
    SentTelegrams().clear();
    EXPECT_FALSE(m_model->DoFindCode(name, cl, content));
    EXPECT_TRUE(Sent("3LKF200"));
    SentTelegrams().clear();
    EXPECT_FALSE(m_model->DoFindCode(name, cl, content));
    EXPECT_EQ(FirstFocusSent(), "3LKF050");
}

TEST_F(Procedures, AModelWithoutFocusPositionsSearchesNothing)
{
    m_model.reset(DXPReaderBasis::CreateInstance("DXP731", &m_frame));
    ASSERT_NE(m_model, nullptr);
    GwString name, content;
    int cl = 0;
    EXPECT_FALSE(m_model->DoFindCode(name, cl, content));
    EXPECT_TRUE(SentTelegrams().empty());
}

TEST_F(Procedures, TeachInAlignmentAndNetworkScan)
{
    EXPECT_TRUE(m_model->DoBackgroundTeachIn()) << BoxTexts();
    EXPECT_TRUE(Sent("2BG_TEACH"));
    ASSERT_EQ(m_sim.control("on 2BG_TEACH err"), "");
    EXPECT_FALSE(m_model->DoBackgroundTeachIn());
    EXPECT_TRUE(AnyBoxIs(Assist(79))) << BoxTexts();

    int status = -1;
    float x = 1, y = 1, z = 1, a = 1, b = 1, g = 1;
    m_model->GetAdjustmentParameters(status, x, y, z, a, b, g);
    EXPECT_EQ(status, 1);
    EXPECT_FLOAT_EQ(x, 12.34f);
    EXPECT_FLOAT_EQ(y, -0.56f);
    EXPECT_FLOAT_EQ(z, 120.0f);
    EXPECT_FLOAT_EQ(a, 15.0f);  // the letters after the marker, not the marker's own 'A'
    EXPECT_FLOAT_EQ(b, -2.0f);
    EXPECT_FLOAT_EQ(g, 179.9f);
    ASSERT_EQ(m_sim.control("answer J?AD XADS01X+01234A+00150"), "");
    m_model->GetAdjustmentParameters(status, x, y, z, a, b, g);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(a, 0);

    const platform::SettingsStore store("Settings");
    store.writeString(enetscan::kSettingTargets, "127.0.0.1");
    store.writeDword(enetscan::kSettingPort, static_cast<std::uint32_t>(m_sim.udpPort()));
    store.writeDword(enetscan::kSettingLocalPort, 0);
    CDynEnetScanArray found;
    EXPECT_TRUE(DXPReaderBasis::ScanEthernetNetwork(&found)) << BoxTexts();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->m_sDeviceType, "DXP731");
    found[0]->m_sIPAddress = "192.168.0.77";
    EXPECT_TRUE(DXPReaderBasis::AssignIPConfig(found[0])) << BoxTexts();
    EXPECT_FALSE(DXPReaderBasis::ScanEthernetNetwork(nullptr));
}

}  // namespace
