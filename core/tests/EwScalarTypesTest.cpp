// The scalar value types: device and display forms, range, offset and exception checks, and the
// behaviour that once went wrong: negative numbers keep their sign first, absurd lengths stay bounded,
// invalid hex never passes a range check.
#include "EwTestSteps.hpp"

#include "core/EwScalarTypes.h"

#include <memory>
#include <utility>

namespace {

// Builds the display texts in order and hands the list to the parameter, which owns it from then
// on. Entry i names the i-th enumeration code, so with codes "0,1,2" and texts None, Odd and Even,
// the code "1" shows as "Odd".
void setMapping(EwType& parameter, std::initializer_list<const char*> texts)
{
    auto mapping = std::make_unique<DynGwStringPtrArray>(15, 10);
    for (const char* text : texts)
        mapping->appendString(text);
    parameter.SetMapping(std::move(mapping));
}

}  // namespace

// A boolean takes the leading number of the text. "1x" and "01" store "1", and a text with no
// number, such as "abc" or "x", counts as 0. The values 2 and -1 and an overlong number are
// refused. A refused step leaves the stored value as it was, so the first step still shows the
// empty starting value.
TEST(EwBoolean, ValuesAndChecks)
{
    EwBoolean parameter("LTI", "BOOLEAN");
    checkValidity(parameter, {{"0", true}, {"1", true}, {"2", false}, {"", true}, {"x", true}, {"-1", false},
                              {"01", true}, {"99999999999", false}});
    runSteps(parameter, {{"2", true, false, "", ""},
                         {"1x", true, true, "1", "1"},
                         {"0", false, true, "0", "0"},
                         {"01", false, true, "1", "1"},
                         {"abc", true, true, "0", "0"},
                         {"-1", true, false, "0", "0"}});
    // Profile and default are held apart from the value but follow the same rule: "5" is refused
    // and the profile keeps "1".
    runSteps(parameter, {{"1", true, true, "1", "1"}, {"5", true, false, "1", "1"}}, EwTarget::Profile);
    runSteps(parameter, {{"01", true, true, "1", "1"}, {"7", true, false, "1", "1"}}, EwTarget::Default);
    EXPECT_EQ(parameter.bounds(), "");
    // While blocked, set_value still answers true, but the "0" stored by the last step above
    // stays.
    parameter.SetBlocked(true);
    EXPECT_TRUE(parameter.set_value("1", true));
    EXPECT_EQ(parameter.value_str(true), "0");
}

// The device form (raw true) takes only a code; the display form takes a mapped text or a code. So
// "Odd" is refused raw but stores code "1" in display form, and "3" and "" are no codes, so the
// value stays.
TEST(EwEnumInt, MappingBetweenCodesAndTexts)
{
    EwEnumInt parameter("SZE", "ENUMERATEDINT");
    parameter.set_length("1");
    parameter.SetEnumeration("0,1,2");
    parameter.SetException("");
    setMapping(parameter, {"None", "Odd", "Even"});
    runSteps(parameter, {{"Odd", false, true, "1", "Odd"},
                         {"Odd", true, false, "1", "Odd"},
                         {"2", false, true, "2", "Even"},  // a code passes in display form too
                         {"3", false, false, "2", "Even"},
                         {"0", true, true, "0", "None"},
                         {"", true, false, "0", "None"}});
    // The profile starts empty and apart from the value, so a refused first step leaves both of
    // its forms empty.
    runSteps(parameter, {{"5", true, false, "", ""}}, EwTarget::Profile);  // nothing changes
    runSteps(parameter, {{"Even", false, true, "2", "Even"}}, EwTarget::Profile);
    runSteps(parameter, {{"None", false, true, "0", "None"}}, EwTarget::Default);
    EXPECT_EQ(parameter.bounds(), "");
    // An enumerated type ignores bounds: the bounds text stays empty after set_bounds.
    parameter.set_bounds("1", "2");
    EXPECT_EQ(parameter.bounds(), "");
}

