// Serial detection against a scripted device that answers only on one line setting: the order
// and time-outs of the tries, framing learnt from the reply, the repository try, stop, and the
// interface that cannot be initialised. Everything runs on the manual clock.
#include "devicelink/CAutoDetect.h"
#include "platform/testing/TestPaths.h"

#include "core/EwRepository.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/tests/ProtocolTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace prototest;

namespace {

// Each setting the detection opens is logged as this port, a colon and the line, for example
// "/dev/ttyTEST:9600,N,8,1".
constexpr const char* kPort = "/dev/ttyTEST";

// A link that logs every setting it is opened with and the time-out of every "11" sent.
class DetectLink : public ScriptedConnection {
public:
    using ScriptedConnection::ScriptedConnection;
    bool Initialise(const GwString& parameters) override
    {
        opened.push_back(parameters.str());
        return ScriptedConnection::Initialise(parameters);
    }
    void WriteFramed(const GwString& text) override
    {
        // "11" is the detection's probe. Logging the time-out at each probe lets the tests check
        // each try's wait.
        if (text == "11")
            timeouts.push_back(CDevConnection::Timeout());
        ScriptedConnection::WriteFramed(text);
    }
    // A bus poll (address and RS) goes to the device like a request, so it can answer EOT.
    void Write(const GwString& text) override
    {
        // Catches three characters ending in RS, such as "07\x1E". Sending them framed lets the
        // responder see them and answer EOT.
        if (text.length() == 3 && text.str().back() == '\x1E')
            ScriptedConnection::WriteFramed(text);
        else
            ScriptedConnection::Write(text);
    }
    // The unframed read sees the device's framing bytes around the reply; the framed one does not.
    GwString Read() override
    {
        const GwString reply = ScriptedConnection::ReadFramed();
        // An empty reply stays empty, so silence never turns into bare framing bytes that could
        // look like an answer.
        return reply.isEmpty() ? reply : GwString(head + reply.str() + tail);
    }
    std::string line() const
    {
        // Takes the text after the first colon. For example, "/dev/ttyTEST:38400,N,8,1" gives
        // "38400,N,8,1". Without a colon, `find` returns npos, npos + 1 wraps to 0, and the whole
        // text comes back.
        const std::string& p = parameters();
        return p.substr(p.find(':') + 1);
    }

    std::vector<std::string> opened;
    std::vector<unsigned> timeouts;
    std::string head = "\x02";
    std::string tail = "\x03";
};

// The device: answers "11" with `reply` only on its own line setting; once found it answers the
// identity questions so the interface can connect, until it has used up `answers` (-1: always).
struct LineDevice {
    std::string line = "9600,N,8,1";
    std::string reply = "11";
    // -1 never reaches 0, because the count only goes down while it is positive.
    int answers = -1;
    std::string busPoll = "07\x1E";
    std::function<void()> onTry;  // called at every "11", before the answer
    const DetectLink* link = nullptr;

    ScriptedConnection::Responder responder()
    {
        return [this](const std::string& t) -> std::vector<std::string> {
            if (t == "11" && onTry)
                onTry();
            // Silent on any other line setting, and silent once the answers are used up. This
            // holds for every text, bus polls and identity questions included.
            if (link->line() != line || answers == 0)
                return {};
            if (answers > 0)
                --answers;
            if (t == "11")
                return {reply};
            if (t == busPoll)
                return {"\x04"};
            // Any other request is answered from the identity table, so the interface can connect.
            return tableDevice({{"3?AQ", {"3AQ73V1.2300"}}, {"3?AP", {"3AP00000AB,"}}})(t);
        };
    }
};

class AutoDetect : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        InitStaticRepo();
        gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
        gb_StaticRepo->set_value("COMID", kPort, true);
        // `SetTimeout` returns the previous time-out. TearDown puts that value back, so later
        // tests start from it.
        m_uSaved = CDevConnection::SetTimeout(kStandardMs);
        m_interface.reset(CIfCreator().NewInterface(nullptr, "DXP73x"));
    }
    void TearDown() override
    {
        CDevConnection::SetTimeout(m_uSaved);
        // The interface is reset before the link that it may still use.
        m_interface.reset();
        m_ptr.reset();
        DeleteStaticRepo();
        ProtocolTest::TearDown();
    }
    // Makes `device.link` point to the new link, which the responder needs in order to compare
    // line settings. `m_ptr` takes ownership, so the link from any earlier call in the same test
    // is released.
    DetectLink& link(LineDevice& device, const char* head = "\x02", const char* tail = "\x03")
    {
        auto* l = new DetectLink(device.responder());
        l->head = head;
        l->tail = tail;
        device.link = l;
        m_ptr.reset(l);
        return *l;
    }
    static std::string stored()
    {
        std::string s;
        for (const char* name : {"COMPARBAUDRATE", "COMPARPARITY", "COMPARDATABITS", "COMPARSTOPBITS", "FRAMEStartRx",
                                 "FRAMEStopRx", "FRAMEStartTx", "FRAMEStopTx"})
            s += gb_StaticRepo->value(name, true).str() + " ";
        return s;
    }

    static constexpr unsigned kStandardMs = 2000;
    unsigned m_uSaved = 0;
    std::unique_ptr<CDevRepoIf> m_interface;
    ScriptedPtr m_ptr;
};

