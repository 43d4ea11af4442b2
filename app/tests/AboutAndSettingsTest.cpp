/*
 * Tests the About dialog, the links in it and the settings editor on a started program. The About
 * test and the settings tests register a dialog script with GwTest::script_dialog before clicking
 * the menu item that opens the dialog. A pending count of 0 afterwards shows that the dialog was
 * shown and the script ran. The link test starts fixture programs that record their arguments, and
 * advances the manual clock to the moment they start. The line tests call
 * CEditInitFile::ParseLines and ComposeLines directly, with no dialog.
 */
#include "AppFixture.h"
#include "FixturePrograms.h"

#include "app/CDlgAbout.h"
#include "app/CEditInitFile.h"

#include <QDir>
#include <QRegularExpression>

using namespace apptest;

namespace {

// The shared start-up of AppTest, plus two helpers for the files these tests write and read in the
// temporary folder.
class AboutAndSettingsTest : public AppTest {
protected:
    // Writes a fixture program under the temporary folder and returns its path. A failed write is
    // only an EXPECT failure, so the test goes on with a path that may not run.
    std::string fixture(const char* name, int exitCode = 0)
    {
        const std::string file = path(name).str();
        EXPECT_TRUE(writeFixtureProgram(file, exitCode));
        return file;
    }

