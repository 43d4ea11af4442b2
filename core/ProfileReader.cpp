/*
 * Reads one parameter profile through GwProfile and turns it into descriptions. initialise gathers
 * the family name and resource file from "GeneralInformation", the derivates, and the group keys
 * and names from "ParameterGroups". get_group_parameterdescriptions then selects a group's own
 * section by its key, and builds one description for each entry after the first;
 * NrOfParameterInGroup, is_multidescriptive and get_description_number all read that selected
 * section, so they depend on the selection made there. Each line is cut at ";" by piece_of_string,
 * which joins a field ending in a backslash to the next one. Broken lines are both kept and passed
 * to the sink.
 */
#include "core/ProfileReader.h"

#include "core/CoreConstants.h"
#include "kit/GwCore.h"
#include "kit/GwProfile.h"

namespace {

constexpr const char* kGeneralInformation = "GeneralInformation";
constexpr const char* kVersionKey = "Version";
constexpr const char* kResourceFileKey = "ResourceFile";
constexpr const char* kDerivates = "Derivates";
constexpr const char* kParameterGroups = "ParameterGroups";
constexpr const char* kFieldSeparator = ";";
// The message reads: head, the line's number in the file, tail, then the raw line.
constexpr const char* kSyntaxErrorHead = "Syntax error in line ";
constexpr const char* kSyntaxErrorTail = ": ";

}  // namespace

ProfileReader::ProfileReader() = default;

ProfileReader::ProfileReader(GwString fileName, MessageSink sink)
    : m_sink(std::move(sink)), m_sFileName(std::move(fileName))
{
    // initialise is given an empty name so it keeps the profile just opened instead of opening it
    // again.
    m_pProfile = std::make_unique<GwProfile>(m_sFileName);
    initialise(GwString());
}

ProfileReader::~ProfileReader() = default;

bool ProfileReader::FileRead() const
{
    return m_pProfile && m_pProfile->valid();
}

void ProfileReader::report(const GwString& message)
{
    // Kept even when no sink is set, so Messages() is complete either way.
    m_aMessages.push_back(message);
    if (m_sink)
        m_sink(message);
}

bool ProfileReader::initialise(const GwString& fileName)
{
    // A reader used for several files in turn starts each file with fresh lists; only the family
    // name of an earlier file survives a file without "GeneralInformation".
    m_aDerivates.clear();
    m_aGroupKeys.clear();
    m_nCurrentGroup = -1;
    // An empty name keeps the profile already open; a new name replaces it.
    if (!fileName.isEmpty()) {
        m_sFileName = fileName;
        m_pProfile = std::make_unique<GwProfile>(fileName);
    }
    // A default profile for a reader that never opened a file, so the select calls below have
    // something to work on.
    if (!m_pProfile)
        m_pProfile = std::make_unique<GwProfile>();
    GwProfile& profile = *m_pProfile;

    // The family name comes from the "Version" key. Without this section, the resource file keeps
    // its earlier value too.
    if (profile.select(kGeneralInformation)) {
        m_sFamilyName = profile.value(GwString(kVersionKey));
        m_sResourceFile = profile.value(GwString(kResourceFileKey));
    }
    // Each entry's value becomes one derivate; without the section the family name is the only
    // derivate, even when it is empty.
    if (profile.select(kDerivates)) {
        for (int i = 0; i < profile.entry_count(); ++i)
            m_aDerivates.appendString(profile.value(i));
    } else {
        m_aDerivates.appendString(m_sFamilyName);
    }
    // Reset to 0 here, so after any read the count is never the constructor's -1.
    m_nGroups = 0;
    if (profile.select(kParameterGroups)) {
        m_nGroups = profile.entry_count();
        for (int i = 0; i < m_nGroups; ++i)
            m_aGroupKeys.appendString(profile.key(i));
    }
    // Selects "ParameterGroups" a second time; each entry gives code from its value, key from its
    // key, its position as index, and an empty target.
    buildGroupNames();
    return true;
}

void ProfileReader::buildGroupNames()
{
    m_aGroupNames.clear();
    // Without a profile or the section, the names stay empty and number_of_groups() is 0.
    if (!m_pProfile || !m_pProfile->select(kParameterGroups))
        return;
    for (int i = 0; i < m_pProfile->entry_count(); ++i)
        m_aGroupNames.push_back(GroupName{m_pProfile->value(i), m_pProfile->key(i), i, GwString()});
}

std::vector<GwString> ProfileReader::Derivates() const
{
    std::vector<GwString> derivates;
    // Null entries are skipped rather than turned into empty strings.
    for (const GwString* text : m_aDerivates)
        if (text)
            derivates.push_back(*text);
    return derivates;
}

int ProfileReader::AddDerivatesToListBox(const GwString& fileName, GwCore* listBox)
{
    // With an empty fileName this re-reads the profile already open. Derivates are counted even
    // when listBox is null.
    initialise(fileName);
    int added = 0;
    for (const GwString& derivate : Derivates()) {
        if (listBox)
            listBox->add_item(derivate, -1);
        ++added;
    }
    return added;
}

int ProfileReader::NrOfParameterInGroup(int g) const
{
    // The first entry of a group's section is its sub-group list, hence the minus one: a section
    // of 4 entries holds 3 parameters. It returns -1 until a group's section has been selected
    // successfully.
    if (!m_pProfile || g < 0 || g >= m_nGroups || m_nCurrentGroup < 0)
        return -1;
    return m_pProfile->entry_count() - 1;
}