TEST_F(AutoDetect, TriesEverySettingInOrderWithItsTimeOutAndRestoresTheOld)
{
    LineDevice nobody;
    nobody.line = "none";
    DetectLink& l = link(nobody);
    CAutoBaudDetect detector(m_interface.get(), &l);
    GwCore label(GwKind::Label, "ID_PARA", &m_frame);
    GwCore bar(GwKind::ProgressBar, "ID_PROGRESS", &m_frame);
    detector.InitControls(&label, &bar);
    EXPECT_EQ(detector.Detect(), autodetect::kNotFound);

    // Two standard settings come first, then the whole parameter list: 2 + 54 = 56 openings.
    std::vector<std::string> expected{std::string(kPort) + ":9600,N,8,1", std::string(kPort) + ":57600,N,8,1"};
    std::vector<unsigned> timeouts;
    for (const GwString& p : autodetect::ParameterList())
        expected.push_back(std::string(kPort) + ":" + p.str());
    for (const std::string& p : expected) {
        timeouts.push_back(autodetect::TryTimeoutMs(GwString(p.substr(p.find(':') + 1))));
        // Each opening logs two probes: the first waits its per-rate time, the retry waits the
        // standard time.
        timeouts.push_back(kStandardMs);  // the second attempt waits the standard time
    }
    EXPECT_EQ(l.opened, expected);
    EXPECT_EQ(l.timeouts, timeouts);
    EXPECT_EQ(expected.size(), 56u);
    EXPECT_EQ(expected.back(), std::string(kPort) + ":600,O,7,1");
    EXPECT_EQ(CDevConnection::Timeout(), kStandardMs);
    // The bar ends at 54, the size of the parameter list, and the label shows the last setting
    // tried.
    EXPECT_EQ(bar.value(), 54);
    EXPECT_EQ(label.text(), ErrorHandler::GetStr(84, "Warnings", "600,O,7,1"));
    // Slower rates wait longer: 300 baud gives 602 ms, 9600 gives 212 ms and 57600 gives 202 ms.
    EXPECT_EQ(autodetect::TryTimeoutMs("9600,N,8,1"), 212u);
    EXPECT_EQ(autodetect::TryTimeoutMs("300,N,8,1"), 602u);
    EXPECT_EQ(autodetect::TryTimeoutMs("57600,N,8,1"), 202u);
}

