/*
 * Builds repositories with ScanRepoBuilder from device profiles, from the static repository file
 * and from small profiles written to temporary files. It then checks their data sets, parameter
 * types, display-text mappings, value conversions and the builder's messages. LoadCommandFile and
 * LoadCommandLine replay default command files against a built repository by splitting each
 * telegram into parameter values and storing them. Any refused or unparsed piece comes back as a
 * text, so an empty result means the whole file was taken.
 */
#include "core/ScanRepoBuilder.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/ProfileReader.h"

#include "CoreTestSupport.h"

#include <QFile>

#include <memory>

namespace {

// Cuts one write telegram of a default command file into parameter values, by the rules the
// device replies follow, and stores them with raw true. Returns the texts that were refused or
// left over; empty when every value was taken.
std::vector<GwString> LoadCommandLine(EwRepository& repo, const GwString& line)
{
    std::vector<GwString> problems;
    EwDataSet* group = nullptr;
    // The group is the first data set, in repository order, whose name starts right after the
    // telegram's first character; when one set's name is a prefix of another's, the earlier set
    // wins.
    for (int i = 0; i < repo.size() && !group; ++i)
        if (line.mid(1).startsWith(repo.at(i)->get_name()))
            group = repo.at(i);
    if (!group)
        return {"no group: " + line};
    const GwString code = group->get_name();
    // rest holds what follows the leading character and the group code; each loop pass below cuts
    // one parameter's part from its front.
    GwString rest = line.mid(1 + code.length());
    auto take = [&](const GwString& name, const GwString& value) {
        if (!repo.set_value(name, value, true))
            problems.push_back(name + "=" + value);
    };
    // These two groups carry a single value, so the whole rest goes to the group's NONAME
    // parameter.
    if (code == "GN" || code == "BT") {
        take(code + "NONAME", rest);
        return problems;
    }
    while (!rest.isEmpty()) {
        EwType* parameter = nullptr;
        for (int i = 0; i < group->size() && !parameter; ++i) {
            // A parameter matches when the part of its name after the group code starts rest, and
            // the first match in group order wins; a parameter whose name is just the code can
            // never match.
            const GwString own = group->at(i)->name().mid(code.length());
            if (!own.isEmpty() && rest.startsWith(own))
                parameter = group->at(i);
        }
        // When nothing matches, the unparsed tail is reported and this line stops, since no later
        // boundary can be found.
        if (!parameter) {
            problems.push_back("left over: " + rest);
            break;
        }
        const GwString name = parameter->name();
        const GwString type = parameter->type();
        // c is the length of the matched name part, so the value starts at rest.mid(c); the
        // branches below cut the value by type.
        const int c = parameter->name().length() - code.length();
        const int length = parameter->length_number();
        if (name.startsWith("CO") && name.endsWith("L")) {
            // The character at index 1 selects the cut, and subString takes both ends inclusive.
            // 'F' gives cut 2 and stores "F"; 'I' gives cut 7 and stores characters 1 to 6. Any
            // other letter, with length 4, stores characters 1 to 12, or up to the end of rest if
            // that is shorter.
            const char format = rest.at(1);
            const int cut = format == 'F' ? 2 : format == 'I' ? 7 : std::min(rest.length(), 3 * (length ? length : 5) + 1);
            take(name, rest.subString(1, cut - 1));
            rest = rest.mid(cut);
        } else if (type == "NULSTRING" || type == "HEXCHAR" || type == "HEXASCIILIST" || type == "INTLIST" ||
                   type == "HEXLIST" || type == "HEXSTRING") {
            // Field width in characters: length for NULSTRING and two hex digits per unit for the
            // others; window holds the name part plus at most that width.
            const int size = type == "NULSTRING" ? length : 2 * length;
            const GwString window = rest.left(c + size);
            int end = -1;
            // Looks for a "00" pair at even offsets from the value start. With c 1 and window
            // "S41420000", the pairs are 41, 42, then 00 at 5; the stored value is subString(1, 6)
            // = "414200", terminator included, and rest resumes at 7.
            for (int p = c; p + 1 < window.length(); p += 2)
                if (window.subString(p, p + 1) == "00") {
                    end = p;
                    break;
                }
            take(name, end >= 0 ? window.subString(c, end + 1) : window.mid(c));
            rest = rest.mid(end >= 0 ? end + 2 : window.length());
            // After a terminator, any further "00" pairs are padding of the fixed field and are
            // dropped; without a terminator the whole window is consumed instead.
            while (end >= 0 && rest.startsWith("00"))
                rest = rest.mid(2);
        } else if (type == "DOTLIST") {
            // The value runs over digits and dots only, so its length comes from the text and not
            // from length.
            rest = rest.mid(c);
            int n = 0;
            while (n < rest.length() && (std::isdigit(static_cast<unsigned char>(rest.at(n))) || rest.at(n) == '.'))
                ++n;
            take(name, rest.left(n));
            rest = rest.mid(n);
        } else if (name == "TFQ" || (name.startsWith("M") && name.endsWith("C"))) {
            // Counted values: after the first character come 2 or 3 count digits, then that many
            // characters. For TFQ with rest "Q03ABC", the count is 3, "03ABC" is stored and rest
            // resumes at 6.
            const int digits = name == "TFQ" ? 2 : 3;
            const int count = rest.subString(1, digits).toInt();
            take(name, rest.subString(1, digits + count));
            rest = rest.mid(1 + digits + count);
        } else {
            // Fixed width: exactly length characters after the name part.
            take(name, rest.subString(c, c + length - 1));
            rest = rest.mid(c + length);
        }
    }
    return problems;
}

// Replays every telegram line of the file through LoadCommandLine and gathers all problems. A file
// that cannot be opened, or one with no telegram lines, is itself reported as a problem.
std::vector<GwString> LoadCommandFile(EwRepository& repo, const GwString& path)
{
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return {"cannot open " + path};
    std::vector<GwString> problems;
    int lines = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine().trimmed();
        // Only lines starting with '3' or '{' are telegrams; trimming drops the line end so it
        // cannot reach the last value.
        if (!line.startsWith('3') && !line.startsWith('{'))
            continue;
        ++lines;
        for (const GwString& p : LoadCommandLine(repo, GwString(line.constData(), static_cast<int>(line.size()))))
            problems.push_back(p);
    }
    if (lines == 0)
        problems.push_back("no command lines in " + path);
    return problems;
}