std::unique_ptr<DynParameterDescriptionArray> ProfileReader::get_group_parameterdescriptions(int g)
{
    const GwString key = m_aGroupKeys.stringAt(g);
    if (g < 0 || g >= m_aGroupKeys.size() || !m_pProfile)
        return nullptr;
    auto result = std::make_unique<DynParameterDescriptionArray>();
    // When the group's section is missing the selection fails, the count is -1 and the array
    // returned is empty but not null; callers tell the two apart with NrOfParameterInGroup.
    m_nCurrentGroup = m_pProfile->select(key) ? g : -1;
    const int count = NrOfParameterInGroup(g);
    for (int p = 0; p < count; ++p) {
        std::unique_ptr<ParameterDescription> description = get_description_number(g, p);
        // Every description of a group gets index 1.
        description->index = 1;
        result->append(description.release());  // the array owns its elements
    }
    return result;
}

GwString ProfileReader::is_multidescriptive(int g, int p) const
{
    // Returns entry 0 of the selected section, the comma-separated sub-group list, so every
    // parameter of a group gets the same text; "-1" when g or p is out of range. p may equal the
    // count.
    const int count = NrOfParameterInGroup(g);
    if (g < 0 || g >= m_nGroups || p < 0 || p > count)
        return "-1";
    return m_pProfile->value(0);
}

std::unique_ptr<ParameterDescription> ProfileReader::get_description_number(int g, int p)
{
    auto d = std::make_unique<ParameterDescription>();
    // Parameter p is entry p + 1, past the sub-group entry.
    const GwString line = m_pProfile->value(get_parameter_index(p));
    // Joins are counted per line; without this reset, a backslash on one line would shift the
    // fields of every later line.
    m_nJoins = 0;
    // The order of the fields within a line:
    // name;type;length;enumeration;high;low;exception;offset;ninth;IFOption.
    GwString* fields[core::kParameterFields] = {&d->name, &d->type, &d->length, &d->enumeration, &d->high,
                                               &d->low, &d->exception, &d->offset, &d->ninth, &d->IFOption};
    m_bFieldMissing = false;
    for (int i = 0; i < core::kParameterFields; ++i)
        *fields[i] = piece_of_string(line, i);
    // A line cut short misses several fields: it is named once, by its number in the file.
    if (m_bFieldMissing)
        report(kSyntaxErrorHead + GwString::number(m_pProfile->line(get_parameter_index(p))) + kSyntaxErrorTail + line);
    // Group key, code and target are filled only when g names a known group; otherwise they stay
    // empty.
    if (g >= 0 && g < static_cast<int>(m_aGroupNames.size())) {
        d->group = m_aGroupNames[static_cast<size_t>(g)].key;
        d->groupID = m_aGroupNames[static_cast<size_t>(g)].code;
        d->target = m_aGroupNames[static_cast<size_t>(g)].target;
    }
    // The parameter's ID is the entry's key, and the line is its value.
    d->ID = m_pProfile->key(get_parameter_index(p));
    d->oneOf = is_multidescriptive(g, p);
    return d;
}

// An empty line yields empty fields without raising the missing flag. Field numbers shift by the
// joins so far. For "a\;b;INT", field 0 reads "a\", joins with "b" to give "a;b", and field 1 then
// reads "INT". Only one join is made per field: a joined piece that again ends in a backslash
// keeps it. An empty field, as in "x;;y", counts as missing.
GwString ProfileReader::piece_of_string(const GwString& line, int field)
{
    if (line.isEmpty())
        return GwString();
    GwString piece = line.field(field + m_nJoins, kFieldSeparator);
    if (piece.isEmpty()) {
        m_bFieldMissing = true;
        return GwString();
    }
    if (piece.endsWith("\\")) {
        ++m_nJoins;
        piece.truncate(piece.length() - 1);
        piece += kFieldSeparator;
        piece += line.field(field + m_nJoins, kFieldSeparator);
    }
    return piece;
}

void ProfileReader::dump_DnyParamDescArray(const DynParameterDescriptionArray* array, std::ostream& out, int group)
{
    if (!array)
        return;
    // Null entries are skipped; exception, offset and the ninth field are not written.
    for (int p = 0; p < array->size(); ++p) {
        const ParameterDescription* d = array->at(p);
        if (!d)
            continue;
        out << "Group Number " << group << " , Parameter Number " << p << "\n"
            << "Index    - " << d->index << "\n"
            << "One Of   - " << d->oneOf.str() << "\n"
            << "Name     - " << d->name.str() << "\n"
            << "Type     - " << d->type.str() << "\n"
            << "Length   - " << d->length.str() << "\n"
            << "High     - " << d->high.str() << "\n"
            << "Low      - " << d->low.str() << "\n"
            << "Enumerat - " << d->enumeration.str() << "\n"
            << "Target   - " << d->target.str() << "\n"
            << "IFOption - " << d->IFOption.str() << "\n"
            << "Group    - " << d->group.str() << "\n"
            << "Group ID - " << d->groupID.str() << "\n"
            << "ID       - " << d->ID.str() << "\n";
    }
}
