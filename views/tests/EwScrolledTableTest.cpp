// Tables of words, cells of other widgets in their rows, and packed code lists.

#include "ControlsFixture.h"

#include "core/InitMgr.h"
#include "kit/GwProfile.h"
#include "views/EwComplexListCtrl.h"
#include "views/EwScrolledTable.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Checks three list views on a Tables page. A scrolled table turns a space-separated value into
// one row per word, and descriptor widgets park their own values in those rows. Complex lists
// unpack a length-prefixed string of fixed-width codes into rows with a comment column, which is
// read from the CodeVerifier.prf table. Each test binds views to named children and either sets
// values or adds items straight to the widget. It then compares the joined row texts with value().
// The code table is also read both through GwProfile and through Python's configparser, and the
// two readings must agree.
class EwScrolledTableTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        open("Tables");
    }
    // Puts a newline after every item, so an empty list gives an empty string.
    GwString rows(const char* list) const
    {
        GwString joined;
        const GwCore* l = child(list);
        for (int i = 0; i < l->item_count(); ++i)
            joined += l->item_text(i) + "\n";
        return joined;
    }
    // As the code-verification page binds its lists.
    EwComplexListCtrl* countries() { return bind<EwComplexListCtrl>("CV_CO", GwString("Countries"), 1800, 2, 3, '\0'); }
    EwComplexListCtrl* identifiers()
    {
        // Uses a three-digit length prefix and the separator J, which the identifier rows show
        // after each code.
        return bind<EwComplexListCtrl>("CV_DI", GwString("Data identifier"), 300, 3, 0, 'J');
    }
};

TEST_F(EwScrolledTableTest, WordsBecomeRows)
{
    auto* table = bind<EwScrolledTable>("TAB");
    // A run of spaces separates words like a single space. value() writes each row back followed
    // by one space.
    EXPECT_TRUE(table->set_value("A  B C"));
    EXPECT_EQ(rows("TAB"), GwString("A\nB\nC\n"));
    EXPECT_EQ(table->value(), GwString("A B C "));
    EXPECT_FALSE(child("TAB")->is_editable());
    EXPECT_TRUE(table->set_value(""));
    EXPECT_EQ(table->value(), GwString());
}

TEST_F(EwScrolledTableTest, WidgetsKeepTheirValuesInTheRowOfTheirText)
{
    auto* table = bind<EwScrolledTable>("TAB");
    auto* first = bind<EwTableDescr>("X1", table);
    auto* second = bind<EwTableDescr>("X2", table);
    auto* third = bind<EwTableDescr>("X3", table);
    auto* noRow = bind<EwTableDescr>("NOROW", table);
    // Sorting is set to column 2 so the test can see that writing into the rows leaves it as it
    // was.
    child("TAB")->set_sorting(2, 0);
    table->set_value("W X");
    EXPECT_TRUE(first->set_value("one"));
    EXPECT_TRUE(second->set_value("t|wo"));
    // Each widget's value is appended to its row as a value|id pair. A '|' inside the value
    // becomes '/' so that it cannot split the row.
    EXPECT_EQ(rows("TAB"), GwString("W\nX|one|X1|t/wo|X2\n"));
    EXPECT_EQ(first->value(), GwString("one"));
    EXPECT_EQ(second->value(), GwString("t/wo"));
    EXPECT_EQ(child("TAB")->sorting(), 2) << "sorting is restored";

    // No free pair left, or no row at all: the value stays on the widget.
    EXPECT_TRUE(third->set_value("three"));
    EXPECT_EQ(third->value(), GwString("three"));
    EXPECT_TRUE(noRow->set_value("q"));
    EXPECT_EQ(noRow->value(), GwString("q"));
    // A widget with no row keeps its value in its own user data.
    EXPECT_EQ(child("NOROW")->user_data().text(), GwString("q"));

    // A descriptor built without a table has nowhere to store, so set_value fails and value() is
    // empty.
    EwTableDescr loose(child("X1"));
    EXPECT_FALSE(loose.set_value("x"));
    EXPECT_EQ(loose.value(), GwString());
}

struct PackedCase {
    const char* value;
    bool complete;
    const char* rows;
    const char* packed;
};