class ScanRepoBuilderTest : public CoreTest {
protected:
    // Uses a fresh builder for each call; the caller owns the returned repository.
    std::unique_ptr<EwRepository> Build(const GwString& profile)
    {
        ScanRepoBuilder builder;
        return std::unique_ptr<EwRepository>(builder.build_repo(profile));
    }

    GwString Write(const char* name, const char* content)
    {
        const GwString path = TempPath(name);
        QFile file(path.toQString());
        // Only a failed open is checked; QFile closes the file when it goes out of scope, before
        // the path is used.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static int ParameterCount(const EwRepository& repo)
    {
        int count = 0;
        for (int i = 0; i < repo.size(); ++i)
            count += repo.at(i)->size();
        return count;
    }

    // Copies a parameter's display texts, or returns an empty vector when the name has no mapping,
    // so tests can compare whole vectors.
    static std::vector<GwString> Mapping(const EwRepository& repo, const GwString& name)
    {
        std::vector<GwString> texts;
        if (const DynGwStringPtrArray* mapping = repo.Mapping(name))
            for (const GwString* t : *mapping)
                texts.push_back(*t);
        return texts;
    }
};

}  // namespace

TEST_F(ScanRepoBuilderTest, DemoLineScannerBuildsCompletely)
{
    auto repo = Build(DataPath("DevDescr/DXP73x/DXP73x.prf"));
    // Each group without sub-groups and each sub-group ("COa".."COr", "Ca".."Cj", "O1".."O7", ...)
    // is a data set; the five sections of "CO" share their code.
    EXPECT_EQ(repo->size(), 123);
    EXPECT_EQ(ParameterCount(*repo), 872);
    // Any message box during building fails the test, and the first box text is shown.
    EXPECT_TRUE(GwTest::boxes().empty()) << (BoxTexts().empty() ? "" : BoxTexts()[0].str());

    const struct {
        const char* name;
        const char* type;
    } types[] = {{"LKS", "ENUMERATEDCHAR"}, {"SZE", "ENUMERATEDINT"}, {"LTI", "BOOLEAN"},     {"LTW", "RANGEDIGIT"},
                 {"LKX", "INT"},            {"SPB", "HEX"},           {"AFA", "SIGNEDINT"},   {"TFA", "HEXCHAR"},
                 {"TFT", "HEXASCIILIST"},   {"TFS", "HEXLIST"},       {"LKL", "INTLIST"},     {"DIU", "HEXSTRING"},
                 {"SPN", "NULSTRING"},      {"ENA", "DOTLIST"},       {"DIN", "STRING"},      {"GNNONAME", "INT"},
                 {"BTNONAME", "ENUMERATEDINT"}, {"COaL", "STRING"},   {"MJC", "STRING"},      {"DPbH", "INT"},
                 {"DPdG", "DOTLIST"},       {"TDwS", "INT"},          {"RI0N", ""}};
    // An empty type is expected for RI0N on this family, while the camera test below requires that
    // name on MPT17x.
    for (const auto& t : types)
        EXPECT_EQ(repo->type(t.name), t.type) << t.name;

    // The backslash join puts ";" into the enumeration; display texts follow it in order.
    ASSERT_NE(repo->GetTypePtr("LKS")->Enumeration(), nullptr);
    EXPECT_EQ(repo->GetTypePtr("LKS")->Enumeration()->size(), 11);
    EXPECT_EQ(Mapping(*repo, "LKS")[8], "700");
    // Storing the raw ";" shows "700", the ninth display text, so ";" sits at index 8 of the
    // eleven enumeration entries.
    EXPECT_TRUE(repo->set_value("LKS", ";", true));
    EXPECT_EQ(repo->value("LKS", false), "700");
    // Shared table through a redirect, general texts, and parameters shown as their numbers.
    EXPECT_EQ(Mapping(*repo, "HSB")[5], "9600");
    EXPECT_EQ(Mapping(*repo, "BTNONAME"), (std::vector<GwString>{"Point to point", "Multidrop bus", "Network"}));
    EXPECT_TRUE(Mapping(*repo, "HSD").empty());
    EXPECT_TRUE(Mapping(*repo, "SPT").empty());
    // The flag tells whether the text is raw; the display text "Good reads" is stored as raw "1".
    EXPECT_TRUE(repo->set_value("SZE", "Good reads", false));
    EXPECT_EQ(repo->value("SZE", true), "1");
    // Offset, conversion function and exception list reach the parameters.
    EXPECT_TRUE(repo->set_value("LKB", "10", false));
    // The display value 10 is stored as raw "09", one lower and two digits wide.
    EXPECT_EQ(repo->value("LKB", true), "09");
    // Raw 13 is refused for LKF, while raw 10 is taken for LKD and displays as 51.
    EXPECT_FALSE(repo->set_value("LKF", "13", true));
    EXPECT_TRUE(repo->set_value("LKD", "10", true));
    EXPECT_EQ(repo->value("LKD", false), "51");
}

