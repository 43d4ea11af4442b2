// The RTF report: values escaped and read back by unrtf, template text as written, extras, the
// file name the user gets, and failures that keep the old file.

#include "views/tests/ReportSupport.h"

#include "views/ReportConstants.h"

namespace reporttest {
namespace {

constexpr const char* kPrologue = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier;}}";

class ReportRtf : public ReportTest {
protected:
    void useTemplate(const std::string& text)
    {
        const QString folder = m_dir.filePath("data/DevDescr/DXP73x");
        ASSERT_TRUE(QDir().mkpath(folder));
        writeBytes(GwString::fromQString(folder + "/rtf_000.tpl"), text);
        gb_InitMgr->SetDataDir(GwString::fromQString(m_dir.filePath("data")));
        m_pReport = std::make_unique<ScriptPrintMgr>(m_pDevice.get(), &m_repositories);
    }

    // unrtf's plain text of the file, without its header comment lines.
    static std::string unrtf(const GwString& file)
    {
        int code = 0;
        const std::string text = scripttest::runProgram("/usr/bin/unrtf", {"--text", file.toQString()}, code);
        EXPECT_EQ(code, 0) << text;
        std::string body;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.rfind("###", 0) != 0 && line.rfind("-----", 0) != 0)
                body += line + "\n";
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return body;
    }
};

TEST_F(ReportRtf, ValuesAreEscapedTemplateTextIsNot)
{
    useTemplate(std::string(kPrologue) + "\r\n\\par {\\b Reference:} $$TFQ\r\n"
                "\\par $$DECODE(TFQ,x,{\\i x},\\{as is\\})\r\n$$Extras\r\n}\r\n");
    setValue("TFQ", "a\\b{c}\xE4\xDF");
    EwExtraCommands extras;
    extras.add_item("3ZZ{1}\\\xE4");
    extras.add_item("3ZY2");
    const GwString file = TempPath("report.rtf");
    ASSERT_EQ(m_pReport->repository_to_rtffile(&extras, file, 0), 1);

    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find("\\par {\\b Reference:} a\\\\b\\{c\\}\\'e4\\'df\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\\par \\{as is\\}\r\n\\par 3ZZ\\{1\\}\\\\\\'e4\r\n\\par 3ZY2\r\n}\r\n\r\n"),
              std::string::npos)
        << bytes;
    // unrtf writes the text in the document's code page.
    const std::string text = unrtf(file);
    EXPECT_NE(text.find("Reference: a\\b{c}\xE4\xDF\n"), std::string::npos) << text;
    EXPECT_NE(text.find("{as is}\n3ZZ{1}\\\xE4\n3ZY2\n"), std::string::npos) << text;
}

TEST_F(ReportRtf, FileNames)
{
    struct Case {
        const char* chosen;
        const char* expected;
    } const cases[] = {
        {"/r/report", "/r/report.RTF"},     {"/r/report.rtf", "/r/report.rtf"}, {"/r/report.Rtf", "/r/report.Rtf"},
        {"/r/report.txt", "/r/report.RTF"}, {"/r/a.b/report", "/r/a.b/report.RTF"},
        {"/r/a.b/x.y.doc", "/r/a.b/x.y.RTF"}, {"report.", "report.RTF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptPrintMgr::rtf_file_name(c.chosen), c.expected) << c.chosen;

    // The folder is remembered; a name that exists once it has its extension is asked about, and
    // "no" shows the selector again.
    const GwString folder = TempPath("out.put");
    ASSERT_TRUE(QDir().mkpath(folder.toQString()));
    writeBytes(folder + "/old.RTF", "old");
    GwTest::queue_file(folder + "/old");
    GwTest::queue_answer(scriptfile::kAnswerYes + 7);  // no
    GwTest::queue_file(folder + "/new");
    EXPECT_EQ(m_pReport->check_filename_rtf(&m_frame), folder + "/new.RTF");
    ASSERT_EQ(GwTest::file_selectors().size(), 2u);
    EXPECT_EQ(GwTest::file_selectors()[0].filter, report::kRtfFilter);
    EXPECT_EQ(gb_InitMgr->GetRTFFilePath(), folder);
    EXPECT_EQ(GwTest::file_selectors()[1].directory, folder);
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_TRUE(GwTest::boxes()[0].text.endsWith(folder + "/old.RTF"));

    GwTest::queue_file(folder + "/old.rtf");
    EXPECT_EQ(m_pReport->check_filename_rtf(&m_frame), folder + "/old.rtf");
    GwTest::queue_file_cancel();
    EXPECT_EQ(m_pReport->check_filename_rtf(&m_frame), "");
}

TEST_F(ReportRtf, FailuresKeepTheOldFile)
{
    useTemplate(std::string(kPrologue) + "\n\\par $$TFQ\n}\n");
    const GwString file = TempPath("old.rtf");
    writeBytes(file, "old report");

    // Neither a folder nor a file in place of a folder can be written.
    ASSERT_TRUE(QDir().mkpath(TempPath("folder.rtf").toQString()));
    EXPECT_EQ(m_pReport->repository_to_rtffile(nullptr, TempPath("folder.rtf"), 0), -1);
    EXPECT_EQ(m_pReport->repository_to_rtffile(nullptr, file + "/inside.rtf", 0), -1);
    EXPECT_EQ(m_pReport->repository_to_rtffile(nullptr, GwString(), 0), 0);
    EXPECT_TRUE(GwTest::boxes().empty());

    // A missing template is checked before the file is touched.
    ASSERT_TRUE(QFile::remove(m_pReport->rtf_template().toQString()));
    EXPECT_EQ(m_pReport->repository_to_rtffile(nullptr, file, 0), 0);
    EXPECT_EQ(readBytes(file), "old report");
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::error_msg(scriptfile::msg::kTemplateMissing, 1)
                                           + m_pReport->rtf_template() + "\n"
                                           + ErrorHandler::error_msg(scriptfile::msg::kScriptNotWritten, 1) + file);

    // Without a parameter repository nothing is written, and that is no failure.
    m_repositories.SetParameters(nullptr);
    EXPECT_EQ(m_pReport->repository_to_rtffile(nullptr, file, 0), 1);
    EXPECT_EQ(readBytes(file), "old report");
}

}  // namespace
}  // namespace reporttest