TEST(EwEnumInt, CodeWithoutDisplayText)
{
    // Mapping shorter than the enumeration: the value shows empty, the profile value shows its code.
    EwEnumChar parameter("LKS", "ENUMERATEDCHAR");
    parameter.SetEnumeration("3,4,;");
    setMapping(parameter, {"300", "400"});
    ASSERT_TRUE(parameter.set_value(";", true));
    EXPECT_EQ(parameter.value_str(false), "");
    EXPECT_EQ(parameter.value_str(true), ";");
    ASSERT_TRUE(parameter.set_prf_value(";", true));
    EXPECT_EQ(parameter.prf_value_str(false), ";");
    // The default behaves like the value, not like the profile: set_default accepts ";" but its
    // display form is empty too.
    ASSERT_TRUE(parameter.set_default(";", true));
    EXPECT_EQ(parameter.Default(false), "");
}

TEST(EwEnumInt, WithoutListsAcceptsNothingWithoutMappingShowsCodes)
{
    // With no enumeration at all, no text is valid, not even the empty one.
    EwEnumInt none("X");
    EXPECT_FALSE(none.IsValid(""));
    EXPECT_FALSE(none.set_value("0", true));
    EwEnumInt plain("Y");
    // With codes but no mapping, the display form is the code itself, and codes match case by
    // case, so "b" is not "B".
    plain.SetEnumeration("A,B");
    runSteps(plain, {{"B", false, true, "B", "B"}, {"b", false, false, "B", "B"}});
}

TEST(EwRangeInt, PaddedDeviceFormRangeAndOffset)
{
    EwRangeInt baud("COMPARBAUDRATE", "INT");
    // Length 5 pads the device form with zeros, so 9600 becomes "09600", while the display stays
    // unpadded. The range 300..9999 holds in both forms, and " 4800x" reads as its leading number
    // 4800.
    setUp(baud, "5", "300", "9999");
    runSteps(baud, {{"9600", true, true, "09600", "9600"},
                    {"9600", false, true, "09600", "9600"},
                    {"200", true, false, "09600", "9600"},
                    {"200", false, false, "09600", "9600"},
                    {"300", true, true, "00300", "300"},
                    {"10000", true, false, "00300", "300"},
                    {" 4800x", true, true, "04800", "4800"}});

    EwRangeInt shifted("X", "INT");
    setUp(shifted, "1", "0", "9");
    // With offset 1 the display value is the device value plus 1, and the range 0..9 holds for the
    // device value. "10" stores 9, while "11" would store 10 and "0" would store -1, so both are
    // refused.
    shifted.SetOffset(GwString("1"));
    runSteps(shifted, {{"10", false, true, "9", "10"}, {"11", false, false, "9", "10"}, {"1", false, true, "0", "1"},
                       {"0", false, false, "0", "1"}, {"5", true, true, "5", "6"}});
}

TEST(EwRangeInt, ExceptionsAreExcludedValues)
{
    EwRangeInt parameter("X", "INT");
    // The exception list "5,7" refuses those exact texts, "05" passes IsValid as text, and 21 and
    // -1 fail the range.
    setUp(parameter, "2", "0", "20", "5,7");
    checkValidity(parameter, {{"4", true}, {"5", false}, {"7", false}, {"05", true}, {"21", false}, {"-1", false}});
    // The exception test is made on the decimal text of the number.
    runSteps(parameter, {{"05", true, false, "00", "0"}, {"6", true, true, "06", "6"}});
}

TEST(EwRangeInt, NegativeDeviceFormKeepsTheSignFirst)
{
    EwRangeInt parameter("X", "INT");
    // Width 4 includes the minus sign, so -5 pads to "-005" with the zeros after the sign. -100
    // already fills the width, and -101 lies below the range.
    setUp(parameter, "4", "-100", "100");
    runSteps(parameter, {{"-5", true, true, "-005", "-5"},
                         {"-100", true, true, "-100", "-100"},
                         {"5", true, true, "0005", "5"},
                         {"-101", true, false, "0005", "5"}});
    runSteps(parameter, {{"-5", true, true, "-005", "-5"}}, EwTarget::Default);
    EwRangeInt narrow("Y", "INT");
    setUp(narrow, "2", "-1000", "1000");
    runSteps(narrow, {{"-500", true, true, "-500", "-500"}});  // never shortened
}

