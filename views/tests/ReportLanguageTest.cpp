// The report language: tokens, arguments, conditions across lines, translations, cuts, the forms
// values are reported in, and the template text that stands for what cannot be resolved.

#include "views/tests/ReportSupport.h"

#include <QRegularExpression>

namespace reporttest {
namespace {

class ReportLanguage : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        setValue("TFQ", "XXAB");
        setValue("DIN", "0D41");
    }
};

TEST_F(ReportLanguage, LinesOfOneReport)
{
    struct Case {
        const char* what;
        std::vector<GwString> template_lines;
        const char* expected;  // the outputs joined by "|"
        const char* name = nullptr;  // set before the lines, when given
        const char* value = nullptr;
    } const cases[] = {
        {"one blank after a key is consumed", {"$$TFQ m", "$$TFQ  m"}, "XXABm|XXAB m"},
        {"a key runs to a blank, so , and . join it", {"$$TFQ, next", "($$TFQ.)"}, "$$TFQ, next|($$TFQ.)"},
        {"key ended by ( ; and $$", {"$$TFQ$$TFQ", "$$TFQ;rest $$TFQ", "$$TFQ(x)"}, "XXABXXAB|XXAB;rest $$TFQ|XXAB(x)"},
        {"text before ( is passed over", {"$$DECODE text(TFQ,XXAB,yes,no)!"}, "yes!"},
        {"condition-only line gives nothing", {"$$IF(TFQ,XXAB)", "shown"}, "|shown"},
        {"IF on and off", {"a$$IF(TFQ,no,XXAB)b$$ENDIF c", "$$IF(TFQ,no)x$$ELSE y$$ENDIF z"}, "abc|yz"},
        {"a leading blank in an IF value counts", {"$$IF(TFQ, XXAB)a$$ENDIF"}, ""},
        {"IF without ) switches off and shows nothing", {"$$IF(TFQ,XXAB", "hidden", "$$ENDIF", "shown"},
         "|||shown"},
        {"IF with one argument", {"$$IF(TFQ)x", "y$$ENDIF", "z"}, "||z"},
        {"IF of an unknown parameter", {"$$IF(NOPE,1)x$$ENDIF"}, ""},
        {"conditions do not nest", {"$$IF(TFQ,no)", "$$IF(TFQ,XXAB)", "inner", "$$ENDIF", "after"},
         "||inner||after"},
        {"DECODE: the last match wins", {"$$DECODE(TFQ,XXAB,first,other,o,XXAB,second,none)"}, "second"},
        {"DECODE default", {"$$DECODE(TFQ,1,one,none)", "$$DECODE(TFQ,none)"}, "none|none"},
        {"DECODE default names a parameter", {"$$DECODE(TFQ,1,one,$$DIN)", "$$DECODE(TFQ,1,one,$$)"}, "0D41|$$"},
        {"DECODE default names no parameter", {"$$DECODE(TFQ,1,one,$$NOPE) x"}, "$$DECODE(TFQ,1,one,$$NOPE) x"},
        {"DECODE with an odd count shows its text", {"$$DECODE(TFQ,XXAB,yes) tail"}, "$$DECODE(TFQ,XXAB,yes) tail"},
        {"DECODE of an unknown parameter", {"$$DECODE(NOPE,1,a,b)"}, "$$DECODE(NOPE,1,a,b)"},
        {"brackets nest inside an argument", {"$$DECODE(TFQ,XXAB,(a,b),none)"}, "(a,b)"},
        {"DECODE_INDEX compares the cut", {"$$DECODE_INDEX(TFQ,2,3,XX,x,AB,ab,none)"}, "ab"},
        {"DECODE_INDEX never compares the positions", {"$$DECODE_INDEX(DIN,0,0,x,y,none)"}, "none"},
        {"DECODE_INDEX needs four arguments", {"$$DECODE_INDEX(TFQ,1,2)"}, "$$DECODE_INDEX(TFQ,1,2)"},
        {"CONTAINS at multiples of the length", {"$$CONTAINS(TFQ,AB)yes$$ENDIF"}, "yes"},
        {"CONTAINS off the grid", {"$$CONTAINS(TFQ,AB)yes$$ENDIF"}, "", "TFQ", "XABX"},
        {"CONTAINS any of the texts", {"$$CONTAINS(TFQ,Q,BX)yes$$ENDIF"}, "yes", "TFQ", "XABX"},
        {"empty value against empty argument", {"$$IF(TFQ,)e$$ENDIF", "$$IF(TFQ,a,)e$$ENDIF", "[$$TFQ ]"},
         "e|e|[]", "TFQ", ""},
        {"a value against an empty argument", {"$$IF(TFQ,)e$$ENDIF", "$$CONTAINS(TFQ,)e$$ENDIF"}, "|"},
        {"empty DECODE text and default", {"[$$DECODE(TFQ,XXAB,,x)]", "[$$DECODE(TFQ,no,x,)]"}, "[]|[]"},
        {"INDEX and INDEX_CHAR", {"$$INDEX(DIN,1,2)", "$$INDEX_CHAR(DIN,0,1)$$INDEX_CHAR(DIN,2,3)"}, "D4|CRA"},
        {"positions outside the value or not numbers", {"$$INDEX(DIN,2,99)", "$$INDEX(DIN,x,1)", "[$$INDEX(DIN,3,1)]"},
         "41|0D|[]"},
        {"INDEX needs exactly three arguments", {"$$INDEX(DIN,1) more", "$$INDEX_CHAR(DIN,1,2,3)"},
         "$$INDEX(DIN,1) more|$$INDEX_CHAR(DIN,1,2,3)"},
        {"a keyword without a list", {"$$INDEX and more"}, "$$INDEX and more"},
        {"unknown key shows its text", {"$$NOPE x", "$$"}, "$$NOPE x|$$"},
        {"group keys and op-data", {"$$GN /$$IDv"}, "7/V9.9"},
        {"special keys", {"$$Type $$Created_by"}, "73x'src.tpl'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pReport = std::make_unique<ScriptPrintMgr>(m_pDevice.get(), &m_repositories);
        setValue("TFQ", "XXAB");
        setValue("GNNONAME", "07");
        setValue("IDv", "V9.9");
        if (c.name)
            setValue(c.name, c.value);
        const GwString output = lines(c.template_lines);
        EXPECT_EQ(output, c.expected);
        EXPECT_LT(output.find('\0'), 0);
    }
}

TEST_F(ReportLanguage, ValueFormsModesAndTheDate)
{
    // Hex characters, hex-ASCII lists and numbers in display form, other types in device form.
    setValue("TFA", "0D");
    setValue("LKX", "0100");
    setValue("LTW", "0042");
    ASSERT_NE(m_pParameters->value("TFA", false), m_pParameters->value("TFA", true));
    ASSERT_NE(m_pParameters->value("LKX", false), m_pParameters->value("LKX", true));
    EXPECT_EQ(lines({"$$TFA /$$LKX /$$LTW"}),
              m_pParameters->value("TFA", false) + "/" + m_pParameters->value("LKX", false) + "/0042");

    // Mode 1 takes the profile values.
    ASSERT_TRUE(m_pParameters->set_prf_value("TFQ", "PROF", true));
    EXPECT_EQ(lines({"$$TFQ"}, 1), "PROF");
    EXPECT_EQ(lines({"$$TFQ"}, 0), "XXAB");

    // A key that only begins with "Date" is the date; what follows the key word stays.
    const GwString date = lines({"$$Dateline: x"});
    EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}x$")
                    .match(date.toQString())
                    .hasMatch())
        << date.str();

    // Without a parameter repository a line stays as it is.
    EXPECT_EQ(m_pReport->instantiate_line(nullptr, m_repositories.OperatingData(), "$$TFQ", "src", 0), "$$TFQ");
}

// A camera model reports its speeds in a unit of its own: where no parameter bears the name
// "Model", conditions and translations take the device's model under it.
TEST_F(ReportLanguage, ModelNamesTheDevicesModelWhereNoParameterBearsIt)
{
    const std::pair<const char*, const char*> models[] = {{"MPT125", "mm/s|other"}, {"MPT122", "cm/s|122"}};
    for (const auto& [model, expected] : models) {
        SCOPED_TRACE(model);
        useReportFamily("MPT12x", model);
        EXPECT_EQ(lines({"$$DECODE(Model,MPT122,cm/s,mm/s)", "$$IF(Model,MPT122)122$$ELSE other$$ENDIF"}), expected);
    }
    // Without a device it names nothing, as an unknown parameter.
    m_pReport = std::make_unique<ScriptPrintMgr>(nullptr, &m_repositories);
    EXPECT_EQ(lines({"$$DECODE(Model,MPT122,cm/s,mm/s)"}), "$$DECODE(Model,MPT122,cm/s,mm/s)");
}

}  // namespace
}  // namespace reporttest
