// The operating-data dialog of the running program against the simulator, opened as the menu
// opens it: resetting one counter or a list of them, sending the user text, the question before
// leaving with an unsent text, a refused text, and the dialog offline. Each switch into "14" is
// the interface's: "11" to synchronise, then "14".

#include "ToolsFixture.h"

#include "core/ErrorHandler.h"
#include "kit/GwCore.h"

using namespace toolstest;

namespace {

class OperatingDataTest : public ToolsTest {
protected:
    // Opens the dialog through the document; the script runs while it is shown.
    void openOperatingData(GwTest::Script script)
    {
        GwTest::script_dialog("Operating Data", [&](GwCore* d) {
            script(d);
            if (d->is_visible())
                d->hide();
        });
        doc()->OperatingData();
    }

    // The telegrams since the mark, without the reads of the operating data.
    std::vector<std::string> requests() const
    {
        std::vector<std::string> out;
        for (const std::string& t : sent())
            if (t.rfind("4?", 0) != 0)
                out.push_back(t);
        return out;
    }
    long reads() const
    {
        const auto all = sent();
        return std::count_if(all.begin(), all.end(), [](const std::string& t) { return t.rfind("4?", 0) == 0; });
    }
};

}  // namespace

TEST_F(OperatingDataTest, ResetsGoOutInTheOperatingDataModeAndKeepAnEditedUserText)
{
    connectTo("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) { d.opData().setField("CCg", "00001234"); });
    openOperatingData([&](GwCore* d) {
        EXPECT_EQ(d->child("CCg")->text(), "00001234");
        EXPECT_TRUE(d->child("RCCg")->is_enabled());
        GwCore* text = d->child("TXu");
        text->set_text(GwString());
        ASSERT_TRUE(GwTest::type(text, "edited"));
        mark();
        ASSERT_TRUE(GwTest::click(d->child("RCCg")));
        EXPECT_EQ(requests(), (std::vector<std::string>{"11", "14", "4RCCg", "11"}));
        EXPECT_GE(reads(), 5);
        EXPECT_EQ(d->child("CCg")->text(), "00000000");
        EXPECT_TRUE(text->text().contains("edited")) << text->text();

        // A list with an empty item: two telegrams, no bare "4".
        mark();
        d->child("RESET_ALL")->set_ud_text("RDDt,,RDDc,");
        ASSERT_TRUE(GwTest::click(d->child("RESET_ALL")));
        EXPECT_EQ(requests(), (std::vector<std::string>{"11", "14", "4RDDt", "4RDDc", "11"}));
        // Leaving without sending: the question; No sends nothing.
        mark();
        GwTest::queue_answer(17);
        ASSERT_TRUE(GwTest::click(d->child("ID_OK")));
        EXPECT_FALSE(d->is_visible());
    });
    // "No" sent nothing: the device keeps its own text.
    EXPECT_EQ(m_server->dumpState().find("O TXu=edited"), std::string::npos);
}

TEST_F(OperatingDataTest, LeavingWithAnUnsentTextAsksAndYesSendsIt)
{
    connectTo("DXP73x");
    openOperatingData([&](GwCore* d) {
        GwCore* text = d->child("TXu");
        text->set_text(GwString());
        ASSERT_TRUE(GwTest::type(text, "Line 4 north"));
        mark();
        GwTest::queue_answer(10);
        ASSERT_TRUE(GwTest::click(d->child("ID_OK")));
        EXPECT_FALSE(d->is_visible());
        EXPECT_EQ(requests(), (std::vector<std::string>{"11", "14", "4TXuLine 4 north", "11"}));
    });
    const auto& all = GwTest::boxes();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().title, ErrorHandler::warning(14));
    EXPECT_EQ(all.back().text, ErrorHandler::warning(15));
    EXPECT_NE(m_server->dumpState().find("O TXu=Line 4 north"), std::string::npos);
}

TEST_F(OperatingDataTest, ATextWithAControlCharacterIsRefusedAndNothingIsSent)
{
    connectTo("DXP73x");
    openOperatingData([&](GwCore* d) {
        GwCore* text = d->child("TXu");
        text->set_text("AB\x03" "CD");
        ASSERT_TRUE(GwTest::type(text, "X"));
        ASSERT_TRUE(text->text().contains("\x03"));
        mark();
        ASSERT_TRUE(GwTest::click(d->child("TXUBUTTON")));
        EXPECT_EQ(requests(), std::vector<std::string>{});
        GwPixel red = 0;
        ASSERT_TRUE(GwCore::colour_by_name("red", &red));
        EXPECT_EQ(text->background(), red);
        // Leaving with it: Yes keeps the dialog open for the text to be mended.
        GwTest::queue_answer(10);
        ASSERT_TRUE(GwTest::click(d->child("ID_OK")));
        EXPECT_TRUE(d->is_visible());
        EXPECT_EQ(requests(), std::vector<std::string>{});
    });
}

TEST_F(OperatingDataTest, OfflineTheButtonsAreDisabledAndNothingIsSent)
{
    connectTo("DXP73x");
    m_server.reset();  // the device is gone
    bool anyEnabled = true;
    openOperatingData([&](GwCore* d) {
        anyEnabled = false;
        for (const char* name : {"TXUBUTTON", "RESET_ALL", "RDDt", "RCCg", "RCCy"})
            anyEnabled = anyEnabled || d->child(name)->is_enabled();
        EXPECT_FALSE(GwTest::click(d->child("RCCg")));
    });
    EXPECT_FALSE(anyEnabled);
    const auto texts = boxes();
    EXPECT_NE(std::find(texts.begin(), texts.end(), ErrorHandler::GetInfStr(69)), texts.end());
}
