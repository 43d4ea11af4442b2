// Parameter transfer against a scripted device: what is stored on refusals and rests, the
// telegrams of each download mode, permanent storage, the offending-parameter search, single
// parameters and views, and the controller's channel routing.
#include "devicelink/CDevRepoIf.h"

#include "core/ErrorHandler.h"
#include "core/EwDataSet.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwScalarTypes.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CKWR755If.h"
#include "devicelink/ProtocolConstants.h"
#include "devicelink/tests/ProtocolTestSupport.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using namespace prototest;

namespace {

// Groups AB (ABX boolean, ABY three characters) and CD (CDZ one character), and the permanent
// storage switch PAS.
std::unique_ptr<EwRepository> smallRepo()
{
    // Every value is set with the second argument true before any test runs, and these are the
    // values a download writes. Group AB with ABX "0" and ABY "100" goes out as "3ABX0Y100": "3",
    // the group name, then each item's suffix after the group name followed by its value. CD goes
    // out as "3CDZ5".
    auto repo = std::make_unique<EwRepository>();
    auto* ab = new EwDataSet("AB");
    auto* x = new EwBoolean("ABX", "BOOLEAN");
    x->set_length("1");
    x->set_value("0", true);
    ab->add_item(x);
    auto* y = new EwString("ABY", "STRING");
    y->set_length("3");
    y->set_value("100", true);
    ab->add_item(y);
    repo->add_item(ab);
    auto* cd = new EwDataSet("CD");
    auto* z = new EwString("CDZ", "STRING");
    z->set_length("1");
    z->set_value("5", true);
    cd->add_item(z);
    repo->add_item(cd);
    // PAS starts at "0"; the external-memory test checks that it is still "0" after the question
    // is not confirmed.
    auto* pa = new EwDataSet("PA");
    auto* s = new EwString("PAS", "STRING");
    s->set_length("1");
    s->set_value("0", true);
    pa->add_item(s);
    repo->add_item(pa);
    return repo;
}

// Looks only at whether the telegram appears anywhere in the log. Neither order nor count matters.
bool sent(const ScriptedConnection& link, const std::string& telegram)
{
    return std::find(link.sent.begin(), link.sent.end(), telegram) != link.sent.end();
}

// Gives the position of the first occurrence, or -1 when the telegram was never sent. Compare two
// positions only after `sent` has shown that both telegrams are there, or a -1 would pass as
// "earlier".
int indexOf(const ScriptedConnection& link, const std::string& telegram)
{
    auto it = std::find(link.sent.begin(), link.sent.end(), telegram);
    return it == link.sent.end() ? -1 : static_cast<int>(it - link.sent.begin());
}

// Each test calls `connect` first, and may call it again to start a new device with a new script.
// Until then `m_device` and `m_link` are empty.
class Transfer : public ProtocolTest {
protected:
    // A device in step with the protocol: identity "00", the table for everything else, writes
    // echoed unless listed.
    void connect(std::map<std::string, std::vector<std::string>> table, const char* family = "Unknown")
    {
        // `emplace` leaves alone any key the test already put in the table. A test's own "3?AP" or
        // "3EEW" reply therefore wins over these defaults, as the upload test's group list that
        // adds EF shows.
        table.emplace("3?AQ", std::vector<std::string>{"3AQ00V1.0000"});
        table.emplace("3?AP", std::vector<std::string>{"3AP00000AB,CD,PA,"});
        table.emplace("3EEW", std::vector<std::string>{"3EEW"});
        table.emplace("3?HS", std::vector<std::string>{"3HSB1"});
        // The table is kept as a member, and the lambda reaches it through `this` and looks it up
        // on every telegram. A later change such as `m_table["3CDZ5"]` takes effect without
        // reconnecting.
        m_table = table;
        m_link = makeScripted([this](const std::string& t) -> std::vector<std::string> {
            auto it = m_table.find(t);
            if (it != m_table.end())
                return it->second;
            // Mode switches ("11" and other two-character telegrams starting with '1' or 'O') are
            // acknowledged by echoing them.
            if (t == "11" || (t.size() == 2 && (t[0] == '1' || t[0] == 'O')))
                return {t};
            if (t == "TST_IVLD")
                return {"ERR"};
            // Only telegrams starting with "3" but not "3?" count as writes. Any read the table
            // does not name, and anything else, gets "ERR".
            if (t.rfind("3", 0) == 0 && t.rfind("3?", 0) != 0)
                return {t};  // a write is echoed
            return {"ERR"};
        });
        m_device.reset(CIfCreator().NewInterface(nullptr, family));
        // Initialization goes through the identity, group-list and host-setting replies above. The
        // log is then cleared so each test sees only its own telegrams.
        ASSERT_TRUE(m_device->Initialize(m_link.get(), "11"));
        m_link->sent.clear();
    }

