// The network initialisation in the program's device-function window against the network
// controller of the simulator: the node table's rules as the user types, and one assignment per
// row with the controller's refusal named.

#include "WizardFixture.h"

#include "tools/ToolsConstants.h"

using namespace toolstest;

TEST_F(WizardTest, TheNodeTableTakesValidRowsAndTheControllerNamesARefusal)
{
    connectTo("WQE755", {{"05", "DXP73x"}, {"07", "DXP73x"}});
    auto window = makeWindow();
    std::vector<GwString> rows;
    GwTest::script_dialog(tools::kNodeTableDialog, [&](GwCore* d) {
        GwCore* node = d->child(tools::kNodeEdit);
        GwCore* serial = d->child(tools::kSerialEdit);
        GwCore* table = d->child(tools::kNodeTable);
        ASSERT_TRUE(node && serial && table);
        const auto insert = [&](const char* n, const char* s) {
            node->user_set_text(n);
            serial->user_set_text(s);
            GwTest::click(d->child("ID_INSERT"));
        };
        insert("5", "SNR00005");
        EXPECT_EQ(node->text(), "05");
        for (const auto& [n, s] : std::vector<std::pair<const char*, const char*>>{
                 {"25", "SNR00007"}, {"0", "SNR00007"}, {"7", "SNR0007"}, {"7", "SNR000077"}, {"7", "SNR|0007"},
                 {"05", "SNR00007"}, {"7", "SNR00005"}}) {
            SCOPED_TRACE(std::string(n) + " " + s);
            insert(n, s);
            EXPECT_EQ(table->item_count(), 1);
        }
        // The clash selected the row that holds the serial number.
        EXPECT_EQ(table->selected_item(), 0);
        insert("7", "SNR00009");  // a serial the controller does not know
        for (int i = 0; i < table->item_count(); ++i)
            rows.push_back(table->item_text(i));
        GwTest::click(d->child("ID_OK"));
    });
    const GwString refused = ErrorHandler::GetStr(tools::kInfSerialUnknown, "SetupInfos", "SNR00009") + "\n";
    EXPECT_EQ(runEntry(*window, "F_INIT_QZT", {{refused, "ID_OK"}, {info(tools::kInfInitWithErrors), "ID_OK"}}), 0u);
    EXPECT_EQ(m_bLeftSteps, 0u);
    EXPECT_EQ(rows, (std::vector<GwString>{"05|SNR00005", "07|SNR00009"}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"1S", "OSNN05SSNR00005", "OSNN07SSNR00009", "11"}));
    EXPECT_NE(dump().find("node 05=SNR00005\n"), std::string::npos);
    EXPECT_EQ(dump().find("node 07="), std::string::npos);
}
