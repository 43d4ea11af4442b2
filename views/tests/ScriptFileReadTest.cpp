// Reading scripts and default command files line by line: keys, comments, sections, what is
// refused, what becomes an extra command, and the messages with their line numbers.

#include "views/tests/ScriptFileSupport.h"

namespace scripttest {
namespace {

// key_value_text drops the "=" and keeps what surrounds it, so "AB = 5" gives "AB  5". It trims
// trailing blanks and cuts a comment at a ";" that follows the value, while a ";" standing first
// is the value itself. Keys of two to eight characters pass, so "A" and "ABCDEFGHI" are Malformed.
// A channel prefix such as "{01}" does not count against that limit.
TEST(ScriptLines, KeyValueTextTable)
{
    using Kind = ScriptFileReader::LineKind;
    // One row per input line: the kind key_value_text must return and, except for Empty, the text
    // it must leave; a Malformed line comes back unchanged.
    struct Case {
        const char* line;
        Kind kind;
        const char* text;
    } const cases[] = {
        {"LKS=;", Kind::KeyValue, "LKS;"},
        {"LKS=;;x", Kind::KeyValue, "LKS;"},
        {"   LKS=; ; comment", Kind::KeyValue, "LKS;"},
        {"AB=1;x", Kind::KeyValue, "AB1"},
        {"AB = 5", Kind::KeyValue, "AB  5"},
        {"ABCDEFGH=5", Kind::KeyValue, "ABCDEFGH5"},
        {"{01}LKS=7\t ", Kind::KeyValue, "{01}LKS7"},
        {"A=5", Kind::Malformed, "A=5"},
        {"ABCDEFGHI=5", Kind::Malformed, "ABCDEFGHI=5"},
        {"no equals sign", Kind::Malformed, "no equals sign"},
        {"   ; only a comment", Kind::Empty, ""},
        {"", Kind::Empty, ""},
        {" \t ", Kind::Empty, ""},
    };
    for (const Case& c : cases) {
        GwString text;
        EXPECT_EQ(ScriptFileReader::key_value_text(c.line, text), c.kind) << c.line;
        // The text of Empty lines is not compared, so those rows give no expected text.
        if (c.kind != Kind::Empty) {
            EXPECT_EQ(text, c.text) << c.line;
        }
    }
    GwString text;
    // extras_text trims the line and cuts its comment; it returns false when nothing but the
    // comment is left.
    EXPECT_TRUE(ScriptFileReader::extras_text("  3ABC ; comment", text));
    EXPECT_EQ(text, "3ABC");
    EXPECT_FALSE(ScriptFileReader::extras_text("  ; nothing", text));
}

TEST(ScriptLines, OpenReadsTheWholeFileUpToTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case { const char* name; QByteArray bytes; int lines; ScriptFileReader::OpenError error; };
    const std::vector<Case> cases{
        {"empty", {}, 0, ScriptFileReader::OpenError::None},
        {"lines", QByteArray("[A]\n").repeated(20000) + "x=1", 20001, ScriptFileReader::OpenError::None},
        {"over", QByteArray(scriptfile::kMaxFileBytes + 1, 'x'), 0, ScriptFileReader::OpenError::TooLarge},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        ScriptFileReader in;
        // open returns true exactly when open_error ends as None.
        EXPECT_EQ(in.open(GwString(path.toStdString())), c.error == ScriptFileReader::OpenError::None) << c.name;
        EXPECT_EQ(in.open_error(), c.error) << c.name;
        EXPECT_EQ(in.line_count(), c.lines) << c.name;
    }
}

TEST(ScriptLines, SectionsAndLineEnds)
{
    ScriptFileReader in;
    // Both CR LF and LF end a line, so this text holds five lines, and line() counts from zero.
    in.set_text("[A]\r\nx=1\n\t [B] trailing\r\n[b]\nlast");
    ASSERT_EQ(in.line_count(), 5);
    EXPECT_EQ(in.line(1), "x=1");
    EXPECT_EQ(in.line(4), "last");
    EXPECT_FALSE(in.ends_with_line_break());
    int status = 0;
    int line = 0;
    // The header may have leading blanks and trailing text. The header sits at index 2, so the
    // 1-based line number is 3 and position() is 3, the index of the line after the header. "[b]"
    // does not match "[B]".
    EXPECT_EQ(ScriptFileReader::goto_section(in, "[B]", status, line, 0), 1);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(in.position(), 3);
    EXPECT_EQ(ScriptFileReader::goto_section(in, "B", status, line, 0), 1) << "the name without brackets";
    // With 1 the search fails, with 2 it finds "[B]", and status stays 0 when the header is only
    // not found.
    EXPECT_EQ(ScriptFileReader::goto_section(in, "[B]", status, line, 1), 0) << "the first header is [A]";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ScriptFileReader::goto_section(in, "[B]", status, line, 2), 1);
    EXPECT_EQ(ScriptFileReader::goto_section(in, "[C]", status, line, 0), 0);
    ScriptFileReader closed;
    // A reader that was never given text fails with status -1.
    EXPECT_EQ(ScriptFileReader::goto_section(closed, "[A]", status, line, 0), 0);
    EXPECT_EQ(status, -1);
    // A bracket that is never closed makes no section header.
    EXPECT_EQ(ScriptFileReader::is_a_section("[x"), 0);
}

// Each case starts from the DXP73x defaults, so any parameter a script leaves out keeps its
// default, as LKV's "3" further down shows.
class ScriptRead : public ScriptFileTest {
protected:
    void SetUp() override
    {
        ScriptFileTest::SetUp();
        useFamily("DXP73x");
        ASSERT_EQ(m_pFiles->commandfile_to_repository(defaultCommandFile(), 0), 1);
    }

