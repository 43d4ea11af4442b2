/*
 * Answers name-based questions for a repository of data sets by forwarding them to the sets that
 * hold the name. A lazily built index maps each group name to a set and each answerable name to
 * its holders, in the order the sets were appended. add_item and names_changed drop the index;
 * set_owner makes a set's own name changes drop it too. Most queries take the first holder's
 * answer that says something. value, set_value, bounds, SetOffset and Offset go only to holders
 * whose group name is a prefix of the name.
 */
#include "core/EwRepository.h"

#include "core/EwType.h"

#include <utility>

namespace {

// A bool counts only when true, so a holder answering false is passed over just like one that does
// not answer.
bool answered(bool answer)
{
    return answer;
}

bool answered(const GwString& answer)
{
    return !answer.isEmpty();
}

template <typename T>
bool answered(T* answer)
{
    return answer != nullptr;
}

// Asks the data sets in order; the first answer that says something (true, a text, a list or a
// parameter) is the repository's, otherwise false, an empty text or null.
template <typename DataSets, typename Ask>
auto firstAnswer(const DataSets& dataSets, Ask ask)
{
    using Answer = decltype(ask(std::declval<EwDataSet&>()));
    // Holders are asked in the order the sets were appended.
    for (EwDataSet* dataSet : dataSets)
        if (dataSet)
            if (Answer answer = ask(*dataSet); answered(answer))
                return answer;
    // Nothing said: false, an empty text or null.
    return Answer{};
}

}  // namespace

EwRepository::EwRepository(const GwString& name) : EwDataSet(name) {}

EwRepository::~EwRepository() = default;

bool EwRepository::add_item(EwDataSet* dataSet)
{
    if (!dataSet)
        return false;
    m_aDataSets.append(dataSet);
    dataSet->set_owner(this);
    names_changed();
    return true;
}

void EwRepository::names_changed()
{
    m_pRepoIndex.reset();
    EwDataSet::names_changed();
}

const EwRepository::RepositoryIndex& EwRepository::index() const
{
    if (!m_pRepoIndex) {
        // The index is built in full and installed only afterwards, so callers never see a
        // half-filled index.
        auto index = std::make_unique<RepositoryIndex>();
        std::vector<GwString> names;
        for (EwDataSet* dataSet : m_aDataSets) {
            if (!dataSet)
                continue;
            // emplace keeps an existing key, so with two sets both named "A", item("A") gives the
            // one appended first.
            index->groups.emplace(dataSet->get_name(), dataSet);
            names.clear();
            dataSet->collect_names(names);
            // A name held by several sets lists each of them, in append order.
            for (const GwString& name : names)
                index->holders[name].push_back(dataSet);
        }
        m_pRepoIndex = std::move(index);
    }
    return *m_pRepoIndex;
}

const EwRepository::Holders& EwRepository::holders_of(const GwString& n) const
{
    // A static empty list lets the result be returned by reference; an unknown name gives false,
    // an empty text or null everywhere.
    static const Holders kNone;
    const auto& holders = index().holders;
    const auto found = holders.find(n);
    return found == holders.end() ? kNone : found->second;
}

EwDataSet* EwRepository::item(const GwString& groupName) const
{
    const auto& groups = index().groups;
    const auto found = groups.find(groupName);
    return found == groups.end() ? nullptr : found->second;
}

EwType* EwRepository::GetTypePtr(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.GetTypePtr(n); });
}

void EwRepository::collect_names(std::vector<GwString>& names) const
{
    for (const auto& [name, holders] : index().holders)
        names.push_back(name);
}

// Prefix test: group "IO" matches "IO.Rate", but group "ION" does not.
bool EwRepository::matches(const EwDataSet& dataSet, const GwString& n)
{
    return n.startsWith(dataSet.get_name());
}

EwDataSet* EwRepository::holder(const GwString& n) const
{
    // Only the first holder whose group name is a prefix of n is used; when none is, set_value
    // gives false, bounds an empty text and Offset 0.
    for (EwDataSet* dataSet : holders_of(n))
        if (matches(*dataSet, n))
            return dataSet;
    return nullptr;
}

// ---- every data set, first positive answer ----

bool EwRepository::IsActive(const GwString& n) const
{
    // Because false is passed over, one active holder is enough: if the first holder says false
    // and the second true, the answer is true.
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.IsActive(n); });
}

bool EwRepository::IsVisible(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.IsVisible(n); });
}

bool EwRepository::IsEnabled(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.IsEnabled(n); });
}

bool EwRepository::IsValid(const GwString& n, const GwString& v) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.IsValid(n, v); });
}

GwString EwRepository::type(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.type(n); });
}

GwString EwRepository::length(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.length(n); });
}

GwString EwRepository::prf_value(const GwString& n, bool raw) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.prf_value(n, raw); });
}

GwString EwRepository::Default(const GwString& n, bool raw) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.Default(n, raw); });
}

// A holder whose setter returns false is followed by the next holder, so the call can reach
// several sets until one returns true.
bool EwRepository::set_active(const GwString& n, const bool& flag)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_active(n, flag); });
}

bool EwRepository::set_visible(const GwString& n, const bool& flag)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_visible(n, flag); });
}

