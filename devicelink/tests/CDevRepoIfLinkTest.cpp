// Link control and receive path against a scripted device: the exact telegram sequences, the
// bounded reply loops, identification of both demo families, gateway, status display, system
// messages and image lines.
#include "devicelink/CDevRepoIf.h"

#include "core/EwRepository.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/tests/ProtocolTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace prototest;

namespace {

// Fixture for driving CDevRepoIf against a ScriptedConnection. Its responder maps each telegram
// sent to the list of replies it queues, and the connection records every sent telegram in `sent`.
class LinkControl : public ProtocolTest {
protected:
    // The family string decides which interface CIfCreator builds. The default is the line-scanner
    // family, which the identification tests expect as "73".
    std::unique_ptr<CDevRepoIf> make(const char* family = "DXP73x")
    {
        return std::unique_ptr<CDevRepoIf>(CIfCreator().NewInterface(nullptr, family));
    }
    // Binds the interface to a scripted device without any exchange.
    ScriptedConnection& bind(CDevRepoIf& device, ScriptedConnection::Responder responder)
    {
        // A fresh scripted connection for every bind, so replies left over from an earlier
        // interface never reach the next one.
        m_link = makeScripted(std::move(responder));
        device.Initialize(m_link.get(), "");
        // Initialize with an empty mode sends nothing. Clearing anyway means `sent` holds only
        // what the test's own calls send.
        m_link->sent.clear();
        return *m_link;
    }
    bool shows(const char* name) { return child(name)->is_visible(); }

