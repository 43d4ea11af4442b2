// The list and hex-string value types: device and display forms, range and exception checks, and the
// behaviour that once went wrong: one-digit int-list items are padded to two digits without shifting
// the rest, and hex lists reach the device as upper-case pairs.
#include "EwTestSteps.hpp"

#include "core/EwListTypes.h"

// Length 4, range 1 to 10. "0310" in device form is stored as "031000", which is 03, 10 and the
// end pair 00, and is shown as "03 10 " with a trailing blank for room left. "03 11" is refused
// because 11 exceeds 10, and the previous value stays.
TEST(EwIntList, DeviceAndDisplayFormsWithinTheRange)
{
    EwIntList parameter("LKL", "INTLIST");
    setUp(parameter, "4", "1", "10");
    runSteps(parameter, {{"0310", true, true, "031000", "03 10 "},
                         {"03 10 ", false, true, "031000", "03 10 "},
                         {"03 11", false, false, "031000", "03 10 "},
                         {"03 00", false, true, "030000", "03 00"},
                         {"03111000", true, false, "030000", "03 00"},
                         {"01020304", true, true, "01020304", "01 02 03 04"},
                         {"", false, true, "00", ""},
                         {"00", true, true, "00", ""}});
}

// With room for exactly three items, "010510" shows with no trailing blank; with room for five, a
// blank follows and the device form gains the end pair 00.
TEST(EwIntList, DisplayFormBlanks)
{
    EwIntList three("A", "INTLIST");
    setUp(three, "3", "0", "99");
    ASSERT_TRUE(three.set_value("010510", true));
    EXPECT_EQ(three.value_str(false), "01 05 10");
    EwIntList five("B", "INTLIST");
    setUp(five, "5", "0", "99");
    ASSERT_TRUE(five.set_value("010510", true));
    EXPECT_EQ(five.value_str(false), "01 05 10 ");
    EXPECT_EQ(five.value_str(true), "01051000");
}

TEST(EwIntList, OneDigitItemsArePaddedNotCorrupting)
{
    EwIntList parameter("LKL", "INTLIST");
    setUp(parameter, "4", "1", "16");
    // "3 12 5" is read as 03, 12 and 05 and stored as "03120500", while the display keeps the
    // input as typed.
    runSteps(parameter, {{"3 12 5", false, true, "03120500", "3 12 5"}});
    // Three-digit items, letters, negatives and 17 above 16 fail; trailing blanks pass; a lone 0
    // passes, but 0 followed by another item does not.
    checkValidity(parameter, {{"", true}, {"3", true}, {"3 12", true}, {"003", false}, {"3 100", false},
                              {"a", false}, {"1 -1", false}, {"03 ", true}, {"03  ", true}, {"17", false},
                              {"0", true}, {"0 3", false}});
}

TEST(EwIntList, DefaultHasNoCheck)
{
    EwIntList parameter("X", "INTLIST");
    setUp(parameter, "2", "1", "10");
    // EwTarget::Default skips the range check, so "9999" is stored although 99 exceeds 10; the
    // Profile target stores "0500" and shows "05 ".
    runSteps(parameter, {{"9999", true, true, "9999", "99 99"}}, EwTarget::Default);
    runSteps(parameter, {{"0500", true, true, "0500", "05 "}}, EwTarget::Profile);
}

TEST(EwHexList, DeviceAndDisplayFormsWithExceptions)
{
    EwHexList parameter("TFS", "HEXLIST");
    // Range 20 to 7E with exception 0D: 0D passes although it is below the range, while 0A and 7F
    // fail.
    setUp(parameter, "3", "20", "7E", "0D");
    runSteps(parameter, {{"410D00", true, true, "410D00", "41 0D "},
                         {"41 0D ", false, true, "410D00", "41 0D "},
                         {"41 0A", false, false, "410D00", "41 0D "},
                         {"A CR", false, true, "410D00", "A CR"},
                         {"41 7F", false, false, "410D00", "A CR"},
                         {"414243", true, true, "414243", "41 42 43 "}});
    // Hex2TokenString and Token2HexString convert between the two forms directly for a list of
    // length 3.
    EXPECT_EQ(parameter.Hex2TokenString("410D00", 3), "41 0D ");
    EXPECT_EQ(parameter.Token2HexString("41 0D ", 3), "410D00");
}

TEST(EwHexList, SendsUpperCasePairs)
{
    EwHexList parameter("TFS", "HEXLIST");
    setUp(parameter, "3", "00", "FF");
    // Lower-case pairs reach the device in upper case: "0d 0a" is stored as "0D0A00" but shown as
    // typed.
    runSteps(parameter, {{"0d 0a", false, true, "0D0A00", "0d 0a"},
                         {"a", false, true, "6100", "a"},  // a single character is its code
                         {"0d0a", true, true, "0D0A00", "0d 0a "},
                         // A word that is neither a character, a name nor a pair would shift every
                         // later pair of the telegram ("41ABC00").
                         {"A ABC", false, false, "0D0A00", "0d 0a "}});
    // A control-character name gives its code: "HT" becomes 09, followed by the end pair.
    EXPECT_EQ(parameter.Token2HexString("HT", 3), "0900");
    EXPECT_EQ(parameter.Token2HexString("41 00", 3), "4100");  // an explicit end gets no second one
    EXPECT_EQ(parameter.Token2HexString("41 42 43", 3), "414243");
    // A pair that also names a control character is the pair: a curve's peak FF stays FF.
    runSteps(parameter, {{"FF0100", true, true, "FF0100", "FF 01 "}, {"ff", false, true, "FF00", "ff"}});
}