    // Reads with an empty default command file name and destroys whatever message box the call
    // leaves behind.
    int read(const std::string& bytes, EwExtraCommands* extras)
    {
        const GwString file = TempPath("in.scl");
        writeBytes(file, bytes);
        GwMessageBox* box = nullptr;
        const int result = m_pFiles->scriptfile_to_repository(extras, file, box, GwString());
        ErrorHandler::msgbox_destroy(box);
        return result;
    }
    // Values are read in device form.
    GwString value(const char* name) const { return m_pParameters->value(name, true); }
};

TEST_F(ScriptRead, ValuesCommentsAndMalformedLines)
{
    EwExtraCommands extras;
    const std::string script = "[Parameter]\n"
                               "LKS=;;x\n"
                               "LKV=4;comment\n"
                               "  ; only a comment\n"
                               "\n"
                               "A=5\n"
                               "ABCDEFGHI=5\n"
                               "GN=09\n"
                               "DPbX=0042\n"
                               "TDwT=0300\n"
                               "TDwt=0\n"
                               "[Extras]\n"
                               "[Operating_Data_RO]\n"
                               "IDv=V9.99\n"
                               "[Notebook_RO]\n"
                               "TXu=last line without a break";
    // In "LKS=;;x" the first ";" is the value, so LKS reads ";". "GN" lands on the group's unnamed
    // parameter GNNONAME, while TDwT and TDwt stay separate. The two Malformed lines give the only
    // two boxes.
    EXPECT_EQ(read(script, &extras), 1);
    EXPECT_EQ(value("LKS"), ";");
    EXPECT_EQ(value("LKV"), "4");
    EXPECT_EQ(value("GNNONAME"), "09");
    EXPECT_EQ(value("DPbX"), "0042");
    EXPECT_EQ(value("TDwT"), "0300");
    EXPECT_EQ(value("TDwt"), "0");
    EXPECT_EQ(m_pOpData->value("IDv", true), "V9.99");
    // A line in "[Notebook_RO]" goes to the operating data, even as the last line without a break.
    EXPECT_EQ(m_pOpData->value("TXu", true), "last line without a break");
    EXPECT_EQ(boxesWith(ErrorHandler::warning(scriptfile::msg::kBadLine)), 2);
    EXPECT_EQ(GwTest::boxes().size(), 2u) << BoxTexts().back().str();
}

TEST_F(ScriptRead, RefusedValuesAreDroppedUnknownCommandsKeptUnsafeOnesNot)
{
    EwExtraCommands extras;
    extras.add_item("3OLD");
    const std::string longLine = "ZZ=" + std::string(2000, 'x');
    const std::string script = "[Parameter]\r\n"      // 1
                               "LKX=9999\r\n"         // 2: refused (at most 2500)
                               "QQ=12\r\n"            // 3: a group the profile lacks
                               + longLine + "\r\n"    // 4: one line, however long
                               "QR=1\x02" "3LKX0000\r\n"  // 5: a framing byte
                               "[Extras]\r\n"
                               "3ABC ; kept\r\n"
                               "XYZ\r\n"
                               "3A\x03" "B\r\n"
                               "[Operating_Data_RO]\r\n[Notebook_RO]\r\n";
    // The item "3OLD" added beforehand does not come back among the extras.
    EXPECT_EQ(read(script, &extras), 1);
    // 9999 is refused, so LKX keeps "0100".
    EXPECT_EQ(value("LKX"), "0100");
    std::vector<GwString> lines;
    for (const GwString* line : *extras.item_list())
        lines.push_back(*line);
    // Lines of groups the profile lacks become extras: "3" plus the key and the value without "=".
    // For example, "QQ=12" gives "3QQ12", and the 2000-character value stays whole.
    EXPECT_EQ(lines, (std::vector<GwString>{"3QQ12", "3" + GwString(longLine).left(2) + GwString(longLine).mid(3), "3ABC"}));
    const std::vector<GwString> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 6u);
    // Each message ends with " -- " and the file's 1-based line number.
    EXPECT_TRUE(texts[0].contains("3LKX9999") && texts[0].endsWith(" -- 2")) << texts[0].str();
    EXPECT_TRUE(texts[1].contains("3QQ12") && texts[1].endsWith(" -- 3"));
    EXPECT_TRUE(texts[2].endsWith(" -- 4"));
    EXPECT_TRUE(texts[3].endsWith(" -- 5"));
    EXPECT_TRUE(texts[4].contains("XYZ") && texts[4].contains(ErrorHandler::warning(scriptfile::msg::kBadExtra)));
    EXPECT_TRUE(texts[5].endsWith(" -- 9"));
}

