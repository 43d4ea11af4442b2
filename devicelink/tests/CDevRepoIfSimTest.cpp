// The device interface against the simulated device on loopback TCP: connect, identify both demo
// families, mode changes, gateway, system messages, and the whole-repository transfer with the
// simulator's own state as the reference.
#include "devicelink/CDevRepoIf.h"
#include "platform/testing/TestPaths.h"

#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CTCPIPConnection.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "kit/GwClock.h"
#include "sim/SimDevice.h"
#include "sim/SimServer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>
#include <functional>
#include <memory>
#include <string>

using namespace prototest;

namespace {

// A single short value for every time-out class keeps the tests on a silent device fast.
constexpr unsigned kShortTimeoutMs = 400;  // a silent device is found out quickly

class SimLink : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        GwTest::enable(false);  // real clock: the socket reads wait on real time
        // All four time-out classes are set alike, so whichever a request uses gives up after 400
        // ms.
        gb_InitMgr->SetTimeoutStandard(kShortTimeoutMs);
        gb_InitMgr->SetTimeoutStandardPlus(kShortTimeoutMs);
        gb_InitMgr->SetTimeoutLong(kShortTimeoutMs);
        gb_InitMgr->SetTimeoutLongPlus(kShortTimeoutMs);
        InitStaticRepo();
    }
    void TearDown() override
    {
        CloseSimulatedDevice(m_device, m_server, m_connection);
        ProtocolTest::TearDown();
    }

    // Starts a simulated device of the family (the config may be changed first) and connects an
    // interface of `interfaceName` to it in mode "11".
    bool start(const std::string& family, const GwString& interfaceName,
               const std::function<void(sim::SimDeviceConfig&)>& tweak = {},
               const std::function<void(sim::SimDevice&)>& adorn = {})
    {
        std::string error;
        // tweak edits the config before the device is made; adorn changes the device itself before
        // the server takes it over.
        auto device = sim::SimDevice::createForFamily(family, testpaths::Join(DXP_SOURCE_DIR, "/data"), error, tweak);
        if (!device) {
            ADD_FAILURE() << error;
            return false;
        }
        if (adorn)
            adorn(*device);
        m_server = std::make_unique<sim::SimServer>(std::move(device));
        // Port 0 lets the system pick a free port, which tcpPort() then reports to the connection
        // settings.
        if (!m_server->listenTcp("127.0.0.1", 0, error) || !m_server->start()) {
            ADD_FAILURE() << error;
            return false;
        }
        gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", true);
        for (const auto& [name, byte] : {std::pair{"FRAMEStartRx", "02"}, {"FRAMEStopRx", "03"}, {"FRAMEStartTx", "02"},
                                         {"FRAMEStopTx", "03"}})
            gb_StaticRepo->set_value(name, byte, true);
        gb_StaticRepo->set_value("IPADRESS", "127.0.0.1", true);
        gb_StaticRepo->set_value("IPPORT", GwString::number(m_server->tcpPort()), true);
        m_connection.reset(new CTCPIPConnection(&m_frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB,
                                                &CDevRepoIf::SendData_CB));
        m_connection->Enable(true);
        m_device.reset(CIfCreator().NewInterface(nullptr, interfaceName));
        const bool ok = m_device->Initialize(m_connection.get(), "11");
        // On a failed connect, the telegrams the simulator received and any boxes are printed to
        // show where the handshake stopped.
        if (!ok) {
            for (const std::string& t : m_server->receivedTelegrams())
                ADD_FAILURE() << "device saw: " << t;
            for (const auto& box : GwTest::boxes())
                ADD_FAILURE() << "box: " << box.text;
        }
        return ok;
    }

    std::unique_ptr<EwRepository> profile(const char* family)
    {
        ScanRepoBuilder builder;
        // For example, "DXP73x" becomes <source>/data/DevDescr/DXP73x/DXP73x.prf.
        const GwString path = GwString(DXP_SOURCE_DIR) + "/data/DevDescr/" + family + "/" + family + ".prf";
        return std::unique_ptr<EwRepository>(builder.build_repo(path));
    }

    // Every parameter of the repository whose value differs from the simulator's working value.
    std::vector<std::string> differences(const EwRepository& repository, bool permanent = false)
    {
        std::vector<std::string> diffs;
        m_server->withDevice([&](sim::SimDevice& d) {
            for (int s = 0; s < repository.size(); ++s)
                for (int p = 0; p < repository.at(s)->size(); ++p) {
                    const GwString name = repository.at(s)->at(p)->name();
                    const std::string mine = repository.value(name, true).str();
                    // Each differing parameter is reported as "name: mine / theirs". With
                    // permanent set, the comparison uses the simulator's stored values, not its
                    // working values.
                    const std::string theirs = permanent ? d.permanentValue(name.str()) : d.value(name.str());
                    if (mine != theirs)
                        diffs.push_back(name.str() + ": " + mine + " / " + theirs);
                }
        });
        return diffs;
    }

    std::string simMode()
    {
        std::string mode;
        // The mode is read under withDevice so the simulator's state is accessed through the
        // server.
        m_server->withDevice([&](sim::SimDevice& d) { mode = d.mode(); });
        return mode;
    }

    ScopedDataHome m_dataHome;
    SavedProtocolSettings m_savedSettings;
    std::unique_ptr<sim::SimServer> m_server;
    CDevConnectionPtr m_connection;
    std::unique_ptr<CDevRepoIf> m_device;
};

