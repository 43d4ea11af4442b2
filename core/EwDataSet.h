#pragma once
// EwDataSet: a named group of parameters, one command group (or sub-group) of the device.
// It owns its parameters. Every name-based operation finds the first parameter whose has_name(n) is
// true and forwards to it; without one: false, an empty text, 0 or null. Lists returned as "new"
// belong to the caller.
//
// Names are looked up in a hash index built on first use and dropped when a parameter or an alias
// is added: every view, transfer and script line asks by name, and a linear search per question
// made reading a script or a device seconds long. A parameter's name is fixed once it is in a set.

#include "core/EwPtrArrays.h"
#include "kit/GwString.h"

#include <memory>
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

class EwRepository;
class EwType;

class EwDataSet {
public:
    explicit EwDataSet(const GwString& name = GwString());
    virtual ~EwDataSet();  // deletes the parameters

    EwDataSet(const EwDataSet&) = delete;
    EwDataSet& operator=(const EwDataSet&) = delete;

    // A null pointer is refused (false); otherwise the parameter is appended and owned.
    virtual bool add_item(EwType* item);

    virtual bool IsActive(const GwString& n) const;
    virtual bool IsVisible(const GwString& n) const;
    virtual bool IsEnabled(const GwString& n) const;
    virtual GwString type(const GwString& n) const;
    virtual GwString length(const GwString& n) const;
    virtual GwString value(const GwString& n, bool raw) const;
    virtual GwString prf_value(const GwString& n, bool raw) const;
    virtual GwString Default(const GwString& n, bool raw) const;
    virtual bool IsValid(const GwString& n, const GwString& v) const;
    virtual bool set_active(const GwString& n, const bool& flag);
    virtual bool set_visible(const GwString& n, const bool& flag);
    virtual bool set_enabled(const GwString& n, const bool& flag);
    virtual bool set_length(const GwString& n, const GwString& text);
    virtual bool set_value(const GwString& n, const GwString& v, bool raw);
    virtual bool set_prf_value(const GwString& n, const GwString& v, bool raw);
    virtual bool set_default(const GwString& n, const GwString& v, bool raw);
    virtual bool set_bounds(const GwString& n, const GwString& low, const GwString& high);
    virtual bool SetOffset(const GwString& n, int offset);
    virtual int Offset(const GwString& n) const;
    virtual GwString bounds(const GwString& n) const;
    // New list of the parameters' names (data set) or of the data sets' names (repository).
    virtual std::unique_ptr<DynGwStringPtrArray> list_of_names() const;
    // The parameter's lists; the parameter keeps ownership.
    virtual DynGwStringPtrArray* Mapping(const GwString& n) const;
    virtual DynGwStringPtrArray* Enumeration(const GwString& n) const;
    virtual DynGwStringPtrArray* Exception(const GwString& n) const;

    int size() const { return m_aItems.size(); }
    // The parameter at index (0 .. size()-1), null outside.
    EwType* at(int index) const { return m_aItems.at(index); }
    GwString get_name() const { return m_sName; }
    void set_name(const GwString& name)
    {
        m_sName = name;
        names_changed();
    }
    bool has_name(const GwString& text) const { return m_sName == text; }
    // The first parameter with that name, null when none (virtual, so that a repository answers
    // through an EwDataSet pointer too).
    virtual EwType* GetTypePtr(const GwString& n) const;
    // A second name for a parameter of this set: every operation by name accepts it too (older
    // texts spell some names differently).
    void add_alias(const GwString& alias, const GwString& name);
    // Every name GetTypePtr answers (parameter names and the aliases that lead to a parameter),
    // appended in no particular order; a repository gives those of its data sets.
    virtual void collect_names(std::vector<GwString>& names) const;

    // Number of parameters whose value differs from their profile value (device forms).
    int diff_measurement_method_1() const;
    // Appends difference lines ("3" + group name + own code + value) for the parameters whose
    // device-form value differs from their device-form profile value: one line per parameter
    // (perParameter) or one line for all (only when one differs). useValue: the value, else the
    // profile value. A null list is created first (initial 10, growth 10).
    void diff_profiles(bool perParameter, DynGwStringPtrArray*& lines, GwString groupName, bool useValue) const;
    // New list, one line per parameter: set name, sep1, parameter name, sep1, length, sep2, device
    // form, sep2, display form, sep2; useProfile != 0: the profile value in place of the value.
    std::unique_ptr<DynGwStringPtrArray> dump(const GwString& sep1, const GwString& sep2, int useProfile) const;

    // A difference text of a parameter without its group code: the group name is cut only when the
    // text begins with it; a rest "NONAME" becomes empty and a rest beginning with "NONAME" loses
    // those six characters.
    static GwString remove_group_id(const GwString& text, const GwString& groupName);

protected:
    // The repository that holds this set learns of every change to the set's names.
    void set_owner(EwRepository* owner) { m_pOwner = owner; }
    void names_changed();

private:
    friend class EwRepository;
    struct NameIndex {
        std::unordered_map<GwString, EwType*> items;     // the first parameter of each name
        std::unordered_map<GwString, GwString> aliases;  // the first entry of each alias
    };
    const NameIndex& index() const;
    EwType* find(const GwString& n) const;

    DynEwTypePtrArray m_aItems{10, 10};
    GwString m_sName;
    std::vector<std::pair<GwString, GwString>> m_aAliases;  // alias, name
    mutable std::unique_ptr<NameIndex> m_pIndex;            // null until asked, and after a change
    EwRepository* m_pOwner = nullptr;
};
