// The families' report templates as checked in: written by their generator, every key resolved
// on the family's repositories, and their RTF read back by unrtf (and LibreOffice where installed).

#include "platform/testing/TestPaths.h"
#include "views/tests/ReportSupport.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace reporttest {
namespace {

// What no resolved report holds: a key of the report language shows its template text.
bool hasUnresolvedKey(const GwString& text)
{
    return text.contains("$$");
}

struct Family {
    const char* name;
    const char* device;
    const char* textParameter;  // a free text parameter that takes the hostile value
    const char* language;
};
const Family kFamilies[] = {
    {"DXP73x", "DXP73x", "DIN", "000"},
    {"DXP73x", "DXP73x", "DIN", "049"},
    {"MPT17x", "MPT172", "DIN", "000"},
    {"KWR755", "KWR755", "{00}DIN", "000"},
};

// A value with every character RTF treats specially, and Latin-1 letters.
const GwString kHostile = "a\\b{c}d \xE4\xDF";

class ReportTemplates : public ReportTest {
protected:
    void useLanguageFamily(const Family& family)
    {
        gb_InitMgr->set_language(family.language);
        useReportFamily(family.name, family.device);
        setValue(family.textParameter, kHostile);
    }
};

TEST_F(ReportTemplates, CheckedInTemplatesAreThoseTheGeneratorWrites)
{
    int code = 0;
    const std::string out = scripttest::runProgram(
        "/usr/bin/python3", {testpaths::Join(DXP_SOURCE_DIR, "/data/tools/make_report_templates.py"), "--check"}, code);
    EXPECT_EQ(code, 0) << out;
}

TEST_F(ReportTemplates, EveryKeyResolvesAndPrints)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(std::string(family.name) + " " + family.language);
        useLanguageFamily(family);
        EXPECT_TRUE(m_pReport->print_template().endsWith(GwString("prt_") + family.language + ".tpl"));
        GwTest::reset();
        GwTest::enable();
        ASSERT_EQ(m_pReport->Repo2Printer(nullptr, nullptr, 0, "/x/report.scl"), 1);
        ASSERT_FALSE(GwTest::printed_pages().empty());
        GwString all;
        for (const GwTest::PrintedPage& page : GwTest::printed_pages())
            for (const GwTest::PrintedText& text : page.texts)
                all += text.text + "\n";
        EXPECT_FALSE(hasUnresolvedKey(all)) << all.str();
        EXPECT_TRUE(all.contains(kHostile));
        EXPECT_TRUE(all.contains(GwString(family.language) == "049" ? "Parameterbericht" : "Parameter report"));
    }
}

TEST_F(ReportTemplates, RtfOfEveryFamilyReadsBackWithItsValues)
{
    std::vector<GwString> files;
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(std::string(family.name) + " " + family.language);
        useLanguageFamily(family);
        EwExtraCommands extras;
        extras.add_item("3ZZ{1}");
        extras.add_item("3ZY\\2");
        const GwString file = TempPath((std::string(family.name) + "_" + family.language + ".rtf").c_str());
        ASSERT_EQ(m_pReport->repository_to_rtffile(&extras, file, 0), 1);
        files.push_back(file);
        const std::string rtf = readBytes(file);
        EXPECT_FALSE(hasUnresolvedKey(GwString(rtf))) << rtf;

        int code = 0;
        const std::string text = scripttest::runProgram("/usr/bin/unrtf", {"--text", file.toQString()}, code);
        ASSERT_EQ(code, 0) << text;
        // unrtf writes the document's code page (Latin-1 here).
        EXPECT_NE(text.find(kHostile.str()), std::string::npos) << text;
        EXPECT_NE(text.find("\n3ZZ{1}\n3ZY\\2"), std::string::npos) << text;
    }

    // LibreOffice reads them too, when it is installed (too heavy to install for every run).
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        std::printf("LibreOffice (soffice) is not installed: the RTF files are read by unrtf only\n");
        return;
    }
    QStringList arguments{"-env:UserInstallation=file://" + m_dir.filePath("lo-profile"), "--headless",
                          "--convert-to", "txt:Text", "--outdir", m_dir.filePath("txt")};
    for (const GwString& file : files)
        arguments << file.toQString();
    int code = 0;
    const std::string log = scripttest::runProgram(soffice, arguments, code);
    ASSERT_EQ(code, 0) << log;
    for (const GwString& file : files) {
        const QString name = QFileInfo(file.toQString()).completeBaseName() + ".txt";
        const std::string text = readBytes(GwString::fromQString(m_dir.filePath("txt/" + name)));
        // LibreOffice's text filter writes UTF-8.
        EXPECT_NE(text.find("a\\b{c}d \xC3\xA4\xC3\x9F"), std::string::npos) << name.toStdString() << text;
        EXPECT_NE(text.find("3ZZ{1}"), std::string::npos) << name.toStdString();
    }
}

}  // namespace
}  // namespace reporttest