    // Held by the fixture so the connection outlives every interface a test makes on it.
    ScriptedPtr m_link;
};

TEST_F(LinkControl, SynchronizeByFirstReply)
{
    struct Case {
        const char* what;
        std::vector<std::string> replyTo11;
        std::vector<std::string> replyToInvalid;
        bool testInvalid;
        bool expected;
    };
    // Each case gives the replies to "11" and to "TST_IVLD". ERR to "11" counts as in step at
    // once, so no invalid test follows. An echo of "11" needs the invalid telegram refused with
    // ERR or DEVICE_BUSY when testInvalid is set. One stray telegram before the echo is read past,
    // but six are not. Six "x" before ERR to the invalid telegram fail too. An empty reply does
    // not end the wait for the echo.
    const std::vector<Case> cases = {
        {"ERR is in step", {"ERR"}, {}, true, true},
        {"ACK alone is not", {"\x06"}, {}, true, false},
        {"echo without the invalid test", {"11"}, {}, false, true},
        {"echo, invalid telegram refused", {"11"}, {"ERR"}, true, true},
        {"echo, device busy", {"11"}, {"DEVICE_BUSY"}, true, true},
        {"echo, invalid telegram unanswered", {"11"}, {}, true, false},
        {"echo, invalid telegram echoed forever", {"11"}, {"x", "x", "x", "x", "x", "x", "ERR"}, true, false},
        {"stray telegram, then the echo", {"SYS-INFO", "11"}, {}, true, true},
        {"stray telegrams only", {"a", "b", "c", "d", "e", "f", "11"}, {}, true, false},
        {"late echo after an empty reply", {"", "11"}, {}, true, true},
        {"nothing at all", {}, {}, true, false},
    };
    for (const Case& c : cases) {
        auto device = make();
        // The lambda captures the case by reference, which holds because Synchronize runs before
        // the loop moves on.
        bind(*device, [&](const std::string& t) -> std::vector<std::string> {
            return t == "11" ? c.replyTo11 : t == "TST_IVLD" ? c.replyToInvalid : std::vector<std::string>{};
        });
        EXPECT_EQ(device->Synchronize(c.testInvalid), c.expected) << c.what;
    }
}

TEST_F(LinkControl, ModeChangesAndTheStatusDisplay)
{
    auto device = make();
    int answers13 = 0;
    // Only the first "13" is echoed. Every later "13" gets seven replies "11", which outlast the
    // bounded reply loop.
    auto& link = bind(*device, [&](const std::string& t) -> std::vector<std::string> {
        if (t == "11")
            return {"11"};
        if (t == "13")
            return answers13++ == 0 ? std::vector<std::string>{"13"} : std::vector<std::string>(7, "11");
        return {};
    });
    EXPECT_TRUE(device->change_scanner_mode("11"));
    // Going into mode "11" sends only "11".
    EXPECT_EQ(link.sent, (std::vector<std::string>{"11"}));
    EXPECT_TRUE(shows("CONNECT"));
    EXPECT_FALSE(shows("NOCONNECT"));

    link.sent.clear();
    EXPECT_TRUE(device->change_scanner_mode("13"));
    // A change to "13" first brings the device into step with "11" and only then sends "13".
    EXPECT_EQ(link.sent, (std::vector<std::string>{"11", "13"}));
    EXPECT_EQ(device->Mode(), "13");
    // The connection state is 2 after a successful mode change and 0 after a failed one, as the
    // silent device shows below.
    EXPECT_EQ(device->ConnectionState(), 2);

    EXPECT_FALSE(device->change_scanner_mode("13"));  // five replies "11", none the echo

    auto silent = make();
    // A device that never answers: the mode change fails, and the status display switches from
    // CONNECT to NOCONNECT.
    bind(*silent, [](const std::string&) { return std::vector<std::string>{}; });
    EXPECT_FALSE(silent->change_scanner_mode("13"));
    EXPECT_TRUE(shows("NOCONNECT"));
    EXPECT_FALSE(shows("CONNECT"));
    EXPECT_EQ(silent->ConnectionState(), 0);
}

TEST_F(LinkControl, InitializeOpensAndReportsTheLink)
{
    auto device = make();
    m_link = makeScripted(tableDevice({}));
    EXPECT_FALSE(device->Initialize(m_link.get(), ""));  // no mode: opened, but not brought into a mode
    EXPECT_EQ(m_link->parameters(), "192.168.0.1:2111");
    EXPECT_TRUE(m_link->sent.empty());
    EXPECT_TRUE(shows("CONNECT"));

    // With the open refused, Initialize fails before any telegram and the display shows NOCONNECT.
    m_link->setOpens(false);
    EXPECT_FALSE(device->Initialize(m_link.get(), "11"));
    EXPECT_TRUE(shows("NOCONNECT"));
}

TEST_F(LinkControl, IdentifiesTheLineScannerAndItsCommandGroups)
{
    auto device = make("DXP73x");
    // The identification reply is "3AQ", then the ID "73", then the version "V1.23", then "00".
    // The group reply "3AP00000AB,CD," carries a clear valid bit and the groups "AB,CD,".
    m_link = makeScripted(tableDevice({{"3?AQ", {"3AQ73V1.2300"}}, {"3?AP", {"3AP00000AB,CD,"}}}));
    ASSERT_TRUE(device->Initialize(m_link.get(), "11"));
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");
    EXPECT_EQ(CDevRepoIf::GetConnectedDeviceName(), "DXP73x");
    EXPECT_EQ(device->ConnectedSWVersion(), "V1.23");
    EXPECT_EQ(device->CmdGroups(), "AB,CD,");
    EXPECT_FALSE(device->valid_bit_set());
    EXPECT_TRUE(device->compare_scanner());
    EXPECT_EQ(device->Mode(), "11");
    // Initialize in mode "11" sends "11" first and then the invalid-telegram check.
    EXPECT_EQ(m_link->sent.front(), "11");
    EXPECT_EQ(m_link->sent[1], "TST_IVLD");
}

TEST_F(LinkControl, IdentifiesCamerasByTheirSecondQuery)
{
    // The model stands at 10.., the generation at 21..22.
    auto idReply = [](std::string model, const std::string& generation) {
        // For example, idReply("MPT175", "05") gives "4ID.......MPT175.....05": ten characters of
        // prefix, the model padded with dots to eleven, then the generation.
        model.resize(11, '.');
        return "4ID......." + model + generation;
    };
    struct Case {
        std::string idReply;
        const char* id;
        const char* generation;
    };
    // "n5" and "00" both give "old", while "05" and "07" give "new". The model "MPT174xxxx" is
    // reported as "MPT174", and with no generation field both ID and generation stay unset.
    const std::vector<Case> cases = {
        {idReply("MPT175", "n5"), "MPT175", "old"},
        {idReply("MPT175", "00"), "MPT175", "old"},
        {idReply("MPT172-3L", "05"), "MPT172-3L", "new"},
        {idReply("MPT174xxxx", "07"), "MPT174", "new"},
        {idReply("MPT175", ""), "", "undef"},  // no generation field: no identity
    };
    for (const Case& c : cases) {
        auto device = make("MPT17x");
        const std::string reply = c.idReply;
        m_link = makeScripted(
            tableDevice({{"3?AQ", {"3AQ17V1.0000"}}, {"4?ID", {reply}}, {"3?AP", {"3AP00000X,"}}}));
        device->Initialize(m_link.get(), "11");
        EXPECT_EQ(CDevRepoIf::GetConnectedID(), c.id) << reply;
        EXPECT_EQ(device->Generation(), c.generation) << reply;
        // After a camera is identified, the query prefix is "3?" whatever the generation.
        EXPECT_EQ(device->query_string(), "3?");
    }
}

TEST_F(LinkControl, ValidBitRefusesTheTransferAndWrongFamiliesAreNamed)
{
    auto device = make("DXP73x");
    // "3AP01000" sets the valid bit, so the Upload below is refused with exactly one message box.
    m_link = makeScripted(tableDevice({{"3?AQ", {"3AQ73V1.2300"}}, {"3?AP", {"3AP01000AB,"}}}));
    ASSERT_TRUE(device->Initialize(m_link.get(), "11"));
    EXPECT_TRUE(device->valid_bit_set());
    EwRepository repository;
    EXPECT_FALSE(device->Upload(&repository, nullptr, nullptr));
    EXPECT_EQ(GwTest::boxes().size(), 1u);

    // A DXP705 interface meets a device that reports "73". compare_scanner fails, and its message
    // names both families.
    auto other = make("DXP705");
    m_link = makeScripted(tableDevice({{"3?AQ", {"3AQ73V1.2300"}}, {"3?AP", {"3AP00000AB,"}}}));
    ASSERT_TRUE(other->Initialize(m_link.get(), "11"));
    EXPECT_FALSE(other->compare_scanner());
    EXPECT_TRUE(anyBoxContains("DXP73x"));
    EXPECT_TRUE(anyBoxContains("DXP705"));
}

TEST_F(LinkControl, ValidBitAsTheGroupListStatesIt)
{
    struct Case {
        const char* reply;
        bool validBit;
        const char* groups;
    };
    // The two valid-bit cases differ only in "00000" against "01000" after "3AP". Whatever follows
    // those five characters is the group list, and "3ERR" gives neither a bit nor groups.
    const std::vector<Case> cases = {
        {"3AP00000AB,", false, "AB,"},
        {"3AP01000AB,", true, "AB,"},
        {"3AP01000", true, ""},  // set, and no groups named
        {"3AP00000", false, ""},
        {"3ERR", false, ""},
    };
    for (const Case& c : cases) {
        auto device = make("DXP73x");
        bind(*device, tableDevice({{"3?AP", {c.reply}}}));
        EXPECT_EQ(device->CheckValidBitAndGetCmdGroups(), c.validBit) << c.reply;
        EXPECT_EQ(device->CmdGroups(), c.groups) << c.reply;
    }
}

TEST_F(LinkControl, SoftwareVersionsCompareByNumber)
{
    struct Case {
        const char* family;
        const char* version;
        bool warned;
    };
    // The KWR755 warning threshold lies between "V1.99 " and "V2.00", and the DXP335 threshold
    // between "V7.10" and "V7.20". "V10.10" is not warned, so "10" is compared as a number, not
    // character by character.
    const std::vector<Case> cases = {
        {"KWR755", "V10.10", false}, {"KWR755", "V1.99 ", true}, {"KWR755", "V2.00", false},
        {"DXP335", "V7.10", true},   {"DXP335", "V7.20", false}, {"KWR755", "V1.0", false},
    };
    for (const Case& c : cases) {
        // Reset for each case so the box count below belongs to this case alone.
        GwTest::reset();
        auto device = make(c.family);
        // Built the same way as a real reply: prefix, the interface's own device ID, version,
        // "00".
        const std::string aq = std::string("3AQ") + device->GetDeviceID().str() + c.version + "00";
        m_link = makeScripted(tableDevice({{"3?AQ", {aq}}, {"3?AP", {"3AP00000X,"}}}));
        device->Initialize(m_link.get(), "11");
        device->CheckSWVersion();
        EXPECT_EQ(GwTest::boxes().size(), c.warned ? 1u : 0u) << c.family << " " << c.version;
    }
}

TEST_F(LinkControl, GatewayOpenAndClose)
{
    auto device = make("WQE755");
    // "03" answers with two strays before its echo. "04" answers with a stray, then an empty
    // reply, then its echo. "00" is refused with ERR.
    auto& link = bind(*device, tableDevice({{"OCHN01", {"OCHN01"}}, {"OCHN02", {"ERR"}},
                                            {"OCHN03", {"x", "y", "OCHN03"}}, {"OCHN04", {"x", "", "OCHN04"}},
                                            {"OCHN00", {"ERR"}}, {"OCHN32", {"OCHN32"}}}));
    EXPECT_TRUE(device->OpenGateway("01", false));
    EXPECT_EQ(device->GetChannel(), "01");
    EXPECT_FALSE(device->OpenGateway("02", false));
    EXPECT_EQ(device->GetChannel(), "01");
    EXPECT_TRUE(device->OpenGateway("03", false));
    EXPECT_FALSE(device->OpenGateway("04", false));  // an empty reply ends the wait
    // Two boxes, one from the refused "02" and one from "04".
    EXPECT_EQ(GwTest::boxes().size(), 2u);
    // Discards the OCHN04 echo that is still queued, so it is not read as a reply to the close.
    link.drain();

    link.sent.clear();
    EXPECT_TRUE(device->CloseGateway(false));
    // Closing sends "OCHN00" and then "OCHN32". The ERR to "OCHN00" does not make the close fail.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"OCHN00", "OCHN32"}));
    EXPECT_EQ(device->GetChannel(), "");

    EXPECT_TRUE(device->OpenGateway("01", false));
}

TEST_F(LinkControl, CommandsNeverCarryFramingOrLineBytes)
{
    auto device = make();
    auto& link = bind(*device, tableDevice({{"2TT", {"READING"}}}));
    EXPECT_EQ(device->Command("2TT", true), "READING");
    // The framing bytes 0x02 and 0x03, CR, and LF are each refused: the result is empty and
    // nothing is sent.
    for (const char* bad : {"2TT\x02" "3EEW", "2TT\x03", "2TT\r", "2TT\n3EEW"})
        EXPECT_EQ(device->Command(bad, true), "") << bad;
    // The explicit length of 4 keeps the embedded NUL in the string, so the check sees it rather
    // than a cut-off "2T".
    EXPECT_EQ(device->Command(GwString("2T\0T", 4), true), "");
    // Only the first, clean command ever reached the link.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"2TT"}));

    EXPECT_EQ(device->UploadBGString("2BG_OBJ"), "");  // no reply
}

TEST_F(LinkControl, DefaultModeLeavesTheDeviceInParametrization)
{
    auto device = make();
    m_link = makeScripted(tableDevice({{"3DFTMPOFF", {"3DFTMPOFF"}}, {"3?AQ", {"3AQ73V1.2300"}}}));
    ASSERT_TRUE(device->Initialize(m_link.get(), "11"));
    m_link->sent.clear();
    // DefaultMode(0) passes through "11" into "13", sends "3DFTMPOFF", and leaves the interface in
    // mode "13".
    device->DefaultMode(0);
    EXPECT_EQ(m_link->sent, (std::vector<std::string>{"11", "13", "3DFTMPOFF"}));
    EXPECT_EQ(device->Mode(), "13");
    m_link->sent.clear();
    EXPECT_TRUE(device->DeviceIntoOperation());
    EXPECT_EQ(m_link->sent, (std::vector<std::string>{"11"}));
}

TEST_F(LinkControl, SystemMessagesReachTheStatusFieldAndTheLog)
{
    ScopedDataHome dataHome;
    GwCore* state = child("ID_GENERAL_STATE");

    // An empty telegram returns 0, and every other telegram returns 1, whether or not it is a
    // system message.
    EXPECT_EQ(CDevRepoIf::ReceivedData_CB(""), 0);
    EXPECT_EQ(CDevRepoIf::ReceivedData_CB("3AB12"), 1);
    EXPECT_EQ(CDevRepoIf::ReceivedData_CB("0042sys-error"), 1);  // not a system message
    // Neither telegram so far is a system message, so no log file has been written yet.
    EXPECT_FALSE(QFile::exists(CDevRepoIf::SysMsgLogPath().toQString()));

    struct Case {
        const char* telegram;
        const char* shown;
        const char* colour;
    };
    // The shown text is upper-cased and cut before a bracketed tail. "ab " is dropped before
    // "SYS-INFO", but the digit prefix "1234" stays. Error is red, warning yellow and info green;
    // any other kind keeps the default foreground, written as "".
    const std::vector<Case> cases = {
        {"0042SYS-error motor [12]", "0042SYS-ERROR MOTOR", "red"},
        {"SYS-warning hot", "SYS-WARNING HOT", "yellow"},
        {"ab SYS-INFO ready [x", "SYS-INFO READY", "green"},
        {"xx [a] 1234SYS-NOTE", "1234SYS-NOTE", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDevRepoIf::ReceivedData_CB(c.telegram), 1);
        EXPECT_EQ(state->text(), c.shown) << c.telegram;
        // Every system message starts the status field's timer.
        EXPECT_TRUE(state->timer_running());
        GwCore expected(GwKind::Label, "x");
        // The expected colour goes through the same set_foreground as the status field, so the
        // compare does not depend on how a colour name is stored.
        expected.set_foreground(GwString(c.colour));
        EXPECT_EQ(state->foreground(), expected.foreground()) << c.telegram;
    }
    EXPECT_TRUE(child("ID_REC_SIGN")->is_visible());
    EXPECT_EQ(CDevRepoIf::SendData_CB("11"), 1);

    // The explicit length of 15 keeps the 0x02 and ESC bytes. The log writes them escaped as
    // "\x02" and "\x1B", as checked below.
    CDevRepoIf::SysMsgTrigger(GwString("SYS-ERROR \x02\x1b[2J", 15));
    QFile log(CDevRepoIf::SysMsgLogPath().toQString());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6);  // five messages and the end after the last newline
    EXPECT_TRUE(lines[0].startsWith("Log: "));
    // Each log line starts with "Log: " and carries the raw telegram after " \t", with its
    // original case and brackets.
    EXPECT_TRUE(lines[0].contains(" \t0042SYS-error motor [12]"));
    EXPECT_TRUE(lines[4].endsWith("SYS-ERROR \\x02\\x1B[2J"));
}

