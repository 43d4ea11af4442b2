// The network initialisation in the program's device-function window against the network
// controller of the simulator: the node table's rules as the user types, its files saved and
// loaded (a loaded row checked like a typed one), and one assignment per row with the controller's
// refusal named.

#include "WizardFixture.h"

#include "tools/ToolsConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace toolstest;

TEST_F(WizardTest, TheNodeTableTakesValidRowsAndTheControllerNamesARefusal)
{
    // The controller's network holds nodes 05 and 07, both of type DXP73x; the rows typed below
    // assign serial numbers to these node numbers.
    connectTo("WQE755", {{"05", "DXP73x"}, {"07", "DXP73x"}});
    auto window = makeWindow();
    std::vector<GwString> rows;
    // The script runs only when runEntry below opens the node-table dialog, so the rows are copied
    // out here and compared after the entry returns.
    GwTest::script_dialog(tools::kNodeTableDialog, [&](GwCore* d) {
        GwCore* node = d->child(tools::kNodeEdit);
        GwCore* serial = d->child(tools::kSerialEdit);
        GwCore* table = d->child(tools::kNodeTable);
        ASSERT_TRUE(node && serial && table);
        // Types the node number and the serial as a user would, then presses Insert; the table
        // decides from the typed fields and the rows it already holds whether a row is added.
        const auto insert = [&](const char* n, const char* s) {
            node->user_set_text(n);
            serial->user_set_text(s);
            GwTest::click(d->child("ID_INSERT"));
        };
        insert("5", "SNR00005");
        // A single digit is padded on insert: "5" becomes "05", the form every row and telegram
        // below uses.
        EXPECT_EQ(node->text(), "05");
        // Each pair must be refused, leaving the one row: nodes 25 and 0 are out of range, SNR0007
        // is one character short and SNR000077 one too long, a "|" would split the "node|serial"
        // row text, node 05 is already taken, and SNR00005 is already assigned.
        for (const auto& [n, s] : std::vector<std::pair<const char*, const char*>>{
                 {"25", "SNR00007"}, {"0", "SNR00007"}, {"7", "SNR0007"}, {"7", "SNR000077"}, {"7", "SNR|0007"},
                 {"05", "SNR00007"}, {"7", "SNR00005"}}) {
            SCOPED_TRACE(std::string(n) + " " + s);
            insert(n, s);
            EXPECT_EQ(table->item_count(), 1);
        }
        // The clash selected the row that holds the serial number.
        EXPECT_EQ(table->selected_item(), 0);
        // The table accepts this row because its form is right; the refusal comes only from the
        // controller when the row is sent.
        insert("7", "SNR00009");  // a serial the controller does not know
        for (int i = 0; i < table->item_count(); ++i)
            rows.push_back(table->item_text(i));
        GwTest::click(d->child("ID_OK"));
    });
    const GwString refused = ErrorHandler::GetStr(tools::kInfSerialUnknown, "SetupInfos", "SNR00009") + "\n";
    // runEntry expects these two boxes in this order, each answered with OK: first the
    // controller's refusal naming the serial, then the note that the initialisation ended with
    // errors.
    EXPECT_EQ(runEntry(*window, "F_INIT_QZT", {{refused, "ID_OK"}, {info(tools::kInfInitWithErrors), "ID_OK"}}), 0u);
    EXPECT_EQ(m_bLeftSteps, 0u);
    EXPECT_EQ(rows, (std::vector<GwString>{"05|SNR00005", "07|SNR00009"}));
    // "1S" comes first, then one "OSNN" telegram per row in table order (node, then "S" and the
    // serial), and "11" last; the refused row is sent like the accepted one.
    EXPECT_EQ(sent(), (std::vector<std::string>{"1S", "OSNN05SSNR00005", "OSNN07SSNR00009", "11"}));
    // Only the accepted assignment reaches the simulator's state, and node 07 gets no entry there.
    EXPECT_NE(dump().find("node 05=SNR00005\n"), std::string::npos);
    EXPECT_EQ(dump().find("node 07="), std::string::npos);
}