TEST_F(SimLink, ConnectsAndIdentifiesTheLineScanner)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    EXPECT_EQ(m_device->GetConnectionParam(), GwString("127.0.0.1:") + GwString::number(m_server->tcpPort()));
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");
    EXPECT_EQ(CDevRepoIf::GetConnectedDeviceName(), "DXP73x");
    EXPECT_EQ(m_device->ConnectedSWVersion(), "V1.23");
    EXPECT_FALSE(m_device->valid_bit_set());
    EXPECT_TRUE(m_device->compare_scanner());
    EXPECT_TRUE(child("CONNECT")->is_visible());
    EXPECT_EQ(simMode(), "11");

    // The simulator follows each mode change, and DeviceIntoOperation returns it to "11".
    EXPECT_TRUE(m_device->change_scanner_mode("13"));
    EXPECT_EQ(simMode(), "13");
    EXPECT_TRUE(m_device->change_scanner_mode("14"));
    EXPECT_EQ(simMode(), "14");
    EXPECT_TRUE(m_device->DeviceIntoOperation());
    EXPECT_EQ(simMode(), "11");

    // DEVICE_BUSY to the invalid telegram still counts as in step.
    m_server->failNext(sim::SimFault::Busy, 0, "TST_IVLD");
    EXPECT_TRUE(m_device->Synchronize(true));  // a busy device is in step too
    // ERR instead of the echo of "13" makes the mode change fail without any box.
    m_server->failNext(sim::SimFault::Err, 0, "13");
    EXPECT_FALSE(m_device->change_scanner_mode("13"));  // no echo of the mode
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(SimLink, ConnectsAndIdentifiesTheCameraReader)
{
    ASSERT_TRUE(start("MPT17x", "MPT17x"));  // the family name selects no class: a generic interface
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "MPT175");
    EXPECT_EQ(CDevRepoIf::GetConnectedDeviceName(), "MPT175");
    EXPECT_EQ(m_device->Generation(), "new");
    // Here the connected ID is already the long name, so the mapping returns it unchanged.
    EXPECT_EQ(CDevRepoIf::ShortNameToLongName(CDevRepoIf::GetConnectedID()), "MPT175");
}

TEST_F(SimLink, WarnsAboutOldSoftware)
{
    // A DXP73x device reporting "V0.05" behind a WQE755 interface: the version check raises
    // exactly one box.
    ASSERT_TRUE(start("DXP73x", "WQE755", [](sim::SimDeviceConfig& c) { c.version = "V0.05"; }));
    m_device->CheckSWVersion();
    EXPECT_EQ(GwTest::boxes().size(), 1u);
}

