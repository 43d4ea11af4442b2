// Data sets and repositories: forwarding, routing by name prefix, the modified flag,
// difference lines and listings; and the typed pointer arrays.
#include "core/EwRepository.h"
#include "core/EwValueTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

// These compile-time checks show that the owning containers cannot be copied, while string arrays
// can; StringArrayCopyIsDeep tests that copy.
static_assert(!std::is_copy_constructible_v<EwDataSet>);
static_assert(!std::is_copy_constructible_v<EwRepository>);
static_assert(!std::is_copy_constructible_v<DynEwTypePtrArray>);
static_assert(std::is_copy_constructible_v<DynGwStringPtrArray>);

namespace {

// Builds an INT parameter with the given length and bounds and an empty exception list; the caller
// adds it to a data set.
EwRangeInt* newInt(const char* name, const char* length, const char* low, const char* high)
{
    auto* parameter = new EwRangeInt(name, "INT");
    parameter->set_length(length);
    parameter->set_bounds(low, high);
    parameter->SetException("");
    return parameter;  // check-source: allow raw-owner (it goes straight into a data set, which owns it)
}

// Null entries appear as "<null>", so a gap shows up in the comparison instead of being
// dereferenced.
std::vector<GwString> texts(const DynGwStringPtrArray* list)
{
    std::vector<GwString> out;
    if (list)
        for (const GwString* text : *list)
            out.push_back(text ? *text : GwString("<null>"));
    return out;
}

// Groups "A" and "AB", in this order, with the parameters "Ax" and "ABy".
std::unique_ptr<EwRepository> shadowingRepository()
{
    // "A" is a prefix of "AB", so routing by name prefix alone could send "ABy" to "A"; the
    // repository tests use this to check that each name reaches the set holding it.
    auto repository = std::make_unique<EwRepository>();
    auto* a = new EwDataSet("A");
    a->add_item(newInt("Ax", "2", "0", "50"));
    auto* ab = new EwDataSet("AB");
    ab->add_item(newInt("ABy", "3", "0", "999"));
    repository->add_item(a);
    repository->add_item(ab);
    return repository;
}

// Increments the caller's counter when destroyed, so a test can count how many elements a
// container deleted.
struct CountingType : EwString {
    CountingType(const char* name, int* deletions) : EwString(name), m_piDeletions(deletions) {}
    ~CountingType() override { ++*m_piDeletions; }
    int* m_piDeletions;
};

}  // namespace

TEST(EwPtrArrays, OwningArraysDeleteTheirElements)
{
    int deletions = 0;
    {
        DynEwTypePtrArray parameters(10, 10);
        // Index -1 appends, and assigning index 3 of a one-element array grows it to 4 with gaps
        // at 1 and 2; removeAt(0) deletes "a", and the end of scope deletes "b".
        parameters[-1] = new CountingType("a", &deletions);
        parameters[3] = new CountingType("b", &deletions);
        EXPECT_EQ(parameters.size(), 4);
        parameters.removeAt(0);
        EXPECT_EQ(deletions, 1);
    }
    EXPECT_EQ(deletions, 2);
    {
        DynEwDataSetPtrArray sets(10, 10);
        auto* dataSet = new EwDataSet("G");
        dataSet->add_item(new CountingType("Gx", &deletions));
        sets[-1] = dataSet;
        // The count reaching 3 after the scope shows that the parameter held inside the data set
        // was deleted along with the array.
        sets[-1] = nullptr;
    }
    EXPECT_EQ(deletions, 3);
}

TEST(EwPtrArrays, StringArrayCopyIsDeep)
{
    DynGwStringPtrArray source(15, 10);
    source[-1] = new GwString("x");
    source[-1] = new GwString("y");
    // The copy holds its own strings: changing source[0] leaves the copy at "x", and the growth
    // step 10 is carried over.
    DynGwStringPtrArray copy(source);
    *source[0] = "changed";
    EXPECT_EQ(texts(&copy), (std::vector<GwString>{"x", "y"}));
    EXPECT_EQ(copy.growthStep(), 10);
}