    std::map<std::string, std::vector<std::string>> m_table;
    ScriptedPtr m_link;
    std::unique_ptr<CDevRepoIf> m_device;
};

// The AB reply "3ABX9Y306Q1" mixes three cases. X9 does not fit the boolean ABX, Y306 fits the
// three characters of ABY, and Q1 names no item of the group. EF appears only in the device's
// group list, and its reply comes back untouched as an extra line.
TEST_F(Transfer, UploadStoresWhatFitsAndReportsTheRest)
{
    connect({{"3?AB", {"3ABX9Y306Q1"}}, {"3?CD", {"3ERR"}}, {"3?PA", {"3PAS0"}}, {"3?AP", {"3AP00000AB,CD,PA,EF,"}},
             {"3?EF", {"3EFQ1"}}});
    auto repo = smallRepo();
    EwExtraCommands extras;
    GwTest::queue_answer(17);  // "for all": one notice only
    ASSERT_TRUE(m_device->Upload(repo.get(), nullptr, &extras));
    EXPECT_EQ(repo->value("ABX", true), "0");  // refused, kept
    EXPECT_EQ(repo->value("ABY", true), "306");
    EXPECT_EQ(repo->value("CDZ", true), "5");  // the device refused the group: unchanged
    DynGwStringPtrArray* lines = extras.item_list();
    ASSERT_NE(lines, nullptr);
    // Only two lines are expected: CD's "3ERR" refusal brings none.
    ASSERT_EQ(lines->size(), 2);
    EXPECT_EQ(lines->stringAt(0), "3ABQ1X9");  // the unparsed rest, then the refused value
    EXPECT_EQ(lines->stringAt(1), "3EFQ1");    // a group only the device knows
    EXPECT_EQ(GwTest::boxes().size(), 1u);
    // Values taken from the device do not mark the repository as changed.
    EXPECT_EQ(repo->HasChanged(), 0);
}

TEST_F(Transfer, RefusedUnnamedGroupStaysAsItWasAndBringsNoLine)
{
    connect({{"3?AB", {"3ABX1Y306"}}, {"3?CD", {"3CDZ1"}}, {"3?PA", {"3PAS0"}}, {"3?GN", {"3ERR"}},
             {"3?AP", {"3AP00000AB,CD,PA,GN,"}}});
    auto repo = smallRepo();
    // GNNONAME is the only item of GN, and the device refuses GN as a whole.
    auto* gn = new EwDataSet("GN");
    auto* id = new EwString("GNNONAME", "STRING");
    id->set_length("4");
    id->set_value("abcd", true);
    gn->add_item(id);
    repo->add_item(gn);
    EwExtraCommands extras;
    ASSERT_TRUE(m_device->Upload(repo.get(), nullptr, &extras));
    EXPECT_EQ(repo->value("GNNONAME", true), "abcd");
    // Sent back with the next download, a line "3GN" would blank the device's value.
    EXPECT_EQ(extras.item_list() ? extras.item_list()->size() : 0, 0);
    EXPECT_TRUE(GwTest::boxes().empty());
}

// CD gets an empty reply list. AB had already been read as "306", yet ABY keeps "100": the whole
// upload is stored or nothing is.
TEST_F(Transfer, UploadThatStopsHalfWayChangesNothing)
{
    connect({{"3?AB", {"3ABX1Y306"}}, {"3?CD", {}}, {"3?PA", {"3PAS0"}}});  // CD unanswered
    auto repo = smallRepo();
    EXPECT_FALSE(m_device->Upload(repo.get(), nullptr, nullptr));
    EXPECT_EQ(repo->value("ABY", true), "100");
    EXPECT_TRUE(anyBoxContains(ErrorHandler::warning(83)));
    EXPECT_TRUE(child("NOCONNECT")->is_visible());

    // The same repository is used again. AB is answered with CD's reply, so the replies are out of
    // step with the queries, and the upload fails although CD's own reply would hold a valid "1".
    connect({{"3?AB", {"3CDZ1"}}, {"3?CD", {"3CDZ1"}}, {"3?PA", {"3PAS0"}}});  // out of step
    EXPECT_FALSE(m_device->Upload(repo.get(), nullptr, nullptr));
    EXPECT_EQ(repo->value("CDZ", true), "5");
}

TEST_F(Transfer, DownloadModes)
{
    // `stores` means "3EEW" is expected in the log, and `defaultsOff` means "3DFTMPOFF" is
    // expected.
    struct Case {
        int mode;
        bool stores;
        bool defaultsOff;
    };
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, true, true}}) {
        // Every mode gets the same script, so any difference in the log comes from the mode alone.
        connect({{"18", {"18"}}, {"8?PS", {"8?PS_102"}}});
        auto repo = smallRepo();
        EXPECT_TRUE(m_device->Download(repo.get(), nullptr, c.mode)) << c.mode;
        EXPECT_TRUE(sent(*m_link, "3ABX0Y100")) << c.mode;
        EXPECT_TRUE(sent(*m_link, "3CDZ5")) << c.mode;
        EXPECT_EQ(sent(*m_link, "3EEW"), c.stores) << c.mode;
        EXPECT_EQ(sent(*m_link, "3DFTMPOFF"), c.defaultsOff) << c.mode;
        if (c.stores && c.defaultsOff) {
            // With both set (mode 4), permanent storage is written before the defaults are
            // switched off.
            EXPECT_LT(indexOf(*m_link, "3EEW"), indexOf(*m_link, "3DFTMPOFF"));
        }
        // Whatever the mode, the last telegram puts the device back into "11", and `Mode()`
        // reports that.
        EXPECT_EQ(m_link->sent.back(), "11") << c.mode;
        EXPECT_EQ(m_device->Mode(), "11");
    }
}