TEST_F(SimLink, OpensAndClosesTheGateway)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x", {}, [](sim::SimDevice& d) {
        // The adorn step gives the simulator a camera on channel "01" behind its gateway.
        sim::SimDeviceConfig sub;
        std::string error;
        ASSERT_TRUE(sim::SimDeviceConfig::forFamily("MPT17x", std::string(DXP_SOURCE_DIR) + "/data", sub, error));
        d.addSubDevice("01", sim::SimDevice::create(sub, error));
    }));
    // With the second argument true, opening the gateway identifies the device again, so the ID
    // becomes the camera's. Closing with true restores "73".
    EXPECT_TRUE(m_device->OpenGateway("01", true));
    EXPECT_EQ(m_device->GetChannel(), "01");
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "MPT175");  // the device behind the gateway answers
    // No device sits on channel "05", so the open fails with one box.
    EXPECT_FALSE(m_device->OpenGateway("05", false));
    EXPECT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_TRUE(m_device->CloseGateway(true));
    EXPECT_EQ(m_device->GetChannel(), "");
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");
}

TEST_F(SimLink, UnsolicitedSystemMessageReachesTheStatusAndTheLog)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    // An unsolicited telegram arrives on the socket's own time, so the test waits up to 10 s for
    // the status field to fill.
    m_server->inject("0042SYS-WARNING temperature [7]");
    GwCore* state = child("ID_GENERAL_STATE");
    ASSERT_TRUE(GwWaitFor([&] { return !state->text().isEmpty(); }, 10000));
    // The status field shows the message upper-cased and cut before the bracket, while the log
    // keeps the raw text.
    EXPECT_EQ(state->text(), "0042SYS-WARNING TEMPERATURE");
    QFile log(CDevRepoIf::SysMsgLogPath().toQString());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("0042SYS-WARNING temperature [7]"));
}

TEST_F(SimLink, ReceivesAPictureLineByLine)
{
    ASSERT_TRUE(start("MPT17x", "MPT175"));
    m_server->withDevice([](sim::SimDevice& d) {
        d.setValue("PIN", "0003");
        d.setValue("PIF", "1");
    });
    ASSERT_TRUE(m_device->DeviceIntoOperation());
    // The values "0003" and "1" are set in the simulator before the command. Command("231", false)
    // starts the picture, and no reply to it is read here.
    m_device->Command("231", false);
    std::vector<std::uint8_t> buffer(4096, 0);
    for (int line = 0; line < 3; ++line) {
        const int length = m_device->ReceiveImageLine(buffer.data(), static_cast<int>(buffer.size()));
        // Each line returned comes with its framing: 0x02 first, 0x03 last, and more than 28 bytes
        // in all.
        ASSERT_GT(length, 28) << line;
        EXPECT_EQ(buffer[0], 0x02);
        EXPECT_EQ(buffer[static_cast<size_t>(length) - 1], 0x03);
    }
    // The picture is over: the next wait ends with the request time-out, not never.
    EXPECT_EQ(m_device->ReceiveImageLine(buffer.data(), static_cast<int>(buffer.size())), 0);
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(SimLink, StalledDeviceEndsTheRequestWithAClearError)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    // Three replies are withheld. The mode change fails, the display shows NOCONNECT and the
    // connection state drops to 0.
    m_server->failNext(sim::SimFault::Silent);
    m_server->failNext(sim::SimFault::Silent);
    m_server->failNext(sim::SimFault::Silent);
    EXPECT_FALSE(m_device->change_scanner_mode("13"));
    EXPECT_TRUE(child("NOCONNECT")->is_visible());
    EXPECT_EQ(m_device->ConnectionState(), 0);
}

class SimTransfer : public SimLink, public ::testing::WithParamInterface<const char*> {};