TEST_F(AutoDetect, LearnsTheFramingAndStoresWhatWorked)
{
    struct {
        const char* what;
        const char* line;
        const char* head;
        const char* tail;
        const char* reply;
        const char* stored;
        // How many settings are opened up to and including the device's own. For example, "fifth
        // of the list" gives 7: two standard settings, then five from the list.
        std::size_t tries;
    } const cases[] = {
        {"STX/ETX on the first standard setting", "9600,N,8,1", "\x02", "\x03", "11", "9600 N 8 1 02 03 02 03 ", 1},
        {"unframed", "57600,N,8,1", "", "", "11", "57600 N 8 1 00 00 02 03 ", 2},
        {"ACK first", "57600,N,8,1", "\x06\x02", "\x03", "11", "57600 N 8 1 02 03 02 03 ", 2},
        {"other framing", "9600,N,8,1", "\x05", "\x0D", "11", "9600 N 8 1 05 0D 02 03 ", 1},
        {"fifth of the list", "38400,N,8,1", "\x02", "\x03", "11", "38400 N 8 1 02 03 02 03 ", 7},
        {"an ERR answers too", "4800,E,7,1", "\x02", "\x03", "ERR", "4800 E 7 1 02 03 02 03 ", 2 + 9 + 3 * 9 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InitStaticRepo();
        gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
        gb_StaticRepo->set_value("COMID", kPort, true);
        LineDevice device;
        device.line = c.line;
        device.reply = c.reply;
        DetectLink& l = link(device, c.head, c.tail);
        CAutoBaudDetect detector(m_interface.get(), &l);
        EXPECT_EQ(detector.Detect(), autodetect::kFound);
        EXPECT_EQ(detector.GetSucPars(), c.line);
        // The detection's own tries, then the interface connects on what was found.
        const auto tries = std::find(l.opened.begin(), l.opened.end(), std::string(kPort) + ":" + c.line);
        EXPECT_EQ(static_cast<std::size_t>(tries - l.opened.begin()) + 1, c.tries);
        // The last opening is the interface connecting on the setting that was found.
        EXPECT_EQ(l.opened.back(), std::string(kPort) + ":" + c.line);
        EXPECT_EQ(stored(), c.stored);
    }
}

TEST_F(AutoDetect, StopEndsAfterTheCurrentTry)
{
    LineDevice nobody;
    nobody.line = "none";
    DetectLink& l = link(nobody);
    CAutoBaudDetect detector(m_interface.get(), &l);
    const std::string before = stored();
    // Stops during the fourth try. The run ends after that try, so nothing more is opened.
    nobody.onTry = [&] {
        if (l.opened.size() == 4)
            detector.Stop();
    };
    EXPECT_EQ(detector.Detect(), autodetect::kStopped);
    EXPECT_EQ(l.opened.size(), 4u);
    EXPECT_EQ(stored(), before);
}

TEST_F(AutoDetect, AnUnopenablePortEndsTheRun)
{
    LineDevice device;
    DetectLink& l = link(device);
    // Every `Initialise` fails. The run ends after the first opening, without trying further
    // settings.
    l.setOpens(false);
    CAutoBaudDetect detector(m_interface.get(), &l);
    EXPECT_EQ(detector.Detect(), autodetect::kNotFound);
    EXPECT_EQ(l.opened.size(), 1u);
}

TEST_F(AutoDetect, AnInterfaceThatCannotConnectTwiceIsReported)
{
    LineDevice device;
    device.answers = 1;  // answers the detection's "11", then falls silent
    DetectLink& l = link(device);
    CAutoBaudDetect detector(m_interface.get(), &l);
    EXPECT_EQ(detector.Detect(), autodetect::kInitFailed);
    EXPECT_EQ(detector.GetSucPars(), "9600,N,8,1");
    // Three openings of the found line: the detection's own try, then two tries by the interface
    // to connect.
    EXPECT_EQ(std::count(l.opened.begin(), l.opened.end(), std::string(kPort) + ":9600,N,8,1"), 3);
}

TEST_F(AutoDetect, TheDeviceRepositoryGivesTheHostSettingsAndKind)
{
    ScanRepoBuilder builder;
    std::unique_ptr<EwRepository> repo(builder.build_repo(GwString(DXP_SOURCE_DIR) + "/data/DevDescr/DXP73x/DXP73x.prf"));
    ASSERT_TRUE(repo);
    for (const auto& [name, value] : {std::pair{"SPT", "1"}, {"SPX", "1"}, {"HSB", "19200"}, {"HSD", "5"}, {"HSS", "1"},
                                      {"SPB", "02"}, {"SPE", "03"}, {"SPF", "02"}, {"SPG", "03"}})
        ASSERT_TRUE(repo->set_value(name, value, false)) << name;
    // HSB is stored as the position of the rate in the list, not as the rate itself.
    EXPECT_EQ(repo->value("HSB", true), "7");  // the place of 19200 in the list of rates

    LineDevice device;
    device.line = "19200,O,7,1";
    DetectLink& l = link(device);
    CAutoBaudDetect detector(m_interface.get(), &l);
    detector.PublishParameterRepository(repo.get());
    EXPECT_EQ(detector.Detect(), autodetect::kFound);
    // The third opening is the repository's host setting, tried right after the two standard
    // settings.
    EXPECT_EQ(l.opened[2], std::string(kPort) + ":19200,O,7,1");
    // SPX requires DC1, and it is sent exactly once.
    EXPECT_EQ(std::count(l.sent.begin(), l.sent.end(), "\x11"), 1);  // DC1 first, as SPX says

    // A bus device that cannot be taken off its bus on this link: -4, and nothing is stored.
    for (const auto& [name, value] : {std::pair{"SPT", "5"}, {"HSB", "38400"}, {"GNNONAME", "7"}})
        ASSERT_TRUE(repo->set_value(name, value, false)) << name;
    InitStaticRepo();
    gb_StaticRepo->set_value("COMID", kPort, true);
    const std::string before = stored();
    LineDevice bus;
    bus.line = "38400,O,7,1";
    DetectLink& busLink = link(bus);
    CAutoBaudDetect busDetector(m_interface.get(), &busLink);
    busDetector.PublishParameterRepository(repo.get());
    EXPECT_EQ(busDetector.Detect(), autodetect::kRemoveFailed);
    EXPECT_EQ(busLink.opened[2], std::string(kPort) + ":38400,O,7,1");
    EXPECT_EQ(stored(), before);
}

TEST(AutoDetectHelpers, HostParameterTexts)
{
    // B holds the rate's position and D the parity and data-bit code (1 gives "N,8", 5 gives
    // "O,7"). S holds the stop bits.
    EXPECT_EQ(CAutoBaudDetect::GetHostParameter("B6D1S1"), "9600,N,8,1");
    EXPECT_EQ(CAutoBaudDetect::GetHostParameter("B9D5S2"), "57600,O,7,2");
    // D0 has no mapping, so the text is only the rate and the stop bits, with no commas between
    // them.
    EXPECT_EQ(CAutoBaudDetect::GetHostParameter("B6D0S1"), "96001");
    EXPECT_EQ(CAutoBaudDetect::GetHostParameter(""), "");
    EXPECT_EQ(CAutoBaudDetect::MapHSD(5), "O,7");
    EXPECT_EQ(CAutoBaudDetect::MapHSD(9), "N,8");
    // 32 bus addresses, running from "01" to "99".
    EXPECT_EQ(autodetect::BusAddresses().size(), 32u);
    EXPECT_EQ(autodetect::BusAddresses().front(), "01");
    EXPECT_EQ(autodetect::BusAddresses().back(), "99");
}

}  // namespace