TEST_F(Transfer, PermanentStorageMustBeConfirmed)
{
    // "ERR" replaces the default echo of "3EEW", because `connect` does not overwrite the test's
    // key.
    connect({{"3EEW", {"ERR"}}});
    auto repo = smallRepo();
    // In mode 2 the group writes are accepted, but the refused "3EEW" makes the download fail. The
    // result records that the values are held only temporarily.
    EXPECT_FALSE(m_device->Download(repo.get(), nullptr, 2));
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::TemporaryOnly);
    EXPECT_TRUE(anyBoxContains(ErrorHandler::error_msg(73)));
}

TEST_F(Transfer, ExternalMemoryQuestionCancelledChangesNothing)
{
    // With this reply to "8?PS" and no answer queued, the test expects the outcome its name calls
    // cancelled. Neither "3PAS2" nor "8EXT_W" is sent, PAS stays "0" in the repository, and the
    // download still succeeds and stores permanently.
    connect({{"18", {"18"}}, {"8?PS", {"8?PS_100"}}});
    auto repo = smallRepo();
    EXPECT_TRUE(m_device->Download(repo.get(), nullptr, 2));
    EXPECT_TRUE(sent(*m_link, "8?PS"));
    EXPECT_TRUE(sent(*m_link, "3HSB1"));  // the host settings go back after the question
    EXPECT_FALSE(sent(*m_link, "3PAS2"));
    EXPECT_FALSE(sent(*m_link, "8EXT_W"));
    EXPECT_EQ(repo->value("PAS", false), "0");
    EXPECT_TRUE(sent(*m_link, "3EEW"));
}

