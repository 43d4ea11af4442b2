// Writing: single parameters into existing scripts (checked with Python's difflib), template lines,
// the type written, failures that must leave the old script intact, and the checked-in templates.

#include "platform/testing/TestPaths.h"
#include "views/tests/ScriptFileSupport.h"

#include "kit/GwClock.h"

#include <QDir>

namespace scripttest {
namespace {

// The lines that differ between two files, as difflib's unified diff gives them ("-old", "+new").
constexpr const char* kDiffScript = R"(
import difflib, sys
a = open(sys.argv[1], "rb").read().decode("latin-1").splitlines(True)
b = open(sys.argv[2], "rb").read().decode("latin-1").splitlines(True)
for line in difflib.unified_diff(a, b, n=0):
    if line[:1] in "+-" and line[:3] not in ("+++", "---"):
        sys.stdout.write(repr(line) + "\n")
)";

// Every test starts from the DXP73x family with the values of its default command file already
// read into the repositories; if that read does not return 1, the test stops in SetUp.
class ScriptWrite : public ScriptFileTest {
protected:
    void SetUp() override
    {
        ScriptFileTest::SetUp();
        useFamily("DXP73x");
        ASSERT_EQ(m_pFiles->commandfile_to_repository(defaultCommandFile(), 0), 1);
    }

