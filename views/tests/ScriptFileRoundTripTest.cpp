// Whole scripts of the demo families: defaults loaded, values of every kind changed, written from
// the family's template, read into fresh repositories and written again. Outside readers check
// the bytes: file(1) sees CR LF line ends, Python's configparser the sections and values.

#include "views/tests/ScriptFileSupport.h"

#include "kit/GwClock.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <map>

namespace scripttest {
namespace {

struct FamilyCase {
    const char* family;
    const char* device;
    // (The format trims a value's trailing blanks: the identity's placeholder of five blanks,
    // "IDs", reads back empty, so each case gives it a value.)
    // Non-default values in device form: scalar, enumerations (";" too), lists, dotted lists,
    // counted texts, groups of one unnamed parameter, sub-groups, case twins, channel keys.
    std::vector<std::pair<const char*, const char*>> values;
    std::vector<std::pair<const char*, const char*>> opData;
};

const FamilyCase kFamilies[] = {
    {"DXP73x", "DXP73x",
     {{"LKS", ";"}, {"LKX", "0200"}, {"LTW", "1234"}, {"HSB", "7"}, {"GNNONAME", "07"}, {"BTNONAME", "2"},
      {"DPbX", "0123"}, {"DPcY", "0456"}, {"DPdz", "1"}, {"TDwt", "0"}, {"TDwT", "0450"}, {"TDws", "075"},
      {"TDwS", "009"}, {"ENA", "10.0.0.7"}, {"TFQ", "03ABC"}, {"MJC", "004WXYZ"}, {"DIN", "LINE 4 READER"},
      {"AFA", "-12"}, {"IPB", "200"}},
     {{"IDv", "V1.23"}, {"IDt", "DXP730-0001"}, {"IDs", "A1B2C"}, {"TXu", "Line 4 at gate B"}}},
    {"MPT17x", "MPT172-3L",
     {{"LKS", ";"}, {"LKX", "0300"}, {"GNNONAME", "11"}, {"BTNONAME", "1"}, {"RI0N", "1"}, {"RI2X", "0640"},
      {"RI3H", "0480"}, {"DPbX", "0010"}, {"TDwT", "0200"}, {"TDwt", "0"}},
     {{"IDv", "V2.01"}, {"IDs", "00042"}, {"TXu", "Camera above conveyor 2"}}},
    {"KWR755", "KWR755",
     {{"{00}SZE", "2"}, {"{00}OMR", "1010"}, {"{00}HSB", "19200"}, {"{00}DIN", "LINE 7 CONTROLLER"},
      {"{01}LKS", "7"}, {"{01}LKX", "0300"}, {"{01}TRO", "0101"}, {"{01}OPX", "-050"},
      {"{02}LKS", "8"}, {"{02}LKY", "1900"}, {"{02}TRI", "1"}, {"{02}OPY", "+123"}},
     {{"{00}IDv", "V3.10"}, {"{01}IDv", "V1.00"}, {"{00}TXu", "Controller of line 7"}}},
};

// Every parameter of the repository with its device-form value.
std::map<std::string, std::string> allValues(EwRepository& repo)
{
    std::map<std::string, std::string> result;
    std::unique_ptr<DynGwStringPtrArray> groups(repo.list_of_names());
    for (const GwString* group : *groups) {
        std::unique_ptr<DynGwStringPtrArray> names(repo.list_of_param_names(*group));
        for (const GwString* name : *names)
            result[name->str()] = repo.value(*name, true).str();
    }
    return result;
}

std::vector<std::string> extrasOf(EwExtraCommands& extras)
{
    std::vector<std::string> lines;
    if (DynGwStringPtrArray* list = extras.item_list())
        for (const GwString* line : *list)
            lines.push_back(line->str());
    return lines;
}

// configparser's view of a script: the first section and the "[Parameter]" items, as JSON.
constexpr const char* kConfigParserScript = R"(
import configparser, json, sys
p = configparser.ConfigParser(delimiters=("=",), strict=False, inline_comment_prefixes=(";",), allow_no_value=True,
                              interpolation=None)
p.optionxform = str
with open(sys.argv[1], encoding="latin-1", newline="") as f:
    p.read_file(f)
print(json.dumps({"first": p.sections()[0], "params": dict(p["Parameter"])}))
)";

class ScriptRoundTrip : public ScriptFileTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ScriptRoundTrip, WritesReadsBackAndRewritesByteForByte)
{
    const FamilyCase& c = GetParam();
    useFamily(c.family, c.device);
    ASSERT_EQ(m_pFiles->commandfile_to_repository(defaultCommandFile(), 0), 1);
    for (const auto& [name, value] : c.values)
        ASSERT_TRUE(m_pParameters->set_value(name, value, true)) << name << "=" << value;
    for (const auto& [name, value] : c.opData)
        ASSERT_TRUE(m_pOpData->set_value(name, value, true)) << name;
    EwExtraCommands extras;
    extras.add_item("3XYZ123");
    extras.add_item("3QQ4{7}");
    const GwString first = TempPath("first.scl");
    ASSERT_EQ(m_pFiles->repository_to_scriptfile(&extras, first, 0, GwString()), 1);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front().str();

    // A fresh document reads the script.
    const std::map<std::string, std::string> written = allValues(*m_pParameters);
    const std::map<std::string, std::string> writtenOpData = allValues(*m_pOpData);
    useFamily(c.family, c.device);
    EwExtraCommands readExtras;
    GwMessageBox* box = nullptr;
    ASSERT_EQ(m_pFiles->scriptfile_to_repository(&readExtras, first, box, GwString()), 1);
    ErrorHandler::msgbox_destroy(box);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front().str();
    EXPECT_EQ(allValues(*m_pParameters), written);
    EXPECT_EQ(allValues(*m_pOpData), writtenOpData);
    EXPECT_EQ(extrasOf(readExtras), (std::vector<std::string>{"3XYZ123", "3QQ4{7}"}));

    const GwString second = TempPath("second.scl");
    ASSERT_EQ(m_pFiles->repository_to_scriptfile(&readExtras, second, 0, GwString()), 1);
    EXPECT_EQ(readBytes(second), readBytes(first));

    // The type written names the device again.
    const std::string bytes = readBytes(first);
    const size_t type = bytes.find("\r\nType=");
    ASSERT_NE(type, std::string::npos);
    const std::string shortName = bytes.substr(type + 7, bytes.find('\r', type + 7) - type - 7);
    EXPECT_EQ(CDevRepoIf::ShortNameToLongName(shortName).str(), c.device);

    int code = 0;
    const std::string kind = runProgram("file", {"-e", "soft", first.toQString()}, code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(kind.find("CRLF"), std::string::npos) << kind;

    const std::string json = python(kConfigParserScript, {first.toQString()}, code);
    ASSERT_EQ(code, 0) << json;
    const QJsonObject parsed = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    EXPECT_EQ(parsed["first"].toString(), "Norv AG, Script DXP Language");
    const QJsonObject params = parsed["params"].toObject();
    for (const auto& [name, value] : c.values) {
        GwString key(name);
        key.replaceAll("NONAME", "");
        // configparser trims what surrounds a value, as the reader does.
        EXPECT_EQ(params[key.toQString()].toString().toStdString(), GwString(value).str()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoFamilies, ScriptRoundTrip, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.family); });

}  // namespace
}  // namespace scripttest