TEST(EwDataSet, ForwardsToTheNamedParameter)
{
    EwDataSet dataSet("LK");
    // A null parameter is refused and the size stays 0.
    EXPECT_FALSE(dataSet.add_item(nullptr));
    EXPECT_EQ(dataSet.size(), 0);
    auto* x = newInt("LKX", "4", "0", "2500");
    x->SetEnumeration("1,2");
    ASSERT_TRUE(dataSet.add_item(x));
    auto* s = new EwString("LKs", "STRING");
    ASSERT_TRUE(dataSet.add_item(s));
    EXPECT_EQ(dataSet.size(), 2);
    EXPECT_EQ(dataSet.get_name(), "LK");
    EXPECT_TRUE(dataSet.has_name("LK"));
    EXPECT_EQ(dataSet.GetTypePtr("LKX"), x);
    // Names match exactly and case counts, so "LKx" finds nothing.
    EXPECT_EQ(dataSet.GetTypePtr("LKx"), nullptr);
    EXPECT_EQ(dataSet.at(1), s);

    EXPECT_TRUE(dataSet.set_value("LKX", "120", true));
    // 9999 exceeds the bound 2500 and is refused, and 120 stays, padded to the length as "0120".
    EXPECT_FALSE(dataSet.set_value("LKX", "9999", true));
    EXPECT_EQ(dataSet.value("LKX", true), "0120");
    EXPECT_EQ(dataSet.type("LKX"), "INT");
    EXPECT_EQ(dataSet.length("LKX"), "4");
    EXPECT_EQ(dataSet.bounds("LKX"), "0,2500");
    EXPECT_TRUE(dataSet.IsValid("LKX", "2500"));
    EXPECT_FALSE(dataSet.IsValid("LKX", "2501"));
    EXPECT_TRUE(dataSet.set_active("LKX", true));
    EXPECT_TRUE(dataSet.IsActive("LKX"));
    EXPECT_TRUE(dataSet.set_visible("LKX", true));
    EXPECT_TRUE(dataSet.IsVisible("LKX"));
    EXPECT_TRUE(dataSet.set_enabled("LKX", true));
    EXPECT_TRUE(dataSet.IsEnabled("LKX"));
    EXPECT_TRUE(dataSet.SetOffset("LKX", 10));
    EXPECT_EQ(dataSet.Offset("LKX"), 10);
    // The offset shifts only the display form: the device value stays "0120", and the display
    // shows 120 + 10 = 130.
    EXPECT_EQ(dataSet.value("LKX", false), "130");
    EXPECT_TRUE(dataSet.set_length("LKX", "5"));
    // Raising the length to 5 pads the stored 120 to "00120".
    EXPECT_EQ(dataSet.value("LKX", true), "00120");
    EXPECT_TRUE(dataSet.set_bounds("LKX", "100", "200"));
    EXPECT_EQ(dataSet.bounds("LKX"), "100,200");
    EXPECT_TRUE(dataSet.set_prf_value("LKX", "150", true));
    EXPECT_EQ(dataSet.prf_value("LKX", true), "00150");
    EXPECT_TRUE(dataSet.set_default("LKX", "100", true));
    // The default is stored raw as 100 and shown as 110 with the offset of 10.
    EXPECT_EQ(dataSet.Default("LKX", false), "110");
    EXPECT_EQ(texts(dataSet.Enumeration("LKX")), (std::vector<GwString>{"1", "2"}));
    // SetException("") leaves an empty but existing exception list; no mapping was set, so Mapping
    // gives null.
    EXPECT_NE(dataSet.Exception("LKX"), nullptr);
    EXPECT_EQ(dataSet.Mapping("LKX"), nullptr);

    // Unknown names: false, empty, 0, null.
    EXPECT_FALSE(dataSet.IsActive("NO"));
    EXPECT_FALSE(dataSet.set_active("NO", true));
    EXPECT_FALSE(dataSet.set_length("NO", "1"));
    EXPECT_FALSE(dataSet.set_bounds("NO", "1", "2"));
    EXPECT_FALSE(dataSet.SetOffset("NO", 1));
    EXPECT_FALSE(dataSet.set_value("NO", "1", true));
    EXPECT_EQ(dataSet.value("NO", true), "");
    EXPECT_EQ(dataSet.Offset("NO"), 0);
    EXPECT_EQ(dataSet.Enumeration("NO"), nullptr);

    // list_of_names returns a new list the caller owns, in the order the items were added.
    std::unique_ptr<DynGwStringPtrArray> names(dataSet.list_of_names());
    EXPECT_EQ(texts(names.get()), (std::vector<GwString>{"LKX", "LKs"}));
}