TEST_F(EwScrolledTableTest, CountriesWithExtraColumn)
{
    // Here each entry is five characters, a two-character code followed by a three-character
    // column, behind a four-digit length, so 0010 covers DE123 and FR321. A code shorter than two
    // characters is padded with '_'. set_value returns false when the prefix is not a number, when
    // it promises more data than is present, or when the last entry is short. In those cases the
    // packed value is rebuilt from the rows with a corrected length and '_' padding.
    const PackedCase cases[] = {
        {"0010DE123FR321", true, "DE|123|Germany\nFR|321|France\n", "0010DE123FR321"},
        {"0005X_999", true, "X|999|\n", "0005X_999"},
        {"0000", true, "", "0000"},
        {"", false, "", "0000"},
        {"0015DE123FR321", false, "DE|123|Germany\nFR|321|France\n", "0010DE123FR321"},  // promises a third
        {"0010DE123FR3", false, "DE|123|Germany\nFR|3|France\n", "0010DE123FR3__"},  // a short last entry
        {"00x5DE123", false, "", "0000"},
    };
    auto* list = countries();
    // The width of the length prefix follows from the 1800-character bound: four digits.
    EXPECT_EQ(list->MaxLenLen(), 4);
    for (const PackedCase& c : cases) {
        EXPECT_EQ(list->set_value(c.value), c.complete) << c.value;
        EXPECT_EQ(rows("CV_CO"), GwString(c.rows)) << c.value;
        EXPECT_EQ(list->value(), GwString(c.packed)) << c.value;
    }
    // Malformed input is reported only through the return value, and no message box opens.
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(EwScrolledTableTest, DataIdentifiersWithSeparator)
{
    // Codes are packed as three digits without the J. The row drops the leading zeros and appends
    // the J, so 001 shows as 1J, 025 as 25J and 000 as a bare J.
    const PackedCase cases[] = {
        {"006001025", true, "1J|License plate of a unit of shipment\n25J|Unique license plate of a product package\n", "006001025"},
        {"003000", true, "J|License plate of a transport unit\n", "003000"},
        {"003030", true, "30J|\n", "003030"},
    };
    auto* list = identifiers();
    EXPECT_EQ(list->MaxLenLen(), 3);
    for (const PackedCase& c : cases) {
        EXPECT_EQ(list->set_value(c.value), c.complete) << c.value;
        EXPECT_EQ(rows("CV_DI"), GwString(c.rows)) << c.value;
        EXPECT_EQ(list->value(), GwString(c.packed)) << c.value;
    }
}

TEST_F(EwScrolledTableTest, PackingNeverShiftsEntries)
{
    auto repo = std::make_unique<EwRepository>();
    auto* list = countries();
    GwCore* widget = child("CV_CO");
    // These items go straight into the widget, bypassing set_value.
    widget->add_item("DEU|12345|overlong");
    widget->add_item("F|7|short");
    // Packing cuts DEU|12345 to its fixed widths, DE and 123, and pads F|7 to F_ and 7__. Every
    // entry therefore keeps its five-character slot.
    EXPECT_EQ(list->value(), GwString("0010DE123F_7__"));
    // The overlong entry fails the range check, which colours the list red.
    EXPECT_FALSE(list->CheckRange(repo.get()));
    EXPECT_EQ(widget->foreground(), [] { GwPixel p = 0; GwCore::colour_by_name("red", &p); return p; }());

    // The prefix width bounds the data: 300 characters of three-character codes hold 100 entries.
    auto* ids = identifiers();
    // 101 three-character entries would need 303 characters. Packing stops at the 300-character
    // bound, so exactly 100 entries remain behind the three-digit prefix.
    for (int i = 0; i < 101; ++i)
        child("CV_DI")->add_item(GwString::number(i % 90 + 1) + "J|");
    const GwString packed = ids->value();
    EXPECT_EQ(packed.left(3), GwString("300"));
    EXPECT_EQ(packed.length(), 303);
}

TEST_F(EwScrolledTableTest, CommentsExplainTheCodesOfTheTable)
{
    auto* list = identifiers();
    list->set_value("003030");  // "30P" is an item, "30J" is not in the table
    // Column 1 holds the comment, and a code that is not in the table gets an empty one.
    EXPECT_EQ(child("CV_DI")->item_text(0, 1), GwString());
    auto* agencies = bind<EwComplexListCtrl>("CV_CO", GwString("Issuing Agencies"), 300, 3, 0, '\0');
    // The same widget is bound again, this time to the Issuing Agencies section. The trailing '_'
    // of LA_ is padding and does not appear in the row.
    agencies->set_value("006ABCLA_");
    EXPECT_EQ(rows("CV_CO"), GwString("ABC|Demo agency for sample codes\nLA|Logistics association\n"));
}

TEST_F(EwScrolledTableTest, AMissingCodeTableIsReportedAndTheCodesStillShow)
{
    QTemporaryDir empty;
    const GwString kept = gb_InitMgr->data_dir();
    // The data directory is empty only while the list is bound, which is when the table is looked
    // up. It is restored before any assertion could return early.
    gb_InitMgr->SetDataDir(GwString::fromQString(empty.path()));
    auto* list = countries();
    gb_InitMgr->SetDataDir(kept);
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, GwString("Fatal Error: Code-Verifier table file not found"));
    // Without the table the codes still unpack, and only the comment column stays empty.
    EXPECT_TRUE(list->set_value("0005DE276"));
    EXPECT_EQ(rows("CV_CO"), GwString("DE|276|\n"));
}

TEST_F(EwScrolledTableTest, CodeTableReadsTheSameInPythonsConfigParser)
{
    const GwString path = gb_InitMgr->data_file("CodeVerifier.prf");
    GwProfile table;
    ASSERT_TRUE(table.read(path));
    QProcess python;
    // configparser is set up to read the way GwProfile does: ':' as the only delimiter, '!' and
    // '#' as comment prefixes, keys in their own case, no interpolation and Latin-1 text. Each
    // entry prints as section|key|text after its first colon.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import configparser,sys\n"
                  "c=configparser.ConfigParser(delimiters=(':',),comment_prefixes=('!','#'),interpolation=None)\n"
                  "c.optionxform=str\n"
                  "c.read(sys.argv[1],encoding='latin-1')\n"
                  "for s in c.sections():\n"
                  "  for k,v in c[s].items(): print(s+'|'+k+'|'+v.split(':',1)[-1])",
                  path.toQString()});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QStringList lines = QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 20);
    int compared = 0;
    for (const char* section : {"Countries", "Data identifier", "Issuing Agencies"}) {
        ASSERT_TRUE(table.select(section)) << section;
        for (int i = 0; i < table.entry_count(); ++i) {
            const GwString value = table.value(i);
            const int colon = value.find(':');
            // As in the script, the comment is what follows the first colon, or the whole value
            // when there is no colon.
            const GwString comment = colon < 0 ? value : value.mid(colon + 1);
            const QString line = QString::fromLatin1(section) + "|" + table.key(i).toQString() + "|" + comment.toQString();
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
            ++compared;
        }
    }
    // Equal counts mean Python found no entries beyond the ones GwProfile listed in the three
    // sections.
    EXPECT_EQ(compared, lines.size());
}

}  // namespace
