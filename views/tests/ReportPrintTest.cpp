// The printed report on the kit's recorder: page layout, header, footers, page breaks, extra
// commands with their notices, cancel, missing templates and the templates chosen by language.

#include "views/tests/ReportSupport.h"

#include "kit/GwPrinterDCEx.h"
#include "views/ReportConstants.h"

namespace reporttest {
namespace {

using Page = GwTest::PrintedPage;

class ReportPrint : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        setValue("TFQ", "XXAB");
    }

    // The family's folder in a data folder of our own, holding the given templates; a new report
    // manager picks them.
    void useTemplates(const std::vector<std::pair<const char*, std::string>>& files)
    {
        const QString folder = m_dir.filePath("data/DevDescr/DXP73x");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, text] : files)
            writeBytes(GwString::fromQString(folder + "/" + name), text);
        gb_InitMgr->SetDataDir(GwString::fromQString(m_dir.filePath("data")));
        m_pReport = std::make_unique<ScriptPrintMgr>(m_pDevice.get(), &m_repositories);
    }

    // Lines per page as the body font measures on the recorder's page.
    static int pageLines()
    {
        GwPrinterDCEx dc;
        dc.select_font(report::kBodyFont);
        int width = 0;
        int height = 0;
        dc.text_extent(report::kCellSample, &width, &height);
        return dc.height_resolution() / height;
    }

    // The texts of a page in one font, as "y:text" in the order printed.
    static std::vector<std::string> texts(const Page& page, const char* font)
    {
        std::vector<std::string> result;
        for (const GwTest::PrintedText& t : page.texts)
            if (t.font == font)
                result.push_back(std::to_string(static_cast<int>(t.worldY)) + ":" + t.text.str());
        return result;
    }
    static std::vector<std::string> body(const Page& page) { return texts(page, report::kBodyFont); }
    static std::vector<std::string> chrome(const Page& page) { return texts(page, report::kHeaderFont); }
};

TEST_F(ReportPrint, OnePageWithHeaderFooterAndBody)
{
    useTemplates({{"prt_000.tpl", "Reference: $$TFQ\n\n$$IF(TFQ,no)\n$$ENDIF\nlast"}});
    g_sPrintComment = "Hall 3";
    gb_InitMgr->SetCompany("ACME");
    gb_InitMgr->SetUser("jo");
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "/home/jo/scripts/hall.scl"), 1);

    const int bodyLines = pageLines() - 14;
    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].job, "DXP Parameter Settings");
    // An empty template line takes a line; a line that yields only a condition takes none.
    EXPECT_EQ(body(pages[0]), (std::vector<std::string>{"1:Reference: XXAB", "3:last"}));
    EXPECT_EQ(chrome(pages[0]), (std::vector<std::string>{"-1:Hall 3", "-1:hall.scl/ACME/jo",
                                                          std::to_string(bodyLines + 1) + ":- 1 -"}));
    // The comment stands at the left of the body, the file line ends where the body's right edge is.
    const GwTest::PrintedText& comment = pages[0].texts[0];
    const GwTest::PrintedText& fileLine = pages[0].texts[1];
    EXPECT_DOUBLE_EQ(comment.worldX, 1);
    EXPECT_GT(fileLine.worldX, 60);
    EXPECT_LT(fileLine.x, 4961);
    EXPECT_DOUBLE_EQ(pages[0].texts[2].worldX * 2, fileLine.worldX);

    // Without company and user the header holds the file's last part only, "\" paths too.
    gb_InitMgr->SetCompany("");
    gb_InitMgr->SetUser("");
    g_sPrintComment.clear();
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "C:\\scripts\\line 2.scl"), 1);
    ASSERT_EQ(GwTest::printed_pages().size(), 2u);
    EXPECT_EQ(chrome(GwTest::printed_pages()[1]),
              (std::vector<std::string>{"-1:line 2.scl", std::to_string(bodyLines + 1) + ":- 1 -"}));
}

