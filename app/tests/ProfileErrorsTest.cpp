// A broken profile through the program's start-up: one error box per load that names the file and
// lists every message of that load; the parameters of the broken lines are missing, the rest works.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "core/EwRepository.h"
#include "core/MessageCollector.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace apptest;

namespace {

// Replaces `from` by `to` in the file; false when `from` is not there.
bool patchFile(const QString& file, const QByteArray& from, const QByteArray& to)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = in.readAll();
    in.close();
    if (!text.contains(from))
        return false;
    text.replace(from, to);
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

// The number of the file's line that begins with `start` (from 1); 0 when there is none.
long long lineOf(const QString& file, const QByteArray& start)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    long long number = 0;
    while (!in.atEnd()) {
        ++number;
        if (in.readLine().startsWith(start))
            return number;
    }
    return 0;
}

std::vector<GwString> boxesStartingWith(const GwString& head)
{
    std::vector<GwString> found;
    for (const auto& box : GwTest::boxes())
        if (box.text.startsWith(head))
            found.push_back(box.text);
    return found;
}

class ProfileErrorsTest : public DeviceAppTest { };

}  // namespace

TEST_F(ProfileErrorsTest, ABrokenFamilyProfileShowsOneBoxOfItsLinesAndTheRestWorks)
{
    startDevice("DXP73x");
    long long shortLineNumber = 0;
    const GwString data = dataCopy("DXP73x", [&](const QString& dir) {
        const QString file = dir + "/DXP73x.prf";
        shortLineNumber = lineOf(file, "A: Counter separator;");
        EXPECT_TRUE(patchFile(file, "I: Reading counter digits;INT;", "I: Reading counter digits;INTEGER;"));
        EXPECT_TRUE(
            patchFile(file, "A: Counter separator;HEX;2;NA;7F;20;NA;NA;NA;NA", "A: Counter separator;HEX;2;NA;7F"));
        EXPECT_TRUE(patchFile(file, "V: Verify every code;BOOLEAN;1;0,1;", "V: Verify every code;BOOLEAN;1;0,1,2;"));
    });
    writeIni({.immediateConnect = true});
    GwTest::reset();
    startProgram(GwString(), data);
    ASSERT_NE(doc()->GetRepository(), nullptr);
    ASSERT_NE(doc()->GetInterface(), nullptr);

    const GwString profile = doc()->GetInterface()->GetDeviceDir() + "DXP73x.prf";
    EXPECT_TRUE(profile.startsWith(data)) << profile.str();
    const GwString head = ErrorHandler::GetStr(app::kErrProfileBroken, "Errors", profile);
    const auto shown = boxesStartingWith(head);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(boxTexts());
    ASSERT_GT(shortLineNumber, 0);
    // The line that misses five fields is named once, by its number in the file.
    const GwString shortLine =
        "Syntax error in line " + GwString::number(shortLineNumber) + ": Counter separator;HEX;2;NA;7F\n";
    // The group's lines are read first, then its parameters made in order: "I" before "V" (named
    // as the repository names it).
    EXPECT_EQ(shown[0],
              head + "\n" + shortLine + "DEBUG: Parser error: Unknown parameter type !\n" +
                  "DEBUG: Incorrect use of BOOLEAN-type SZV\n");

    // The broken line's parameter is missing, the misused BOOLEAN is there, and so is the rest:
    // the device's values arrived.
    EwRepository* repository = doc()->GetRepository();
    EXPECT_EQ(repository->GetTypePtr("SZI"), nullptr);
    EXPECT_NE(repository->GetTypePtr("SZV"), nullptr);
    ASSERT_NE(repository->GetTypePtr("SZE"), nullptr);
    EXPECT_EQ(repository->value("SZE", true).str(), simValue("SZE"));
}

TEST_F(ProfileErrorsTest, ABrokenConnectionProfileShowsOneBoxAtTheStart)
{
    long long brokenLine = 0;
    const GwString data = dataCopy("DXP73x", [&](const QString& dir) {
        const QString statrepo = dir + "/../../statrepo.ini";
        // Two lines more in a group: one cut short, one of a type nobody knows.
        const QByteArray kept = "NOCONNECTION: Do not connect;BOOLEAN;1;0,1;NA;NA;NA;NA;NA;NA";
        EXPECT_TRUE(patchFile(statrepo, kept, kept + "\nBROKEN: Short;STRING\nODD: Odd;BOOL;1;0,1;NA;NA;NA;NA;NA;NA"));
        brokenLine = lineOf(statrepo, "BROKEN:");
    });
    writeIni({});
    gb_InitMgr->SetDataDir(data);
    const GwString file = gb_InitMgr->data_file("statrepo.ini");
    GwTest::reset();
    startProgram(GwString(), data);
    const auto shown = boxesStartingWith(ErrorHandler::GetStr(app::kErrProfileBroken, "Errors", file));
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(boxTexts());
    ASSERT_GT(brokenLine, 0);
    EXPECT_TRUE(shown[0].contains("Syntax error in line " + GwString::number(brokenLine) + ": Short;STRING\n"))
        << shown[0].str();
    EXPECT_TRUE(shown[0].contains("DEBUG: Parser error: Unknown parameter type !\n")) << shown[0].str();
    // The rest of the connection settings is read.
    ASSERT_NE(gb_StaticRepo, nullptr);
    EXPECT_NE(gb_StaticRepo->GetTypePtr("INTERFACESELECTION"), nullptr);
    EXPECT_NE(gb_StaticRepo->GetTypePtr("INTERFACENOCONNECTION"), nullptr);
    EXPECT_EQ(gb_StaticRepo->GetTypePtr("INTERFACEODD"), nullptr);
}