TEST(EwRangeInt, EmptyStoredValueAndSaturation)
{
    EwRangeInt parameter("X", "INT");
    // An empty stored value shows as zeros up to the length, "000", and as "0" on display. Numbers
    // beyond the int range are refused in either form.
    setUp(parameter, "3", "0", "999");
    EXPECT_EQ(parameter.value_str(true), "000");
    EXPECT_EQ(parameter.value_str(false), "0");
    EXPECT_FALSE(parameter.set_value("99999999999999999999", true));
    EXPECT_FALSE(parameter.set_value("-99999999999999999999", false));
    EXPECT_EQ(parameter.bounds(), "0,999");
}

TEST(EwRangeInt, AbsurdProfileLengthStaysAProperText)
{
    // A broken profile may give any length; padding up to it would build a text of gigabytes.
    constexpr int kSane = 1 << 20;
    EwRangeInt plain("X", "INT");
    // Length 2147483647 is the int maximum. The device form is still padded, ending in "05" or
    // starting with "-0", but stays below kSane characters for plain, signed and hex types, value
    // and default alike.
    setUp(plain, "2147483647", "0", "9");
    EwSignedRangeInt withSign("Y", "SIGNEDINT");
    setUp(withSign, "2147483647", "-9", "9");
    EwRangeHex hex("Z", "HEX");
    setUp(hex, "2147483647", "0", "F");
    ASSERT_TRUE(plain.set_value("5", true) && withSign.set_value("-5", true) && hex.set_value("a", true));
    for (const GwString& device : {plain.value_str(true), withSign.value_str(true), hex.value_str(true), hex.Default(true)})
        EXPECT_LT(device.length(), kSane);
    EXPECT_TRUE(plain.value_str(true).endsWith("05"));
    EXPECT_TRUE(withSign.value_str(true).startsWith("-0"));
}

TEST(EwRangeInt, ProfileAndDefaultUseTheSameRules)
{
    EwRangeInt parameter("X", "INT");
    setUp(parameter, "4", "0", "2500");
    // With offset 10, display "110" stores device 100 as "0100", and display "5" would be device
    // -5, so it is refused. The raw default "0" shows as 10.
    parameter.SetOffset(GwString("10"));
    runSteps(parameter, {{"110", false, true, "0100", "110"}, {"5", false, false, "0100", "110"}}, EwTarget::Profile);
    runSteps(parameter, {{"0", true, true, "0000", "10"}}, EwTarget::Default);
    parameter.SetBlocked(true);
    EXPECT_TRUE(parameter.set_prf_value("20", true));  // blocking freezes only the value
}

TEST(EwSignedRangeInt, SignedDeviceForm)
{
    EwSignedRangeInt parameter("AFA", "SIGNEDINT");
    // The signed device form always carries a sign and pads after it to width 4: 12 is "+012" and
    // 0 is "+000". "+7" is taken, and its display drops the plus. -28 lies below -27.
    setUp(parameter, "4", "-27", "27");
    runSteps(parameter, {{"12", true, true, "+012", "12"},
                         {"-5", true, true, "-005", "-5"},
                         {"0", true, true, "+000", "0"},
                         {"+7", true, true, "+007", "7"},
                         {"-28", true, false, "+007", "7"},
                         {"-27", false, true, "-027", "-27"}});
    runSteps(parameter, {{"-5", true, true, "-005", "-5"}}, EwTarget::Profile);
    // Default in both forms as EwRangeInt: zero-padded without a plus sign.
    runSteps(parameter, {{"12", true, true, "0012", "12"}, {"-5", true, true, "-005", "-5"}}, EwTarget::Default);
    // Even with no value stored, the signed device form is "+" followed by zeros up to length 3.
    EwSignedRangeInt empty("E", "SIGNEDINT");
    empty.set_length("3");
    EXPECT_EQ(empty.value_str(true), "+00");
}