TEST_F(ReportPrint, LongReportsGoOnOnTheNextPage)
{
    const int bodyLines = pageLines() - 14;
    ASSERT_GT(bodyLines, 20);
    // A page holds the lines 1 to body lines - 1.
    const int perPage = bodyLines - 1;
    std::string tpl;
    for (int i = 1; i <= perPage + 2; ++i)
        tpl += "line " + std::to_string(i) + "\n";
    useTemplates({{"prt_000.tpl", tpl}});
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "a.scl"), 1);
    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(body(pages[0]).size(), static_cast<size_t>(perPage));
    EXPECT_EQ(body(pages[0]).back(), std::to_string(perPage) + ":line " + std::to_string(perPage));
    EXPECT_EQ(body(pages[1]), (std::vector<std::string>{"1:line " + std::to_string(perPage + 1),
                                                        "2:line " + std::to_string(perPage + 2)}));
    EXPECT_EQ(chrome(pages[1]), (std::vector<std::string>{"-1:a.scl", std::to_string(bodyLines + 1) + ":- 2 -"}));

    // A report that fills its page exactly ends there: no empty page after it.
    tpl.clear();
    for (int i = 1; i <= perPage; ++i)
        tpl += "line\n";
    useTemplates({{"prt_000.tpl", tpl}});
    GwTest::reset();
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "a.scl"), 1);
    EXPECT_EQ(GwTest::printed_pages().size(), 1u);
}

TEST_F(ReportPrint, ExtraCommandsAreNoticedAndPrinted)
{
    useTemplates({{"prt_000.tpl", "before\n$$Extras\nafter\n"}});
    EwExtraCommands extras;
    extras.add_item("3LKS5");  // groups of the profile: noticed
    extras.add_item("3TFQabc");
    extras.add_item("3LTW0100");
    extras.add_item("3ZZ1");  // no group of the profile
    GwTest::queue_answer(6);
    GwTest::queue_answer(scriptfile::kAnswerForAll);  // the rest are not noticed
    ASSERT_EQ(m_pReport->Repo2Printer(&extras, nullptr, 0, "a.scl"), 1);

    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::warning(scriptfile::msg::kExtraOfGroup, 1) + "3LKS5\n"
                                           + ErrorHandler::warning(scriptfile::msg::kExtraOfGroupEnd) + "LK");
    EXPECT_TRUE(GwTest::boxes()[1].text.contains("3TFQabc"));
    ASSERT_EQ(GwTest::printed_pages().size(), 1u);
    EXPECT_EQ(body(GwTest::printed_pages()[0]),
              (std::vector<std::string>{"1:before", "2:3LKS5", "3:3TFQabc", "4:3LTW0100", "5:3ZZ1", "6:after"}));
}

TEST_F(ReportPrint, CancelMissingTemplateAndLanguage)
{
    GwCore mainDialog(GwKind::Container, report::kMainDialog, &m_frame);

    // Cancelled: nothing printed, result 1, the main dialog usable again.
    useTemplates({{"prt_000.tpl", "neutral $$TFQ\n"}, {"prt_049.tpl", "deutsch $$TFQ\n"}});
    GwTest::queue_print_dialog(false);
    EXPECT_EQ(m_pReport->Repo2Printer(nullptr, &m_frame, 0, "a.scl"), 1);
    EXPECT_TRUE(GwTest::printed_pages().empty());
    EXPECT_TRUE(mainDialog.is_enabled());
    EXPECT_TRUE(GwTest::boxes().empty());

    // The user's language where the family has its template, else the neutral one.
    gb_InitMgr->set_language("049");
    useTemplates({});
    EXPECT_TRUE(m_pReport->print_template().endsWith("/prt_049.tpl"));
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, &m_frame, 0, "a.scl"), 1);
    EXPECT_EQ(body(GwTest::printed_pages().back()), std::vector<std::string>{"1:deutsch XXAB"});
    gb_InitMgr->set_language("044");
    useTemplates({});
    EXPECT_TRUE(m_pReport->print_template().endsWith("/prt_000.tpl"));
    EXPECT_TRUE(m_pReport->rtf_template().endsWith("/rtf_000.tpl"));
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, &m_frame, 0, "a.scl"), 1);
    EXPECT_EQ(body(GwTest::printed_pages().back()), std::vector<std::string>{"1:neutral XXAB"});

    // Missing: the error names the template; nothing printed, result 0.
    ASSERT_TRUE(QFile::remove(m_dir.filePath("data/DevDescr/DXP73x/prt_000.tpl")));
    GwTest::reset();
    GwTest::enable();
    EXPECT_EQ(m_pReport->Repo2Printer(nullptr, &m_frame, 0, "a.scl"), 0);
    EXPECT_TRUE(GwTest::printed_pages().empty());
    EXPECT_TRUE(mainDialog.is_enabled());
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::error_msg(scriptfile::msg::kTemplateMissing, 1)
                                           + m_pReport->print_template() + "\n"
                                           + ErrorHandler::error_msg(report::msg::kNothingPrinted));
}