TEST_P(SimTransfer, UploadEqualsTheWorkingSet)
{
    const char* family = GetParam();
    // The camera family is served with an "MPT175" interface; the line scanner uses its family
    // name.
    ASSERT_TRUE(start(family, family == std::string("MPT17x") ? "MPT175" : family));
    auto repository = profile(family);
    ASSERT_GT(repository->size(), 0);
    // A fresh profile differs from the device, so an empty difference list afterwards shows the
    // upload really read the values.
    EXPECT_FALSE(differences(*repository).empty());  // the profile's values are not the device's

    const bool camera = family == std::string("MPT17x");
    // The operating-data repository type follows the family: COpDtRepoMPT1xx for the camera,
    // COpDtRepo otherwise.
    std::unique_ptr<EwRepository> opData(camera ? static_cast<EwRepository*>(new COpDtRepoMPT1xx())
                                                : static_cast<EwRepository*>(new COpDtRepo()));
    EXPECT_TRUE(m_device->Upload(repository.get(), opData.get(), nullptr));
    EXPECT_EQ(differences(*repository), std::vector<std::string>{});
    EXPECT_TRUE(opData->value("IDt", true).startsWith(camera ? "MPT175" : "DXP731")) << opData->value("IDt", true);
    // After a successful upload, the repository reports no change and the device is back in mode
    // "11".
    EXPECT_EQ(repository->HasChanged(), 0);
    EXPECT_EQ(simMode(), "11");
    for (const auto& box : GwTest::boxes())
        ADD_FAILURE() << "box: " << box.text;
}

INSTANTIATE_TEST_SUITE_P(DemoFamilies, SimTransfer, ::testing::Values("DXP73x", "MPT17x"));

TEST_F(SimLink, DownloadTemporaryAndPermanent)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    auto repository = profile("DXP73x");
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));

    // An edited value: the first plain parameter whose other allowed value the device takes too.
    GwString edited;
    GwString before;
    // Scans for the first BOOLEAN parameter whose flipped value the repository accepts. Both loops
    // stop as soon as one is found.
    for (int s = 0; s < repository->size() && edited.isEmpty(); ++s)
        for (int p = 0; p < repository->at(s)->size() && edited.isEmpty(); ++p) {
            const GwString name = repository->at(s)->at(p)->name();
            if (repository->type(name) != "BOOLEAN")
                continue;
            before = repository->value(name, true);
            if (repository->set_value(name, before == "1" ? "0" : "1", true))
                edited = name;
        }
    ASSERT_FALSE(edited.isEmpty());

    // Mode 1 changes only the working values. The simulator's permanent values still differ, and
    // the mode returns to "11".
    EXPECT_TRUE(m_device->Download(repository.get(), nullptr, 1));
    EXPECT_EQ(differences(*repository), std::vector<std::string>{});
    EXPECT_FALSE(differences(*repository, true).empty());  // not stored permanently
    EXPECT_EQ(simMode(), "11");

    // Mode 2 also stores permanently, so permanent and working values both match.
    EXPECT_TRUE(m_device->Download(repository.get(), nullptr, 2));
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::Stored);
    EXPECT_EQ(differences(*repository, true), std::vector<std::string>{});

    // ERR to "3EEW" leaves the values written but not stored. The download fails with
    // TemporaryOnly and a box.
    m_server->failNext(sim::SimFault::Err, 0, "3EEW");
    EXPECT_FALSE(m_device->Download(repository.get(), nullptr, 2));
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::TemporaryOnly);
    EXPECT_TRUE(!GwTest::boxes().empty());
}