TEST_F(ScriptRead, ForAllStopsTheSectionsMessages)
{
    EwExtraCommands extras;
    GwTest::queue_answer(scriptfile::kAnswerForAll);
    // Answering the first box with kAnswerForAll silences the rest of "[Parameter]", though its
    // lines are still handled.
    EXPECT_EQ(read("[Parameter]\nQQ=1\nQR=2\nQS=3\n[Extras]\nX1\n[Operating_Data_RO]\n[Notebook_RO]\n", &extras), 1);
    // One notice for "[Parameter]", then the first of "[Extras]".
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    // The three unknown groups become extras, while "X1" is refused with the second box.
    EXPECT_EQ(extras.item_list()->size(), 3);
}

TEST_F(ScriptRead, SectionsFoundByExactHeader)
{
    EwExtraCommands extras;
    // The header matches even with trailing text on its line.
    EXPECT_EQ(read("[Parameter] of a line\nLKV=6\n", &extras), 1);
    EXPECT_EQ(value("LKV"), "6");
    // The read-only sections are missing: Errors 12 for each, the file name on the same line; the result stays 1.
    const GwString missing = ErrorHandler::GetStr(scriptfile::msg::kSectionMissing, "Errors", "[Operating_Data_RO]");
    EXPECT_EQ(boxesWith(missing + " " + TempPath("in.scl")), 1);
    EXPECT_EQ(GwTest::boxes().size(), 2u);

    GwTest::reset();
    // "[parameter]" does not match "[Parameter]" by case, so the read returns 0 and LKV keeps its
    // default.
    EXPECT_EQ(read("[parameter]\nLKV=7\n", &extras), 0);
    EXPECT_EQ(value("LKV"), "3") << "the defaults, loaded first";
    EXPECT_EQ(GwTest::boxes().size(), 3u);
}