TEST_F(Transfer, RefusedGroupFailsTheDownloadAndNamesTheParameter)
{
    // The whole group is refused, so the download sends each parameter of the group on its own.
    // "3ABX0" is accepted and "3ABY100" is refused, and only the refused one is reported.
    connect({{"3ABX0Y100", {"3ERR"}}, {"3ABX0", {"3ABX0"}}, {"3ABY100", {"3ERR"}}});
    auto repo = smallRepo();
    EXPECT_FALSE(m_device->Download(repo.get(), nullptr, 1));
    EXPECT_TRUE(m_device->LastOffendingParameters().contains("3ABY100"));
    EXPECT_FALSE(m_device->LastOffendingParameters().contains("3ABX0\n"));
    EXPECT_TRUE(anyBoxContains("3ABY100"));

    // A device that names no command groups cannot be searched: the failure is still reported.
    connect({{"3ABX0Y100", {"3ERR"}}, {"3?AP", {"3AP00000"}}});
    // The notices of the first half are cleared, so `anyBoxContains` sees only this download's
    // notice.
    GwTest::reset();
    GwTest::enable(true);
    EXPECT_FALSE(m_device->Download(repo.get(), nullptr, 1));
    EXPECT_FALSE(sent(*m_link, "3ABY100"));
    EXPECT_TRUE(anyBoxContains("AB"));
}

TEST_F(Transfer, ValuesThatWouldFrameATelegramAreNotSent)
{
    connect({});
    auto repo = smallRepo();
    // The literal is split after "\x03" so that the "3" after it ends the hex escape instead of
    // extending it. The length 3 is passed explicitly because the value holds a control character.
    ASSERT_TRUE(repo->set_value("ABY", GwString("1\x03" "3", 3), true));
    EXPECT_FALSE(m_device->Download(repo.get(), nullptr, 1));
    for (const std::string& t : m_link->sent)
        EXPECT_EQ(t.find('\x03'), std::string::npos) << t;
    // A single-parameter download of the same value is refused as well.
    EXPECT_FALSE(m_device->DownloadOneParameter(repo.get(), GwString("ABY")));

    EwExtraCommands extras;
    // The extra line carries a CR-LF inside it. The download's result is not checked here; the
    // test only requires that no telegram sent contains '\r'.
    extras.add_item("3EFQ1\r\n3EEW");
    // ABY is restored first, so only the extra line is at issue in the second half.
    ASSERT_TRUE(repo->set_value("ABY", "100", true));
    m_device->Download(repo.get(), &extras, 1);
    for (const std::string& t : m_link->sent)
        EXPECT_EQ(t.find('\r'), std::string::npos) << t;
}