TEST_F(LinkControl, SystemMessageLogIsCapped)
{
    ScopedDataHome dataHome;
    // 200 messages of more than 4000 bytes each come to about 800 KB, more than twice the 300 KiB
    // the log may reach.
    const std::string big(4000, 'x');
    for (int i = 0; i < 200; ++i)
        CDevRepoIf::SysMsgTrigger(GwString("SYS-INFO " + big));
    const QString path = CDevRepoIf::SysMsgLogPath().toQString();
    EXPECT_LE(QFileInfo(path).size(), 300 * 1024);
    // The log rolls over into ".1" instead of growing past the cap.
    EXPECT_TRUE(QFile::exists(path + ".1"));
}

// A framed image line: four 0x02 start bytes, the length in four little-endian bytes, dataBytes
// counting bytes, and four end bytes. The length counts the whole line, so 12 means no data and 48
// means 8 + 36 + 4.
std::vector<std::uint8_t> imageLine(std::uint32_t length, int dataBytes, std::uint8_t end = 0x03)
{
    std::vector<std::uint8_t> line = {2, 2, 2, 2, std::uint8_t(length), std::uint8_t(length >> 8),
                                      std::uint8_t(length >> 16), std::uint8_t(length >> 24)};
    for (int i = 0; i < dataBytes; ++i)
        line.push_back(std::uint8_t(i));
    for (int i = 0; i < 4; ++i)
        line.push_back(end);
    return line;
}