    // Returns the ini file as it is on disk, or a marker text when it cannot be opened, so that
    // contains() checks fail instead of reading nothing.
    QByteArray iniBytes()
    {
        QFile file(m_dir.filePath("dxpmain.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

}  // namespace

TEST_F(AboutAndSettingsTest, AboutShowsVersionAndBuildDateFromTheMenu)
{
    writeIni({});
    startProgram();
    GwString version;
    GwString date;
    GwTest::script_dialog("About", [&](GwCore* d) {
        version = d->child("version_label")->text();
        date = d->child("BUILD_DATE")->text();
        GwTest::click(d->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("ABOUT")));
    EXPECT_EQ(GwTest::pending_scripts("About"), 0);
    EXPECT_EQ(version, "V 5.2 - 64 Bit");
    // Expects a three-letter month, a day padded with a space or digit, a four-digit year and a
    // time after the "@".
    EXPECT_TRUE(QRegularExpression(R"(^Build-Date: [A-Z][a-z]{2} [ 0-3]\d \d{4} @ \d\d:\d\d:\d\d$)")
                    .match(date.toQString())
                    .hasMatch())
        << date.str();
}

TEST_F(AboutAndSettingsTest, LinksStartTheBrowserAndTheMailClientAtTheTimer)
{
    writeIni({});
    startProgram();
    const std::string browser = fixture("browser");
    const QByteArray oldPath = qgetenv("PATH");
    const std::string mailFolder = path("mailbin").str();
    QDir().mkpath(QString::fromStdString(mailFolder));
    const std::string mail = mailFolder + "/xdg-email";
    ASSERT_TRUE(writeFixtureProgram(mail, 0));
    // The folder is put first in PATH so the mail client found there is the fixture; PATH is
    // restored after the loop.
    qputenv("PATH", QByteArray::fromStdString(mailFolder) + ":" + oldPath);

    struct Case {
        const char* label;
        GwString labelText;
        std::string browserLine;
        std::string program;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"ID_INTERNET", "www.example.com", browser, browser, {"http://www.example.com"}},
        {"ID_INTERNET", "Visit www.example.com/x y", browser, browser, {"http://www.example.com/x y"}},
        {"ID_INTERNET", "Example AG", browser, browser, {"http://"}},
        {"ID_INTERNET", "www.example.com", browser + " --new %1", browser, {"--new", "http://www.example.com"}},
        {"ID_EMAIL", "support@example.com", browser, mail, {"support@example.com"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.labelText.str() + " " + c.browserLine);
        // Removes the previous case's record, so an argument file only appears if this case
        // started the program.
        QFile::remove(QString::fromStdString(c.program + ".args"));
        gb_InitMgr->set_browser(GwString(c.browserLine));
        CDlgAbout about(m_frame->window());
        GwCore* link = about.dialog()->child(c.label);
        ASSERT_NE(link, nullptr);
        link->set_text(c.labelText);
        // The press does nothing; the release schedules; the program starts at the 500 ms tick.
        GwTest::mouse_button(link, GwSTATE_PRESSED | GwSTATE_BUTTON1, 2, 2);
        GwTest::mouse_button(link, GwSTATE_RELEASED | GwSTATE_BUTTON1, 2, 2);
        // At 499 ms nothing has started yet; one more millisecond reaches the 500 ms tick.
        GwTest::advance(499);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.program + ".args")));
        GwTest::advance(1);
        EXPECT_EQ(fixtureArguments(c.program), c.expected);
    }
    qputenv("PATH", oldPath);
}

TEST_F(AboutAndSettingsTest, EditedValueTakesEffectAtOkAndCancelWritesNothing)
{
    writeIni({});
    startProgram();
    gb_InitMgr->SetTimeoutStandard(1000);
    // Checks that the row still shows the old "1000;" before the cell is edited, then closes the
    // dialog with the given button.
    auto editTimeout = [](const char* value, const char* button) {
        GwTest::script_dialog("EditInitFile", [=](GwCore* d) {
            GwCore* list = d->child("LIST");
            const int row = list->item_position_column0("TimeoutStandard");
            ASSERT_GE(row, 0);
            EXPECT_EQ(list->item_text(row, 1), "1000;");
            EXPECT_TRUE(GwTest::edit_cell(list, row, 1, value));
            GwTest::click(d->child(button));
        });
        ASSERT_TRUE(GwTest::click(FrameOfTheMessages()->child("EXTENDED_OPTIONS")));
        EXPECT_EQ(GwTest::pending_scripts("EditInitFile"), 0);
    };
    editTimeout("4321;", "ID_CANCEL");
    EXPECT_EQ(gb_InitMgr->TimeoutStandard(), 1000u);
    // Cancel leaves both the value in memory and the ini line unchanged.
    EXPECT_TRUE(iniBytes().contains("TimeoutStandard=1000;\n"));

    editTimeout("4321;", "ID_OK");
    EXPECT_EQ(gb_InitMgr->TimeoutStandard(), 4321u);
    EXPECT_TRUE(iniBytes().contains("TimeoutStandard=4321;\n")) << iniBytes().toStdString();
}

TEST_F(AboutAndSettingsTest, LinesComeBackAsTheyWere)
{
    const std::string longLine = "Tool=" + std::string(2000, 'x');
    const std::vector<std::string> files = {
        "A=b|c\nNoEquals\n" + longLine + "\nkey|bar=v\n=empty key\nx=\n",
        "Windows=1\r\nlast line without feed=y",
    };
    // The first text comes back byte for byte. The second comes back with CRLF turned into LF and
    // a final line feed added.
    const std::vector<std::string> expected = {files[0], "Windows=1\nlast line without feed=y\n"};
    for (size_t i = 0; i < files.size(); ++i) {
        const auto lines = CEditInitFile::ParseLines(files[i]);
        EXPECT_EQ(CEditInitFile::ComposeLines(lines), expected[i]);
    }
    const auto lines = CEditInitFile::ParseLines(files[0]);
    // Six lines, with '|' kept inside both a value and a key.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].value, "b|c");
    EXPECT_EQ(lines[3].key, "key|bar");
}

TEST_F(AboutAndSettingsTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    writeIni({});
    startProgram();
    // A folder in place of the file: it exists, but no line of it can be read.
    const GwString folder = path("settings.d");
    ASSERT_TRUE(QDir().mkpath(folder.toQString()));
    ASSERT_TRUE(QFile::copy(m_dir.filePath("dxpmain.ini"), folder.toQString() + "/inside"));
    // Makes the folder the settings file, so the editor lists no line. OK must then leave the
    // folder and its content in place and show a message.
    gb_InitMgr->SetFN(folder);
    GwTest::script_dialog("EditInitFile", [](GwCore* d) {
        EXPECT_EQ(d->child("LIST")->item_count(), 0);
        GwTest::click(d->child("ID_OK"));
    });
    GwTest::click(child("EXTENDED_OPTIONS"));
    EXPECT_TRUE(QFileInfo(folder.toQString()).isDir());
    EXPECT_TRUE(QFile::exists(folder.toQString() + "/inside"));
    ASSERT_FALSE(GwTest::boxes().empty());
    EXPECT_TRUE(GwTest::boxes().back().text.contains("cannot be read")) << GwTest::boxes().back().text.str();
}