    // The diff of the script before and after one WriteOneParameter.
    std::string writeOne(const std::string& script, const char* name, bool expected)
    {
        // Both paths are reused on every call, so each call overwrites the previous files. The
        // untouched copy lets the diff show only what WriteOneParameter changed, and an empty
        // result means the file kept every byte.
        const GwString file = TempPath("one.scl");
        const GwString before = TempPath("before.scl");
        writeBytes(file, script);
        writeBytes(before, script);
        EXPECT_EQ(m_pFiles->WriteOneParameter(file, name), expected) << name;
        int code = 0;
        // Each diff line is printed with repr(), so a CRLF appears as the four characters \r\n.
        // That is why the expected strings escape it twice.
        const std::string diff = python(kDiffScript, {before.toQString(), file.toQString()}, code);
        EXPECT_EQ(code, 0) << diff;
        return diff;
    }
};

// The keys TDwt and TDwT differ only in case. The value of LKS is a lone ';' followed by a
// comment. IPB exists only in the operating-data section.
constexpr const char* kScript = "[Norv AG, Script DXP Language]\r\n"
                                "[Parameter]\r\n"
                                "LKX=0100\r\n"
                                "TDwt=1 ; twin\r\n"
                                "TDwT=0100\r\n"
                                "LKS=; ; the value is a semicolon\r\n"
                                "GN=01\r\n"
                                "\r\n"
                                "[Extras]\r\n"
                                "3ABC\r\n"
                                "[Operating_Data_RO]\r\n"
                                "IPB=050\r\n";

// The cases show that keys match case-sensitively and that the comment after a value survives. In
// the LKS line, the first ';' is the value. The name GNNONAME is written under the key GN.
TEST_F(ScriptWrite, OneParameterChangesOneLine)
{
    struct Case {
        const char* name;
        const char* value;
        const char* diff;
    } const cases[] = {
        {"TDwt", "0", "'-TDwt=1 ; twin\\r\\n'\n'+TDwt=0 ; twin\\r\\n'\n"},
        {"TDwT", "0450", "'-TDwT=0100\\r\\n'\n'+TDwT=0450\\r\\n'\n"},
        {"LKS", "7", "'-LKS=; ; the value is a semicolon\\r\\n'\n'+LKS=7 ; the value is a semicolon\\r\\n'\n"},
        {"GNNONAME", "12", "'-GN=01\\r\\n'\n'+GN=12\\r\\n'\n"},
        // Found only in another section: added at the end of "[Parameter]".
        {"IPB", "222", "'+IPB=222\\r\\n'\n"},
    };
    // Each case writes a fresh copy of kScript, so every expected diff holds only the one line
    // that case changes.
    for (const Case& c : cases) {
        ASSERT_TRUE(m_pParameters->set_value(c.name, c.value, true)) << c.name;
        EXPECT_EQ(writeOne(kScript, c.name, true), c.diff) << c.name;
    }
    // The file now holds the IPB case. It shows that the new entry goes right after the last entry
    // of the section, before the blank line that precedes [Extras].
    const std::string after = readBytes(TempPath("one.scl"));
    EXPECT_NE(after.find("GN=01\r\nIPB=222\r\n\r\n[Extras]"), std::string::npos) << after;
}

TEST_F(ScriptWrite, NoLineOfTheKeyChangesNothing)
{
    // LKY has no line anywhere in kScript, and TDw is only a prefix of two keys. Neither gets
    // written, and the call returns false.
    EXPECT_EQ(writeOne(kScript, "LKY", false), "");
    EXPECT_EQ(writeOne(kScript, "TDw", false), "");
    // A script that does not exist is not created by the write.
    EXPECT_FALSE(m_pFiles->WriteOneParameter(TempPath("missing.scl"), "LKX"));
    EXPECT_FALSE(QFile::exists(TempPath("missing.scl").toQString()));
}

// WriteParameterEntry is static and writes the given value itself, without going through a
// repository. The middle case shows that 3GN01 under [Extras] is not taken as a GN entry. The last
// case shows that a script without a final line break gets a CRLF before the appended [Parameter]
// section.
TEST_F(ScriptWrite, AnEntryIsAddedToOrReplacedInTheParameterSection)
{
    struct Case {
        const char* name;
        const char* script;
        const char* key;
        const char* written;
    } const cases[] = {
        {"replaced", "[Parameter]\r\nGN=01\r\n[Extras]\r\n", "GN", "[Parameter]\r\nGN=07\r\n[Extras]\r\n"},
        {"added after the last line", "[Parameter]\r\nLKX=1\r\n\r\n[Extras]\r\n3GN01\r\n", "GN",
         "[Parameter]\r\nLKX=1\r\nGN=07\r\n\r\n[Extras]\r\n3GN01\r\n"},
        {"section added", "[Target]\r\nType=73", "DCN", "[Target]\r\nType=73\r\n[Parameter]\r\nDCN=07\r\n"},
    };
    for (const auto& c : cases) {
        const GwString file = TempPath("entry.scl");
        writeBytes(file, c.script);
        EXPECT_TRUE(FileRepositoryInterface::WriteParameterEntry(file, c.key, "07")) << c.name;
        EXPECT_EQ(readBytes(file), c.written) << c.name;
    }
    EXPECT_FALSE(FileRepositoryInterface::WriteParameterEntry(TempPath("missing.scl"), "GN", "07"));
    EXPECT_FALSE(QFile::exists(TempPath("missing.scl").toQString()));
}

TEST_F(ScriptWrite, FailuresLeaveTheOldScript)
{
    const GwString file = TempPath("old.scl");
    writeBytes(file, "old script\r\n");
    // A missing template gives 0 and exactly one box. The box holds the template-missing text and
    // ends with the script's path, and the old script is kept.
    EXPECT_EQ(m_pFiles->repository_to_scriptfile(nullptr, file, 0, TempPath("no-template.tpl")), 0);
    EXPECT_EQ(readBytes(file), "old script\r\n");
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_TRUE(GwTest::boxes()[0].text.contains(ErrorHandler::error_msg(scriptfile::msg::kTemplateMissing)));
    EXPECT_TRUE(GwTest::boxes()[0].text.endsWith(file));

    // A folder in place of the file, and a file in place of the folder.
    ASSERT_TRUE(QDir().mkpath(TempPath("folder.scl").toQString()));
    // A target that is a folder, or that lies inside a plain file, gives -1 rather than 0.
    EXPECT_EQ(m_pFiles->repository_to_scriptfile(nullptr, TempPath("folder.scl"), 0, GwString()), -1);
    EXPECT_EQ(m_pFiles->repository_to_scriptfile(nullptr, file + "/inside.scl", 0, GwString()), -1);
    EXPECT_EQ(readBytes(file), "old script\r\n");

    // An empty script path gives 0.
    EXPECT_EQ(m_pFiles->repository_to_scriptfile(nullptr, GwString(), 0, GwString()), 0);
    m_repositories.SetParameters(nullptr);
    // With the parameter repository taken away, the call still returns 1, yet the script keeps its
    // old bytes.
    EXPECT_EQ(m_pFiles->repository_to_scriptfile(nullptr, file, 0, GwString()), 1);
    EXPECT_EQ(readBytes(file), "old script\r\n");
}

// Each template line comes out ending in CRLF, even when its break was LF. Only the first
// placeholder of a line is replaced, so $$LKY stays. $$Extras becomes one line per extra command.
// A line with an unknown placeholder is commented out with ';'. The empty text after the
// template's final break is written as one more line.
TEST_F(ScriptWrite, TemplateLayoutExtrasAndTheLastEmptyLine)
{
    const GwString tpl = TempPath("t.tpl");
    writeBytes(tpl, "A=$$LKX and $$LKY\n$$Extras\nZ=$$NOPE\r\n");
    EwExtraCommands extras;
    // The group of 3LKZ1 raises one warning box ending in the group-end warning plus the group LK.
    extras.add_item("3LKZ1");  // a group the repository knows: noticed, written all the same
    extras.add_item("3QQ1");
    const GwString file = TempPath("t.scl");
    ASSERT_EQ(m_pFiles->repository_to_scriptfile(&extras, file, 0, tpl), 1);
    EXPECT_EQ(readBytes(file), "A=0100 and $$LKY\r\n3LKZ1\r\n3QQ1\r\n;Z=$$NOPE\r\n\r\n");
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_TRUE(GwTest::boxes()[0].text.endsWith(ErrorHandler::warning(scriptfile::msg::kExtraOfGroupEnd) + "LK"));

    // Without a final break, the template gives exactly one CRLF-ended line and no extra empty
    // line.
    writeBytes(tpl, "no break at the end");
    ASSERT_EQ(m_pFiles->repository_to_scriptfile(nullptr, file, 0, tpl), 1);
    EXPECT_EQ(readBytes(file), "no break at the end\r\n");
}

// The repository's value of LKX stays 0100 while its prf value becomes 0777. The cases show that
// mode 0 reads the value and mode 1 reads the prf value.
TEST_F(ScriptWrite, TemplateLines)
{
    ASSERT_TRUE(m_pOpData->set_value("IDv", "V4.56", true));
    ASSERT_TRUE(m_pParameters->set_prf_value("LKX", "0777", true));
    struct Case {
        const char* line;
        int mode;
        bool opData;
        const char* result;
    } const cases[] = {
        {"plain line", 0, true, "plain line"},
        {"LKX=$$LKX", 0, true, "LKX=0100"},
        {"LKX=$$LKX", 1, true, "LKX=0777"},
        {"two=$$LKX $$LKY", 0, true, "two=0100 $$LKY"},
        {"; by $$Created_by", 0, true, "; by '/t/scl_000.tpl'"},
        {"Version=$$Version", 0, true, "Version=V4.56"},
        {"Version=$$Version", 0, false, ";Version=$$Version"},
        {"; $$From", 0, true, "; DXPMain V 5.2"},
        {"Type=$$Type and more", 0, true, "Type=73x"},
        {"GN=$$GN", 0, true, "GN=01"},
        {"BT=$$BT", 0, true, "BT=0"},
        {"IDv=$$IDv", 0, true, "IDv=V4.56"},
        {"X=$$NOPE", 0, true, ";X=$$NOPE"},
    };
    // Without the operating-data repository, the Version line is commented out. In the Type case,
    // the text after the placeholder is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(m_pFiles->instantiate_line(m_pParameters.get(), c.opData ? m_pOpData.get() : nullptr, c.line,
                                             "/t/scl_000.tpl", c.mode),
                  c.result)
            << c.line;
    // Without a parameter repository, the line comes back unchanged and is not commented out.
    EXPECT_EQ(m_pFiles->instantiate_line(nullptr, nullptr, "LKX=$$LKX", "", 0), "LKX=$$LKX");
}

