#pragma once
// ProfileReader: reads a parameter profile (.prf, also "statrepo.ini") through the kit's profile
// reader and turns each parameter line into a ParameterDescription record for the repository
// builder. Files are opened by the exact path given; nothing is searched along PATH or GWPATH.

#include "core/EwPtrArrays.h"
#include "core/MessageSink.h"
#include "kit/GwDynArray.h"
#include "kit/GwString.h"

#include <memory>
#include <ostream>
#include <vector>

class GwCore;
class GwProfile;

// One parameter line of a profile.
struct ParameterDescription {
    int index = 0;
    GwString type;
    GwString group;
    GwString groupID;
    GwString name;
    GwString ID;
    GwString length;
    GwString enumeration;
    GwString high;
    GwString low;
    GwString exception;
    GwString offset;
    GwString ninth;
    GwString IFOption;
    GwString target;
    GwString oneOf;
};

// One entry of the section "ParameterGroups".
struct GroupName {
    GwString code;
    GwString key;
    int index = 0;
    GwString target;
};

// Owning array of descriptions (initial size 15, growth 10).
class DynParameterDescriptionArray : public GwDynOwningArray<ParameterDescription> {
public:
    DynParameterDescriptionArray() : GwDynOwningArray<ParameterDescription>(15, 10) {}
};

class ProfileReader {
public:
    ProfileReader();
    explicit ProfileReader(GwString fileName, MessageSink sink = {});
    virtual ~ProfileReader();
    ProfileReader(const ProfileReader&) = delete;
    ProfileReader& operator=(const ProfileReader&) = delete;

    // Reads the file and adds every derivate to the list box; the number added.
    int AddDerivatesToListBox(const GwString& fileName, GwCore* listBox);
    // The derivates of the file last read (the family name when it has no "Derivates" section).
    std::vector<GwString> Derivates() const;

    // Whether the file could be read at all (a missing or oversized file reads as empty).
    bool FileRead() const;
    GwString DevFamilyName() const { return m_sFamilyName; }
    GwString ResourceFileName() const { return m_sResourceFile; }
    int number_of_groups() const { return m_nGroups; }
    // Entries of the section last selected by get_group_parameterdescriptions, minus the sub-group
    // entry; -1 when no profile is open or g is outside the groups.
    int NrOfParameterInGroup(int g) const;
    // The groups of "ParameterGroups", in order; empty when the file has none.
    const std::vector<GroupName>& all_group_names() const { return m_aGroupNames; }
    // New array of the descriptions of group g; null when g names no group.
    std::unique_ptr<DynParameterDescriptionArray> get_group_parameterdescriptions(int g);

    static void dump_DnyParamDescArray(const DynParameterDescriptionArray* array, std::ostream& out, int group);

    // Messages about broken lines, one per line with its number, kept in order; each also goes to
    // the sink as it is found.
    const std::vector<GwString>& Messages() const { return m_aMessages; }
    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }

protected:
    bool initialise(const GwString& fileName);
    GwString piece_of_string(const GwString& line, int field);
    std::unique_ptr<ParameterDescription> get_description_number(int g, int p);
    static int get_parameter_index(int p) { return p + 1; }
    static bool is_valid_attribute(int attribute) { return attribute >= 0 && attribute <= 10; }
    GwString is_multidescriptive(int g, int p) const;

private:
    void buildGroupNames();
    void report(const GwString& message);

    MessageSink m_sink;
    int m_nGroups = -1;
    std::unique_ptr<GwProfile> m_pProfile;
    std::vector<GroupName> m_aGroupNames;
    GwString m_sFileName;
    GwString m_sResourceFile;
    GwString m_sFamilyName;
    int m_nJoins = 0;
    bool m_bFieldMissing = false;  // a field of the current parameter line is missing
    DynGwStringPtrArray m_aDerivates;
    DynGwStringPtrArray m_aGroupKeys;
    int m_nCurrentGroup = -1;
    std::vector<GwString> m_aMessages;
};
