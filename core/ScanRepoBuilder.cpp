/*
 * Builds an EwRepository from one profile. Each build makes a fresh ProfileReader sharing this
 * builder's sink, then InitMapping loads the command-text tables for the file's family, which is
 * why the reader must exist first. Each group's descriptions become typed parameters, with one
 * data set for each sub-group. CreateType picks the class from the keyword table and configures
 * it, and GetMappedStrings pairs the enumeration values with display texts, from the family table
 * first and the general one otherwise. The builder's own messages go both to its list and to the
 * sink.
 */
#include "core/ScanRepoBuilder.h"

#include "core/CoreConstants.h"
#include "core/EwRepository.h"
#include "core/EwValueTypes.h"
#include "core/InitMgr.h"
#include "core/ProfileReader.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"

#include <functional>

namespace {

// The family's text object is named this prefix plus the file's family name.
constexpr const char* kFamilyTextPrefix = "CmdTxt";
constexpr const char* kGeneralTexts = "GeneralCmdTxt";
constexpr const char* kNotGiven = "NA";
constexpr const char* kBoolean = "BOOLEAN";
// A BOOLEAN whose enumeration is longer than this many characters is reported but still built.
constexpr int kBooleanEnumerationMax = 3;
constexpr const char* kUnknownType = "DEBUG: Parser error: Unknown parameter type !";
constexpr const char* kBadBoolean = "DEBUG: Incorrect use of BOOLEAN-type ";
constexpr const char* kNotRead = "The file cannot be read.";
constexpr const char* kNoGroups =
    "The file names no parameter groups (its section [ParameterGroups] is missing or empty).";
constexpr const char* kMissingSectionHead = "The section [";
constexpr const char* kMissingSectionTail = "] of a parameter group is missing: the file may be cut short.";

using Factory = std::function<EwType*(const GwString& name, const GwString& keyword)>;

// Each factory makes a new T from the parameter name and its type keyword.
template <typename T>
Factory make()
{
    // check-source: allow raw-owner (each type the table makes goes straight into its repository, which owns it)
    return [](const GwString& name, const GwString& keyword) -> EwType* { return new T(name, keyword); };
}

struct TypeKeyword {
    const char* keyword;
    Factory create;
};

// In the order in which the keywords are tried.
const std::vector<TypeKeyword>& typeKeywords()
{
    // Keywords are compared whole, so the order only decides a keyword listed twice; "NULSTRING"
    // and "STRING" both make an EwString.
    static const std::vector<TypeKeyword> table = {
        {"ENUMERATEDCHAR", make<EwEnumChar>()}, {"ENUMERATEDINT", make<EwEnumInt>()},
        {"BOOLEAN", make<EwBoolean>()},         {"RANGEDIGIT", make<EwRangeDigit>()},
        {"INT", make<EwRangeInt>()},            {"HEX", make<EwRangeHex>()},
        {"SIGNEDINT", make<EwSignedRangeInt>()}, {"HEXCHAR", make<EwRangeChar>()},
        {"HEXASCIILIST", make<EwHexAsciiList>()}, {"HEXLIST", make<EwHexList>()},
        {"INTLIST", make<EwIntList>()},         {"HEXSTRING", make<EwHexString>()},
        {"NULSTRING", make<EwString>()},        {"DOTLIST", make<EwDotSepList>()},
        {"STRING", make<EwString>()},
    };
    return table;
}

GwString trailingBlanksRemoved(GwString text)
{
    // Only trailing blanks go: "INT  " becomes "INT", but " INT" matches no keyword.
    while (text.endsWith(" "))
        text.truncate(text.length() - 1);
    return text;
}

std::vector<GwString> splitAtCommas(const GwString& text)
{
    std::vector<GwString> parts;
    for (int i = 0; i < text.fieldCount(","); ++i)
        parts.push_back(text.field(i, ","));
    return parts;
}

}  // namespace

ScanRepoBuilder::ScanRepoBuilder() = default;
ScanRepoBuilder::~ScanRepoBuilder() = default;

void ScanRepoBuilder::report(const GwString& message)
{
    m_aMessages.push_back(message);
    if (m_sink)
        m_sink(message);
}

// The repository is returned filled whether or not the file could be read.
std::unique_ptr<EwRepository> ScanRepoBuilder::build_repo(GwString fileName)
{
    auto repository = std::make_unique<EwRepository>();
    build_into(*repository, fileName);
    return repository;
}

void ScanRepoBuilder::build_into(EwRepository& repository, const GwString& fileName)
{
    // Passing the sink lets the reader's syntax messages reach the same place, though they are
    // kept in the reader's list, not this one.
    m_pReader = std::make_unique<ProfileReader>(fileName, m_sink);
    InitMapping();
    const std::vector<GroupName>& groups = m_pReader->all_group_names();
    // Zero, not -1, when the file has no groups, since initialise resets the count.
    const int groupCount = m_pReader->number_of_groups();
    // A file that is no profile, or one cut short, would otherwise give a repository without
    // (some of) its parameters and not a word about it.
    if (!m_pReader->FileRead())
        report(kNotRead);
    else if (groupCount <= 0)
        report(kNoGroups);
    // Bounded by both the count and the names list.
    for (int g = 0; g < groupCount && g < static_cast<int>(groups.size()); ++g) {
        const GwString code = groups[static_cast<size_t>(g)].code;
        const std::unique_ptr<DynParameterDescriptionArray> descriptions = m_pReader->get_group_parameterdescriptions(g);
        if (!descriptions)
            continue;
        // A missing section leaves the descriptions empty, so the group still yields one empty
        // data set named by its code.
        if (m_pReader->NrOfParameterInGroup(g) < 0)
            report(kMissingSectionHead + groups[static_cast<size_t>(g)].key + kMissingSectionTail);
        // Every description of a group carries the same sub-group list, so the first one stands
        // for all.
        GwString oneOf = descriptions->size() > 0 ? descriptions->at(0)->oneOf : GwString();
        // Every sub-group is a data set of its own holding all parameters of the section; a
        // trailing comma adds one named by the group code alone.
        do {
            // Each pass takes the next piece of oneOf for the set's name; with oneOf empty, the
            // single set takes the group code. The loop ends once oneOf is used up.
            const GwString setName = oneOf.isEmpty() ? code : code + oneOf.token(",");
            auto* dataSet = new EwDataSet(setName);
            // The same descriptions serve every sub-group; groupID is overwritten before each
            // CreateType, so code "DD", sub-groups "A,B" and ID "t" give "DDAt" and "DDBt".
            for (ParameterDescription* description : *descriptions) {
                if (!description)
                    continue;
                description->groupID = setName;
                dataSet->add_item(CreateType(description));
            }
            repository.add_item(dataSet);
        } while (!oneOf.isEmpty());
    }
}