// The cases pin the corrections exactly. MPT172-3L loses its 3L, but 172-3L, MPT172-3 and
// MPT172-34 stay as they are. 1_3x loses _3, while 2_3x and the Version line stay.
TEST(ScriptTemplate, TypeCorrections)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Type=172-3L", "Type=172-3L"},
        {"Type=MPT172-3L", "Type=MPT172-"},
        {"Type=MPT172-3", "Type=MPT172-3"},
        {"Type=MPT172-34", "Type=MPT172-34"},
        {"Type=1_3x", "Type=1x"},
        {"Type=2_3x", "Type=2_3x"},
        {"Version=_3", "Version=_3"},
    };
    for (const auto& [line, corrected] : cases)
        EXPECT_EQ(CTemplateIf::apply_type_corrections(line), corrected) << line;
}

TEST_F(ScriptFileTest, TheTypeWrittenNamesEveryDemoModelAgain)
{
    for (const char* model : {"DXP73x", "MPT175", "MPT172", "MPT172-3L", "MPT170-3L", "MPT174", "MPT174-3L", "KWR755"}) {
        // The MPT models share the MPT17x family, and the model is passed as the device.
        useFamily(GwString(model).startsWith("MPT") ? "MPT17x" : model, model);
        const GwString line = CTemplateIf::apply_type_corrections(
            m_pFiles->instantiate_line(m_pParameters.get(), m_pOpData.get(), "Type=$$Type", "", 0));
        // mid(5) skips the five characters of "Type=". The corrected short name must turn back
        // into the model it came from.
        EXPECT_EQ(CDevRepoIf::ShortNameToLongName(line.mid(5)), model) << line.str();
    }
}

