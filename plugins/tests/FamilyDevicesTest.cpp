// The family plug-ins against simulated devices over TCP: the camera alignment of the MPT12x, the
// DXP705's bracketed code search, the DXP775's distance configurations written to the device, and
// the devices identified by the host.
#include "platform/testing/TestPaths.h"
#include "plugins/tests/PluginFamilies.h"

#include <QProcess>

#include <algorithm>
#include <cmath>

using namespace plugintest;
using modeltest::SentTelegrams;

namespace {

const char* const kGoodReading = "TT=0042ms\\r\\n0123456789\\r\\nC128\\x20CP=100\\x20CL=10\\x20CS=100";
const char* const kNoCode = "TT=0042ms\\r\\nNO\\x20CODE\\r\\n";

class FamilyDevices : public PluginWorld {
protected:
    // The family's simulated device, reporting the model, and that model connected to it; a
    // fixture family runs by its identity ID, a demo family (no ID) as the simulator knows it.
    void StartModel(const char* family, const char* id, const char* model)
    {
        const QString data = DataDirFor(model);
        UseDataDir(data);
        QStringList options{"--model", model};
        if (id)
            options << "--id" << id;
        ASSERT_TRUE(StartDevice(family, data, options));
        ASSERT_TRUE(Connect());
        ASSERT_EQ(m_model->GetId(), model);
        ASSERT_TRUE(m_model->IsOnline());
        SentTelegrams().clear();
    }

    size_t SentAt(const std::string& telegram, size_t from = 0) const
    {
        const auto& sent = SentTelegrams();
        const auto at = std::find(sent.begin() + static_cast<long>(std::min(from, sent.size())), sent.end(), telegram);
        return static_cast<size_t>(at - sent.begin());
    }
};

std::string RunHost(const QStringList& arguments)
{
    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(RBHOST_PROGRAM, QStringList{"--plugins", RB_PLUGIN_DIR} + arguments);
    if (!host.waitForFinished(60000))
        return "rbhost does not finish";
    return host.readAllStandardOutput().toStdString();
}

}  // namespace

TEST_F(FamilyDevices, TheMPT12xReportsItsAlignmentFromLeftAndRight)
{
    StartModel("MPT12x", nullptr, "MPT122");
    const struct {
        const char* reply;
        int status;
        float mean, tilt;
    } rows[] = {
        {"JADL+00020R-00030", 2, -0.01f, static_cast<float>(std::atan(0.1f) * 57.29577951308232)},
        {"JADL+00500R+00000", 0, 0.5f, static_cast<float>(std::atan(1.0f) * 57.29577951308232)},
        {"JADL+00499R+00100", 1, 0.599f, static_cast<float>(std::atan(0.798f) * 57.29577951308232)},
        {"JADL-00049R+00049", 2, 0, static_cast<float>(std::atan(-0.196f) * 57.29577951308232)},
        {"JADL+00050R+00000", 1, 0.05f, static_cast<float>(std::atan(0.1f) * 57.29577951308232)},
        // No "L" after the marker, no marker, an empty reply: no alignment reply at all.
        {"JADR-30", 0, 0, 0},
        {"XADL+00020R-00030", 0, 0, 0},
        // An overlong right field is a large deviation, read without overflow.
        {"JADL+00000R+99999999999999999999", 1, 2147483647 / 500.0f / 2, -90.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.reply);
        ASSERT_EQ(m_sim.control(std::string("answer J?AD ") + r.reply), "");
        int status = -1;
        float p[6] = {9, 9, 9, 9, 9, 9};
        m_model->GetAdjustmentParameters(status, p[0], p[1], p[2], p[3], p[4], p[5]);
        EXPECT_EQ(status, r.status);
        EXPECT_NEAR(p[1], r.mean, 1e-5 * std::max(1.0f, std::fabs(r.mean)));
        EXPECT_NEAR(p[3], r.tilt, 1e-3);
        for (int i : {0, 2, 4, 5})
            EXPECT_EQ(p[i], 0.0f) << i;
    }
    EXPECT_EQ(SentAt("J?AD"), 0u);
}

TEST_F(FamilyDevices, TheDXP705SearchesBetweenItsSearchSettings)
{
    StartModel("DXP705", "70", "DXP705");
    // A refused focus puts the process-wide search position back to the first focus.
    ASSERT_EQ(m_sim.control("on 3LKF err"), "");
    GwString name, content;
    int cl = 0;
    EXPECT_FALSE(m_model->DoFindCode(name, cl, content));
    SentTelegrams().clear();

    ASSERT_EQ(m_sim.control(std::string("answer 2TT ") + kNoCode + " " + kNoCode + " " + kGoodReading), "");
    EXPECT_TRUE(m_model->DoFindCode(name, cl, content)) << BoxTexts();
    EXPECT_EQ(name, "Code 128");
    const auto& sent = SentTelegrams();
    std::string all;
    for (const std::string& t : sent)
        all += t + " ";
    SCOPED_TRACE(all);
    ASSERT_GE(sent.size(), 4u);
    const size_t on = SentAt("3ADS2");
    ASSERT_GT(on, 0u);
    EXPECT_EQ(sent[on - 1], "13");
    EXPECT_EQ(SentAt("3LKF"), sent.size());
    for (size_t i = 0; i < on; ++i)
        EXPECT_NE(sent[i].rfind("3LKF", 0), 0u) << "a focus before the search setting";
    const size_t first = SentAt("3LKF0400");
    const size_t third = SentAt("3LKF0473");
    const size_t off = SentAt("3ADS5");
    EXPECT_LT(on, first);
    EXPECT_LT(third, off);
    EXPECT_EQ(SentAt("3LKF0527"), sent.size()) << "searched on after the good reading";
    ASSERT_LT(off, sent.size());
    EXPECT_EQ(sent[off - 1], "13");
    EXPECT_EQ(off, sent.size() - 1);
    EXPECT_EQ(m_sim.value("ADS"), "5");
    // The device stays in the search mode.
    EXPECT_NE(m_sim.control("dump").find("\nmode=13\n"), std::string::npos) << m_sim.control("dump").substr(0, 80);
}