TEST_F(WizardTest, TheNodeTableGoesThroughItsFilesCheckedLikeTypedRows)
{
    connectTo("WQE755", {{"05", "DXP73x"}, {"07", "DXP73x"}});
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // Writes the given bytes into a file of the temporary folder and returns its path; the folder
    // and its files are removed when the test ends.
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return GwString(files.filePath(name).toStdString());
    };
    // This file is not written here; the first save creates it.
    const GwString saved(files.filePath("net.nti").toStdString());
    const GwString noSection = write("other.nti", "[Other]\nSNR00005=05\n");
    // A serial with a control byte, one that would split the row, a node out of range, a short serial.
    const GwString hostile =
        write("hostile.nti", "[Network Init]\nSNR00005=5\nSNR\x01" "0006=06\nSNR|0008=08\nSNR00009=25\nSNR0001=01\n");
    ASSERT_TRUE(QDir().mkpath(files.filePath("taken.nti")));  // a folder where the file should go
    const GwString taken(files.filePath("taken.nti").toStdString());

    auto window = makeWindow();
    std::vector<GwString> reloaded;
    std::vector<GwString> afterNoSection;
    std::vector<GwString> afterHostile;
    std::vector<GwString> shown;
    std::string readBack;
    GwTest::script_dialog(tools::kNodeTableDialog, [&](GwCore* d) {
        GwCore* table = d->child(tools::kNodeTable);
        const auto rows = [&] {
            std::vector<GwString> texts;
            for (int i = 0; i < table->item_count(); ++i)
                texts.push_back(table->item_text(i));
            return texts;
        };
        const auto insert = [&](const char* n, const char* s) {
            d->child(tools::kNodeEdit)->user_set_text(n);
            d->child(tools::kSerialEdit)->user_set_text(s);
            GwTest::click(d->child("ID_INSERT"));
        };
        // Queues the path that the next file dialog returns, then presses the button that opens
        // it.
        const auto choose = [&](const GwString& file, const char* button) {
            GwTest::queue_file(file);
            GwTest::click(d->child(button));
        };
        insert("7", "SNR00007");
        insert("5", "SNR00005");
        choose(saved, "ID_SAVE");
        // A second reader checks the saved file: the serials are the keys of the "Network Init"
        // section and the two-digit nodes are the values, in the order the rows were inserted.
        readBack = readByConfigparser(saved, "Network Init", "SNR00007,SNR00005");
        table->select_item(0);
        // Deleting the first row leaves only 05|SNR00005, so the load below must bring 07 back.
        GwTest::click(d->child("ID_DELETE"));
        EXPECT_EQ(table->item_count(), 1);
        // After the load the rows follow the file's order, 07 before 05, not the order of the row
        // left in the table.
        choose(saved, "ID_LOAD");
        reloaded = rows();
        // Boxes are counted from here so that only the three raised by the failing save and the
        // two loads are collected.
        const std::size_t before = GwTest::boxes().size();
        // A folder sits at this path, so the save fails with one box and the folder is left as it
        // was.
        choose(taken, "ID_SAVE");
        // A file without the "Network Init" section brings an info box and leaves the table
        // unchanged.
        choose(noSection, "ID_LOAD");
        afterNoSection = rows();
        // Only "SNR00005=5" passes the checks a typed row gets: the table ends with that row
        // alone, and one box lists the skipped rows.
        choose(hostile, "ID_LOAD");
        afterHostile = rows();
        for (std::size_t i = before; i < GwTest::boxes().size(); ++i)
            shown.push_back(GwTest::boxes()[i].text);
        GwTest::click(d->child("ID_OK"));
    });
    // The entry expects a single box with empty text, answered with OK.
    EXPECT_EQ(runEntry(*window, "F_INIT_QZT", {{GwString(), "ID_OK"}}), 0u);
    EXPECT_EQ(readBack, "SNR00007=07;SNR00005=05");
    EXPECT_EQ(reloaded, (std::vector<GwString>{"07|SNR00007", "05|SNR00005"}));
    EXPECT_EQ(afterNoSection, reloaded);
    EXPECT_EQ(afterHostile, std::vector<GwString>{"05|SNR00005"});  // "5" loads as "05"
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], err(tools::kErrFileNotWritten) + " " + taken);
    EXPECT_TRUE(QFileInfo(files.filePath("taken.nti")).isDir());
    EXPECT_EQ(shown[1], info(tools::kInfNtiNoSection));
    EXPECT_TRUE(shown[2].startsWith(ErrorHandler::GetStr(tools::kErrNtiRowsSkipped, "Errors", hostile))) << shown[2];
    for (const char* named : {"SNR|0008", "SNR00009 = 25", "SNR0001 = 01"})
        EXPECT_TRUE(shown[2].contains(named)) << named;
    // Only the one row left from the hostile file is sent between "1S" and "11".
    EXPECT_EQ(sent(), (std::vector<std::string>{"1S", "OSNN05SSNR00005", "11"}));
}