TEST(EwDataSet, DiffProfilesLines)
{
    EwDataSet dataSet("LK");
    auto* x = newInt("LKX", "4", "0", "2500");
    auto* y = newInt("LKY", "2", "0", "99");
    dataSet.add_item(x);
    dataSet.add_item(y);
    x->set_value("1", true);
    x->set_prf_value("1", true);
    y->set_value("2", true);
    y->set_prf_value("2", true);
    for (bool perParameter : {false, true})
        for (bool useValue : {false, true}) {
            // A null target is created even when nothing differs, and then holds no lines.
            DynGwStringPtrArray* lines = nullptr;
            dataSet.diff_profiles(perParameter, lines, "LK", useValue);
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(lines->size(), 0);
            delete lines;
        }
    x->set_value("12", true);
    y->set_prf_value("5", true);
    // LKX now has value 12 against profile 1, and LKY value 2 against profile 5, so two parameters
    // differ.
    EXPECT_EQ(dataSet.diff_measurement_method_1(), 2);

    DynGwStringPtrArray lines;
    DynGwStringPtrArray* target = &lines;
    // Per parameter, with values: "3", the parameter name, then its value padded to the length;
    // lines are appended to the existing list.
    dataSet.diff_profiles(true, target, "LK", true);
    EXPECT_EQ(texts(&lines), (std::vector<GwString>{"3LKX0012", "3LKY02"}));
    dataSet.diff_profiles(false, target, "LK", false);
    // One line for the group: "3", the group code, then each differing parameter's code and value.
    EXPECT_EQ(texts(&lines), (std::vector<GwString>{"3LKX0012", "3LKY02", "3LKX0001Y05"}));
}

TEST(EwDataSet, RemoveGroupIdChecksThePrefix)
{
    struct Case { const char* text; const char* group; const char* expected; };
    // The group code is cut only from the start, and a NONAME right after it is cut too
    // ("GNNONAME05" gives "05"); a text without the prefix or shorter than it is returned
    // unchanged.
    for (const Case& c : {Case{"LKX0012", "LK", "X0012"}, Case{"GNNONAME05", "GN", "05"}, Case{"GNNONAME", "GN", ""},
                          Case{"XYz1", "LK", "XYz1"} /* not cut: no prefix */, Case{"DINxNONAMEx", "DI", "NxNONAMEx"},
                          Case{"", "LK", ""}, Case{"L", "LK", "L"}})
        EXPECT_EQ(EwDataSet::remove_group_id(c.text, c.group), c.expected) << c.text;
}

TEST(EwDataSet, NonameGroupsWriteTheValueAfterTheGroupCode)
{
    EwDataSet dataSet("GN");
    auto* noname = newInt("GNNONAME", "2", "1", "99");
    dataSet.add_item(noname);
    noname->set_value("5", true);
    noname->set_prf_value("7", true);
    DynGwStringPtrArray* lines = nullptr;
    dataSet.diff_profiles(true, lines, "GN", true);
    // A NONAME parameter writes no name: "3", the group code, then the value 05.
    EXPECT_EQ(texts(lines), (std::vector<GwString>{"3GN05"}));
    delete lines;
}

TEST(EwDataSet, DumpLines)
{
    EwDataSet dataSet("TF");
    auto* c = new EwRangeChar("TFA", "HEXCHAR");
    c->set_length("1");
    c->set_bounds("00", "7F");
    c->SetException("");
    dataSet.add_item(c);
    c->set_value("0D", true);
    c->set_prf_value("0A", true);
    // Mode 0 dumps group, name, length, device value 0D and its display form CR, each followed by
    // the separator; mode 1 uses the profile value 0A, shown as LF.
    std::unique_ptr<DynGwStringPtrArray> values(dataSet.dump(".", ":", 0));
    EXPECT_EQ(texts(values.get()), (std::vector<GwString>{"TF.TFA.1:0D:CR:"}));
    std::unique_ptr<DynGwStringPtrArray> profile(dataSet.dump(" . ", " : ", 1));
    EXPECT_EQ(texts(profile.get()), (std::vector<GwString>{"TF . TFA . 1 : 0A : LF : "}));
}