// A file broken on every line: the box stays readable, the rest is counted.
TEST(ProfileMessages, ABoxListsTheFirstMessagesAndCountsTheRest)
{
    MessageCollector messages;
    const MessageSink sink = messages.sink();
    for (std::size_t i = 0; i < MessageCollector::kMaxKept + 5; ++i)
        sink("line " + GwString::number(static_cast<long>(i)));
    EXPECT_EQ(messages.total(), MessageCollector::kMaxKept + 5);
    ASSERT_EQ(messages.kept().size(), MessageCollector::kMaxKept);
    EXPECT_EQ(messages.kept().back(), "line " + GwString::number(static_cast<long>(MessageCollector::kMaxKept - 1)));
}

namespace {

// Damaged copies of a file: made from its text, each a case of the tables below.
struct Damage {
    const char* name;
    QByteArray (*make)(const QByteArray& text);
    const char* expectedLine;  // a line of the box that says what is wrong
};

QByteArray randomBytes(const QByteArray&)
{
    QByteArray bytes;
    unsigned state = 77;  // a fixed seed: the same bytes every run, NUL and line ends among them
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(static_cast<char>((state >> 16) & 0xff));
    }
    return bytes;
}

QByteArray firstHalf(const QByteArray& text)
{
    return text.left(text.size() / 2);
}

QByteArray nothing(const QByteArray&)
{
    return {};
}

const Damage kDamages[] = {
    {"random bytes", &randomBytes, "The file names no parameter groups"},
    {"cut in half", &firstHalf, "] of a parameter group is missing: the file may be cut short."},
    {"empty", &nothing, "The file names no parameter groups"},
};

bool damageFile(const QString& file, const Damage& damage)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray damaged = damage.make(in.readAll());
    in.close();
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(damaged) == damaged.size();
}

}  // namespace

// A damaged connection profile is named at the start; the program still connects where the user's
// settings say, and closing it leaves the user's stored connection settings as they were.
TEST_F(ProfileErrorsTest, ADamagedConnectionProfileIsNamedAndTheUsersSettingsStay)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        startDevice("DXP73x");  // seeds the user's settings with its address
        const std::string port = std::to_string(m_server->tcpPort());
        gb_InitMgr->WriteReg("Comport", "/dev/ttyUSB7");
        gb_InitMgr->WriteReg("Baudrate", "19200");
        const std::string stored =
            "SelectedInterface=TCPIP;IPAddress=127.0.0.1;IPPort=" + port + ";Comport=/dev/ttyUSB7;Baudrate=19200";
        const std::string keys = "SelectedInterface,IPAddress,IPPort,Comport,Baudrate";
        ASSERT_EQ(readByConfigparser(gb_InitMgr->settings_file(), "Settings", keys), stored);
        const GwString data = dataCopy(
            "DXP73x", [&](const QString& dir) { EXPECT_TRUE(damageFile(dir + "/../../statrepo.ini", damage)); });
        writeIni({.immediateConnect = true});
        gb_InitMgr->SetDataDir(data);
        const GwString file = gb_InitMgr->data_file("statrepo.ini");
        GwTest::reset();
        startProgram(GwString(), data);

        const auto shown = boxesStartingWith(ErrorHandler::GetStr(app::kErrProfileBroken, "Errors", file));
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(boxTexts());
        EXPECT_TRUE(shown[0].contains(damage.expectedLine)) << shown[0].str();
        // Connected to the user's device, which answered.
        ASSERT_NE(doc()->GetInterface(), nullptr);
        EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
        EXPECT_TRUE(child("ID_COM_STATE")->text().contains("127.0.0.1")) << child("ID_COM_STATE")->text().str();

        // The program's end writes the settings back: nothing the repository could not hold.
        gb_InitMgr->WriteInitFile();
        EXPECT_EQ(readByConfigparser(gb_InitMgr->settings_file(), "Settings", keys), stored);

        m_frame.reset();
        ErrorHandler::reset();
        DeleteStaticRepo();
        gw_def_mgr()->reset();
        QFile::remove(gb_InitMgr->settings_file().toQString());
        QDir(QString::fromStdString(data.str())).removeRecursively();
    }
}

// A family profile cut short says so when the family is loaded.
TEST_F(ProfileErrorsTest, AFamilyProfileCutShortSaysSo)
{
    startDevice("DXP73x");
    const GwString data =
        dataCopy("DXP73x", [&](const QString& dir) { EXPECT_TRUE(damageFile(dir + "/DXP73x.prf", kDamages[1])); });
    writeIni({.immediateConnect = true});
    GwTest::reset();
    startProgram(GwString(), data);
    ASSERT_NE(doc()->GetInterface(), nullptr);
    const GwString profile = doc()->GetInterface()->GetDeviceDir() + "DXP73x.prf";
    const auto shown = boxesStartingWith(ErrorHandler::GetStr(app::kErrProfileBroken, "Errors", profile));
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(boxTexts());
    EXPECT_TRUE(shown[0].contains(kDamages[1].expectedLine)) << shown[0].str();
}