TEST_F(LinkControl, ImageLines)
{
    auto device = make();
    auto& link = bind(*device, tableDevice({}));
    std::vector<std::uint8_t> buffer(64, 0);

    link.queueBytes(imageLine(12, 0));
    // The return value is the whole line length, framing included.
    EXPECT_EQ(device->ReceiveImageLine(buffer.data(), 64), 12);
    link.queueBytes(imageLine(48, 36));
    EXPECT_EQ(device->ReceiveImageLine(buffer.data(), 64), 48);
    // The line is copied with its header, so data byte 35 sits at offset 8 + 35.
    EXPECT_EQ(buffer[8 + 35], 35);
    EXPECT_TRUE(GwTest::boxes().empty());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int expected;
        const char* message;
    };
    auto shortLine = imageLine(48, 36);
    // The 30 bytes left are the 8-byte header and 22 data bytes. The earlier 48-byte line left
    // 0x03 at offsets 44 to 47 of the buffer.
    shortLine.resize(30);  // the device stops half-way: the old line's end bytes must not count
    // 65 = 8 + 53 + 4 is more than the 64-byte buffer, and 8 is below the 12 bytes of framing
    // alone. A first byte other than 0x02 returns -1, and no bytes at all return 0; neither shows
    // a box.
    const std::vector<Case> cases = {
        {"too long for the buffer", imageLine(65, 53), 0, "Image line too long"},
        {"length below the framing", imageLine(8, 0), 0, "Length of image not correct"},
        {"wrong end bytes", imageLine(16, 4, 0x04), 0, "End of image line not correct !"},
        {"short line", shortLine, 0, "End of image line not correct !"},
        {"first byte no start byte", {0x41, 2, 2, 2}, -1, nullptr},
        {"nothing", {}, 0, nullptr},
        {"start bytes then silence", {2, 2}, 0, "Start of image line not correct !"},
        {"length missing", {2, 2, 2, 2, 12, 0}, 0, "Length of image not correct"},
    };
    for (const Case& c : cases) {
        GwTest::reset();
        GwTest::enable(true);
        link.queueBytes(c.bytes);
        EXPECT_EQ(device->ReceiveImageLine(buffer.data(), 64), c.expected) << c.what;
        if (c.message)
            EXPECT_TRUE(anyBoxContains(c.message)) << c.what;
        else
            EXPECT_TRUE(GwTest::boxes().empty()) << c.what;
        std::vector<std::uint8_t> rest(256);
        link.ReadBinary(rest.data(), 256);  // whatever the refused line left
    }
}

}  // namespace