// The extras page may hold the device's identity ("Device type:\t..."); only write telegrams
// among the extra lines reach the device, and the download lists the others in one notice.
TEST_F(Transfer, OnlyWriteTelegramsOfTheExtraLinesAreSentAndTheRestListed)
{
    connect({});
    auto repo = smallRepo();
    EwExtraCommands extras;
    // The blank line " " is neither sent nor listed, as the expected `kept` list below shows.
    for (const char* line : {"Device type:\tDXP73x", "3EFQ1", "Serial number:\t0815", " ", "sRN DItype"})
        extras.add_item(line);
    GwTest::reset();
    GwTest::enable(true);
    EXPECT_TRUE(m_device->Download(repo.get(), &extras, 1));
    EXPECT_TRUE(sent(*m_link, "3EFQ1"));
    for (const std::string& t : m_link->sent) {
        EXPECT_EQ(t.find("Device type"), std::string::npos) << t;
        EXPECT_EQ(t.find("Serial number"), std::string::npos) << t;
        EXPECT_EQ(t.find("sRN"), std::string::npos) << t;
    }
    std::vector<std::string> kept;
    // The lines not sent stay readable on the interface after the download, in the order they were
    // added.
    for (const GwString* line : m_device->ExtraLinesNotSent())
        kept.push_back(line->str());
    EXPECT_EQ(kept, (std::vector<std::string>{"Device type:\tDXP73x", "Serial number:\t0815", "sRN DItype"}));
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    // The notice is the warning text followed by each line not sent, each ended by "\n".
    EXPECT_EQ(GwTest::boxes()[0].text,
              ErrorHandler::warning(protocol::warn::kExtrasNotSent, 1)
                  + "Device type:\tDXP73x\nSerial number:\t0815\nsRN DItype\n");

    // Only write telegrams: nothing to list, no notice.
    EwExtraCommands writes;
    writes.add_item("3EFQ1");
    GwTest::reset();
    GwTest::enable(true);
    EXPECT_TRUE(m_device->Download(repo.get(), &writes, 1));
    EXPECT_TRUE(m_device->ExtraLinesNotSent().isEmpty());
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(Transfer, SingleParametersAndViews)
{
    connect({{"3?AB", {"3ABX1Y777"}}, {"3?CD", {"3ERR"}}});
    auto repo = smallRepo();
    // An empty parameter name sends nothing and still counts as success.
    EXPECT_TRUE(m_device->DownloadOneParameter(repo.get(), GwString()));
    EXPECT_TRUE(m_link->sent.empty());
    // Only the one parameter is written, not its whole group.
    EXPECT_TRUE(m_device->DownloadOneParameter(repo.get(), GwString("ABY")));
    EXPECT_EQ(m_link->sent.back(), "3ABY100");

    // The raw reply of the group is returned, but only ABY takes its value from it.
    EXPECT_EQ(m_device->UploadOneParameter(repo.get(), GwString("ABY")), "3ABX1Y777");
    EXPECT_EQ(repo->value("ABY", true), "777");
    EXPECT_EQ(repo->value("ABX", true), "0");  // only the one parameter
    // CD is answered "3ERR", so the read fails with an empty string.
    EXPECT_EQ(m_device->UploadOneParameter(repo.get(), GwString("CDZ")), "");

    // `UploadView` succeeds only when every control's read succeeds. An empty list fails, while an
    // empty `DownloadView` below succeeds.
    EXPECT_TRUE(m_device->UploadView(repo.get(), {{"ABX", ""}, {"ABY", ""}}));
    EXPECT_FALSE(m_device->UploadView(repo.get(), {{"ABY", ""}, {"CDZ", ""}}));
    EXPECT_FALSE(m_device->UploadView(repo.get(), {{"CDZ", ""}, {"ABY", ""}}));  // every control must succeed
    EXPECT_FALSE(m_device->UploadView(repo.get(), {}));

    // The lambda reads `m_table` on each telegram, so this refusal applies at once. ABY now holds
    // "777" from the upload above, hence "3ABY777".
    m_table["3CDZ5"] = {"3ERR"};
    m_link->sent.clear();
    EXPECT_FALSE(m_device->DownloadView(repo.get(), {{"CDZ", ""}, {"ABY", ""}}));
    EXPECT_TRUE(sent(*m_link, "3ABY777"));  // every control is tried
    EXPECT_TRUE(m_device->DownloadView(repo.get(), {}));
}

// What comes before the query's own reply (the late reply of a telegram sent without waiting, a
// system message) is no value; a read that brings no reply of the group leaves the value as it was.
TEST_F(Transfer, OneParameterIsReadOnlyFromTheReplyOfItsGroup)
{
    // A case's `replies` are what the device sends, in order, for the one query "3?AB".
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        const char* value;  // "" when the read fails
    };
    const std::string own = "3ABX1Y777";
    const std::string system = "0042SYS-WARNING 12";
    const Case cases[] = {
        {"late mode reply first", {"13", own}, "777"},
        {"late replies and a system message first", {"11", system, "2TS", own}, "777"},
        {"another group's reply first", {"3CDZ7", own}, "777"},
        {"only a late reply", {"13"}, ""},
        {"more late replies than are read", {"13", "11", "13", "11", "13", "11", own}, ""},
    };
    // If this limit changes, the number of late replies before `own` in the last case must change
    // with it.
    static_assert(protocol::kMaxExtraReplies == 5);  // the last case reads six
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connect({{"3?AB", c.replies}});
        auto repo = smallRepo();
        // An empty expected value marks a case whose read must fail.
        const bool read = *c.value != 0;
        EXPECT_EQ(m_device->UploadOneParameter(repo.get(), GwString("ABY")), read ? own : std::string());
        // When the read fails, ABY keeps the value `smallRepo` gave it.
        EXPECT_EQ(repo->value("ABY", true), read ? c.value : "100");
    }
}

// ---------------------------------------------------------------- controller

