// The name index of data sets and repositories: every lookup gives what a search of the data sets
// and parameters in order gives, over every demo profile (duplicate group names among them) and a
// small fixture of the awkward cases, also after names are added behind an index already built.
#include "core/EwDataSet.h"
#include "core/EwRepository.h"
#include "core/EwScalarTypes.h"
#include "core/EwType.h"
#include "core/ScanRepoBuilder.h"
#include "kit/GwQt.h"

#include "CoreTestSupport.h"

#include <QDir>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- the search in order, over the public structure only

EwType* LinearFind(const EwDataSet& set, const GwString& n)
{
    for (int i = 0; i < set.size(); ++i)
        if (set.at(i) && set.at(i)->has_name(n))
            return set.at(i);
    return nullptr;
}

std::vector<EwDataSet*> LinearHolders(const EwRepository& repo, const GwString& n)
{
    std::vector<EwDataSet*> holders;
    for (int i = 0; i < repo.size(); ++i)
        if (LinearFind(*repo.at(i), n))
            holders.push_back(repo.at(i));
    return holders;
}

// The data set that the prefix-routed operations use: the first whose name begins n and that holds it.
EwDataSet* LinearRouted(const std::vector<EwDataSet*>& holders, const GwString& n)
{
    for (EwDataSet* set : holders)
        if (n.startsWith(set->get_name()))
            return set;
    return nullptr;
}

EwDataSet* LinearGroup(const EwRepository& repo, const GwString& name)
{
    for (int i = 0; i < repo.size(); ++i)
        if (repo.at(i)->has_name(name))
            return repo.at(i);
    return nullptr;
}

template <typename Answer>
Answer FirstText(const std::vector<EwDataSet*>& holders, const GwString& n, Answer (EwType::*ask)(bool) const, bool raw)
{
    for (EwDataSet* set : holders)
        if (Answer answer = (LinearFind(*set, n)->*ask)(raw); !answer.isEmpty())
            return answer;
    return Answer();
}

// Compares every read of the repository for the name with the search in order.
void ExpectSameReads(const EwRepository& repo, const GwString& n, const std::string& where)
{
    SCOPED_TRACE(where + " name \"" + n.str() + "\"");
    const std::vector<EwDataSet*> holders = LinearHolders(repo, n);
    EwType* first = holders.empty() ? nullptr : LinearFind(*holders.front(), n);
    EXPECT_EQ(repo.GetTypePtr(n), first);
    for (int i = 0; i < repo.size(); ++i)
        ASSERT_EQ(repo.at(i)->GetTypePtr(n), LinearFind(*repo.at(i), n)) << repo.at(i)->get_name().str();

    GwString type, length, mappingOwner;
    bool active = false, visible = false, enabled = false, valid = false;
    DynGwStringPtrArray* mapping = nullptr;
    DynGwStringPtrArray* exception = nullptr;
    for (EwDataSet* set : holders) {
        EwType* p = LinearFind(*set, n);
        if (type.isEmpty())
            type = p->type();
        if (length.isEmpty())
            length = p->length();
        active = active || p->IsActive();
        visible = visible || p->IsVisible();
        enabled = enabled || p->IsEnabled();
        valid = valid || p->IsValid(first->value_str(true));
        if (!mapping)
            mapping = p->Mapping();
        if (!exception)
            exception = p->Exception();
    }
    EXPECT_EQ(repo.type(n), type);
    EXPECT_EQ(repo.length(n), length);
    EXPECT_EQ(repo.IsActive(n), active);
    EXPECT_EQ(repo.IsVisible(n), visible);
    EXPECT_EQ(repo.IsEnabled(n), enabled);
    if (first) {
        EXPECT_EQ(repo.IsValid(n, first->value_str(true)), valid);
    }
    EXPECT_EQ(repo.Mapping(n), mapping);
    EXPECT_EQ(repo.Exception(n), exception);
    EXPECT_EQ(repo.Enumeration(n), exception);
    for (bool raw : {true, false}) {
        EXPECT_EQ(repo.prf_value(n, raw), FirstText(holders, n, &EwType::prf_value_str, raw));
        EXPECT_EQ(repo.Default(n, raw), FirstText(holders, n, &EwType::Default, raw));
        GwString value;
        for (EwDataSet* set : holders)
            if (n.startsWith(set->get_name()) && value.isEmpty())
                value = LinearFind(*set, n)->value_str(raw);
        EXPECT_EQ(repo.value(n, raw), value);
    }
    EwDataSet* routed = LinearRouted(holders, n);
    EwType* routedType = routed ? LinearFind(*routed, n) : nullptr;
    EXPECT_EQ(repo.bounds(n), routedType ? routedType->bounds() : GwString());
    EXPECT_EQ(repo.Offset(n), routedType ? routedType->Offset() : 0);
    EXPECT_EQ(repo.item(n), LinearGroup(repo, n));
}