bool EwRepository::set_enabled(const GwString& n, const bool& flag)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_enabled(n, flag); });
}

bool EwRepository::set_length(const GwString& n, const GwString& text)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_length(n, text); });
}

bool EwRepository::set_prf_value(const GwString& n, const GwString& v, bool raw)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_prf_value(n, v, raw); });
}

bool EwRepository::set_default(const GwString& n, const GwString& v, bool raw)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_default(n, v, raw); });
}

bool EwRepository::set_bounds(const GwString& n, const GwString& low, const GwString& high)
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.set_bounds(n, low, high); });
}

DynGwStringPtrArray* EwRepository::Mapping(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.Mapping(n); });
}

DynGwStringPtrArray* EwRepository::Exception(const GwString& n) const
{
    return firstAnswer(holders_of(n), [&](EwDataSet& dataSet) { return dataSet.Exception(n); });
}

DynGwStringPtrArray* EwRepository::Enumeration(const GwString& n) const
{
    // By design the repository answers with the exception list (see the header).
    return Exception(n);
}

// ---- routed by name prefix ----

GwString EwRepository::value(const GwString& n, bool raw) const
{
    // A holder that does not match gives an empty text and is passed over. Unlike holder(), a
    // matching set with an empty value lets a later matching set answer.
    return firstAnswer(holders_of(n),
                       [&](EwDataSet& dataSet) { return matches(dataSet, n) ? dataSet.value(n, raw) : GwString(); });
}

bool EwRepository::set_value(const GwString& n, const GwString& v, bool raw)
{
    EwDataSet* dataSet = holder(n);
    if (!dataSet)
        return false;
    // Both forms are read before the change so that the comparison below can detect it.
    const GwString deviceBefore = dataSet->value(n, true);
    const GwString displayBefore = dataSet->value(n, false);
    if (!dataSet->set_value(n, v, raw))
        return false;
    // The changed flag is raised only when the device or display form really differs: writing the
    // value already there leaves it unchanged. It is never cleared here.
    if (dataSet->value(n, true) != deviceBefore || dataSet->value(n, false) != displayBefore)
        m_iChanged = 1;
    return true;
}

GwString EwRepository::bounds(const GwString& n) const
{
    const EwDataSet* dataSet = holder(n);
    return dataSet ? dataSet->bounds(n) : GwString();
}

bool EwRepository::SetOffset(const GwString& n, int offset)
{
    EwDataSet* dataSet = holder(n);
    return dataSet && dataSet->SetOffset(n, offset);
}

int EwRepository::Offset(const GwString& n) const
{
    const EwDataSet* dataSet = holder(n);
    return dataSet ? dataSet->Offset(n) : 0;
}

// ---- lists and listings ----

std::unique_ptr<DynGwStringPtrArray> EwRepository::list_of_names() const
{
    // The initial capacity is the number of data sets, or 10 when there are none; null entries are
    // skipped.
    auto names = std::make_unique<DynGwStringPtrArray>(m_aDataSets.size() > 0 ? m_aDataSets.size() : 10, 10);
    for (const EwDataSet* dataSet : m_aDataSets)
        if (dataSet)
            names->appendString(dataSet->get_name());
    return names;
}

std::unique_ptr<DynGwStringPtrArray> EwRepository::list_of_param_names(const GwString& groupName) const
{
    // Null when no group has that name; otherwise the caller owns the new list.
    const EwDataSet* dataSet = item(groupName);
    return dataSet ? dataSet->list_of_names() : nullptr;
}

int EwRepository::diff_measurement_method_1() const
{
    // Counts data sets with at least one differing parameter, not parameters: sets with 3 and 0
    // differences give 1.
    int count = 0;
    for (const EwDataSet* dataSet : m_aDataSets)
        if (dataSet && dataSet->diff_measurement_method_1() > 0)
            ++count;
    return count;
}

void EwRepository::diff_profiles(bool perParameter, DynGwStringPtrArray*& lines, bool useValue) const
{
    // Created before the loop, so the caller always receives a list, even when there are no sets
    // or no differences.
    if (!lines)
        lines = new DynGwStringPtrArray(10, 10);
    for (const EwDataSet* dataSet : m_aDataSets)
        if (dataSet)
            dataSet->diff_profiles(perParameter, lines, dataSet->get_name(), useValue);
}

void EwRepository::rdump(std::ostream& out, const GwString& sep1, const GwString& sep2, int useProfile) const
{
    // The profile heading is chosen only when useProfile is exactly 1.
    if (useProfile == 1)
        out << "\nContents (m_sPrfValue) of EwRepository:\nGroupName . ParamName : true Value_1: false Value_1";
    else
        out << "\nContents of EwRepository:\nGroupName . ParamName : true Value: false Value";
    out << "\n";
    for (const EwDataSet* dataSet : m_aDataSets) {
        if (!dataSet)
            continue;
        // Each set's dump is a new list owned here and freed at the end of its iteration.
        const std::unique_ptr<DynGwStringPtrArray> lines = dataSet->dump(sep1, sep2, useProfile);
        for (const GwString* line : *lines)
            out << (line ? line->str() : std::string()) << "\n";
        // A blank line separates the groups.
        out << "\n";
    }
}