// A controller with a gateway: "OCHNnn" switches the channel, each channel answers its own groups.
class Controller : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        m_link = makeScripted([this](const std::string& t) -> std::vector<std::string> {
            // A channel switch to the channel named in `m_sBroken` is refused with "ERR", and
            // `m_sChannel` stays where it was. The tests use this to check that nothing then goes
            // to the wrong device.
            if (t.rfind("OCHN", 0) == 0) {
                const std::string ch = t.substr(4);
                if (ch == m_sBroken)
                    return {"ERR"};
                // "OCHN32" brings the link back to the controller, which is channel "00".
                m_sChannel = ch == "32" ? "00" : ch;
                return {t};
            }
            // Only non-switch telegrams are logged, each tagged with the channel that was selected
            // when it arrived.
            log.push_back(m_sChannel + ":" + t);
            // The test's replies are keyed "channel:telegram", so the same query can get a
            // different answer on each channel.
            auto it = replies.find(m_sChannel + ":" + t);
            if (it != replies.end())
                return {it->second};
            if (t == "11" || t == "13" || t == "14" || t == "O1" || t == "O3")
                return {t};
            if (t.rfind("3", 0) == 0 && t.rfind("3?", 0) != 0)
                return {t};
            return {"ERR"};
        });
        // The controller interface is made directly. Initializing with an empty mode is enough for
        // the tests that do not call `Initialize` again with "11".
        m_device = std::make_unique<CKWR755If>();
        m_device->Initialize(m_link.get(), "");
    }

    // Tests clear the log between steps and then compare its last entry or look for entries in it.
    std::vector<std::string> log;  // channel:telegram, gateway switches left out
    // Only one reply per key is possible here, unlike the list of replies the Transfer fixture
    // allows.
    std::map<std::string, std::string> replies;
    std::string m_sChannel = "00";
    std::string m_sBroken;
    ScriptedPtr m_link;
    std::unique_ptr<CKWR755If> m_device;
};

// Names start with the channel in braces: one AB group per channel, and SZ only on channel "00".
std::unique_ptr<EwRepository> controllerRepo()
{
    auto repo = std::make_unique<EwRepository>();
    for (const char* ch : {"{00}", "{01}", "{02}"}) {
        auto* set = new EwDataSet(GwString(ch) + "AB");
        auto* x = new EwString(GwString(ch) + "ABX", "STRING");
        x->set_length("2");
        x->set_value("00", true);
        set->add_item(x);
        repo->add_item(set);
    }
    auto* sz = new EwDataSet("{00}SZ");
    auto* e = new EwString("{00}SZE", "STRING");
    e->set_length("1");
    e->set_value("1", true);
    sz->add_item(e);
    repo->add_item(sz);
    return repo;
}

TEST_F(Controller, GroupListOfAllChannels)
{
    // Each channel's groups get that channel's prefix and are joined in channel order 00, 01, 02.
    replies = {{"00:3?AP", "3AP00000AB,SZ,"}, {"01:3?AP", "3AP00000AB,"}, {"02:3?AP", "3AP00000CD,"}};
    EXPECT_EQ(m_device->GetParamGroupsOfDevice(), "{00}AB,{00}SZ,{01}AB,{02}CD,");
    // One channel's reply is one zero short of the others' "3AP00000" form. Because of that, the
    // whole list comes back empty rather than partial.
    replies["01:3?AP"] = "3AP0000";
    EXPECT_EQ(m_device->GetParamGroupsOfDevice(), "");
}