TEST(ScriptTemplate, DateAsPythonWritesIt)
{
    // The manual clock is switched on only to read one whole second to compare, and it is switched
    // off again before formatting.
    GwClock::set_manual(true);
    const long long now = GwClock::wall_ms() / 1000;
    GwClock::set_manual(false);
    for (const long long moment : {now, 1767344707LL /* early on the 2nd of January 2026 */}) {
        const GwString text = CTemplateIf::date_text(moment);
        // With the fixed-width fields of the format Python is given, every date is 24 characters
        // long.
        EXPECT_EQ(text.length(), 24);
        int code = 0;
        // runProgram sets LC_ALL=C, so the day and month names Python prints are the C locale's.
        // Both sides use local time.
        const std::string python3 = python("import sys, time; sys.stdout.write(time.strftime("
                                           "'%a %b %d %H:%M:%S %Y', time.localtime(int(sys.argv[1]))))",
                                           {QString::number(moment)}, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(text.str(), python3);
    }
}

// Each checked-in template must equal the generator's standard output byte for byte.
TEST_F(ScriptFileTest, CheckedInTemplatesAreThoseTheGeneratorWrites)
{
    for (const char* family : {"DXP73x", "MPT17x", "KWR755"}) {
        int code = 0;
        const std::string generated =
            runProgram("/usr/bin/python3",
                       {testpaths::Join(DXP_SOURCE_DIR, "/data/tools/make_scl_template.py"), family, "--stdout"}, code);
        ASSERT_EQ(code, 0) << generated;
        EXPECT_EQ(generated, readBytes(sourceData("DevDescr/") + family + "/scl_000.tpl")) << family;

        // Its parameter keys are the repository's parameters, in order.
        useFamily(family);
        ScriptFileReader in;
        ASSERT_TRUE(in.open(sourceData("DevDescr/") + family + "/scl_000.tpl"));
        int status = 0;
        int line = 0;
        ASSERT_EQ(ScriptFileReader::goto_section(in, scriptfile::kParameterSection, status, line, 0), 1);
        std::vector<GwString> keys;
        GwString text;
        // The keys are read up to the next section header or the end of the file. Each key is the
        // text before its '='.
        while (in.next_line(text) && !ScriptFileReader::is_a_section(text))
            keys.push_back(text.left(text.find('=')));
        std::vector<GwString> names;
        std::unique_ptr<DynGwStringPtrArray> groups(m_pParameters->list_of_names());
        for (const GwString* group : *groups) {
            std::unique_ptr<DynGwStringPtrArray> params(m_pParameters->list_of_param_names(*group));
            for (const GwString* name : *params) {
                GwString key = *name;
                // NONAME is removed here, as it is from GNNONAME when a parameter is written.
                key.replaceAll("NONAME", "");
                names.push_back(key);
            }
        }
        // Both the order and the count must match the repository's groups and parameters.
        EXPECT_EQ(keys, names) << family;
    }
}

}  // namespace
}  // namespace scripttest
