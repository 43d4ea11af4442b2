// The reports from the main window: "PRINT" with the page comment, "EXPORT" into an RTF file,
// both read back, and the items that need a device type.

#include "AppFixture.h"

#include "kit/GwClock.h"
#include "pages/CDlgHandler.h"
#include "views/ReportConstants.h"
#include "views/ScriptFileConstants.h"
#include "views/ScriptPrintMgr.h"

#include <QApplication>
#include <QDir>

using namespace apptest;

namespace {

class ReportsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        g_sPrintComment.clear();
        writeIni({.askForSave = false});
        startProgram();
    }

    void TearDown() override
    {
        g_sPrintComment.clear();
        AppTest::TearDown();
    }

    // The next "Printer Comment" dialog: the comment it offers is kept, then the text typed and the
    // button pressed.
    void answerComment(const GwString& typed, const char* button, GwString* offered)
    {
        GwTest::script_dialog("Printer Comment", [typed, button, offered](GwCore* dialog) {
            GwCore* comment = dialog->child("ID_COMMENT");
            ASSERT_NE(comment, nullptr);
            if (offered)
                *offered = comment->text();
            comment->set_text(typed);
            GwTest::click(dialog->child(button));
        });
    }

    static std::string readAll(const GwString& path)
    {
        QFile file(path.toQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

TEST_F(ReportsTest, ItemsNeedADeviceType)
{
    for (const char* name : {"PRINT", "TB_PRINT", "EXPORT"}) {
        ASSERT_NE(child(name), nullptr) << name;
        EXPECT_FALSE(child(name)->is_enabled()) << name;
    }
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    m_frame->Refresh();
    for (const char* name : {"PRINT", "TB_PRINT", "EXPORT"})
        EXPECT_TRUE(child(name)->is_enabled()) << name;
}

// The print dialog opens ready for typing: the keyboard focus is in the comment field, not on the
// label above it.
TEST_F(ReportsTest, ThePrintDialogOpensWithTheFocusInTheComment)
{
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    m_frame->Refresh();
    QWidget* focused = nullptr;
    QWidget* field = nullptr;
    GwTest::script_dialog("Printer Comment", [&](GwCore* dialog) {
        GwProcessEvents();
        field = dialog->child("ID_COMMENT")->widget();
        focused = QApplication::focusWidget();
        GwTest::click(dialog->child("ID_CANCEL"));
    });
    ASSERT_TRUE(GwTest::click(child("PRINT")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(focused, field) << (focused ? focused->metaObject()->className() : "no widget") << " has the focus";
}

TEST_F(ReportsTest, PrintWithTheCommentOfferedAgain)
{
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    ASSERT_TRUE(doc()->GetRepository()->set_value("DIN", "Hall {3}", true));
    m_frame->Refresh();
    GwTest::reset();
    GwTest::enable();

    GwString offered = "unset";
    answerComment("Line 3, gate 2", "ID_OK", &offered);
    GwTest::print_to_pdf(path("report.pdf"));
    ASSERT_TRUE(GwTest::click(child("PRINT")));
    EXPECT_EQ(offered, "");
    // The PDF as poppler reads it.
    QProcess pdftotext;
    pdftotext.start("/usr/bin/pdftotext", {"-layout", path("report.pdf").toQString(), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const std::string pdfText = pdftotext.readAllStandardOutput().toStdString();
    EXPECT_NE(pdfText.find("Line 3, gate 2"), std::string::npos) << pdfText;
    EXPECT_NE(pdfText.find("Device name: Hall {3}"), std::string::npos) << pdfText;
    EXPECT_NE(pdfText.find("- 1 -"), std::string::npos) << pdfText;
    GwTest::print_to_pdf(GwString());
    const auto& pages = GwTest::printed_pages();
    ASSERT_FALSE(pages.empty());
    GwString first;
    for (const GwTest::PrintedText& text : pages[0].texts)
        first += text.text + "\n";
    EXPECT_TRUE(first.contains("Line 3, gate 2\n")) << first.str();
    GwString all;
    for (const GwTest::PrintedPage& page : pages)
        for (const GwTest::PrintedText& text : page.texts)
            all += text.text + "\n";
    EXPECT_TRUE(all.contains("Device name: Hall {3}\n")) << all.str();
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::error_msg(report::msg::kPrinted));

    // The comment is offered again; the printer dialog cancelled prints nothing and says nothing.
    const size_t printed = pages.size();
    answerComment("Line 4", "ID_OK", &offered);
    GwTest::queue_print_dialog(false);
    ASSERT_TRUE(GwTest::click(child("TB_PRINT")));
    EXPECT_EQ(offered, "Line 3, gate 2");
    EXPECT_EQ(g_sPrintComment, "Line 4");
    EXPECT_EQ(GwTest::printed_pages().size(), printed);
    EXPECT_EQ(GwTest::boxes().size(), 1u);

    // Cancelled in the comment dialog: the comment stays as it was.
    answerComment("Line 5", "ID_CANCEL", &offered);
    ASSERT_TRUE(GwTest::click(child("PRINT")));
    EXPECT_EQ(g_sPrintComment, "Line 4");
    EXPECT_EQ(GwTest::printed_pages().size(), printed);
}

// A number with a display offset: the printed and the exported report give the number the page
// shows (the device's 98 shows as 99), in the unit the page shows it in.
struct ReportedField {
    const char* type;  // the device type, which names the family
    const char* page;
    const char* field;
    const char* parameter;
    const char* device;  // the value the repository holds, in device form
    const char* line;  // the report's line, the field's shown text standing for "%1"
};

std::ostream& operator<<(std::ostream& out, const ReportedField& c)
{
    return out << c.type << " " << c.parameter;
}

class ReportShowsThePageTest : public ReportsTest, public ::testing::WithParamInterface<ReportedField> {
protected:
    std::string pdfText()
    {
        answerComment("", "ID_OK", nullptr);
        GwTest::print_to_pdf(path("report.pdf"));
        const bool printed = GwTest::click(child("PRINT"));
        GwTest::print_to_pdf(GwString());
        if (!printed)
            return {};
        QProcess pdftotext;
        pdftotext.start("/usr/bin/pdftotext", {"-layout", path("report.pdf").toQString(), "-"});
        return pdftotext.waitForFinished(30000) ? pdftotext.readAllStandardOutput().toStdString() : std::string();
    }

    std::string rtfText()
    {
        GwTest::queue_file(path("report"));
        if (!GwTest::click(child("EXPORT")))
            return {};
        QProcess unrtf;
        unrtf.start("/usr/bin/unrtf", {"--text", path("report.RTF").toQString()});
        return unrtf.waitForFinished(30000) ? unrtf.readAllStandardOutput().toStdString() : std::string();
    }
};

const ReportedField kReportedFields[] = {
    {"DXP73x", "Edit Reading Conf", "LKB", "LKB", "98", "Beam blanking: %1 1/100mm"},
    {"MPT175", "Edit Reading Conf", "LKB", "LKB", "00", "Focus step: %1 1/100mm"},
    {"KWR755", "Edit Scanner Position", "OPX", "{01}OPX", "-020", "Offset across: %1 mm"},
};

TEST_P(ReportShowsThePageTest, AsThePageShowsIt)
{
    const ReportedField& c = GetParam();
    ASSERT_TRUE(doc()->SetDeviceType(c.type));
    ASSERT_TRUE(doc()->GetRepository()->set_value(c.parameter, c.device, true));
    m_frame->Refresh();
    doc()->GetPageRoot()->ShowDialog(c.page);
    CDlgHandler* page = doc()->GetPageRoot()->FindPageByName(c.page);
    ASSERT_NE(page, nullptr);
    // As a read from the device does after it has set the repository.
    ASSERT_TRUE(page->lesen());
    GwCore* field = page->child(c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->is_shown());
    const GwString shown = field->text();
    ASSERT_FALSE(shown.isEmpty());
    std::string line = c.line;
    line.replace(line.find("%1"), 2, shown.str());
    GwTest::reset();
    GwTest::enable();

    const std::string printed = pdfText();
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    const std::string exported = rtfText();
    EXPECT_NE(exported.find(line), std::string::npos) << line << "\n" << exported;
}

INSTANTIATE_TEST_SUITE_P(OffsetFields, ReportShowsThePageTest, ::testing::ValuesIn(kReportedFields),
                         [](const ::testing::TestParamInfo<ReportedField>& info) {
                             return std::string(info.param.type);
                         });

TEST_F(ReportsTest, ExportIntoAnRtfFile)
{
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    ASSERT_TRUE(doc()->GetRepository()->set_value("DIN", "Hall {3} \xE4", true));
    m_frame->Refresh();
    GwTest::reset();
    GwTest::enable();

    GwTest::queue_file(path("hall"));
    ASSERT_TRUE(GwTest::click(child("EXPORT")));
    const GwString file = path("hall.RTF");
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::warning(report::msg::kReportWritten, 1) + file);
    int code = 0;
    QProcess unrtf;
    unrtf.start("/usr/bin/unrtf", {"--text", file.toQString()});
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    const std::string text = unrtf.readAllStandardOutput().toStdString();
    EXPECT_EQ(unrtf.exitCode(), code);
    EXPECT_NE(text.find("Device name: Hall {3} \xE4"), std::string::npos) << text;
    EXPECT_EQ(gb_InitMgr->GetRTFFilePath(), GwString(m_dir.path().toStdString()));

    // A folder of that name cannot be written: the error names it.
    ASSERT_TRUE(QDir().mkpath(path("folder.rtf").toQString()));
    GwTest::queue_file(path("folder.rtf"));
    GwTest::queue_answer(scriptfile::kAnswerYes);  // overwrite
    ASSERT_TRUE(GwTest::click(child("EXPORT")));
    ASSERT_EQ(GwTest::boxes().size(), 3u);
    EXPECT_EQ(GwTest::boxes()[2].text, ErrorHandler::error_msg(report::msg::kCannotOpen, 1) + path("folder.rtf"));
}

}  // namespace