TEST_F(Controller, GroupsGoToTheirChannels)
{
    replies = {{"00:3?AB", "3ABX11"}, {"01:3?AB", "3ABX22"}, {"02:3?AB", "3ABX33"}, {"00:3?SZ", "3SZE2"}};
    auto repo = controllerRepo();
    // Each "{nn}" group is read on channel nn, and the reply carries no channel prefix.
    ASSERT_TRUE(m_device->UploadEntireParameterSet2Repo(nullptr, repo.get(), 0));
    EXPECT_EQ(repo->value("{00}ABX", true), "11");
    EXPECT_EQ(repo->value("{01}ABX", true), "22");
    EXPECT_EQ(repo->value("{02}ABX", true), "33");
    EXPECT_EQ(repo->value("{00}SZE", true), "2");

    log.clear();
    // The prefix is removed before the telegram is sent on its channel, and the device's reply is
    // returned.
    EXPECT_EQ(m_device->DownloadGroupToDevice("3{01}ABX22"), "3ABX22");
    EXPECT_EQ(log.back(), "01:3ABX22");
    log.clear();
    EXPECT_EQ(m_device->DownloadGroupToDevice("3{01}ABX23"), "3ABX23");
    EXPECT_EQ(log, (std::vector<std::string>{"01:3ABX23"}));  // same channel: no switching

    m_sBroken = "02";
    // When the switch to channel 02 is refused, the read returns an empty string.
    EXPECT_EQ(m_device->UploadGroupFromDevice("{02}AB"), "");
}