TEST(EwHexList, CheckPairByPair)
{
    EwHexList parameter("X", "HEXLIST");
    // Range 20 to 7E with the exceptions 0D, 0A and the token XY.
    setUp(parameter, "4", "20", "7E", "0D,0A,XY");
    // "4109" fails on 09, which is below the range and not an exception; "4G" and "1G" fail
    // because G is not a hex digit.
    checkValidity(parameter, {{"", true},
                              {"41", true},
                              {"410D", true},
                              {"410A0D", true},
                              {"4109", false},
                              {"7F", false},
                              {"4100FF", true},  // "00" ends the check
                              {"XY41", true},    // an exception item outside the range
                              {"4G", false},
                              {"4a", true},      // lower case in range passes the range test
                              {"414", false},    // the last single character is the empty pair, number 0
                              {"1G", false}});
}

TEST(EwHexAsciiList, ShowsCharactersAndNames)
{
    EwHexAsciiList parameter("TFT", "HEXASCIILIST");
    // This list displays printable characters as themselves and control codes by name: 41 0D shows
    // as "A CR ", and 20 7E as "SPC ~".
    setUp(parameter, "3", "20", "7E", "0D");
    runSteps(parameter, {{"410D00", true, true, "410D00", "A CR "},
                         {"A CR ", false, true, "410D00", "A CR "},
                         {"A LF", false, false, "410D00", "A CR "},
                         {"SPC ~", false, true, "207E00", "SPC ~"}});
    EXPECT_EQ(parameter.Token2HexString("FF", 3), "0C00");  // the form feed's name, as it is shown
    EXPECT_EQ(parameter.Hex2TokenString("410D00", 3), "A CR ");
    EwHexAsciiList crlf("TFT", "HEXASCIILIST");
    // With both 0D and 0A as exceptions, "CR LF" passes in both forms.
    setUp(crlf, "3", "20", "7E", "0D,0A");
    runSteps(crlf, {{"0D0A00", true, true, "0D0A00", "CR LF "}, {"CR LF", false, true, "0D0A00", "CR LF"}});
}

TEST(EwDotSepList, EachNumberIsCheckedAgainstTheRange)
{
    EwDotSepList address("IPADRESS", "DOTLIST");
    // Each dot-separated number is checked on its own: 256, -1 and 99999999999 fail, while empty
    // fields pass because the lower bound is 0.
    setUp(address, "15", "0", "255");
    checkValidity(address, {{"192.168.0.1", true}, {"192.168.0.256", false}, {"", true}, {"..1", true},
                            {"1.2.3.4.", true}, {"-1.0.0.0", false}, {"99999999999.1", false}});
    EwDotSepList strict("X", "DOTLIST");
    setUp(strict, "15", "1", "255");
    // With a lower bound of 1, a 0 fails, and so do an empty value and a trailing dot.
    checkValidity(strict, {{"10.1.1.1", true}, {"10.0.1.1", false}, {"", false}, {"10.1.1.1.", false}});
    runSteps(address, {{"192.168.0.1", false, true, "192.168.0.1", "192.168.0.1"},
                       {"192.168.0.256", true, false, "192.168.0.1", "192.168.0.1"}});
}

TEST(EwHexString, TextAndHexFormsRefuseExceptionsAndLowerCase)
{
    EwHexString parameter("DIU", "HEXSTRING");
    // The display form is text and the device form is hex pairs ending in 00; the exception 22 (")
    // is a refused code here, not an allowed one.
    setUp(parameter, "4", "20", "7E", "22");
    runSteps(parameter, {{"ab", false, true, "616200", "ab"},
                         {"a\"b", false, false, "616200", "ab"},
                         {"6162", true, true, "616200", "ab"},
                         {"616263", true, true, "61626300", "abc"},
                         {"6122", true, false, "61626300", "abc"},
                         {"6a", true, false, "61626300", "abc"},  // lower-case hex is refused
                         {"\x7f", false, false, "61626300", "abc"},
                         {"", false, true, "00", ""}});
    // "611F" fails because 1F is below 20, "7F" because it is above 7E, and "616" because it ends
    // in a half pair.
    checkValidity(parameter, {{"", true}, {"00", true}, {"0041", true}, {"611F", false}, {"7E", true},
                              {"7F", false}, {"616", false}});
}

TEST(EwHexString, WithoutExceptionListOnlyEmptyOrEndedValues)
{
    EwHexString parameter("X", "HEXSTRING");
    parameter.set_length("4");
    parameter.set_bounds("20", "7E");
    // With no exception list set, "41" without the end pair fails, while "" and "0041" pass.
    checkValidity(parameter, {{"", true}, {"0041", true}, {"41", false}});
}

TEST(EwHexString, DefaultHasNoCheck)
{
    EwHexString parameter("X", "HEXSTRING");
    setUp(parameter, "2", "20", "7E", "22");
    // The Default target skips every check, so the refused code 22 and the control code 01 are
    // stored.
    runSteps(parameter, {{"2241", true, true, "2241", "\"A"}, {"\x01", false, true, "0100", "\x01"}}, EwTarget::Default);
}

TEST(EwListTypes, BlockedValueAcceptsAndIgnores)
{
    EwIntList ints("A", "INTLIST");
    EwHexList hexes("B", "HEXLIST");
    EwHexString text("C", "HEXSTRING");
    // Going through the EwType base checks each type's own handling of the blocked flag.
    for (EwType* parameter : std::initializer_list<EwType*>{&ints, &hexes, &text}) {
        parameter->set_length("2");
        parameter->set_bounds("0", "7E");
        parameter->SetException("");
        parameter->SetBlocked(true);
        // A blocked parameter reports even "zzz" as accepted but keeps its empty value.
        EXPECT_TRUE(parameter->set_value("zzz", false)) << parameter->name();
        EXPECT_EQ(parameter->value_str(false), "") << parameter->name();
    }
}