TEST_F(ScanRepoBuilderTest, DefaultCommandFilesLoadWithoutRefusedValues)
{
    const struct {
        const char* family;
        std::vector<const char*> files;
        int groups;
    } families[] = {
        {"DXP73x", {"3PRF1", "3PRF1_code"}, 123},
        {"MPT17x", {"3PRF1", "3PRF3", "3PRF23L", "3PRF03L", "3PRF4", "3PRF43L", "3PRF1_code", "3PRF4_code"}, 49},
        {"MPT12x", {"3PRF3"}, 7},
    };
    // Every default command file of each family must load with no refused or leftover value;
    // comparing against an empty vector prints the problem texts on failure.
    for (const auto& f : families) {
        const GwString folder = DataPath("DevDescr/") + f.family + "/";
        auto repo = Build(folder + f.family + ".prf");
        EXPECT_EQ(repo->size(), f.groups) << f.family;
        for (const char* file : f.files)
            EXPECT_EQ(LoadCommandFile(*repo, folder + file), std::vector<GwString>()) << f.family << "/" << file;
    }
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(ScanRepoBuilderTest, CameraPictureGroupMatchesTheStaticRepository)
{
    auto camera = Build(DataPath("DevDescr/MPT17x/MPT17x.prf"));
    auto statics = Build(DataPath("statrepo.ini"));
    // The camera profile's picture parameters must agree in type, length and bounds with the same
    // names in the static repository.
    for (const char* name : {"PIL", "PIR", "PIA", "PIB", "PIF", "PIE", "PIN"}) {
        EXPECT_EQ(camera->type(name), statics->type(name)) << name;
        EXPECT_EQ(camera->length(name), statics->length(name)) << name;
        EXPECT_EQ(camera->bounds(name), statics->bounds(name)) << name;
    }
    EXPECT_EQ(Mapping(*camera, "ATS"), (std::vector<GwString>{"Off", "On"}));
    // Auto-setup runs on the camera family only; its result names must all be there.
    for (const char* name : {"LKX", "LKY", "TDwL", "TDwB", "DPdG", "TDwI", "IPB", "IPE", "IPD", "IPP", "TDwF",
                             "TDwp", "TDwt", "TDwT", "TDws", "TDwS", "RI0N", "OJD", "OJF", "OJM", "OJH", "OJW", "LKB"})
        EXPECT_NE(camera->GetTypePtr(name), nullptr) << name;
}

TEST_F(ScanRepoBuilderTest, SubGroupsKeywordsAndMessages)
{
    // Group A, with OneOf 1,2, yields the data sets G1, G2 and G in that order, before H; each of
    // them gets the same parameters, so the messages repeat per set.
    const GwString path = Write("t.prf",
                                "[GeneralInformation]\nVersion: Test\n"
                                "[ParameterGroups]\nA: G\nB: H\n"
                                "[A]\nOneOf: 1,2,\nx: X;INT   ;2;NA;9;0;NA;NA;NA;NA\n"
                                "y: Y;int;2;NA;9;0;NA;NA;NA;NA\n"
                                "b: B;BOOLEAN;1;0,1,2;NA;NA;NA;NA;NA;NA\n"
                                "[B]\nOneOf:\n{0}z: Z;ENUMERATEDINT;1;0,1;NA;NA;NA;NA;NA;NA\n");
    ScanRepoBuilder builder;
    builder.SetMessageSink(ErrorHandler::error_box_sink());
    std::unique_ptr<EwRepository> repo(builder.build_repo(path));
    ASSERT_EQ(repo->size(), 4);
    EXPECT_EQ(repo->at(0)->get_name(), "G1");
    EXPECT_EQ(repo->at(1)->get_name(), "G2");
    EXPECT_EQ(repo->at(2)->get_name(), "G");
    EXPECT_EQ(repo->at(3)->get_name(), "H");
    // Trailing blanks after a type name are dropped.
    EXPECT_EQ(repo->type("G2x"), "INT");
    EXPECT_EQ(repo->at(0)->size(), 2);  // the lower-case keyword yields no parameter
    EXPECT_EQ(repo->type("Gb"), "BOOLEAN");
    // For each set there is one parser error from the lower-case type and one message for b, which
    // is declared BOOLEAN with the bounds 0,1,2. The error box sink also shows each message, hence
    // six boxes.
    EXPECT_EQ(builder.Messages(),
              (std::vector<GwString>{"DEBUG: Parser error: Unknown parameter type !",
                                     "DEBUG: Incorrect use of BOOLEAN-type G1b",
                                     "DEBUG: Parser error: Unknown parameter type !",
                                     "DEBUG: Incorrect use of BOOLEAN-type G2b",
                                     "DEBUG: Parser error: Unknown parameter type !",
                                     "DEBUG: Incorrect use of BOOLEAN-type Gb"}));
    EXPECT_EQ(GwTest::boxes().size(), 6u);
}

TEST_F(ScanRepoBuilderTest, GatewayPrefixedNamesFindTheirTexts)
{
    const GwString texts = Write("texts.ngw",
                                 "<gwresource><text name=\"CmdTxtTest\"><text name=\"Names\">"
                                 "<text name=\"Hz\"><text name=\"0\">Off</text><text name=\"1\">On</text></text>"
                                 "</text></text></gwresource>");
    // The group code carries the prefix {00}, yet the texts are found under the plain name Hz in
    // the CmdTxtTest Names table.
    const GwString path = Write("g.prf",
                                "[GeneralInformation]\nVersion: Test\n[ParameterGroups]\nA: {00}H\n"
                                "[A]\nOneOf:\nz: Z;ENUMERATEDINT;1;0,1,2;NA;NA;NA;NA;NA;NA\n");
    ScanRepoBuilder builder;
    builder.SetCommandTextFile(texts);
    std::unique_ptr<EwRepository> repo(builder.build_repo(path));
    // A value without a text keeps its own code, so the later pairs stay in place.
    EXPECT_EQ(Mapping(*repo, "{00}Hz"), (std::vector<GwString>{"Off", "On", "2"}));
}

TEST_F(ScanRepoBuilderTest, GeneralTextsFollowTheirSharedTableToo)
{
    // In GeneralCmdTxt, the entry for Hz holds only the name of another table, and the mapping
    // takes that table's value texts.
    const GwString texts = Write("shared.ngw",
                                 "<gwresource><text name=\"GeneralCmdTxt\">"
                                 "<text name=\"Hz\">OnOffTable</text>"
                                 "<text name=\"OnOffTable\"><text name=\"0\">Off</text><text name=\"1\">On</text></text>"
                                 "</text></gwresource>");
    const GwString path = Write("s.prf",
                                "[GeneralInformation]\nVersion: Test\n[ParameterGroups]\nA: H\n"
                                "[A]\nOneOf:\nz: Z;ENUMERATEDINT;1;0,1;NA;NA;NA;NA;NA;NA\n");
    ScanRepoBuilder builder;
    builder.SetCommandTextFile(texts);
    std::unique_ptr<EwRepository> repo(builder.build_repo(path));
    EXPECT_EQ(Mapping(*repo, "Hz"), (std::vector<GwString>{"Off", "On"}));
}

// A file that is no profile, or one cut short, says so: the builder's messages name what is wrong,
// and the groups that were read are built all the same.
TEST_F(ScanRepoBuilderTest, FilesThatAreNoProfileOrCutShortSaySo)
{
    const char* whole = "[GeneralInformation]\nVersion: Test\n[ParameterGroups]\nA: G\nB: H\nC: K\n"
                        "[A]\nOneOf:\nx: X;INT;2;NA;9;0;NA;NA;NA;NA\n[B]\nOneOf:\ny: Y;INT;2;NA;9;0;NA;NA;NA;NA\n"
                        "[C]\nOneOf:\nz: Z;INT;2;NA;9;0;NA;NA;NA;NA\n";
    const struct {
        const char* name;
        GwString file;
        std::vector<GwString> messages;
        int parameters;
    } cases[] = {
        {"whole", Write("whole.prf", whole), {}, 3},
        {"missing", TempPath("missing.prf"), {"The file cannot be read."}, 0},
        {"garbage",
         Write("garbage.prf", "\x01\x02garbage without structure\n[unclosed\n::::\n"),
         {"The file names no parameter groups (its section [ParameterGroups] is missing or empty)."},
         0},
        {"empty",
         Write("empty.prf", ""),
         {"The file names no parameter groups (its section [ParameterGroups] is missing or empty)."},
         0},
        {"cut after the first group",
         Write("cut.prf", std::string(whole).substr(0, std::string(whole).find("[B]")).c_str()),
         {"The section [B] of a parameter group is missing: the file may be cut short.",
          "The section [C] of a parameter group is missing: the file may be cut short."},
         1},
    };
    // The missing, garbage and empty files still return a repository with no parameters. The cut
    // file still names B and C in its group list, so both missing sections are reported and A's
    // one parameter is built.
    for (const auto& c : cases) {
        ScanRepoBuilder builder;
        const std::unique_ptr<EwRepository> repo = builder.build_repo(c.file);
        EXPECT_EQ(builder.Messages(), c.messages) << c.name;
        EXPECT_EQ(ParameterCount(*repo), c.parameters) << c.name;
    }
}
