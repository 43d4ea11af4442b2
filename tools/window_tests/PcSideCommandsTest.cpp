// The page commands that work on the PC side: the parameter-set copy (its rows reaching the
// device, its refusals), the reset of the code properties from the family's file, with and
// without that file, and the assistant's start from a page, with and without a device.

#include "ToolsFixture.h"

#include "core/EwRepository.h"
#include "pages/CDlgHandler.h"

using namespace toolstest;

namespace {

class PcSideCommandsTest : public ToolsTest {};

}  // namespace

TEST_F(PcSideCommandsTest, CopyingParameterSetsRefusesBadArgumentsAndAMissingPageUnsent)
{
    connectTo("MPT17x");
    struct Case {
        const char* text;
        GwString box;
    };
    const Case cases[] = {
        {"Copy_DPS:9_1", ErrorHandler::GetStr(563, "Errors", "9_1")},
        {"Copy_DPS:1", ErrorHandler::GetStr(563, "Errors", "1")},
        {"Copy_DPS:x_2", ErrorHandler::GetStr(563, "Errors", "x_2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mark();
        runText("Edit DPS", c.text);
        EXPECT_EQ(sent(), std::vector<std::string>{});
        EXPECT_EQ(boxes(), std::vector<GwString>{c.box});
    }
}

TEST_F(PcSideCommandsTest, CopyingASetCopiesTheShownRowsAndWritesThePage)
{
    connectTo("MPT17x");
    EwRepository* repository = doc()->GetRepository();
    CDlgHandler* dps = page("Edit DPS");
    ASSERT_NE(dps, nullptr);
    using Row = std::pair<const char*, const char*>;  // parameter, device value
    struct Case {
        const char* text;
        std::vector<Row> from;
        std::vector<Row> to;  // the same rows of the other set, with the values it must get
    };
    const Case cases[] = {
        {"Copy_DPS:1_2", {{"LKX", "0444"}, {"TDwJ", "1"}, {"TDwI", "2"}, {"IPP", "2"}},
         {{"DPbX", "0444"}, {"DPbJ", "1"}, {"DPbI", "2"}, {"DPbp", "2"}}},
        {"Copy_DPS:3_1", {{"DPcX", "0555"}, {"DPcJ", "0"}, {"DPcI", "1"}, {"DPcp", "1"}},
         {{"LKX", "0555"}, {"TDwJ", "0"}, {"TDwI", "1"}, {"IPP", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const auto& [name, value] : c.from)
            ASSERT_TRUE(repository->set_value(name, value, true)) << name;
        ASSERT_TRUE(dps->lesen());
        repository->ResetChanged();
        const std::string unshownRow = simValue("DPbY");  // the page has no widget of this row
        mark();
        runText("Edit DPS", c.text);
        for (const auto& [name, value] : c.to)
            EXPECT_EQ(simValue(name), value) << name;
        EXPECT_EQ(simValue("DPbY"), unshownRow);
        EXPECT_EQ(boxes(), std::vector<GwString>{});
    }

    // Unsaved changes and the answer No: nothing copied, nothing sent, no further box.
    ASSERT_TRUE(repository->set_value("LKX", "0777", true));
    ASSERT_TRUE(dps->lesen());
    repository->SetChanged();
    GwTest::queue_answer(17);
    mark();
    runText("Edit DPS", "Copy_DPS:1_2");
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(repository->value("DPbX", true), "0444");
    EXPECT_EQ(boxes().size(), 1u);  // the question alone
}

TEST_F(PcSideCommandsTest, ResettingTheCodePropertiesReadsTheFamilysFile)
{
    connectTo("MPT17x");
    EwRepository* repository = doc()->GetRepository();
    ASSERT_TRUE(repository->set_value("ATS", "1", false));
    repository->SetChanged();
    mark();
    // Cancel at the save question: nothing read, the changes kept.
    GwTest::queue_answer(15);
    runText("Edit Code Properties", "ResetCodeProp");
    EXPECT_EQ(repository->value("ATS", true), "1");
    EXPECT_TRUE(repository->HasChanged());

    GwTest::queue_answer(17);  // the save question: No
    mark();
    runText("Edit Code Properties", "ResetCodeProp");
    const auto shown = boxes();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), err(6)), 0);
    EXPECT_EQ(repository->value("ATS", true), "0");
    EXPECT_FALSE(repository->HasChanged());
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(PcSideCommandsTest, WithoutTheFileTheResetSaysSoOnceAndStillRereadsThePages)
{
    startDevice("DXP73x");
    const GwString data = dataCopy("DXP73x", [](const QString& dir) { QFile::remove(dir + "/3PRF1_code"); });
    connectProgram(data);
    EwRepository* repository = doc()->GetRepository();
    // A value the page has not shown yet; the active page (stored by the save question) is another.
    doc()->GetPageRoot()->ShowDialog("Edit Reading Pulse");
    CDlgHandler* other = page("Edit Reading Conf");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->lesen());
    const GwString stored = other->value("LKN") == "1" ? "2" : "1";
    ASSERT_TRUE(repository->set_value("LKN", stored, false));
    repository->SetChanged();
    GwTest::queue_answer(17);
    mark();
    runText("Edit Reading Conf", "ResetCodeProp");
    const auto texts = boxes();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), err(6)), 1);
    EXPECT_FALSE(repository->HasChanged());
    EXPECT_EQ(other->value("LKN"), stored);
}

TEST_F(PcSideCommandsTest, ConnectingRunsTheAssistantAndSetsTheConnectionUpAnew)
{
    const GwString marker = path("assistant-runs");
    const auto runs = [&] {
        QFile file(QString::fromStdString(marker.str()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    gb_InitMgr->WriteReg("AssistantProgram", markerProgram("assistant.sh", marker, 3));

    // Without a device (nothing listens on the seeded port) the command runs all the same.
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    runText("Edit Reading Conf", "CONNECT_TO_DEVICE");
    EXPECT_EQ(runs(), "run\n");
    EXPECT_NE(doc()->GetInterface()->ConnectionState(), 2);
    m_frame.reset();
    gw_def_mgr()->reset();

    connectTo("MPT17x");
    runText("Edit Quickstart", "CONNECT_TO_DEVICE");
    EXPECT_EQ(runs(), "run\nrun\n");
    EXPECT_EQ(doc()->GetInterface()->ConnectionState(), 2);
    // The new connection carries the next command.
    mark();
    runText("Edit Quickstart", "2DEL_IMG");
    EXPECT_EQ(sent(), std::vector<std::string>{"2DEL_IMG"});
}