TEST(EwRangeHex, UpperCasePaddedDeviceFormWithinTheRange)
{
    EwRangeHex parameter("SPB", "HEX");
    // Bounds given in hex are reported in decimal, so FFFF shows as 65535. The device form is
    // upper-cased and zero-padded, while the display keeps the text as typed. "10000" exceeds the
    // range, and "1G" is no hex.
    setUp(parameter, "4", "0", "FFFF");
    EXPECT_EQ(parameter.bounds(), "0,65535");
    runSteps(parameter, {{"1a", true, true, "001A", "1a"},
                         {"1A", false, true, "001A", "1A"},
                         {"10000", true, false, "001A", "1A"},
                         {"1G", true, false, "001A", "1A"},
                         {"ffff", true, true, "FFFF", "ffff"}});
    // Default (true) is padded but not upper-cased.
    runSteps(parameter, {{"ab", true, true, "00ab", "ab"}}, EwTarget::Default);
    // The profile's device form is upper-cased like the value's, so "c" becomes "000C".
    runSteps(parameter, {{"c", true, true, "000C", "c"}}, EwTarget::Profile);
}

TEST(EwRangeHex, AnInvalidTextNeverPassesARangeCheck)
{
    // Hex2Int gives -1 for FFFFFFFF and for an invalid text alike: the full 32-bit range must take
    // FFFFFFFF and every number below it, and still refuse the invalid text.
    EwRangeHex parameter("X", "HEX");
    // The empty text counts as valid here, while "-1" is refused like "XYZ" even in the full
    // range. "7fffffff" and "80000000" pass, one from each half of the 32-bit range.
    setUp(parameter, "8", "00000000", "FFFFFFFF");
    checkValidity(parameter, {{"FFFFFFFF", true}, {"XYZ", false}, {"-1", false}, {"", true}, {"7fffffff", true},
                              {"80000000", true}, {"10", true}});
    EwRangeHex upperHalf("Z", "HEX");
    // The upper half compares as unsigned: C0000000 lies inside 80000000..FFFFFFF0, 7FFFFFFF below
    // it and FFFFFFF1 above it.
    setUp(upperHalf, "8", "80000000", "FFFFFFF0");
    checkValidity(upperHalf, {{"80000000", true}, {"C0000000", true}, {"FFFFFFF1", false}, {"7FFFFFFF", false}});
    // A bound that is no hex text keeps its old effect: "NA" below 0 limits nothing.
    EwRangeHex open("W", "HEX");
    setUp(open, "2", "NA", "FF");
    checkValidity(open, {{"00", true}, {"FF", true}, {"100", false}});
    EwRangeHex excluded("Y", "HEX");
    // Exceptions match the text exactly, case included: "0A" and "FF" are refused, while "0a"
    // passes.
    setUp(excluded, "2", "00", "FF", "0A,FF");
    checkValidity(excluded, {{"0A", false}, {"0a", true}, {"FF", false}, {"FE", true}});
}

TEST(EwRangeDigit, PerDigitBounds)
{
    EwRangeDigit parameter("LTW", "RANGEDIGIT");
    // The length must be exactly 3, and each digit is checked against the bound's digit at the
    // same place. "611" fails because 6 exceeds 5, and "12", "1234" and "" fail on length.
    setUp(parameter, "3", "000", "599");
    checkValidity(parameter, {{"123", true}, {"611", false}, {"12", false}, {"1234", false}, {"599", true},
                              {"000", true}, {"A23", true} /* a non-digit counts as 0 */, {"", false}});
    EwRangeDigit four("X", "RANGEDIGIT");
    setUp(four, "4", "0000", "5999");
    // With four digits, 5999 passes and 6000 fails on its first digit.
    checkValidity(four, {{"5999", true}, {"6000", false}, {"0123", true}});
    runSteps(four, {{"0123", false, true, "0123", "0123"}, {"6000", true, false, "0123", "0123"}});
}