EwType* ScanRepoBuilder::CreateType(ParameterDescription* d)
{
    // The trimmed type is written back into the description.
    d->type = trailingBlanksRemoved(d->type);
    const GwString name = d->groupID + d->ID;
    EwType* parameter = nullptr;
    for (const TypeKeyword& k : typeKeywords()) {
        // Case-sensitive: "int" matches nothing.
        if (d->type == k.keyword) {
            parameter = k.create(name, d->type);
            break;
        }
    }
    if (!parameter) {
        // The message does not name the parameter.
        report(kUnknownType);
        return nullptr;
    }
    if (d->type == kBoolean && d->enumeration.length() > kBooleanEnumerationMax)
        report(kBadBoolean + name);
    // "NA" means no offset, and leaves the type's own.
    if (d->offset != kNotGiven)
        parameter->SetOffset(d->offset);
    parameter->set_length(d->length);
    parameter->set_bounds(d->low, d->high);
    parameter->SetEnumeration(d->enumeration);
    // The mapping is null when no table has texts for this parameter.
    parameter->SetMapping(GetMappedStrings(name, d->enumeration));
    parameter->SetException(d->exception);
    return parameter;
}

void ScanRepoBuilder::InitMapping()
{
    // Cleared first, so a build that finds no text file does not reuse the tables of an earlier
    // file.
    m_pFamilyTexts = nullptr;
    m_pGeneralTexts = nullptr;
    m_sFamilyNames.clear();
    // A command-text file set on this builder takes precedence over the one from the init manager.
    const GwString file = m_sCommandTextFile.isEmpty() ? gb_InitMgr->data_file(core::kCommandTextFile)
                                                       : m_sCommandTextFile;
    GwRcMgr* manager = gw_def_mgr();
    // Without a usable file both tables stay null and every mapping is null.
    if (file.isEmpty() || !manager->use(file))
        return;
    m_pFamilyTexts = manager->load(kFamilyTextPrefix + m_pReader->DevFamilyName());
    m_pGeneralTexts = manager->load(kGeneralTexts);
    // The ids of the first child's children, each followed by a comma, such as "A,B,";
    // GetMappedStrings tests its key against this with a substring test.
    if (m_pFamilyTexts && m_pFamilyTexts->first_child()) {
        GwCore* names = m_pFamilyTexts->first_child();
        for (int i = 0; i < names->child_count(); ++i)
            m_sFamilyNames += names->nth_child(i)->id() + ",";
    }
}

// The node of the parameter; a node with a text of its own names a table shared by several
// parameters of the same text object, which then holds the texts (one step, no chains).
GwCore* ScanRepoBuilder::TableOf(GwCore* object, const GwString& key)
{
    GwCore* node = object->find(key);
    if (node && !node->text().isEmpty())
        node = object->find(node->text());
    return node;
}

// A value without a display text keeps its own code as text, so that later values keep their
// place in the pairing of enumeration and mapping.
std::vector<GwString> ScanRepoBuilder::TextsOf(GwCore* node, const std::vector<GwString>& values)
{
    std::vector<GwString> texts;
    for (const GwString& value : values) {
        GwCore* text = node->find(value);
        texts.push_back(text ? text->text() : value);
    }
    return texts;
}

std::unique_ptr<DynGwStringPtrArray> ScanRepoBuilder::GetMappedStrings(const GwString& name, const GwString& enumeration) const
{
    // A name starting with "{" loses its first four characters, so "{00}IDv" and "{01}IDv" share
    // the table of "IDv".
    const GwString key = name.startsWith("{") ? name.mid(4) : name;
    const std::vector<GwString> values = splitAtCommas(enumeration);
    std::vector<GwString> texts;
    // The family table is tried only for keys listed in its names.
    if (m_pFamilyTexts && m_sFamilyNames.contains(key)) {
        if (GwCore* node = TableOf(m_pFamilyTexts, key))
            texts = TextsOf(node, values);
    }
    // Also taken when the family table gave no texts, which includes an enumeration with no
    // values.
    if (texts.empty() && m_pGeneralTexts) {
        if (GwCore* node = TableOf(m_pGeneralTexts, key))
            texts = TextsOf(node, values);
    }
    if (texts.empty())
        return nullptr;
    // The initial size is the number of texts, with a growth of 10.
    auto mapping = std::make_unique<DynGwStringPtrArray>(static_cast<int>(texts.size()), 10);
    for (const GwString& text : texts)
        mapping->appendString(text);
    return mapping;
}
