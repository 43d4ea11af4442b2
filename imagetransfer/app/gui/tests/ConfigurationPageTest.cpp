// The Configuration page: camera-type fields, the modified flag, the password switch, the
// autostart entry and Clear Log.

#include "imagetransfer/server/StdLogFile.h"
#include "imagetransfer/app/gui/ConfigurationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

TEST(ConfigurationPageTest, CameraTypeFieldsAndDefaults)
{
    // One row per camera type and answer, with the field values expected after the switch.
    struct Case {
        int type;
        bool answerYes;
        bool diskShown;
        int minDisk, timeout, pathSetBy, port, streaming;
    };
    // The file held min disk space 7, time-out 30, port 2121 and streaming on.
    const Case cases[] = {
        {1, false, true, 7, 30, 1, 2121, 1},
        {0, false, false, 0, 30, 1, 2121, 0},
        {0, true, false, 0, 1, 0, 21, 0},
        {1, true, true, 0, 15, 1, 21, 0},
    };
    for (const auto& c : cases) {
        // The trace key is the type times ten plus the answer, so type 1 answered Yes shows as 11.
        SCOPED_TRACE(c.type * 10 + c.answerYes);
        CConfigurationPage page;
        CConfiguration values;
        values.m_nMinDiskSpace = 7;
        values.m_nConnectionTimeout = 30;
        values.m_nPort = 2121;
        values.m_bJpegStreaming = 1;
        page.SetValues(values, false);
        std::vector<std::string> sent;
        // The two signals are recorded as labels so that their order can be checked: apply first,
        // then reload columns, whatever the answer.
        QObject::connect(&page, &CConfigurationPage::applyRequested, [&] { sent.push_back("142"); });
        QObject::connect(&page, &CConfigurationPage::reloadColumnsRequested, [&] { sent.push_back("123"); });
        QString asked;
        // The slot writes its answer through the pointer; sender and receiver share one thread, so
        // the default connection is direct and the answer is in place when the emit returns.
        QObject::connect(&page, &CConfigurationPage::questionAsked, [&](const QString& text, bool* yes) {
            asked = text;
            *yes = c.answerYes;
        });
        page.OnCameraTypeChanged(c.type);
        EXPECT_EQ(asked, "Load default server and upload settings for this camera type?");
        EXPECT_EQ(sent, (std::vector<std::string> {"142", "123"}));
        // The page is never shown, so visibility is judged relative to the page rather than by
        // isVisible.
        EXPECT_EQ(page.MinDiskBox()->isVisibleTo(&page), c.diskShown);
        EXPECT_EQ(page.JpegStreamingBox()->isVisibleTo(&page), c.diskShown);
        EXPECT_EQ(page.Values().m_nMinDiskSpace, c.minDisk);
        // The min disk check box mirrors whether the value is non-zero.
        EXPECT_EQ(page.MinDiskBox()->isChecked(), c.minDisk != 0);
        EXPECT_EQ(page.Values().m_nConnectionTimeout, c.timeout);
        EXPECT_EQ(page.Values().m_nPathSetBy, c.pathSetBy);
        EXPECT_EQ(page.Values().m_nPort, c.port);
        EXPECT_EQ(page.Values().m_bJpegStreaming, c.streaming);
        EXPECT_EQ(page.PortBox()->value(), c.port);
    }
}

