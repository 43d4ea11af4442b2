// The base type's fields, offsets and conversion functions, lists and differences.
#include "core/EwValueTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <type_traits>
#include <utility>

// Parameters can be neither copied nor assigned, and the base type is abstract, so every test
// builds a concrete type.
static_assert(!std::is_copy_constructible_v<EwString>, "parameters are never copied");
static_assert(!std::is_copy_assignable_v<EwRangeInt>, "parameters are never assigned");
static_assert(std::is_abstract_v<EwType>);

TEST(EwType, NewParameterStartsEmpty)
{
    // A fresh parameter has all four flags off, empty value, profile and default texts, length
    // "0", offset 0, and no conversion function or lists. The default constructor leaves name and
    // type empty.
    EwString parameter("ABc", "STRING");
    EXPECT_EQ(parameter.name(), "ABc");
    EXPECT_EQ(parameter.type(), "STRING");
    EXPECT_FALSE(parameter.IsActive());
    EXPECT_FALSE(parameter.IsVisible());
    EXPECT_FALSE(parameter.IsEnabled());
    EXPECT_FALSE(parameter.IsBlocked());
    EXPECT_EQ(parameter.value_str(true), "");
    EXPECT_EQ(parameter.prf_value_str(true), "");
    EXPECT_EQ(parameter.Default(true), "");
    EXPECT_EQ(parameter.length(), "0");
    EXPECT_EQ(parameter.Offset(), 0);
    EXPECT_EQ(parameter.ConversionFunction(), nullptr);
    EXPECT_EQ(parameter.Enumeration(), nullptr);
    EXPECT_EQ(parameter.Exception(), nullptr);
    EXPECT_EQ(parameter.Mapping(), nullptr);
    EwBoolean unnamed;
    EXPECT_EQ(unnamed.name(), "");
    EXPECT_EQ(unnamed.type(), "");
}

TEST(EwType, FlagsAndLength)
{
    EwString parameter("X");
    parameter.set_active(true);
    parameter.set_visible(true);
    parameter.set_enabled(true);
    EXPECT_TRUE(parameter.IsActive() && parameter.IsVisible() && parameter.IsEnabled());
    struct Case { const char* text; const char* length; };
    // set_length reads the leading number after blanks: " 7abc" gives 7, "abc" gives 0, and a
    // number past the int range saturates at 2147483647.
    for (const Case& c : {Case{"12", "12"}, Case{" 7abc", "7"}, Case{"abc", "0"}, Case{"99999999999", "2147483647"}}) {
        parameter.set_length(c.text);
        EXPECT_EQ(parameter.length(), c.length) << c.text;
    }
}

TEST(EwType, KwrConversion119And98)
{
    EwRangeInt parameter("LKD", "INT");
    parameter.set_length("3");
    parameter.set_bounds("0", "999");
    // A text naming a conversion function selects that function instead of an offset. With it, raw
    // device value 119 shows as 98, and display value 98 goes back to 119.
    parameter.SetOffset(GwString("FuncKWR755ConvertAxF"));
    EXPECT_EQ(parameter.Convert(119, false), 98);
    EXPECT_EQ(parameter.Convert(98, true), 119);
    ASSERT_TRUE(parameter.set_value("119", true));
    EXPECT_EQ(parameter.value_str(false), "98");
    ASSERT_TRUE(parameter.set_value("98", false));
    EXPECT_EQ(parameter.value_str(true), "119");
}

TEST(EwType, ConversionFunctionsTable)
{
    struct Case { int (*function)(int, bool); int n; bool toDevice; int expected; };
    // Each pair runs one way and back: DXQ705ConvertAxF turns 10 into 51 for display and 51 into
    // 10 for the device.
    for (const Case& c : {Case{EwType::DXQ705ConvertAxF, 10, false, 51}, Case{EwType::DXQ705ConvertAxF, 51, true, 10},
                          Case{EwType::DXQ705ConvertAxF, -60, false, -11}, Case{EwType::DXQ705ConvertAxF, 0, false, 42},
                          Case{EwType::KWR755ConvertAxF, 119, false, 98}, Case{EwType::KWR755ConvertAxF, 98, true, 119},
                          Case{EwType::KWR755ConvertAxF, 19, false, 0}, Case{EwType::KWR755ConvertAxF, 0, true, 19}})
        EXPECT_EQ(c.function(c.n, c.toDevice), c.expected) << c.n << (c.toDevice ? " to device" : " to display");
    // No undefined behaviour at the ends of the int range: saturation.
    EXPECT_EQ(EwType::DXQ705ConvertAxF(INT_MAX, true), INT_MAX);
    EXPECT_EQ(EwType::DXQ705ConvertAxF(INT_MIN, true), INT_MIN);
    EXPECT_EQ(EwType::KWR755ConvertAxF(INT_MIN, true), INT_MIN);
}

