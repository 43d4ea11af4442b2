#pragma once
// EwRepository: a data set of data sets holding all parameters of one device, with a modified flag
// It owns its data sets; its own parameter list stays empty.
//
// Routing by parameter name: a data set "matches" a name when its name is a prefix of the name (an
// empty data-set name matches every name). Data sets are examined in order.
//   value                      first non-empty answer of the matching data sets
//   set_value                  the matching data set that holds the parameter; the modified flag is
//                              set only when the stored value actually changed
//   bounds, SetOffset, Offset  the first matching data set that holds the parameter
//   IsActive .. IsValid, type, length, prf_value, Default, the other setters, Mapping
//                              every data set in order, first true / non-empty / non-null answer
//   Enumeration, Exception     both give the parameter's EXCEPTION list (the string editor lists
//                              its entries); the enumeration list is reached through the data set
//                              or the parameter (GetTypePtr)
//
// A data set that does not hold a parameter answers false, an empty text or null, so every rule
// above asks only the data sets that hold the name, in order: an index of those, built on first
// use and dropped whenever a data set or a name is added, finds them at once.

#include "core/EwDataSet.h"

#include <memory>
#include <unordered_map>
#include <vector>

class EwRepository : public EwDataSet {
public:
    // Empty, modified flag 0. The name is empty for device repositories; the operating-data
    // repositories give theirs (it names their dialog).
    explicit EwRepository(const GwString& name = GwString());
    ~EwRepository() override;  // deletes the data sets and so their parameters

    // A null pointer is refused (false); otherwise the data set is appended and owned.
    bool add_item(EwDataSet* dataSet);
    // The inherited form stays reachable as it is through an EwDataSet pointer: it files a
    // parameter in the repository's own list, which routing never consults.
    using EwDataSet::add_item;
    // The first data set of that name, null when none.
    EwDataSet* item(const GwString& groupName) const;
    // The data set at index (0 .. size()-1), null outside.
    EwDataSet* at(int index) const { return m_aDataSets.at(index); }
    int size() const { return m_aDataSets.size(); }
    // The parameter of that name in the first data set that has it, null when none.
    EwType* GetTypePtr(const GwString& n) const override;

    void SetChanged() { m_iChanged = 1; }
    void ResetChanged() { m_iChanged = 0; }
    int HasChanged() const { return m_iChanged; }

    bool IsActive(const GwString& n) const override;
    bool IsVisible(const GwString& n) const override;
    bool IsEnabled(const GwString& n) const override;
    GwString type(const GwString& n) const override;
    GwString length(const GwString& n) const override;
    GwString value(const GwString& n, bool raw) const override;
    GwString prf_value(const GwString& n, bool raw) const override;
    GwString Default(const GwString& n, bool raw) const override;
    bool IsValid(const GwString& n, const GwString& v) const override;
    bool set_active(const GwString& n, const bool& flag) override;
    bool set_visible(const GwString& n, const bool& flag) override;
    bool set_enabled(const GwString& n, const bool& flag) override;
    bool set_length(const GwString& n, const GwString& text) override;
    bool set_value(const GwString& n, const GwString& v, bool raw) override;
    bool set_prf_value(const GwString& n, const GwString& v, bool raw) override;
    bool set_default(const GwString& n, const GwString& v, bool raw) override;
    bool set_bounds(const GwString& n, const GwString& low, const GwString& high) override;
    bool SetOffset(const GwString& n, int offset) override;
    int Offset(const GwString& n) const override;
    GwString bounds(const GwString& n) const override;
    // New list of the data sets' names, in order.
    std::unique_ptr<DynGwStringPtrArray> list_of_names() const override;
    DynGwStringPtrArray* Mapping(const GwString& n) const override;
    DynGwStringPtrArray* Enumeration(const GwString& n) const override;
    DynGwStringPtrArray* Exception(const GwString& n) const override;

    // New list of the parameter names of that data set; null when no data set has the name.
    std::unique_ptr<DynGwStringPtrArray> list_of_param_names(const GwString& groupName) const;
    // Number of data sets with at least one parameter whose value differs from its profile value.
    int diff_measurement_method_1() const;
    // Each data set's diff_profiles with the same flags and its own name, in order.
    void diff_profiles(bool perParameter, DynGwStringPtrArray*& lines, bool useValue) const;
    // Diagnostic listing: a header (profile values with useProfile 1), then each data set's dump
    // lines and an empty line after each data set.
    void rdump(std::ostream& out, const GwString& sep1, const GwString& sep2, int useProfile) const;
    // The names of every data set's parameters.
    void collect_names(std::vector<GwString>& names) const override;

private:
    friend class EwDataSet;  // a data set reports changes of its names
    using Holders = std::vector<EwDataSet*>;
    struct RepositoryIndex {
        std::unordered_map<GwString, Holders> holders;     // the data sets holding a name, in order
        std::unordered_map<GwString, EwDataSet*> groups;  // the first data set of each name
    };
    const RepositoryIndex& index() const;
    void names_changed();
    // The data sets that hold the parameter n, in order (empty when none does).
    const Holders& holders_of(const GwString& n) const;
    // The first data set whose name is a prefix of n and that holds the parameter, or null.
    EwDataSet* holder(const GwString& n) const;
    static bool matches(const EwDataSet& dataSet, const GwString& n);

    int m_iChanged = 0;
    DynEwDataSetPtrArray m_aDataSets{10, 10};
    mutable std::unique_ptr<RepositoryIndex> m_pRepoIndex;  // null until asked, and after a change
};