TEST_F(SimLink, GroupsOnlyTheDeviceKnowsTravelAsExtraLines)
{
    // The simulator reports one group, "3XQA1B22", that the profile does not know.
    ASSERT_TRUE(start("DXP73x", "DXP73x", [](sim::SimDeviceConfig& c) { c.extraGroups = {"3XQA1B22"}; }));
    auto repository = profile("DXP73x");
    EwExtraCommands extras;
    // The answer 17 is queued before the upload starts.
    GwTest::queue_answer(17);
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, &extras));
    ASSERT_NE(extras.item_list(), nullptr);
    ASSERT_EQ(extras.item_list()->size(), 1);
    // The unknown group is kept whole as one extra line.
    EXPECT_EQ(extras.item_list()->stringAt(0), "3XQA1B22");

    GwTest::reset();
    GwTest::enable(false);
    // A download with the extras sends that line back to the device unchanged.
    EXPECT_TRUE(m_device->Download(repository.get(), &extras, 1));
    const auto seen = m_server->receivedTelegrams();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "3XQA1B22"), seen.end());
}

TEST_F(SimLink, InjectedFaultsDuringTheTransfer)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    auto repository = profile("DXP73x");
    ASSERT_GT(repository->size(), 3);
    const auto untouched = differences(*repository);
    // A group from the middle on whose device values differ from a fresh repository's, so that a
    // group kept as it was shows.
    std::string middle;
    // A difference belongs to a group when its text begins with the group's name. The search
    // starts halfway through and takes the first group with any difference.
    for (int s = repository->size() / 2; s < repository->size() && middle.empty(); ++s) {
        const std::string name = repository->at(s)->get_name().str();
        for (const std::string& diff : untouched)
            if (diff.rfind(name, 0) == 0)
                middle = name;
    }
    ASSERT_FALSE(middle.empty());

    // ERR to one group read: that group keeps its values, the others are read.
    m_server->failNext(sim::SimFault::Err, 0, "3?" + middle);
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    std::vector<std::string> left = differences(*repository);
    ASSERT_FALSE(left.empty());
    for (const std::string& diff : left)
        EXPECT_EQ(diff.rfind(middle, 0), 0u) << diff;

    // Silence in the middle: nothing stored, no hang, the link shown as broken.
    auto fresh = profile("DXP73x");
    // Silence mid-upload fails the whole upload, and nothing is stored: the fresh repository still
    // shows the same differences as before.
    m_server->failNext(sim::SimFault::Silent, 0, "3?" + middle);
    EXPECT_FALSE(m_device->Upload(fresh.get(), nullptr, nullptr));
    EXPECT_EQ(differences(*fresh), untouched);
    EXPECT_TRUE(child("NOCONNECT")->is_visible());

    // ERR to one group write: the download is reported as failed.
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    GwTest::reset();
    GwTest::enable(false);
    // ERR to the write of the middle group makes the download fail with a box.
    m_server->failNext(sim::SimFault::Err, 0, "3" + middle);
    EXPECT_FALSE(m_device->Download(repository.get(), nullptr, 1));
    EXPECT_FALSE(GwTest::boxes().empty());
}

TEST_F(SimLink, SystemMessagesInPlaceOfAGroupReplyAreReadPast)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    const auto untouched = differences(*profile("DXP73x"));
    // One and three system messages in place of the group's reply are read past, and each updates
    // the status field.
    for (int messages : {1, 3}) {
        auto repository = profile("DXP73x");
        const std::string middle = repository->at(repository->size() / 2)->get_name().str();
        m_server->failNext(sim::SimFault::SystemMessages, messages, "3?" + middle);
        EXPECT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr)) << messages;
        EXPECT_TRUE(differences(*repository).empty()) << messages;  // every group stored, none a message
        EXPECT_EQ(child("ID_GENERAL_STATE")->text(), "0042SYS-WARNING TEMPERATURE");
    }
    // More messages than a device sends in one go: out of step, nothing stored.
    auto repository = profile("DXP73x");
    const std::string middle = repository->at(repository->size() / 2)->get_name().str();
    // Four messages exceed the bound, so the upload fails and every value stays as it was.
    m_server->failNext(sim::SimFault::SystemMessages, 4, "3?" + middle);
    EXPECT_FALSE(m_device->Upload(repository.get(), nullptr, nullptr));
    EXPECT_EQ(differences(*repository), untouched);
}

