// Numbers shown scaled, and lengths shown in the unit in force.

#include "ControlsFixture.h"
#include "ScopedSettingsFile.h"

#include "core/InitMgr.h"
#include "views/EwScaledCtrlVw.h"

#include <QProcess>

namespace {

// Checks two edit views on a Numbers page. The first is a scaled control that shows a stored
// integer multiplied by a whole factor and divides typed text back. The second is a length field
// that shows a value in hundredths of a millimetre either as is or in inches, whichever unit
// gb_InitMgr has set. Each test binds a view to a named child of the page and drives it through
// set_value or simulated typing. It then reads back value(), the field text and any message boxes.
// The inch rounding is also compared against a small Python script run as a separate process.
class EwScaledCtrlVwTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_settings = std::make_unique<ScopedSettingsFile>();
        // A failed ASSERT in SetUp stops the test before the page is opened.
        ASSERT_TRUE(m_settings->valid());
        open("Numbers");
    }
    void TearDown() override
    {
        // Released before the base teardown, the reverse of the order in SetUp.
        m_settings.reset();
        ControlsTest::TearDown();
    }

    // As the pages bind a reading distance in 1/100 mm.
    EwScaledEdtBtn* bindDistance()
    {
        // 2540 hundredths of a millimetre make one inch, so a stored 2540 shows as 1 in INCH mode.
        return bind<EwScaledEdtBtn>("LKX", 2540.0, GwString("1/100mm"), GwString("inch"), 4, 1.0);
    }
    // What the user sees after typing into the emptied field.
    static void retype(GwCore* field, const char* text)
    {
        // Emptying the field and moving the cursor to 0 makes the typed text the whole content.
        // value() then sees exactly the typed string.
        field->set_text("");
        field->set_cursor_position(0);
        ASSERT_TRUE(GwTest::type(field, text));
    }

    std::unique_ptr<ScopedSettingsFile> m_settings;
};

TEST_F(EwScaledCtrlVwTest, WholeFactorAndTruncatingDivision)
{
    auto* scaled = bind<EwScaledCtrlVw>("SCF", 10);
    GwCore* field = child("SCF");
    // With factor 10, the stored 12 shows as 12 * 10 = 120.
    EXPECT_TRUE(scaled->set_value("12"));
    EXPECT_EQ(field->text(), GwString("120"));
    // Typed text is divided by the factor and truncated toward zero, so 129 gives 12 and -129
    // gives -12. Text that is not a number and an empty field both give 0.
    const std::pair<const char*, const char*> typed[] = {{"129", "12"}, {"-129", "-12"}, {"abc", "0"}, {"", "0"}};
    for (const auto& [shown, value] : typed) {
        retype(field, shown);
        EXPECT_EQ(scaled->value(), GwString(value)) << shown;
    }
}

TEST_F(EwScaledCtrlVwTest, AZeroFactorIsReportedOnceAndActsAsOne)
{
    auto* scaled = bind<EwScaledCtrlVw>("SCF", 0);
    auto* length = bind<EwScaledEdtBtn>("LKX", 25.4, GwString("mm"), GwString("inch"), 2, 0.0);
    // Each view reports its zero factor in one message box when it is bound, and the first box
    // names SCF.
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_TRUE(GwTest::boxes()[0].text.contains("SCF"));
    // The zero factor acts as 1, so the value passes through unchanged, and using the views opens
    // no further box.
    EXPECT_TRUE(scaled->set_value("7"));
    EXPECT_EQ(scaled->value(), GwString("7"));
    EXPECT_TRUE(length->set_value("7"));
    EXPECT_EQ(length->value(), GwString("7"));
    EXPECT_EQ(GwTest::boxes().size(), 2u);
}

struct UnitCase {
    const char* unit;
    const char* value;  // set_value
    const char* shown;  // the field
};