TEST(EwType, SetOffsetFromText)
{
    EwRangeInt parameter("X");
    // When the offset is set from text, "0" and "NA" leave it unchanged, "-3x" reads the leading
    // -3, and a function name sets the function but keeps the offset.
    parameter.SetOffset(GwString("5"));
    EXPECT_EQ(parameter.Offset(), 5);
    parameter.SetOffset(GwString("0"));
    EXPECT_EQ(parameter.Offset(), 5);
    parameter.SetOffset(GwString("NA"));
    EXPECT_EQ(parameter.Offset(), 5);
    EXPECT_EQ(parameter.ConversionFunction(), nullptr);
    parameter.SetOffset(GwString("-3x"));
    EXPECT_EQ(parameter.Offset(), -3);
    parameter.SetOffset(GwString("FuncDXQ705ConvertAxF"));
    EXPECT_EQ(parameter.ConversionFunction(), &EwType::DXQ705ConvertAxF);
    EXPECT_EQ(parameter.Offset(), -3);
    // A numeric offset replaces the old one, yet Convert still uses the function set before.
    parameter.SetOffset(12);
    EXPECT_EQ(parameter.Offset(), 12);
    EXPECT_EQ(parameter.Convert(10, false), EwType::DXQ705ConvertAxF(10, false));  // the function wins
}

TEST(EwType, ConvertWithOffsetSaturates)
{
    EwRangeInt parameter("X");
    // Offset 1 is subtracted toward the device and added toward display, so 10 becomes 9 and 9
    // becomes 10. INT_MAX plus 1 stays INT_MAX.
    parameter.SetOffset(1);
    EXPECT_EQ(parameter.Convert(10, true), 9);
    EXPECT_EQ(parameter.Convert(9, false), 10);
    EXPECT_EQ(parameter.Convert(INT_MAX, false), INT_MAX);
    parameter.SetOffset(-1);
    EXPECT_EQ(parameter.Convert(INT_MAX, true), INT_MAX);
}

TEST(EwType, TargetAndInterfaceOptionNa)
{
    EwString parameter("X");
    // Only "NA", exactly, clears the target and the interface option; "na" is kept as given.
    parameter.SetTarget("NA");
    parameter.SetIFOption("NA");
    EXPECT_EQ(parameter.Target(), "");
    EXPECT_EQ(parameter.IFOption(), "");
    parameter.SetTarget("na");
    parameter.SetIFOption("opt");
    EXPECT_EQ(parameter.Target(), "na");
    EXPECT_EQ(parameter.IFOption(), "opt");
}

TEST(EwType, HasName)
{
    EwString unnamed;
    // Names match exactly and case-sensitively; an empty name does not match even "".
    EXPECT_FALSE(unnamed.has_name(""));
    EwString named("ABc");
    EXPECT_TRUE(named.has_name("ABc"));
    EXPECT_FALSE(named.has_name("abc"));
    EXPECT_FALSE(named.has_name("AB"));
}

TEST(EwType, ListsFromText)
{
    struct Case { const char* text; std::vector<const char*> entries; };
    // Lists split at commas and drop empty entries but keep blanks inside an entry, so ",a, b ,"
    // gives "a" and " b ". An empty text still gives an empty list, not null.
    for (const Case& c : {Case{"", {}}, Case{"1,,3", {"1", "3"}}, Case{",a, b ,", {"a", " b "}},
                          Case{"0,1,2", {"0", "1", "2"}}, Case{",,,", {}}}) {
        EwRangeInt range("X");
        EwType& parameter = range;  // as every caller holds a parameter
        parameter.SetEnumeration(c.text);
        parameter.SetException(c.text);
        for (DynGwStringPtrArray* list : {parameter.Enumeration(), parameter.Exception()}) {
            ASSERT_NE(list, nullptr) << c.text;
            ASSERT_EQ(list->size(), static_cast<int>(c.entries.size())) << c.text;
            for (size_t i = 0; i < c.entries.size(); ++i)
                EXPECT_EQ(*list->at(static_cast<int>(i)), c.entries[i]) << c.text;
        }
    }
}