// set_value against the same steps taken by hand on a second, identical repository.
void ExpectSameWrite(EwRepository& repo, EwRepository& twin, const GwString& n, const GwString& v, bool raw)
{
    SCOPED_TRACE("set_value \"" + n.str() + "\" = \"" + v.str() + "\"");
    bool expected = false;
    if (EwDataSet* routed = LinearRouted(LinearHolders(twin, n), n)) {
        EwType* p = LinearFind(*routed, n);
        const GwString device = p->value_str(true);
        const GwString display = p->value_str(false);
        expected = p->set_value(v, raw);
        if (expected && (p->value_str(true) != device || p->value_str(false) != display))
            twin.SetChanged();
    }
    EXPECT_EQ(repo.set_value(n, v, raw), expected);
    EXPECT_EQ(repo.HasChanged(), twin.HasChanged());
    EXPECT_EQ(repo.value(n, true), twin.value(n, true));
}

// The names asked: every parameter name, every group name, and near misses of both.
std::vector<GwString> Probes(const EwRepository& repo)
{
    std::set<GwString> probes{"", "NONAME", "?"};
    for (int i = 0; i < repo.size(); ++i) {
        const EwDataSet& set = *repo.at(i);
        probes.insert(set.get_name());
        probes.insert(set.get_name() + "NONAME");
        for (int j = 0; j < set.size(); ++j) {
            const GwString name = set.at(j)->name();
            probes.insert(name);
            probes.insert(name + "x");
            probes.insert(name.left(name.length() - 1));
            probes.insert(name.lower());
        }
    }
    return {probes.begin(), probes.end()};
}

void ExpectIndexAgreesWithSearch(EwRepository& repo, EwRepository& twin, const std::string& where)
{
    const std::vector<GwString> probes = Probes(repo);
    for (const GwString& n : probes)
        ExpectSameReads(repo, n, where);
    for (const GwString& n : probes) {
        const GwString current = repo.value(n, true);
        for (const GwString& v : {current, repo.Default(n, true), GwString("?")})
            ExpectSameWrite(repo, twin, n, v, true);
    }
}

class RepositoryIndexTest : public CoreTest {
protected:
    static std::unique_ptr<EwRepository> Build(const GwString& profile)
    {
        return std::unique_ptr<EwRepository>(ScanRepoBuilder().build_repo(profile));
    }
};

TEST_F(RepositoryIndexTest, LookupsEqualTheSearchInOrderOverEveryDemoProfile)
{
    const QDir families(GwToQString(DataPath("DevDescr")));
    int profiles = 0;
    for (const QString& family : families.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const GwString profile = DataPath("DevDescr/") + GwString::fromQString(family) + "/" +
                                 GwString::fromQString(family) + ".prf";
        if (!QFile::exists(GwToQString(profile)))
            continue;
        auto repo = Build(profile);
        auto twin = Build(profile);
        ASSERT_TRUE(repo && twin) << profile.str();
        ++profiles;
        ExpectIndexAgreesWithSearch(*repo, *twin, family.toStdString());
    }
    EXPECT_GE(profiles, 5);
}