TEST(EwRepository, PrefixGroupsDoNotShadowEachOther)
{
    auto repository = shadowingRepository();
    ASSERT_TRUE(repository->set_value("ABy", "42", true));
    EXPECT_EQ(repository->value("ABy", true), "042");
    // Routing once asked only "A" for these; they now reach the data set that holds the parameter.
    EXPECT_EQ(repository->bounds("ABy"), "0,999");
    EXPECT_TRUE(repository->SetOffset("ABy", 3));
    EXPECT_EQ(repository->Offset("ABy"), 3);
    EXPECT_EQ(repository->value("ABy", false), "45");
    EXPECT_EQ(repository->bounds("Ax"), "0,50");
    // "AC" starts with the group code "A" but no set holds it, so bounds is empty, SetOffset fails
    // and Offset is 0.
    EXPECT_EQ(repository->bounds("AC"), "");
    EXPECT_FALSE(repository->SetOffset("AC", 1));
    EXPECT_EQ(repository->Offset("AC"), 0);
    EXPECT_EQ(repository->GetTypePtr("ABy")->name(), "ABy");
    EXPECT_EQ(repository->GetTypePtr("B"), nullptr);
    // The repository can be used as an EwDataSet, and that view finds the same parameter.
    const EwDataSet& asDataSet = *repository;
    EXPECT_EQ(asDataSet.GetTypePtr("ABy"), repository->GetTypePtr("ABy"));
}

TEST(EwRepository, ModifiedFlagOnlyWhenAValueWasStored)
{
    auto repository = shadowingRepository();
    EXPECT_EQ(repository->HasChanged(), 0);
    struct Step { const char* name; const char* value; bool raw; bool accepted; int changed; };
    // The flag rises only when the stored value changes: repeating 10, or writing 010 (the same
    // number), does not; a refused 99 or an unknown name does not; the display-form 11 does.
    for (const Step& s : {Step{"Ax", "10", true, true, 1}, Step{"Ax", "10", true, true, 0},
                          Step{"Ax", "010", true, true, 0} /* same number */, Step{"Ax", "99", true, false, 0},
                          Step{"Ax", "11", false, true, 1}, Step{"Zz", "1", true, false, 0},
                          Step{"ABy", "7", true, true, 1}}) {
        repository->ResetChanged();
        EXPECT_EQ(repository->set_value(s.name, s.value, s.raw), s.accepted) << s.name << "=" << s.value;
        EXPECT_EQ(repository->HasChanged(), s.changed) << s.name << "=" << s.value;
    }
    // A blocked parameter reports the value as accepted without storing it, so the flag stays 0;
    // SetChanged raises it directly.
    repository->GetTypePtr("Ax")->SetBlocked(true);
    repository->ResetChanged();
    EXPECT_TRUE(repository->set_value("Ax", "20", true));
    EXPECT_EQ(repository->HasChanged(), 0);
    repository->SetChanged();
    EXPECT_EQ(repository->HasChanged(), 1);
}

TEST(EwRepository, AsksEveryDataSetForFlagsTextsAndLists)
{
    auto repository = std::make_unique<EwRepository>();
    auto* group = new EwDataSet("SZ");
    auto* e = new EwEnumInt("SZE", "ENUMERATEDINT");
    e->set_length("1");
    e->SetEnumeration("0,1,2");
    e->SetException("9");
    auto mapping = std::make_unique<DynGwStringPtrArray>(15, 10);
    mapping->appendString("None");
    mapping->appendString("Odd");
    mapping->appendString("Even");
    e->SetMapping(std::move(mapping));
    group->add_item(e);
    // The cast selects the data-set overload of add_item, which refuses null.
    EXPECT_FALSE(repository->add_item(static_cast<EwDataSet*>(nullptr)));
    ASSERT_TRUE(repository->add_item(group));
    EXPECT_EQ(repository->size(), 1);
    EXPECT_EQ(repository->item("SZ"), group);
    // item matches whole group names only, so "S" finds nothing.
    EXPECT_EQ(repository->item("S"), nullptr);
    EXPECT_EQ(repository->at(0), group);

    // A display value is looked up in the mapping: "Odd" is entry 1, so the device value is "1".
    EXPECT_TRUE(repository->set_value("SZE", "Odd", false));
    EXPECT_EQ(repository->value("SZE", true), "1");
    EXPECT_EQ(repository->value("SZE", false), "Odd");
    EXPECT_EQ(repository->type("SZE"), "ENUMERATEDINT");
    EXPECT_EQ(repository->length("SZE"), "1");
    EXPECT_TRUE(repository->set_default("SZE", "2", true));
    // The default 2 and the profile value 0 display through the same mapping as "Even" and "None".
    EXPECT_EQ(repository->Default("SZE", false), "Even");
    EXPECT_TRUE(repository->set_prf_value("SZE", "0", true));
    EXPECT_EQ(repository->prf_value("SZE", false), "None");
    EXPECT_TRUE(repository->IsValid("SZE", "2"));
    EXPECT_FALSE(repository->IsValid("SZE", "3"));
    EXPECT_TRUE(repository->set_visible("SZE", true));
    EXPECT_TRUE(repository->IsVisible("SZE"));
    // A parameter is not enabled until set_enabled is called.
    EXPECT_FALSE(repository->IsEnabled("SZE"));
    EXPECT_TRUE(repository->set_enabled("SZE", true));
    EXPECT_TRUE(repository->IsEnabled("SZE"));
    EXPECT_TRUE(repository->set_active("SZE", true));
    EXPECT_TRUE(repository->IsActive("SZE"));
    EXPECT_TRUE(repository->set_length("SZE", "1"));
    EXPECT_TRUE(repository->set_bounds("SZE", "0", "2"));
    EXPECT_EQ(repository->bounds("SZE"), "");  // enumerated types have no bounds

    // The repository's Enumeration answers with the exception list (the string editor's codes).
    EXPECT_EQ(texts(repository->Exception("SZE")), (std::vector<GwString>{"9"}));
    EXPECT_EQ(texts(repository->Enumeration("SZE")), (std::vector<GwString>{"9"}));
    // The data set and the parameter itself give the real enumeration 0, 1, 2, unlike the
    // repository.
    EXPECT_EQ(texts(group->Enumeration("SZE")), (std::vector<GwString>{"0", "1", "2"}));
    EXPECT_EQ(texts(repository->GetTypePtr("SZE")->Enumeration()), (std::vector<GwString>{"0", "1", "2"}));
    EXPECT_EQ(texts(repository->Mapping("SZE")), (std::vector<GwString>{"None", "Odd", "Even"}));
    EXPECT_EQ(repository->Mapping("NO"), nullptr);
    EXPECT_EQ(repository->value("NO", true), "");
    EXPECT_FALSE(repository->set_prf_value("NO", "1", true));
}

