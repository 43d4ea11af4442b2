/*
 * Holds a named, ordered list of parameter items and a list of alias pairs, and answers each query
 * by name by forwarding it to the item the name or an alias leads to. Lookups go through an index
 * of names and aliases built lazily; add_item and add_alias discard it through names_changed,
 * which also notifies the owner. Per-name getters return an empty text, zero, null or false when
 * nothing resolves, and setters return false. Whole-set work (name lists, profile differences,
 * dumps) walks the items in their stored order and skips null entries.
 */
#include "core/EwDataSet.h"

#include "core/EwRepository.h"
#include "core/EwType.h"

EwDataSet::EwDataSet(const GwString& name) : m_sName(name) {}

EwDataSet::~EwDataSet() = default;

bool EwDataSet::add_item(EwType* item)
{
    if (!item)
        return false;
    // Duplicate names are stored; the index answers with the first of them.
    m_aItems.append(item);
    names_changed();
    return true;
}

void EwDataSet::names_changed()
{
    // The index is rebuilt on the next lookup; the owner's names_changed runs too, so the change
    // reaches it.
    m_pIndex.reset();
    if (m_pOwner)
        m_pOwner->names_changed();
}

const EwDataSet::NameIndex& EwDataSet::index() const
{
    // Built on the first lookup after a change, and reused until the next one.
    if (!m_pIndex) {
        auto index = std::make_unique<NameIndex>();
        index->items.reserve(static_cast<size_t>(m_aItems.size()));
        // emplace keeps the first entry of a name, as the search in order did.
        for (EwType* item : m_aItems)
            if (item && !item->name().isEmpty())  // an empty name answers to nothing (has_name)
                index->items.emplace(item->name(), item);
        // As with items, emplace keeps the first target given for an alias text.
        for (const auto& [alias, name] : m_aAliases)
            index->aliases.emplace(alias, name);
        m_pIndex = std::move(index);
    }
    return *m_pIndex;
}

EwType* EwDataSet::find(const GwString& n) const
{
    const auto& items = index().items;
    const auto found = items.find(n);
    return found == items.end() ? nullptr : found->second;
}

EwType* EwDataSet::GetTypePtr(const GwString& n) const
{
    // Item names win over aliases: an alias spelled like an item's name is never used.
    if (EwType* item = find(n))
        return item;
    // The first alias entry of that text decides, even when its parameter is missing.
    const auto& aliases = index().aliases;
    const auto alias = aliases.find(n);
    // Only one step is followed: an alias whose target is itself an alias finds no item, since
    // find looks at items only.
    return alias == aliases.end() ? nullptr : find(alias->second);
}

void EwDataSet::add_alias(const GwString& alias, const GwString& name)
{
    // Duplicate alias texts are stored; only the first one reaches the index.
    m_aAliases.emplace_back(alias, name);
    names_changed();
}

void EwDataSet::collect_names(std::vector<GwString>& names) const
{
    // Each non-empty name once, in the index's order rather than the stored order; names is
    // appended to, not cleared.
    for (const auto& [name, item] : index().items)
        names.push_back(name);
    // An alias is listed only when no item has that name and its target exists.
    for (const auto& [alias, name] : index().aliases)
        if (!index().items.contains(alias) && find(name))
            names.push_back(alias);
}

bool EwDataSet::IsActive(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item && item->IsActive();
}

bool EwDataSet::IsVisible(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item && item->IsVisible();
}

bool EwDataSet::IsEnabled(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item && item->IsEnabled();
}

GwString EwDataSet::type(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->type() : GwString();
}

GwString EwDataSet::length(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->length() : GwString();
}

GwString EwDataSet::value(const GwString& n, bool raw) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->value_str(raw) : GwString();
}

GwString EwDataSet::prf_value(const GwString& n, bool raw) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->prf_value_str(raw) : GwString();
}

GwString EwDataSet::Default(const GwString& n, bool raw) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->Default(raw) : GwString();
}

bool EwDataSet::IsValid(const GwString& n, const GwString& v) const
{
    const EwType* item = GetTypePtr(n);
    return item && item->IsValid(v);
}

bool EwDataSet::set_active(const GwString& n, const bool& flag)
{
    EwType* item = GetTypePtr(n);
    if (!item)
        return false;
    item->set_active(flag);
    return true;
}

bool EwDataSet::set_visible(const GwString& n, const bool& flag)
{
    EwType* item = GetTypePtr(n);
    if (!item)
        return false;
    item->set_visible(flag);
    return true;
}

bool EwDataSet::set_enabled(const GwString& n, const bool& flag)
{
    EwType* item = GetTypePtr(n);
    if (!item)
        return false;
    item->set_enabled(flag);
    return true;
}

