// The network init file: what the reader takes and refuses, and a written table read back by
// Python's configparser and by the reader, in order.

#include "tools/NtiFile.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Turns entries into serial and node pairs so that whole lists compare and print in one check.
Entries pairs(const std::vector<nti::Entry>& entries)
{
    Entries out;
    for (const nti::Entry& e : entries)
        out.emplace_back(e.serial, e.node);
    return out;
}

// Writes the section head and count lines SERIALnn=05, with nn running 00 to 99 and then
// repeating.
QByteArray repeatedLines(int count)
{
    QByteArray text = "[Network Init]\n";
    for (int i = 0; i < count; ++i)
        text += "SERIAL" + QByteArray::number(i % 100).rightJustified(2, '0') + "=05\n";
    return text;
}

}  // namespace

TEST(NtiFileTest, ReadsTheSectionAndRefusesWhatIsBeyondItsBounds)
{
    struct Case {
        const char* what;
        QByteArray text;
        nti::ReadStatus status;
        Entries entries;
    };
    const Case cases[] = {
        {"both separators", "[Network Init]\n12345678=05\r\n ABCDEFGH : 7 \n", nti::ReadStatus::Ok,
         {{"12345678", "05"}, {"ABCDEFGH", "7"}}},
        {"other sections and comments passed over", "; table\n[Other]\nX=1\n[ Network Init ]\n\n# c\nK1=01\n[Other]\nZ=2\n",
         nti::ReadStatus::Ok, {{"K1", "01"}}},
        {"duplicates kept in order", "[Network Init]\nA=05\nB=05\nA=06\n", nti::ReadStatus::Ok,
         {{"A", "05"}, {"B", "05"}, {"A", "06"}}},
        {"no section", "[Other]\nA=05\n", nti::ReadStatus::NoSection, {}},
        {"empty", "", nti::ReadStatus::NoSection, {}},
        {"too many lines", repeatedLines(10000), nti::ReadStatus::TooLarge, {}},
        {"a line too long", "[Network Init]\n" + QByteArray(300, 'A') + "=05\n", nti::ReadStatus::TooLarge, {}},
        {"too large", QByteArray(nti::kMaxBytes + 1, '\n'), nti::ReadStatus::TooLarge, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<nti::Entry> entries;
        EXPECT_EQ(nti::Parse(c.text, entries), c.status);
        EXPECT_EQ(pairs(entries), c.entries);
    }
}

TEST(NtiFileTest, AWrittenTableIsReadBackInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("net.nti").toStdString();
    const std::vector<nti::Entry> rows = {{"SNR0007B", "07"}, {"SNR0005A", "05"}};
    ASSERT_TRUE(nti::WriteFile(path, rows));

    // Python's configparser checks the written file on its own; optionxform=str keeps the keys'
    // case, which it would otherwise lower.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import configparser,sys\n"
                  "p=configparser.ConfigParser()\n"
                  "p.optionxform=str\n"
                  "p.read(sys.argv[1])\n"
                  "print(';'.join(k+'='+v for k,v in p['Network Init'].items()))",
                  QString::fromStdString(path)});
    ASSERT_TRUE(python.waitForFinished(30000));
    // The order expected is that of the rows written, not a sorted one.
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "SNR0007B=07;SNR0005A=05");

    std::vector<nti::Entry> back;
    ASSERT_EQ(nti::ReadFile(path, back), nti::ReadStatus::Ok);
    EXPECT_EQ(pairs(back), pairs(rows));

    EXPECT_FALSE(nti::WriteFile(dir.filePath("missing/net.nti").toStdString(), rows));
    EXPECT_EQ(nti::ReadFile(dir.filePath("none.nti").toStdString(), back), nti::ReadStatus::Unreadable);
}