TEST_F(SimLink, SingleParameterAndViewTransfers)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    auto repository = profile("DXP73x");
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    const GwString name = repository->at(0)->at(0)->name();
    const GwString other = repository->at(1)->at(0)->name();
    std::string simValue;
    m_server->withDevice([&](sim::SimDevice& d) { simValue = d.value(name.str()); });

    // Single-parameter and view transfers are done in mode "13", which DeviceIntoParametrization
    // enters.
    ASSERT_TRUE(m_device->DeviceIntoParametrization("13"));
    EXPECT_TRUE(m_device->DownloadOneParameter(repository.get(), name));
    EXPECT_FALSE(m_device->UploadOneParameter(repository.get(), name).isEmpty());
    // The downloaded value read back equals what the device held before, since the repository had
    // just been uploaded.
    EXPECT_EQ(repository->value(name, true).str(), simValue);
    EXPECT_TRUE(m_device->UploadView(repository.get(), {{name, ""}, {other, ""}}));
    EXPECT_TRUE(m_device->DownloadView(repository.get(), {{name, ""}, {other, ""}}));
    // A view naming the unknown "ZZZ" fails as a whole.
    EXPECT_FALSE(m_device->UploadView(repository.get(), {{name, ""}, {"ZZZ", ""}}));
}

// The device cuts every field by its width: a text narrower than its field ("COeS", four digits,
// with the code length "COeL" after it) goes out filled with blanks, by the group and alone, so
// the field after it keeps its value and the device's next reply reads back as it was written.
// The last field of a group ("DIN") is delimited by the telegram's end and goes out as it stands.
TEST_F(SimLink, NarrowTextKeepsTheFieldsAfterItInPlace)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    auto repository = profile("DXP73x");
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    const GwString codeLength = repository->value("COeL", true);
    auto deviceValue = [&](const char* name) {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) { value = d.value(name); });
        return value;
    };

    ASSERT_TRUE(repository->set_value("COeS", "12", false));
    EXPECT_TRUE(m_device->Download(repository.get(), nullptr, 1));
    EXPECT_EQ(deviceValue("COeS"), "12  ");
    EXPECT_EQ(deviceValue("COeL"), codeLength.str());

    ASSERT_TRUE(repository->set_value("COeS", "3", false));
    ASSERT_TRUE(repository->set_value("DIN", "Line 3", false));
    ASSERT_TRUE(m_device->DeviceIntoParametrization("13"));
    EXPECT_TRUE(m_device->DownloadOneParameter(repository.get(), "COeS"));
    EXPECT_TRUE(m_device->DownloadOneParameter(repository.get(), "DIN"));
    EXPECT_EQ(deviceValue("COeS"), "3   ");
    EXPECT_EQ(deviceValue("DIN"), "Line 3");
    EXPECT_FALSE(m_device->UploadOneParameter(repository.get(), "COeS").isEmpty());
    // The repository reads back the padded value the device stored, not the "3" that was set.
    EXPECT_EQ(repository->value("COeS", true), "3   ");
    EXPECT_EQ(repository->value("COeL", true), codeLength);
    EXPECT_TRUE(m_device->DeviceIntoOperation());
    EXPECT_EQ(GwTest::boxes().size(), 0u);
}

TEST_F(SimLink, FailedUploadLeavesTheRepositoryUnchanged)
{
    ASSERT_TRUE(start("DXP73x", "DXP73x"));
    auto repository = profile("DXP73x");
    ASSERT_GT(repository->size(), 2);
    const GwString lastGroup = repository->at(repository->size() - 1)->get_name();
    const auto untouched = differences(*repository);

    // The simulator drops the link when the last group is requested, after all others were read.
    // The upload still fails and leaves every value unchanged.
    m_server->dropLinkOn("3?" + lastGroup.str());
    EXPECT_FALSE(m_device->Upload(repository.get(), nullptr, nullptr));
    EXPECT_EQ(differences(*repository), untouched);
    EXPECT_TRUE(child("NOCONNECT")->is_visible());
    EXPECT_FALSE(GwTest::boxes().empty());
}

}  // namespace