TEST(ConfigurationPageTest, ServerEditsWaitForApplyAndThePasswordGuardsItsSwitch)
{
    CConfigurationPage page;
    int applied = 0;
    QObject::connect(&page, &CConfigurationPage::applyRequested, [&] { ++applied; });
    EXPECT_FALSE(page.ApplyButton()->isEnabled());
    // A port edit only marks the page as changed and enables Apply; no apply request is sent yet.
    page.PortBox()->setValue(2121);
    EXPECT_TRUE(page.HasUnappliedChanges());
    EXPECT_TRUE(page.ApplyButton()->isEnabled());
    EXPECT_EQ(applied, 0);
    page.OnMinDiskSpaceToggled(false);
    // ApplyChanges sends the request once and takes in both pending edits.
    page.ApplyChanges();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(page.Values().m_nPort, 2121);
    EXPECT_EQ(page.Values().m_nMinDiskSpace, 0);
    EXPECT_FALSE(page.MinDiskBox()->isChecked());
    EXPECT_FALSE(page.HasUnappliedChanges());

    // Refused first, then granted; the answer slot is disconnected after each click, so the second
    // round has only its own answer.
    for (const bool passed : {false, true}) {
        const auto answer = QObject::connect(&page, &CConfigurationPage::accessPasswordRequired,
                                             [passed](bool* granted) { *granted = passed; });
        page.PasswordBox()->click();
        QObject::disconnect(answer);
        // A refused password leaves the box unchecked and the protection off.
        EXPECT_EQ(page.PasswordBox()->isChecked(), passed);
        EXPECT_EQ(page.Values().m_bPwdProtection, passed ? 1 : 0);
    }
    // One request comes from ApplyChanges and one from the granted toggle.
    EXPECT_EQ(applied, 2) << "only the passed toggle applies";
}

TEST(ConfigurationPageTest, AutostartEntryIsValidAndQuotedAndClearLogKeepsOtherFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Pointing XDG_CONFIG_HOME at the temporary folder puts the autostart entry under it instead
    // of the user's real config; the old value is put back afterwards.
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    CConfigurationPage page;
    int applied = 0;
    QObject::connect(&page, &CConfigurationPage::applyRequested, [&] { ++applied; });
    // The path has a space and a dollar sign, to check how the Exec line quotes it.
    const std::string program = (dir.path() + "/my progs/picture$drop").toStdString();
    page.SetProgramPath(program);
    page.SetStartWithSession(true);
    const std::string entry = CConfigurationPage::AutostartPath();
    EXPECT_EQ(entry, (dir.path() + "/config/autostart/PictureDrop.desktop").toStdString());
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Inside the double quotes the file holds two backslashes before the dollar sign, as the
    // desktop-entry format needs for a dollar in a quoted argument.
    EXPECT_NE(text.find("Exec=\"" + (dir.path() + "/my progs/picture\\\\$drop").toStdString() + "\" -min"), std::string::npos)
        << text;
    // The external validator must exit with 0; its output is discarded.
    EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "' >/dev/null 2>&1").c_str()), 0) << text;
    EXPECT_EQ(page.Values().m_bStartWithWindows, 1);
    // Switching off removes the entry; each switch sent its own apply request, hence two.
    page.SetStartWithSession(false);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(entry)));
    EXPECT_EQ(applied, 2);
    qputenv("XDG_CONFIG_HOME", oldConfig);

    const QString logs = dir.path() + "/log";
    QDir().mkpath(logs);
    // Two daily logs of the program and one foreign file; the 20261212 log is named as the one in
    // use.
    for (const char* name : {"20261212_PictureDrop.log", "20261211_PictureDrop.log", "other.log"})
        std::ofstream((logs + "/" + name).toStdString()) << "x";
    std::vector<std::string> deleted;
    bool cleared = false;
    QObject::connect(&page, &CConfigurationPage::currentLogRequired,
                     [&](std::string* path) { *path = (logs + "/20261212_PictureDrop.log").toStdString(); });
    QObject::connect(&page, &CConfigurationPage::deleteFileRequested,
                     [&](const std::string& path) { deleted.push_back(path.substr(path.rfind('/') + 1)); });
    QObject::connect(&page, &CConfigurationPage::clearLogRequested, [&] { cleared = true; });
    QObject::connect(&page, &CConfigurationPage::questionAsked,
                     [](const QString& text, bool* yes) { *yes = text == "Delete all log files?"; });
    page.ClearLog();
    // Sorting makes the check independent of the order in which the files are found.
    std::sort(deleted.begin(), deleted.end());
    // The older daily log is deleted; the current log is cleared through clearLogRequested, and
    // other.log is left alone.
    EXPECT_EQ(deleted, (std::vector<std::string> {"20261211_PictureDrop.log"})) << "the log in use is cleared, not deleted";
    EXPECT_TRUE(cleared);
}