TEST_F(ReportPrint, EveryReportStartsWithOutputOn)
{
    // The template leaves a condition open that switches output off.
    useTemplates({{"prt_000.tpl", "shown $$TFQ\n$$IF(TFQ,no)\nhidden\n"}});
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "a.scl"), 1);
    EXPECT_FALSE(m_pReport->output_on());
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "a.scl"), 1);
    ASSERT_EQ(GwTest::printed_pages().size(), 2u);
    EXPECT_EQ(body(GwTest::printed_pages()[1]), std::vector<std::string>{"1:shown XXAB"});
}

}  // namespace
}  // namespace reporttest

namespace reporttest {
namespace {

// The same reports rendered into a PDF file and read back by poppler's tools.
class ReportPdf : public ReportPrint {
protected:
    static std::string run(const char* program, const QStringList& arguments)
    {
        int code = 0;
        const std::string out = scripttest::runProgram(program, arguments, code);
        EXPECT_EQ(code, 0) << program << ": " << out;
        return out;
    }
};

TEST_F(ReportPdf, PagesTextsAndAMonospacedFace)
{
    const int perPage = pageLines() - 14 - 1;
    const int total = perPage + 5;
    std::string tpl = "Reference: $$TFQ\n";
    for (int i = 2; i <= total; ++i)
        tpl += "line " + std::to_string(i) + "\n";
    useTemplates({{"prt_000.tpl", tpl}});
    g_sPrintComment = "Hall 3";
    gb_InitMgr->SetCompany("ACME");
    const GwString pdf = TempPath("report.pdf");
    GwTest::print_to_pdf(pdf);
    ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "/home/jo/hall.scl"), 1);

    const std::string info = run("/usr/bin/pdfinfo", {pdf.toQString()});
    const int pages = (total + perPage - 1) / perPage;
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << info;
    const std::string text = run("/usr/bin/pdftotext", {"-layout", pdf.toQString(), "-"});
    for (const std::string& expected : {std::string("Reference: XXAB"), std::string("line ") + std::to_string(total),
                                        std::string("hall.scl/ACME"), std::string("- 1 -"), std::string("- 2 -")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The comment and the file line share the header's line.
    EXPECT_NE(text.find("Hall 3"), std::string::npos) << text;
    EXPECT_LT(text.find("Hall 3"), text.find("Reference: XXAB"));
    const std::string fonts = run("/usr/bin/pdffonts", {pdf.toQString()});
    EXPECT_NE(fonts.find("Mono"), std::string::npos) << fonts;
}

TEST_F(ReportPdf, AJobThatCannotStartIsReported)
{
    useTemplates({{"prt_000.tpl", "$$TFQ\n"}});
    GwCore mainDialog(GwKind::Container, report::kMainDialog, &m_frame);
    GwTest::fail_print_step(GwTest::StartDoc);
    EXPECT_EQ(m_pReport->Repo2Printer(nullptr, &m_frame, 0, "a.scl"), 0);
    EXPECT_FALSE(m_pReport->last_job_printed());
    EXPECT_TRUE(mainDialog.is_enabled());
    EXPECT_TRUE(GwTest::printed_pages().empty());
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::error_msg(report::msg::kJobNotStarted));
}

}  // namespace
}  // namespace reporttest