// The types' own no-effect overloads answer only where they are named; through the base type, and on
// a const parameter, the inherited list operations answer.
TEST(EwType, OwnOverloadsHideNoInheritedOperation)
{
    EwRangeInt range("R");
    range.SetEnumeration("0,1");
    // Passing null to the type's own overload leaves the list in place: the base call still finds
    // two entries.
    range.SetEnumeration(static_cast<const GwString*>(nullptr));
    EXPECT_EQ(range.Enumeration(), nullptr);
    ASSERT_NE(static_cast<const EwRangeInt&>(range).Enumeration(), nullptr);
    EXPECT_EQ(static_cast<EwType&>(range).Enumeration()->size(), 2);

    EwEnumInt code("E");
    code.SetException("7");
    code.SetException(static_cast<const GwString*>(nullptr));
    EXPECT_EQ(code.Exception(), nullptr);
    ASSERT_NE(static_cast<EwType&>(code).Exception(), nullptr);
    EXPECT_EQ(*static_cast<const EwEnumInt&>(code).Exception()->at(0), "7");

    EwString text("S");
    EXPECT_EQ(text.Enumeration(true), nullptr);
    EXPECT_EQ(text.Enumeration(), nullptr);  // the inherited one: a string keeps no enumeration
}

TEST(EwType, StringIgnoresEnumeration)
{
    EwString parameter("X");
    // A string keeps no enumeration but does keep an exception list.
    parameter.SetEnumeration("a,b");
    EXPECT_EQ(parameter.Enumeration(), nullptr);
    parameter.SetException("a");
    ASSERT_NE(parameter.Exception(), nullptr);
}

TEST(EwType, MappingIsTakenOver)
{
    EwEnumInt parameter("X");
    auto mapping = std::make_unique<DynGwStringPtrArray>(15, 10);
    mapping->appendString("None");
    const DynGwStringPtrArray* held = mapping.get();
    // The parameter holds the very list it was given, as the pointer comparison shows.
    parameter.SetMapping(std::move(mapping));
    EXPECT_EQ(parameter.Mapping(), held);
    parameter.SetMapping(nullptr);  // deletes the list set before (checked by the sanitizer build)
    EXPECT_EQ(parameter.Mapping(), nullptr);
}

TEST(EwType, BlockedFreezesOnlyTheValue)
{
    EwString parameter("X");
    parameter.set_value("old", true);
    parameter.SetBlocked(true);
    EXPECT_TRUE(parameter.IsBlocked());
    // The call still answers true while the value stays "old".
    EXPECT_TRUE(parameter.set_value("new", true));
    EXPECT_EQ(parameter.value_str(true), "old");
    EXPECT_TRUE(parameter.set_prf_value("p", true));
    EXPECT_TRUE(parameter.set_default("d", true));
    EXPECT_EQ(parameter.prf_value_str(true), "p");
    EXPECT_EQ(parameter.Default(true), "d");
    parameter.SetBlocked(false);
    EXPECT_TRUE(parameter.set_value("new", true));
    EXPECT_EQ(parameter.value_str(true), "new");
}

TEST(EwType, DifferencesUseDeviceForms)
{
    EwRangeInt parameter("ABx", "INT");
    parameter.set_length("3");
    parameter.set_bounds("0", "999");
    parameter.set_value("7", true);
    parameter.set_prf_value("7", true);
    // With equal device forms, both diffs are empty and the count is 0. diff_profiles(true) gives
    // the name plus the value's device form, and false gives the name plus the profile's, so 7 and
    // 12 at length 3 give "ABx007" and "ABx012".
    EXPECT_EQ(parameter.diff_profiles(false), "");
    EXPECT_EQ(parameter.diff_profiles(true), "");
    EXPECT_EQ(parameter.diff_measurement_method_1(), 0);
    parameter.set_prf_value("12", true);
    EXPECT_EQ(parameter.diff_profiles(true), "ABx007");
    EXPECT_EQ(parameter.diff_profiles(false), "ABx012");
    EXPECT_EQ(parameter.diff_measurement_method_1(), 1);
}

TEST(EwType, DiffToDefaultComparesStoredTexts)
{
    EwRangeInt parameter("X");
    parameter.set_bounds("0", "99");
    parameter.set_length("2");
    parameter.set_default("5", true);
    parameter.set_value("5", true);
    EXPECT_FALSE(parameter.diffToDefault());
    parameter.set_value("6", true);
    EXPECT_TRUE(parameter.diffToDefault());
}

TEST(EwString, AssignmentResetAndConversion)
{
    EwString parameter("TXu", "STRING");
    // Assigning a text sets the value, which reads back by conversion and by call. reset_values
    // sets value and default alike. A string accepts any text and ignores bounds.
    parameter = GwString("hello");
    EXPECT_EQ(parameter.value_str(true), "hello");
    EXPECT_EQ(static_cast<GwString>(parameter), "hello");
    EXPECT_EQ(parameter(), "hello");
    parameter.reset_values("___");
    EXPECT_EQ(parameter.Default(false), "___");
    EXPECT_EQ(parameter.value_str(false), "___");
    EXPECT_TRUE(parameter.IsValid("anything at all"));
    EXPECT_EQ(parameter.bounds(), "");
    parameter.set_bounds("1", "2");
    EXPECT_EQ(parameter.bounds(), "");
}