bool EwDataSet::set_length(const GwString& n, const GwString& text)
{
    EwType* item = GetTypePtr(n);
    if (!item)
        return false;
    item->set_length(text);
    return true;
}

bool EwDataSet::set_value(const GwString& n, const GwString& v, bool raw)
{
    EwType* item = GetTypePtr(n);
    // False also when the item refuses the value.
    return item && item->set_value(v, raw);
}

bool EwDataSet::set_prf_value(const GwString& n, const GwString& v, bool raw)
{
    EwType* item = GetTypePtr(n);
    return item && item->set_prf_value(v, raw);
}

bool EwDataSet::set_default(const GwString& n, const GwString& v, bool raw)
{
    EwType* item = GetTypePtr(n);
    return item && item->set_default(v, raw);
}

bool EwDataSet::set_bounds(const GwString& n, const GwString& low, const GwString& high)
{
    EwType* item = GetTypePtr(n);
    if (!item)
        return false;
    item->set_bounds(low, high);
    return true;
}

bool EwDataSet::SetOffset(const GwString& n, int offset)
{
    EwType* item = GetTypePtr(n);
    if (!item)
        return false;
    item->SetOffset(offset);
    return true;
}

int EwDataSet::Offset(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    // 0 both for a missing name and for an offset of 0.
    return item ? item->Offset() : 0;
}

GwString EwDataSet::bounds(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->bounds() : GwString();
}

std::unique_ptr<DynGwStringPtrArray> EwDataSet::list_of_names() const
{
    // Unlike collect_names, every item's name is listed in stored order, duplicates and empty
    // names included; initial size is the item count, or 10 for an empty set.
    auto names = std::make_unique<DynGwStringPtrArray>(m_aItems.size() > 0 ? m_aItems.size() : 10, 10);
    for (const EwType* item : m_aItems)
        if (item)
            names->appendString(item->name());
    return names;
}

DynGwStringPtrArray* EwDataSet::Mapping(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->Mapping() : nullptr;
}

DynGwStringPtrArray* EwDataSet::Enumeration(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->Enumeration() : nullptr;
}

DynGwStringPtrArray* EwDataSet::Exception(const GwString& n) const
{
    const EwType* item = GetTypePtr(n);
    return item ? item->Exception() : nullptr;
}

int EwDataSet::diff_measurement_method_1() const
{
    // The sum of the items' own results.
    int count = 0;
    for (const EwType* item : m_aItems)
        if (item)
            count += item->diff_measurement_method_1();
    return count;
}

GwString EwDataSet::remove_group_id(const GwString& text, const GwString& groupName)
{
    // The group prefix is cut first, then "NONAME" (six characters): with group "G1",
    // "G1NONAMEx=5" gives "x=5" and "G1NONAME" gives an empty text.
    GwString rest = text.startsWith(groupName) ? text.mid(groupName.length()) : text;
    if (rest == "NONAME")
        return {};
    if (rest.startsWith("NONAME"))
        return rest.mid(6);
    return rest;
}

void EwDataSet::diff_profiles(bool perParameter, DynGwStringPtrArray*& lines, GwString groupName, bool useValue) const
{
    // A null list is created here and handed back through the reference.
    if (!lines)
        lines = new DynGwStringPtrArray(10, 10);
    GwString combined = "3" + groupName;
    bool anyDiffers = false;
    for (const EwType* item : m_aItems) {
        if (!item)
            continue;
        const GwString difference = item->diff_profiles(useValue);
        if (difference.isEmpty())
            continue;
        const GwString rest = remove_group_id(difference, groupName);
        anyDiffers = true;
        // With group "G" and differences "Ga=1" and "Gb=2": per parameter adds "3Ga=1" and
        // "3Gb=2"; otherwise one line "3Ga=1b=2", added only when some item differed.
        if (perParameter)
            lines->appendString("3" + groupName + rest);
        else
            combined += rest;
    }
    if (!perParameter && anyDiffers)
        lines->appendString(combined);
}

std::unique_ptr<DynGwStringPtrArray> EwDataSet::dump(const GwString& sep1, const GwString& sep2, int useProfile) const
{
    auto lines = std::make_unique<DynGwStringPtrArray>(m_aItems.size() > 0 ? m_aItems.size() : 10, 10);
    for (const EwType* item : m_aItems) {
        if (!item)
            continue;
        // The raw value first, then the display value, from the profile when useProfile is
        // non-zero.
        const GwString device = useProfile ? item->prf_value_str(true) : item->value_str(true);
        const GwString display = useProfile ? item->prf_value_str(false) : item->value_str(false);
        // Each line ends with sep2: with ":" and ";" it reads set:name:length;raw;display; for
        // every item.
        lines->appendString(m_sName + sep1 + item->name() + sep1 + item->length() + sep2 + device + sep2 + display +
                            sep2);
    }
    return lines;
}
