/*
 * Checks the operating-data repositories: the general repository's groups, parameter names, filler
 * values, defaults, lengths and types; how the device variants differ from it; and which variant
 * class each of the two factory functions builds for a family name or type code. The factory
 * results are compared by their dynamic type.
 */
#include "core/OpDtRepo.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// Copies the strings out of the pointer array so that a whole name list can be compared with one
// EXPECT_EQ; the list must not be null.
std::vector<GwString> Names(const std::unique_ptr<DynGwStringPtrArray>& list)
{
    std::vector<GwString> names;
    for (const GwString* n : *list)
        names.push_back(*n);
    return names;
}

}  // namespace

TEST(OpDtRepo, GeneralRepositoryHasGroupsPlaceholdersAndDefaults)
{
    COpDtRepo repo;
    EXPECT_EQ(repo.get_name(), "Operating Data");
    EXPECT_EQ(Names(repo.list_of_names()), (std::vector<GwString>{"ID", "TX", "DD", "CN", "CC"}));
    EXPECT_EQ(Names(repo.list_of_param_names("ID")),
              (std::vector<GwString>{"IDv", "IDt", "IDn", "IDf", "IDd", "IDq", "IDa", "IDs"}));
    EXPECT_EQ(repo.value("IDt", true), "___________");
    EXPECT_EQ(repo.value("IDs", true), "     ");
    EXPECT_EQ(repo.Default("TXu", true), "0");
    EXPECT_EQ(repo.Default("IDv", true), "");
    EXPECT_EQ(repo.length("CCy"), "8");
    EXPECT_EQ(repo.type("DDg"), "STRING");
    EXPECT_EQ(repo.HasChanged(), 0);
}

TEST(OpDtRepo, VariantsDifferAsTheDevicesDo)
{
    COpDtRepo78x r78;
    EXPECT_EQ(r78.get_name(), "Operating Data 785");
    EXPECT_EQ(r78.value("IDn", true), "_____");
    EXPECT_EQ(r78.length("IDn"), "7");
    EXPECT_EQ(r78.value("CNh", true), "");

    COpDtRepoKWR755 kwr;
    EXPECT_EQ(kwr.value("IDt", true), "");
    // The unprefixed IDt is empty in this variant, yet with the "{02}" prefix it gives the general
    // repository's filler, while "{01}TXu" stays empty.
    EXPECT_EQ(kwr.value("{02}IDt", true), "___________");
    EXPECT_EQ(kwr.value("{01}TXu", true), "");
    EXPECT_EQ(Names(kwr.list_of_names()).size(), 7u);

    COpDtRepoMPT1xx mpt;
    EXPECT_EQ(mpt.get_name(), "Operating Data");
    EXPECT_EQ(mpt.length("IDt"), "13");
    EXPECT_EQ(COpDtRepoDXP752().value("CCt", true), "_____");
    EXPECT_EQ(Names(COpDtRepoJNB755().list_of_names()), (std::vector<GwString>{"ID", "TX", "CN"}));
}

TEST(OpDtRepo, VariantIsChosenByFamilyOrType)
{
    struct Case {
        const char* key;
        const std::type_info& main;
        const std::type_info& model;
    };
    // Each row gives a key, the class NewOpDtRepo must build and the class NewOpDtRepoForModel
    // must build. Only "18" reaches the 78x class through the model factory. The match is
    // case-sensitive: "C5" picks KWR755 but "c5" falls back to the general class, as does
    // "DXP73x".
    const Case cases[] = {
        {"18", typeid(COpDtRepo78x), typeid(COpDtRepo78x)},
        {"dxp78x", typeid(COpDtRepo78x), typeid(COpDtRepo)},
        {"C5", typeid(COpDtRepoKWR755), typeid(COpDtRepo)},
        {"c5", typeid(COpDtRepo), typeid(COpDtRepo)},
        {"kwr755", typeid(COpDtRepoKWR755), typeid(COpDtRepo)},
        {"39", typeid(COpDtRepoDXP752), typeid(COpDtRepo)},
        {"MPT17x", typeid(COpDtRepoMPT1xx), typeid(COpDtRepo)},
        {"MPT12x", typeid(COpDtRepoMPT1xx), typeid(COpDtRepo)},
        {"12", typeid(COpDtRepoMPT1xx), typeid(COpDtRepo)},
        {"JNB755", typeid(COpDtRepoJNB755), typeid(COpDtRepo)},
        {"DXP73x", typeid(COpDtRepo), typeid(COpDtRepo)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EwRepository> main(NewOpDtRepo(c.key));
        std::unique_ptr<EwRepository> model(NewOpDtRepoForModel(c.key));
        // typeid on the dereferenced polymorphic pointer yields the dynamic class, and the
        // streamed key names the failing row.
        EXPECT_EQ(typeid(*main), c.main) << c.key;
        EXPECT_EQ(typeid(*model), c.model) << c.key;
    }
}
