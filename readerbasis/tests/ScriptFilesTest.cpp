// Script-file headers and the model's repositories built from the family's description files.
#include "readerbasis/tests/ModelBaseFixture.h"
#include "readerbasis/tests/TestModel.h"

#include "core/EwRepository.h"
#include "views/FileRepositoryInterface.h"

using namespace modeltest;

namespace {

class ScriptFiles : public ModelWorld {
protected:
    GwString Write(const QByteArray& text)
    {
        const QString path = m_home.filePath(QString("header%1.scl").arg(++m_nFiles));
        WriteAll(path, text);
        return GwString::fromQString(path);
    }
    static GwString Error(unsigned n) { return ErrorHandler::error_msg(n, 1); }
    static GwString Warning(unsigned n) { return ErrorHandler::warning(n, 1); }

    int m_nFiles = 0;
};

TEST_F(ScriptFiles, HeaderTypeIsTheLastTypeLineOfTheTypeSection)
{
    const QByteArray head = "[Norv AG, Script DXP Language]\r\n; written by hand\r\n[DXP_Type_Target]\r\n";
    const QByteArray longLine = QByteArray(1023, 'x') + "Type=DXP999\n";
    struct {
        const char* name;
        QByteArray text;
        bool ok;
        GwString type;   // expected type, or the start of the box text
    } const cases[] = {
        {"plain", head + "Type=DXP731\r\n", true, CDevRepoIf::ShortNameToLongName("DXP731")},
        {"blanks and comment", head + "  \tType=DXP731   ; the line scanner\r\n", true,
         CDevRepoIf::ShortNameToLongName("DXP731")},
        {"last one counts", head + "Type=MPT175\r\nVersion=1\r\nType=DXP731\r\n[Parameter]\r\nType=MPT175\r\n", true,
         CDevRepoIf::ShortNameToLongName("DXP731")},
        {"no script section", "[Parameter]\nType=DXP731\n", false, Error(11)},
        {"type section only before the script", "[DXP_Type_Target]\nType=DXP731\n[Norv AG, Script DXP Language]\n",
         false, Warning(20)},
        {"no type section", "[Norv AG, Script DXP Language]\n[Parameter]\nLKS=5\n", false, Warning(20)},
        {"no type", head + "Version=1\r\n[Parameter]\r\n", false, Warning(24) + Warning(25)},
        {"commented type", head + ";Type=DXP731\r\n", false, Warning(24)},
        // Beyond its first 1024 characters a line is not read as a line of its own.
        {"long line", head + longLine, false, Warning(24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GwTest::reset();
        const GwString file = Write(c.text);
        GwString type = "unchanged";
        EXPECT_EQ(DXPReaderBasis::CheckFileHeader(file, type), c.ok);
        if (c.ok) {
            EXPECT_EQ(type, c.type);
            EXPECT_TRUE(GwTest::boxes().empty()) << BoxTexts();
        } else {
            EXPECT_EQ(type, "unchanged");
            ASSERT_EQ(GwTest::boxes().size(), 1u);
            EXPECT_TRUE(GwTest::boxes().front().text.startsWith(c.type)) << BoxTexts();
            EXPECT_TRUE(GwTest::boxes().front().text.endsWith(file));
        }
    }
    GwString type;
    EXPECT_FALSE(DXPReaderBasis::CheckFileHeader(GwString::fromQString(m_home.filePath("missing.scl")), type));
}

// A description folder that went missing, or a profile that yields nothing, leaves the model
// with the repositories it had.
TEST_F(ScriptFiles, ABrokenProfileKeepsTheRepositoriesThatWork)
{
    const QString data = CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    ASSERT_TRUE(model.Init("DXP731", &m_frame)) << BoxTexts();
    EwRepository* parameters = model.GetParaRepository();
    FileRepositoryInterface* files = model.GetFileRepoIf();
    ASSERT_TRUE(model.SetScannerValue("SZE", "2", false, false, true));

    const QString profile = data + "/DevDescr/DXP73x/DXP73x.prf";
    ASSERT_TRUE(QFile::rename(profile, profile + ".away"));
    GwTest::reset();
    EXPECT_FALSE(model.InitRepository());
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes().front().text, Error(5) + GwString::fromQString(profile));

    ASSERT_TRUE(WriteAll(profile, "# nothing but a comment\n"));
    EXPECT_FALSE(model.InitRepository());

    EXPECT_EQ(model.GetParaRepository(), parameters);
    EXPECT_EQ(model.GetFileRepoIf(), files);
    EXPECT_EQ(model.GetScannerValue("SZE"), "2");

    // Mended, the profile gives fresh repositories.
    ASSERT_TRUE(QFile::remove(profile));
    ASSERT_TRUE(QFile::rename(profile + ".away", profile));
    EXPECT_TRUE(model.InitRepository());
    EXPECT_EQ(model.GetScannerValue("SZE"), "");
}

// The model layer shows no box for a broken profile line: it hands the messages of the load to
// its caller, and the rest of the profile still works.
TEST_F(ScriptFiles, ProfileMessagesGoToTheCallerNotIntoBoxes)
{
    const QString data = CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    ASSERT_TRUE(model.Init("DXP731", &m_frame)) << BoxTexts();
    EXPECT_TRUE(model.ProfileMessages().empty());

    const QString profile = data + "/DevDescr/DXP73x/DXP73x.prf";
    QByteArray text = ReadAll(profile);
    ASSERT_TRUE(text.contains("I: Reading counter digits;INT;")
                && text.contains("A: Counter separator;HEX;2;NA;7F;20;"));
    text.replace("I: Reading counter digits;INT;", "I: Reading counter digits;INTEGER;");
    text.replace("A: Counter separator;HEX;2;NA;7F;20;NA;NA;NA;NA", "A: Counter separator;HEX;2;NA;7F");
    ASSERT_TRUE(WriteAll(profile, text));
    GwTest::reset();
    EXPECT_TRUE(model.InitRepository());
    EXPECT_TRUE(GwTest::boxes().empty()) << BoxTexts();
    // The line that misses five fields is named once, by its number in the file.
    const long long number = text.left(text.indexOf("A: Counter separator;")).count('\n') + 1;
    const std::vector<GwString> expected = {"Syntax error in line " + GwString::number(number) +
                                                ": Counter separator;HEX;2;NA;7F",
                                            "DEBUG: Parser error: Unknown parameter type !"};
    EXPECT_EQ(model.ProfileMessages(), expected);
    EXPECT_EQ(model.GetParaRepository()->GetTypePtr("SZI"), nullptr);
    EXPECT_NE(model.GetParaRepository()->GetTypePtr("SZE"), nullptr);
}

// The script-file manager outlives a replaced operating-data repository: it reads into the one the
// model holds now (the old one is gone: a kept pointer to it would be used after its delete).
TEST_F(ScriptFiles, TheScriptManagerReadsIntoTheOperatingDataOfTheMoment)
{
    CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    ASSERT_TRUE(model.Init("DXP731", &m_frame)) << BoxTexts();
    FileRepositoryInterface* files = model.GetFileRepoIf();
    ASSERT_NE(files, nullptr);
    model.CreateOpDtRepo(model.GetFamilyID());
    ASSERT_NE(model.GetOpDataRepository(), nullptr);
    ASSERT_EQ(model.GetFileRepoIf(), files);

    const GwString file = Write("[Parameter]\nSZE=2\n[Operating_Data_RO]\nIDv=V7.01\n");
    GwMessageBox* box = nullptr;
    EXPECT_EQ(files->scriptfile_to_repository(nullptr, file, box, GwString()), 1);
    ErrorHandler::msgbox_destroy(box);
    EXPECT_EQ(model.GetOpDataRepository()->value("IDv", true), "V7.01");
    EXPECT_EQ(model.GetScannerValue("SZE"), "2");
}

TEST_F(ScriptFiles, AScriptOfAnotherFamilyIsRefused)
{
    CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    ASSERT_TRUE(model.Init("DXP731", &m_frame));
    const GwString file = Write("[Norv AG, Script DXP Language]\n[DXP_Type_Target]\nType=MPT175\n[Parameter]\nSZE=2\n");
    GwMessageBox* box = nullptr;
    GwTest::reset();
    EXPECT_FALSE(model.RestoreFromFile(file, box));
    EXPECT_TRUE(AnyBoxIs(Assist(14, "DXP73x", file))) << BoxTexts();
    EXPECT_NE(model.GetScannerValue("SZE"), "2");
}

}  // namespace