TEST_F(ScriptRead, WithoutOperatingDataTheReadOnlySectionsAreSkipped)
{
    // With no operating data repository, the read-only sections are passed over without any
    // message.
    m_repositories.SetOperatingData(nullptr);
    EwExtraCommands extras;
    EXPECT_EQ(read("[Parameter]\nLKV=2\n[Operating_Data_RO]\nIDv=V1\n", &extras), 1);
    EXPECT_EQ(value("LKV"), "2");
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(ScriptRead, EmptyNameAndMissingRepository)
{
    GwMessageBox* box = nullptr;
    // An empty file name returns 0 at once.
    EXPECT_EQ(m_pFiles->scriptfile_to_repository(nullptr, GwString(), box, GwString()), 0);
    m_repositories.SetParameters(nullptr);
    // Without a parameters repository the call returns 1 even though "none.scl" was never written.
    EXPECT_EQ(m_pFiles->scriptfile_to_repository(nullptr, TempPath("none.scl"), box, GwString()), 1);
}

TEST_F(ScriptRead, MissingDefaultCommandFileAsks)
{
    const GwString file = TempPath("in.scl");
    writeBytes(file, "[Parameter]\nLKV=5\n");
    GwMessageBox* box = nullptr;
    GwTest::queue_answer(scriptfile::kAnswerNo);
    // A default command file that cannot be found brings a question. Answering No returns 0 and
    // loads no value from the script.
    EXPECT_EQ(m_pFiles->scriptfile_to_repository(nullptr, file, box, TempPath("no-such-command-file")), 0);
    EXPECT_NE(value("LKV"), "5");
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_EQ(GwTest::boxes()[0].title, ErrorHandler::error_msg(scriptfile::msg::kCmdFileTitle));
    EXPECT_TRUE(GwTest::boxes()[1].text.endsWith(file));

    GwTest::reset();
    GwTest::queue_answer(scriptfile::kAnswerYes);
    // Answering Yes reads the script without the defaults.
    EXPECT_EQ(m_pFiles->scriptfile_to_repository(nullptr, file, box, TempPath("no-such-command-file")), 1);
    EXPECT_EQ(value("LKV"), "5");
}

TEST_F(ScriptFileTest, CommandFilesOfTheControllerFindTheirChannels)
{
    useFamily("KWR755");
    const GwString file = TempPath("3PRF1");
    // The channel prefix may stand before or after the "3". A line of a group the profile lacks,
    // such as "{03}", is passed over with no message.
    writeBytes(file, "# defaults\n"
                     "3{00}SZE2\n"
                     "{01}3LKS6X0200\n"
                     "3{02}LKS8\n"
                     "3{02}LKX9999\n"     // refused
                     "3{03}LKS5\n"        // no such group: silent
                     "3ZZ12\n"
                     "3{01}TRI1");        // a last line without a break counts
    EXPECT_EQ(m_pFiles->commandfile_to_repository(file, 0), 1);
    EXPECT_EQ(m_pParameters->value("{00}SZE", true), "2");
    // A command file read with target 0 sets the default as well as the value.
    EXPECT_EQ(m_pParameters->Default("{00}SZE", true), "2");
    EXPECT_EQ(m_pParameters->value("{01}LKS", true), "6");
    // The single line "{01}3LKS6X0200" is expected to give {01}LKS "6" and {01}LKX "0200".
    EXPECT_EQ(m_pParameters->value("{01}LKX", true), "0200");
    EXPECT_EQ(m_pParameters->value("{02}LKS", true), "8");
    EXPECT_EQ(m_pParameters->value("{01}TRI", true), "1");
    // One refused value is enough for the single kValuesRefused warning.
    ASSERT_EQ(GwTest::boxes().size(), 1u) << "Warnings 11 once";
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::warning(scriptfile::msg::kValuesRefused));

    // Target 1: profile values only.
    writeBytes(file, "3{01}LKS9\n");
    EXPECT_EQ(m_pFiles->commandfile_to_repository(file, 1), 1);
    // With target 1 only prf_value changes, and the value read earlier stays.
    EXPECT_EQ(m_pParameters->prf_value("{01}LKS", true), "9");
    EXPECT_EQ(m_pParameters->value("{01}LKS", true), "6");

    // An empty name gives 0, and a missing file or a missing parameters repository gives -1.
    EXPECT_EQ(m_pFiles->commandfile_to_repository(GwString(), 0), 0);
    EXPECT_EQ(m_pFiles->commandfile_to_repository(TempPath("missing"), 0), -1);
    m_repositories.SetParameters(nullptr);
    EXPECT_EQ(m_pFiles->commandfile_to_repository(file, 0), -1);
}

}  // namespace
}  // namespace scripttest

namespace scripttest {
namespace {

// The line "ABCD=5" becomes "ABCD5". Group "AB" is listed first and takes it, its parameter "ABC"
// consumes the "C", and the value "D5" fills its length of 2. As a result "ABCD" in group "ABC"
// stays empty.
TEST_F(ScriptFileTest, TheGroupListedFirstWinsALineThatTwoGroupsBegin)
{
    auto repo = std::make_unique<EwRepository>();
    auto* shorter = new EwDataSet("AB");
    auto* twoCharacters = new EwString("ABC", "STRING");
    twoCharacters->set_length("2");
    shorter->add_item(twoCharacters);
    auto* longer = new EwDataSet("ABC");
    auto* oneCharacter = new EwString("ABCD", "STRING");
    oneCharacter->set_length("1");
    longer->add_item(oneCharacter);
    repo->add_item(shorter);
    repo->add_item(longer);
    const RepositoryPair repositories(repo.get());
    // The interface gets no device, only this hand-built repository, so the read sees just these
    // two groups.
    FileRepositoryInterface files(nullptr, &repositories, &m_frame);
    const GwString file = TempPath("groups.scl");
    writeBytes(file, "[Parameter]\nABCD=5\n");
    GwMessageBox* box = nullptr;
    EXPECT_EQ(files.scriptfile_to_repository(nullptr, file, box, GwString()), 1);
    ErrorHandler::msgbox_destroy(box);
    EXPECT_EQ(repo->value("ABC", true), "D5");
    EXPECT_EQ(repo->value("ABCD", true), "");
}

}  // namespace
}  // namespace scripttest