TEST(EwRangeChar, OneCharacterByCodeOrName)
{
    EwRangeChar parameter("TFA", "HEXCHAR");
    // For one character, the device form is two hex digits. The display form is the character
    // itself, or a name for a control character or the blank (CR, SPC, DEL, NUL, STX). "80" lies
    // above 7F.
    setUp(parameter, "1", "00", "7F");
    runSteps(parameter, {{"0D", true, true, "0D", "CR"},
                         {"CR", false, true, "0D", "CR"},
                         {"A", false, true, "41", "A"},
                         {"0d", true, false, "41", "A"},
                         {"80", true, false, "41", "A"},
                         {"20", true, true, "20", "SPC"},
                         {"7F", true, true, "7F", "DEL"},
                         {"00", true, true, "00", "NUL"},
                         {"STX", false, true, "02", "STX"},
                         {"\xe4", false, false, "02", "STX"}});
    // Byte-wise bounds: "" and "0" sort before "00".
    checkValidity(parameter, {{"", false}, {"0", false}, {"00", true}, {"G0", false}, {"0G", false}, {"7F", true}, {"7F0", false}});
    // A typed word that is no character, name or pair must not reach the device as an odd text.
    EwRangeChar framing("FRAMEStartRx", "HEXCHAR");
    // With the range 00..FF, a display text that is neither a single character nor a name is
    // refused ("ABC"), but a two-digit hex text is taken as the code ("AB").
    setUp(framing, "1", "00", "FF");
    runSteps(framing, {{"STX", false, true, "02", "STX"}, {"ABC", false, false, "02", "STX"}, {"AB", false, true, "AB", "AB"}});
}

TEST(EwRangeChar, TwoCharactersByCodeOrName)
{
    EwRangeChar parameter("FRAME", "HEXCHAR");
    // For two characters, the device form is four hex digits and the display joins the names with
    // a blank. Code 00 shows as an empty name, so "0D00" displays as "CR ".
    setUp(parameter, "2", "00", "7F");
    runSteps(parameter, {{"0D00", true, true, "0D00", "CR "},
                         {"CR ", false, true, "0D00", "CR "},
                         {"0D0A", true, true, "0D0A", "CR LF"},
                         {"CR LF", false, true, "0D0A", "CR LF"}});
    EXPECT_EQ(parameter.Hex2TokenString("0D00", 2), "CR ");
    EXPECT_EQ(parameter.Token2HexString("CR ", 2), "0D00");
    // An empty token text converts to one "00" pair, while an empty hex text converts to nothing.
    EXPECT_EQ(parameter.Token2HexString("", 2), "00");
    EXPECT_EQ(parameter.Hex2TokenString("", 2), "");
    EXPECT_EQ(parameter.Hex2TokenString("0", 2), "0 ");  // an odd rest passes unchanged
}

TEST(EwRangeChar, ExceptionsAndDefaults)
{
    EwRangeChar parameter("X", "HEXCHAR");
    // With exception "0A", LF is refused in display form because it maps to the excluded code. The
    // value stays empty and shows "00" and "".
    setUp(parameter, "1", "00", "7F", "0A");
    checkValidity(parameter, {{"0A", false}, {"0D", true}});
    runSteps(parameter, {{"LF", false, false, "00", ""}, {"CR", false, true, "0D", "CR"}});
    // set_default has no check.
    runSteps(parameter, {{"0A", true, true, "0A", "LF"}, {"anything", false, true, "anything", "anything"}},
             EwTarget::Default);
    runSteps(parameter, {{"03", true, true, "03", "ETX"}}, EwTarget::Profile);
}