// Groups A, AB, a second A, an unnamed group and a group holding a name of another prefix.
std::unique_ptr<EwRepository> Fixture()
{
    struct Param {
        const char* name;
        const char* value;
        const char* low;
        const char* high;
    };
    const std::vector<std::pair<const char*, std::vector<Param>>> groups = {
        {"A", {{"Ax", "1", "0", "9"}, {"Ay", "2", "0", "9"}}},
        {"AB", {{"ABy", "3", "0", "5"}, {"Ax", "4", "0", "7"}}},
        {"A", {{"Ax", "5", "1", "8"}, {"Az", "6", "0", "9"}}},
        {"", {{"Zz", "7", "0", "9"}, {"", "0", "0", "9"}}},
        {"Q", {{"Rr", "8", "0", "9"}, {"Qq", "", "0", "9"}}},
    };
    auto repo = std::make_unique<EwRepository>();
    for (const auto& [groupName, params] : groups) {
        auto* set = new EwDataSet(groupName);
        for (const Param& p : params) {
            auto* type = new EwRangeInt(p.name, "INT");
            type->set_length("1");
            type->set_bounds(p.low, p.high);
            type->set_value(p.value, true);
            type->set_active(GwString(p.value) == "4");
            set->add_item(type);
        }
        repo->add_item(set);
    }
    return repo;
}

TEST_F(RepositoryIndexTest, DuplicateNamesAndPrefixesKeepTheOrderRules)
{
    auto repo = Fixture();
    auto twin = Fixture();
    ExpectIndexAgreesWithSearch(*repo, *twin, "fixture");
    // Spot checks of what the rules give here.
    auto fresh = Fixture();
    EXPECT_EQ(fresh->value("Ax", true), "1");     // the first A
    EXPECT_EQ(fresh->bounds("ABy"), "0,5");
    EXPECT_TRUE(fresh->IsActive("Ax"));            // AB's Ax, asked after A's
    EXPECT_EQ(fresh->value("Rr", true), "");      // Q does not route Rr
    EXPECT_EQ(fresh->type("Rr"), "INT");          // but every data set is asked for its type
    EXPECT_EQ(fresh->item("A"), fresh->at(0));
}

TEST_F(RepositoryIndexTest, NamesAddedAfterALookupAreFound)
{
    auto repo = Fixture();
    EXPECT_EQ(repo->GetTypePtr("Aw"), nullptr);  // builds the index
    EXPECT_EQ(repo->item("C"), nullptr);
    auto* late = new EwRangeInt("Aw", "INT");
    repo->at(2)->add_item(late);
    EXPECT_EQ(repo->GetTypePtr("Aw"), late);
    auto* group = new EwDataSet("C");
    auto* inC = new EwRangeInt("Cc", "INT");
    group->add_item(inC);
    repo->add_item(group);
    EXPECT_EQ(repo->item("C"), group);
    EXPECT_EQ(repo->GetTypePtr("Cc"), inC);
    group->set_name("D");
    EXPECT_EQ(repo->item("C"), nullptr);
    EXPECT_EQ(repo->item("D"), group);
    // An alias answers like the name; the first entry of an alias decides even when it leads nowhere.
    group->add_alias("Old", "Cc");
    group->add_alias("Gone", "Missing");
    group->add_alias("Gone", "Cc");
    EXPECT_EQ(repo->GetTypePtr("Old"), inC);
    EXPECT_EQ(repo->GetTypePtr("Gone"), nullptr);
    EXPECT_EQ(group->GetTypePtr("Old"), inC);
    EXPECT_EQ(repo->value("Old", true), "");  // routed: "D" does not begin "Old"
    EXPECT_EQ(repo->type("Old"), "INT");
}

}  // namespace