TEST_F(FamilyDevices, TheDXP775WritesItsChainOfDistanceConfigurations)
{
    StartModel("DXP77x", "77", "DXP775");
    ASSERT_TRUE(m_model->UpdateRepository());  // the download sends back the device's whole set
    DXPReadSituationSetup setup;
    setup.SetModuleWidth(0.35);
    setup.SetMinReadingDistance(100);
    setup.SetMaxReadingDistance(500);
    CDepthOfFieldInfo table;
    ASSERT_TRUE(m_model->ComputeDistConf(table, &setup, 0));
    ASSERT_TRUE(table.CheckResults(m_model.get()));
    const int count = table.GetNumberOfNeededDistConf();
    ASSERT_GE(count, 2);
    ASSERT_LE(count, 8);
    std::vector<int> foci;
    EXPECT_LE(table.GetResultMinRead(1), 100);
    for (int n = 1; n <= count; ++n) {
        foci.push_back(table.GetResultFocus(n));
        if (n > 1) {
            EXPECT_GT(table.GetResultFocus(n), table.GetResultFocus(n - 1)) << n;
            EXPECT_GE(table.GetResultMaxRead(n - 1), table.GetResultMinRead(n)) << "no overlap before " << n;
        }
    }
    EXPECT_LE(foci.back(), 500);
    EXPECT_GE(table.GetResultMaxRead(count), 500 * 0.9);

    ASSERT_TRUE(m_model->SetDistanceConfigurations(count, foci.data()));
    GwTest::answer_dialog("Download Mode", 1);
    ASSERT_TRUE(m_model->InitOutputToMedium(true, false, false, GwString()));
    const bool downloaded = m_model->DoOutputToMedium(&m_frame);
    std::string all;
    for (const std::string& t : SentTelegrams())
        all += t + " ";
    ASSERT_TRUE(downloaded) << BoxTexts() << all;
    EXPECT_EQ(m_sim.value("ADA"), std::to_string(count));
    char focus[8];
    std::snprintf(focus, sizeof focus, "%04d", foci.front());
    EXPECT_EQ(m_sim.value("A1F"), focus);
}

TEST_F(FamilyDevices, TheHostIdentifiesTheDemoDevicesAndRunsTheirSteps)
{
    const struct {
        const char* family;
        const char* data;
        QStringList extra;
        const char* model;
    } rows[] = {{"DXP73x", testpaths::Join(DXP_SOURCE_DIR, "/data"), {"--model", "DXP735"}, "DXP735"},
                {"MPT17x", testpaths::Join(DXP_SOURCE_DIR, "/data"), {}, "MPT175"},
                // A fixture family whose identity record has a layout of its own.
                {"DXP78x", FIXTURE_DATA_DIR, {"--id", "18", "--model", "DXP783"}, "DXP783"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.family);
        modeltest::SimProcess sim;
        QString error;
        ASSERT_TRUE(sim.start(r.family, r.data, error, r.extra)) << error.toStdString();
        const std::string out = RunHost({"--data", r.data, "--connect", QString("127.0.0.1:%1").arg(sim.port()), "--do",
                                         "frequency:500", "--do", "frequency:850", "--do", "host:32,1,1,1,1,1", "--do",
                                         "focus:4,1,1500", "--do", "download"});
        EXPECT_NE(out.find("\nmodel " + std::string(r.model) + "\n"), std::string::npos) << out;
        // Every frequency is a camera's own; the line scanner takes 500 Hz and refuses 850 Hz.
        const bool camera = std::string(r.family) == "MPT17x";
        EXPECT_NE(out.find("frequency: ok"), std::string::npos) << out;
        EXPECT_EQ(out.find("frequency: failed") != std::string::npos, !camera) << out;
        // The demo families take the host, trigger and focus values as the model layer writes them.
        if (std::string(r.family) == "DXP78x")
            continue;
        EXPECT_NE(out.find("host: ok HSB=6 HSD=1 HSS=1 HSH=11 SPT=1 SPB=02"), std::string::npos) << out;
        EXPECT_NE(out.find("focus: ok AFM=3 LTM=9 CNI=01 AFV=1 AFW=1500"), std::string::npos) << out;
        EXPECT_NE(out.find("download: ok"), std::string::npos) << out;
    }
}