TEST(EwRepository, NamesAreNewLists)
{
    auto repository = shadowingRepository();
    std::unique_ptr<DynGwStringPtrArray> names(repository->list_of_names());
    EXPECT_EQ(texts(names.get()), (std::vector<GwString>{"A", "AB"}));
    std::unique_ptr<DynGwStringPtrArray> params(repository->list_of_param_names("AB"));
    EXPECT_EQ(texts(params.get()), (std::vector<GwString>{"ABy"}));
    // Asking for the parameters of a group that does not exist gives null rather than an empty
    // list.
    EXPECT_EQ(repository->list_of_param_names("B"), nullptr);
    EwRepository named("Operating Data");
    EXPECT_EQ(named.get_name(), "Operating Data");
}

TEST(EwRepository, DiffProfilesPerGroup)
{
    auto repository = shadowingRepository();
    repository->set_value("Ax", "1", true);
    repository->set_prf_value("Ax", "1", true);
    repository->set_value("ABy", "2", true);
    repository->set_prf_value("ABy", "3", true);
    // Ax equals its profile value and is skipped; ABy has 2 against 3, so one parameter differs.
    EXPECT_EQ(repository->diff_measurement_method_1(), 1);
    DynGwStringPtrArray* lines = nullptr;
    repository->diff_profiles(false, lines, true);
    // Group form with values: "3", the group code AB, then "y" and 002 padded to the length 3.
    EXPECT_EQ(texts(lines), (std::vector<GwString>{"3ABy002"}));
    repository->diff_profiles(true, lines, false);
    // Per-parameter form with profile values appends "3ABy003" after the line already in the list.
    EXPECT_EQ(texts(lines), (std::vector<GwString>{"3ABy002", "3ABy003"}));
    delete lines;
}

TEST(EwRepository, Rdump)
{
    auto repository = shadowingRepository();
    repository->set_value("Ax", "5", true);
    repository->set_prf_value("ABy", "6", true);
    std::ostringstream values;
    repository->rdump(values, ".", ":", 0);
    // A header, then each group's dump lines followed by an empty line; Ax shows device "05" and
    // display 5, and the unset ABy shows "000" and 0.
    EXPECT_EQ(values.str(),
              "\nContents of EwRepository:\nGroupName . ParamName : true Value: false Value\n"
              "A.Ax.2:05:5:\n\nAB.ABy.3:000:0:\n\n");
    std::ostringstream profile;
    repository->rdump(profile, ".", ":", 1);
    // Mode 1 dumps profile values instead: the unset Ax shows "00" and 0, and ABy shows "006" and
    // 6.
    EXPECT_EQ(profile.str(),
              "\nContents (m_sPrfValue) of EwRepository:\nGroupName . ParamName : true Value_1: false Value_1\n"
              "A.Ax.2:00:0:\n\nAB.ABy.3:006:6:\n\n");
}