TEST_F(Controller, WholeUploadAndDownloadThroughTheBaseTransfer)
{
    replies = {{"00:3?AQ", "3AQC5V2.0000"}, {"00:3?AP", "3AP00000AB,SZ,"}, {"01:3?AP", "3AP00000AB,"},
               {"02:3?AP", "3AP00000AB,"}, {"00:3?AB", "3ABX11"}, {"01:3?AB", "3ABX22"},
               {"02:3?AB", "3ABX33"}, {"00:3?SZ", "3SZE2"}};
    // Initializing again with "11" reads the identity on channel 00. The two characters after
    // "3AQ" become the connected ID.
    ASSERT_TRUE(m_device->Initialize(m_link.get(), "11"));
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "C5");
    auto repo = controllerRepo();
    EwExtraCommands extras;
    ASSERT_TRUE(m_device->Upload(repo.get(), nullptr, &extras));
    EXPECT_EQ(repo->value("{02}ABX", true), "33");
    EXPECT_EQ(extras.item_list() ? extras.item_list()->size() : 0, 0);
    // After the upload, the last telegram puts the controller back into operation on channel 00.
    EXPECT_EQ(log.back(), "00:O1");

    log.clear();
    // Only channel 01's value changes. The download still writes every group, each on its own
    // channel, and stores permanently on every channel in mode 2.
    repo->set_value("{01}ABX", "44", true);
    EXPECT_TRUE(m_device->Download(repo.get(), nullptr, 2));
    for (const char* expected : {"00:3ABX11", "01:3ABX44", "02:3ABX33", "00:3SZE2", "00:3EEW", "01:3EEW", "02:3EEW"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
    // The link ends the download on the controller.
    EXPECT_EQ(m_sChannel, "00");
}

TEST_F(Controller, GroupsOnlyADeviceBehindTheGatewayKnowsGoBackToIt)
{
    // EF exists only on channel 01. The upload turns its reply into an extra line, and the
    // download has to send that line back on channel 01.
    replies = {{"00:3?AQ", "3AQC5V2.0000"}, {"00:3?AP", "3AP00000AB,SZ,"}, {"01:3?AP", "3AP00000AB,EF,"},
               {"02:3?AP", "3AP00000AB,"}, {"00:3?AB", "3ABX11"}, {"01:3?AB", "3ABX22"},
               {"02:3?AB", "3ABX33"}, {"00:3?SZ", "3SZE2"}, {"01:3?EF", "3EFQ17"}};
    ASSERT_TRUE(m_device->Initialize(m_link.get(), "11"));
    auto repo = controllerRepo();
    EwExtraCommands extras;
    // The queued answer closes the notice about groups the repository lacks.
    GwTest::queue_answer(17);
    ASSERT_TRUE(m_device->Upload(repo.get(), nullptr, &extras));
    log.clear();
    EXPECT_TRUE(m_device->Download(repo.get(), &extras, 1));
    EXPECT_NE(std::find(log.begin(), log.end(), "01:3EFQ17"), log.end());
    EXPECT_FALSE(anyBoxContains(ErrorHandler::warning(62)));
}

TEST_F(Controller, SingleParametersThroughTheHelpId)
{
    auto repo = controllerRepo();
    repo->set_value("{01}ABX", "42", true);
    repo->set_value("{02}ABX", "43", true);
    // The first field is ignored. The second lists prefixed names separated by ';', and each value
    // goes to its own channel.
    EXPECT_TRUE(m_device->DownloadOneParameter(repo.get(), ControlParam{"ignored", "{01}ABX;{02}ABX"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "01:3ABX42"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "02:3ABX43"), log.end());
    EXPECT_EQ(m_sChannel, "00");

    log.clear();
    m_sBroken = "01";
    // The switch to 01 is refused, and even the 02 value is not sent.
    EXPECT_FALSE(m_device->DownloadOneParameter(repo.get(), ControlParam{"", "{01}ABX;{02}ABX"}));
    EXPECT_TRUE(log.empty());  // nothing goes to the wrong device
    m_sBroken.clear();

    replies = {{"02:3?AB", "3ABX77"}};
    EXPECT_EQ(m_device->UploadOneParameter(repo.get(), ControlParam{"", "{02}ABX"}), "3ABX77");
    EXPECT_EQ(repo->value("{02}ABX", true), "77");

    log.clear();
    repo->set_value("{00}SZE", "2", true);
    EXPECT_TRUE(m_device->DownloadOneParameter(repo.get(), ControlParam{"", "{00}SZE"}));
    // A download of the controller's SZE is followed by "3OMR0000" on the controller and
    // "3TRO0000" on each device behind the gateway.
    for (const char* expected : {"00:3SZE2", "00:3OMR0000", "01:3TRO0000", "02:3TRO0000"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;

    // A device behind the gateway out of reach: its reset must not reach the controller instead.
    log.clear();
    m_sBroken = "01";
    EXPECT_FALSE(m_device->DownloadOneParameter(repo.get(), ControlParam{"", "{00}SZE"}));
    // If the failed switch left the link on 00, channel 01's reset would land on the controller.
    // The count checks that it never does.
    EXPECT_EQ(std::count(log.begin(), log.end(), "00:3TRO0000"), 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "02:3TRO0000"), log.end());
    EXPECT_EQ(m_sChannel, "00");
}

TEST_F(Controller, PermanentStorageOnEveryChannel)
{
    auto repo = controllerRepo();
    // 0 means every channel confirmed "3EEW". The later cases return 1 when any channel fails.
    EXPECT_EQ(m_device->StoreParameterPermanent(repo.get()), 0);
    for (const char* expected : {"00:3EEW", "01:3EEW", "02:3EEW"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;

    replies = {{"01:3EEW", "ERR"}};
    EXPECT_EQ(m_device->StoreParameterPermanent(repo.get()), 1);
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::TemporaryOnly);

    replies.clear();
    log.clear();
    m_sBroken = "01";
    EXPECT_EQ(m_device->StoreParameterPermanent(repo.get()), 1);
    // With channel 01 out of reach, the controller still gets exactly one "3EEW", and channel 02
    // is not checked.
    EXPECT_EQ(std::count(log.begin(), log.end(), "00:3EEW"), 1);  // never twice to the controller
}

TEST_F(Controller, BackgroundStringsOfBothDevices)
{
    replies = {{"01:2PL_DIAGN", "2PL_DIAGNaaaaaaa"}, {"02:2PL_DIAGN", "2PL_DIAGNbbbbbbb"}};
    // The result is built from the replies of both devices behind the gateway. Channel 00 is not
    // asked.
    EXPECT_EQ(m_device->UploadBGString("2PL_DIAGN"), "2PL_DIAGNaaaaaaaBbbbVbb");
    // If either device refuses, the whole string is empty.
    replies["02:2PL_DIAGN"] = "ERR";
    EXPECT_EQ(m_device->UploadBGString("2PL_DIAGN"), "");
    // A second device out of reach still leaves the gateway closed: the controller answers next.
    m_sBroken = "02";
    EXPECT_EQ(m_device->UploadBGString("2PL_DIAGN"), "");
    EXPECT_EQ(m_sChannel, "00");
    m_sBroken.clear();
    // No channel is selected any more after these reads.
    EXPECT_EQ(m_device->GetChannel(), "");
    // Operation is resumed on the controller, as the last log entry shows.
    EXPECT_TRUE(m_device->DeviceIntoOperation());
    EXPECT_EQ(log.back(), "00:O1");
}

}  // namespace
