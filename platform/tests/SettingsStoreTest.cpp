/*
 * Exercises SettingsStore: each store object works on one named section of an INI file, writes
 * strings and dwords, and reads them back with their type checked. A plain file in the way of the
 * settings folder must make the write fail. A separate Python configparser run checks what another
 * reader finds in the written file.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::SettingsStatus;
using platform::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // The subfolder does not exist at first, so a write must create it, as the first test checks
    // by the file appearing.
    std::string path() const { return m_dir.filePath("Norv AG/DXPSetup.ini").toStdString(); }
    QTemporaryDir m_dir;
};

// Reads the file with Python's configparser; returns "section|name=value" lines, sorted.
QString readWithConfigParser(const std::string& file)
{
    QProcess python;
    // interpolation=None keeps '%' as written, and optionxform=str keeps the keys' case. Section
    // names are URL-unquoted before printing.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import configparser,sys,urllib.parse\n"
                  "c=configparser.ConfigParser(interpolation=None)\n"
                  "c.optionxform=str\n"
                  "c.read(sys.argv[1],encoding='utf-8')\n"
                  "print('\\n'.join(sorted(urllib.parse.unquote(s)+'|'+k+'='+v for s in c.sections() for k,v in c[s].items())))",
                  QString::fromStdString(file)});
    // On a time-out the returned text cannot match any expected output, so the test fails visibly.
    if (!python.waitForFinished(20000))
        return "python did not finish";
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST_F(SettingsStoreTest, DefaultFileFollowsXdgConfigHome)
{
    // Sets the variable for the rest of the process. The default path is then the temporary
    // folder, the subfolder and the file name.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    EXPECT_EQ(SettingsStore::defaultFilePath(), path());
    // Given only a section name, the store uses the default file.
    SettingsStore store("Settings");
    ASSERT_EQ(store.writeString("User", "Ann"), SettingsStatus::Ok);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path())));
}

TEST_F(SettingsStoreTest, KeepsTypesAndChecksThemOnRead)
{
    SettingsStore store(path(), "Settings");
    ASSERT_EQ(store.writeDword("DockTreeWidth", 250), SettingsStatus::Ok);
    ASSERT_EQ(store.writeString("Comport", "/dev/ttyUSB0"), SettingsStatus::Ok);
    // A string shaped like the dword encoding stays a string. readString returns it as written and
    // readDword refuses it, so the type is never guessed from the text.
    ASSERT_EQ(store.writeString("Odd", "dword:00000001"), SettingsStatus::Ok);
    ASSERT_EQ(store.writeString("Empty", ""), SettingsStatus::Ok);
    // Bytes that are not valid UTF-8, 0xfc and 0xff, must come back unchanged.
    const std::string latin1 = "/home/j\xfcrgen/\xff";
    ASSERT_EQ(store.writeString("Latin1", latin1), SettingsStatus::Ok);
    ASSERT_EQ(store.writeString("Marked", "hex:41"), SettingsStatus::Ok);

    EXPECT_EQ(store.readDword("DockTreeWidth").value, 250u);
    EXPECT_EQ(store.readString("Comport").value, "/dev/ttyUSB0");
    EXPECT_EQ(store.readString("Odd").value, "dword:00000001");
    EXPECT_TRUE(store.readString("Empty").ok());
    EXPECT_EQ(store.readString("Empty").value, "");
    EXPECT_EQ(store.readString("Latin1").value, latin1);
    EXPECT_EQ(store.readString("Marked").value, "hex:41");

    // A read of the wrong type gives an empty value along with the status.
    EXPECT_EQ(store.readString("DockTreeWidth").status, SettingsStatus::WrongType);
    EXPECT_EQ(store.readString("DockTreeWidth").value, "");
    EXPECT_EQ(store.readDword("Comport").status, SettingsStatus::WrongType);
    EXPECT_EQ(store.readDword("Odd").status, SettingsStatus::WrongType);
    EXPECT_EQ(store.readDword("Nothing").status, SettingsStatus::Missing);
}

TEST_F(SettingsStoreTest, KeysAreSeparateSectionsAndLongValuesDoNotFit)
{
    SettingsStore settings(path(), "Settings");
    SettingsStore recent(path(), "Recent File List");
    ASSERT_EQ(recent.writeString("File0", "/data/a.scl"), SettingsStatus::Ok);
    EXPECT_EQ(settings.readString("File0").status, SettingsStatus::Missing);
    // The second argument is a buffer size: "/data/a.scl" has 11 characters and fits in 12. With
    // 11 there is no room left, so the status is MoreData.
    EXPECT_EQ(recent.readString("File0", 12).value, "/data/a.scl");
    EXPECT_EQ(recent.readString("File0", 11).status, SettingsStatus::MoreData);
}

TEST_F(SettingsStoreTest, OutsideReaderSeesTheSameValues)
{
    SettingsStore settings(path(), "Settings");
    SettingsStore recent(path(), "Recent File List");
    settings.writeString("IPAddress", "192.168.0.7");
    settings.writeString("LogFilePath", "/home/jürgen/logs");
    settings.writeDword("ShowObserver", 1);
    recent.writeString("File0", "/data/demo.scl");

    // The dword 1 reaches an outside reader as "dword:00000001". The lines are sorted, so section
    // order in the file does not matter.
    EXPECT_EQ(readWithConfigParser(path()),
              "Recent File List|File0=/data/demo.scl\n"
              "Settings|IPAddress=192.168.0.7\n"
              "Settings|LogFilePath=/home/jürgen/logs\n"
              "Settings|ShowObserver=dword:00000001");
}

TEST_F(SettingsStoreTest, UnwritableFileIsReported)
{
    // A plain file stands where the settings folder should be, so blocker/DXPSetup.ini cannot be
    // made. The write fails and the read finds nothing.
    const QString blocker = m_dir.filePath("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsStore store((blocker + "/DXPSetup.ini").toStdString(), "Settings");
    EXPECT_NE(store.writeString("User", "x"), SettingsStatus::Ok);
    EXPECT_EQ(store.readString("User").status, SettingsStatus::Missing);
}