TEST_F(EwScaledCtrlVwTest, HundredthsOfAMillimetreOrInches)
{
    // In METRIC the value shows without leading zeros, so 0100 becomes 100. In INCH it is divided
    // by 2540 and kept to four decimals: 1000 gives 0.3937 and 1 gives 0.0004. An empty value
    // shows empty in both units.
    const UnitCase cases[] = {
        {"METRIC", "1000", "1000"}, {"METRIC", "0100", "100"}, {"INCH", "1000", "0.3937"},
        {"INCH", "2540", "1"},      {"INCH", "1", "0.0004"},   {"INCH", "0", "0"},
        {"INCH", "", ""},           {"METRIC", "", ""},
    };
    auto* distance = bindDistance();
    for (const UnitCase& c : cases) {
        // The unit is switched before each set_value, so every case shows its stored value in the
        // unit now in force.
        gb_InitMgr->set_unit(c.unit);
        EXPECT_TRUE(distance->set_value(c.value)) << c.unit << " " << c.value;
        EXPECT_EQ(child("LKX")->text(), GwString(c.shown)) << c.unit << " " << c.value;
        EXPECT_EQ(child("LKX_L")->text(), GwString(GwString(c.unit) == "METRIC" ? "1/100mm" : "inch"));
        if (*c.value) {  // the empty value leaves the format alone
            // The field's format type differs between the metric and the inch display.
            EXPECT_EQ(child("LKX")->format_type(), GwString(c.unit) == "METRIC" ? 2 : 3) << c.value;
        }
    }
    // Typed back in inches: to the nearest hundredth of a millimetre, an exact half going down.
    const std::pair<const char*, const char*> typed[] = {
        {"0.3937", "1000"}, {"0.0002", "1"}, {"0.0004", "1"}, {"0.0001", "0"}, {"1", "2540"}, {"", "0"},
    };
    // Every typed case is read back while INCH is in force.
    gb_InitMgr->set_unit("INCH");
    distance->set_value("1");
    // The inches are multiplied by 2540 and rounded. For example, 0.0002 inch is 0.508 hundredths,
    // which gives 1, and 0.0001 is 0.254, which gives 0.
    for (const auto& [shown, value] : typed) {
        retype(child("LKX"), shown);
        EXPECT_EQ(distance->value(), GwString(value)) << shown;
    }
    gb_InitMgr->set_unit("METRIC");
    // In METRIC, reading back keeps the text as it is, fraction included, with no rounding.
    EXPECT_EQ(distance->ConvertForGet("12.5"), GwString("12.5"));
    EXPECT_EQ(distance->GetUnitText(), GwString("1/100mm"));
}

TEST_F(EwScaledCtrlVwTest, InchRoundingAgreesWithPythonsCeil)
{
    const char* values[] = {"0", "1", "2", "3", "127", "635", "1000", "1270", "2539", "2540", "12345", "99999"};
    const char* shown[] = {"0.0001", "0.0002", "0.00025", "0.0005", "0.05", "0.3937", "1.2345", "3.93695"};
    gb_InitMgr->set_unit("INCH");
    auto* distance = bindDistance();
    // Values are divided by 2540, scaled by 10^4 and rounded with an exact half going down, ceil(x
    // - 0.5). For 1, that is ceil(3.937 - 0.5) = 4, giving 0.0004. Shown inches are multiplied by
    // 2540 and rounded by ceil(x + 0.5) - 1. For 0.00025, that is ceil(0.635 + 0.5) - 1 = 1.
    QStringList arguments{"-c",
                          "import math,sys\n"
                          "vals,shown=sys.argv[1].split(),sys.argv[2].split()\n"
                          "for v in vals: print('%.15g' % (math.ceil(float(v)/2540.0*10**4-0.5)/10**4))\n"
                          "for s in shown: print('%.15g' % (math.ceil(float(s)*2540.0+0.5)-1))"};
    QString joinedValues, joinedShown;
    for (const char* v : values)
        joinedValues += QString::fromLatin1(v) + " ";
    for (const char* s : shown)
        joinedShown += QString::fromLatin1(s) + " ";
    arguments << joinedValues << joinedShown;
    QProcess python;
    python.start("/usr/bin/python3", arguments);
    // Waits up to 20 seconds. If the interpreter is missing or hangs, the test fails here rather
    // than comparing against no output.
    ASSERT_TRUE(python.waitForFinished(20000));
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The script prints one line per input, values first and shown texts second, which is the
    // order the two loops below consume them in.
    ASSERT_EQ(expected.size(), static_cast<int>(std::size(values) + std::size(shown)));
    int line = 0;
    for (const char* v : values)
        EXPECT_EQ(distance->ConvertForSet(v), GwString::fromQString(expected[line++])) << v;
    for (const char* s : shown)
        EXPECT_EQ(distance->ConvertForGet(s), GwString::fromQString(expected[line++])) << s;
}

}  // namespace
