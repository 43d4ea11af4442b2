/*
 * Tests ProfileReader on profile text written into the fixture's temporary folder and on profiles
 * from the data folder. The tests cover group listing, the ten semicolon-separated parameter
 * fields, repeated keys, short lines reported by line number, missing files, reuse of one reader
 * across several files, and the rule that bare names are not searched for along path lists.
 * Messages are always recorded; boxes appear only when an error sink is passed.
 */
#include "core/ProfileReader.h"

#include "core/ErrorHandler.h"
#include "CoreTestSupport.h"

#include <QFile>

#include <memory>

namespace {

class ProfileReaderTest : public CoreTest {
protected:
    // The QFile closes when it goes out of scope, so the content is on disk before a reader opens
    // the returned path.
    GwString Write(const char* name, const char* content)
    {
        const GwString path = TempPath(name);
        QFile file(path.toQString());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Returns null for a group index outside the profile, as the checks for 2 and -1 show.
    static std::unique_ptr<DynParameterDescriptionArray> Group(ProfileReader& reader, int g)
    {
        return reader.get_group_parameterdescriptions(g);
    }
};

}  // namespace

TEST_F(ProfileReaderTest, ReadsGroupsAndTheTenFieldsWithJoins)
{
    // The C literal "0\\;1" puts 0\;1 in the file, which is read back as the single enumeration
    // "0;1". "Y = ignored" has no colon and adds no parameter, so group First holds only X and Z.
    // "First: AB" makes AB the groupID. The empty OneOf of First gives "", while Second's "1,2" is
    // copied into its parameter.
    const GwString path = Write("a.prf",
                                "# demo\n"
                                "[GeneralInformation]\nVersion: Demo\nResourceFile: Demo.cgw\n"
                                "[ParameterGroups]\nFirst: AB\nSecond: G\n"
                                "[First]\nOneOf:\n"
                                "X: Label;ENUMERATEDCHAR;1;0\\;1;NA;NA;NA;NA;NA;opt\n"
                                "Y = ignored\n"
                                "Z: Old;INT;2;NA;99;0;NA;NA;NA;NA\n"
                                "Z: New;INT;3;NA;999;1;5;1;n9;NA\n"
                                "[Second]\nOneOf: 1,2\nx: Value;STRING;4;NA;NA;NA;NA;NA;NA;NA\n");
    ProfileReader reader(path);
    EXPECT_EQ(reader.DevFamilyName(), "Demo");
    EXPECT_EQ(reader.ResourceFileName(), "Demo.cgw");
    EXPECT_EQ(reader.number_of_groups(), 2);
    ASSERT_EQ(reader.all_group_names().size(), 2u);
    EXPECT_EQ(reader.all_group_names()[1].code, "G");
    EXPECT_EQ(reader.all_group_names()[1].key, "Second");
    // With no [Derivates] section, the family name is the only derivate.
    EXPECT_EQ(reader.Derivates(), std::vector<GwString>{"Demo"});

    auto first = Group(reader, 0);
    ASSERT_EQ(first->size(), 2);
    const ParameterDescription* x = first->at(0);
    EXPECT_EQ(x->index, 1);
    EXPECT_EQ(x->ID, "X");
    EXPECT_EQ(x->name, "Label");
    EXPECT_EQ(x->type, "ENUMERATEDCHAR");
    EXPECT_EQ(x->enumeration, "0;1");
    EXPECT_EQ(x->high, "NA");
    EXPECT_EQ(x->IFOption, "opt");
    EXPECT_EQ(x->group, "First");
    EXPECT_EQ(x->groupID, "AB");
    EXPECT_EQ(x->oneOf, "");
    // The repeated key keeps its first place with the later line.
    const ParameterDescription* z = first->at(1);
    EXPECT_EQ(z->name, "New");
    EXPECT_EQ(z->length, "3");
    EXPECT_EQ(z->low, "1");
    EXPECT_EQ(z->exception, "5");
    EXPECT_EQ(z->offset, "1");
    EXPECT_EQ(z->ninth, "n9");
    EXPECT_EQ(reader.NrOfParameterInGroup(0), 2);

    auto second = Group(reader, 1);
    ASSERT_EQ(second->size(), 1);
    EXPECT_EQ(second->at(0)->oneOf, "1,2");
    EXPECT_EQ(Group(reader, 2), nullptr);
    EXPECT_EQ(Group(reader, -1), nullptr);
    // A well-formed file read without a sink shows no box.
    EXPECT_TRUE(GwTest::boxes().empty());
}

// Line numbers count every line of the file: comments, blank lines and CR LF ends included.
TEST_F(ProfileReaderTest, AShortLineIsNamedOnceWithItsNumber)
{
    const GwString path = Write("b.prf",
                                "[ParameterGroups]\r\nG: G\r\n# the group\r\n\r\n[G]\r\nOneOf:\r\n"
                                "A: Name;INT;2;NA;9;0;NA;NA\r\nB: Whole;INT;2;NA;9;0;NA;NA;NA;NA\r\n"
                                "C: Short;STRING\r\n");
    const std::vector<GwString> expected = {"Syntax error in line 7: Name;INT;2;NA;9;0;NA;NA",
                                            "Syntax error in line 9: Short;STRING"};
    ProfileReader quiet(path);  // a reader alone only reports
    // Short lines still become parameters; their missing fields read as empty, so A has low "0"
    // but ninth "".
    EXPECT_EQ(Group(quiet, 0)->size(), 3);
    EXPECT_EQ(quiet.Messages(), expected);
    EXPECT_TRUE(GwTest::boxes().empty());
    // With the error box sink each of the two messages also opens a box titled "DXPMain Error".
    ProfileReader reader(path, ErrorHandler::error_box_sink());
    auto group = Group(reader, 0);
    ASSERT_EQ(group->size(), 3);
    EXPECT_EQ(group->at(0)->low, "0");
    EXPECT_EQ(group->at(0)->ninth, "");
    EXPECT_EQ(group->at(2)->type, "STRING");
    EXPECT_EQ(reader.Messages(), expected);
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_EQ(GwTest::boxes()[0].title, "DXPMain Error");
}

// The connection profile cut in half: its last line, cut inside, is named once by its number.
TEST_F(ProfileReaderTest, AFileCutInHalfNamesItsCutLineOnce)
{
    QFile whole(DataPath("statrepo.ini").toQString());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray half = whole.readAll().left(whole.size() / 2);
    const QByteArray cut = half.mid(half.lastIndexOf('\n') + 1);
    ASSERT_TRUE(cut.contains(':') && cut.count(';') < 9) << "the half ends in a whole line: " << cut.toStdString();
    const long long number = half.count('\n') + 1;
    const GwString value(cut.mid(cut.indexOf(':') + 1).trimmed().toStdString());

    ProfileReader reader(Write("statrepo.ini", half.constData()));
    ASSERT_GT(reader.number_of_groups(), 0);
    // Every group is asked for, so whichever group holds the cut line has been read before the
    // messages are compared.
    for (int g = 0; g < reader.number_of_groups(); ++g)
        Group(reader, g);
    EXPECT_EQ(reader.Messages(),
              std::vector<GwString>{"Syntax error in line " + GwString::number(number) + ": " + value});
}

TEST_F(ProfileReaderTest, MissingFileAndReuseForSeveralFiles)
{
    // A missing file gives no groups and a single empty derivate.
    ProfileReader fresh(TempPath("missing.prf"));
    EXPECT_EQ(fresh.number_of_groups(), 0);
    EXPECT_EQ(fresh.Derivates(), std::vector<GwString>{""});

    ProfileReader reader;
    GwCore list(GwKind::List, "Devices");
    // For a missing file one empty item is added and 1 returned.
    EXPECT_EQ(reader.AddDerivatesToListBox(TempPath("missing.prf"), &list), 1);
    EXPECT_EQ(list.item_text(0), "");

    const GwString withDerivates =
        Write("c.prf", "[GeneralInformation]\nVersion: Fam\n[Derivates]\nA: M1\nB: M2\n[ParameterGroups]\nG: G\n");
    const GwString bare = Write("d.prf", "[Other]\nx: y\n");
    // M1 and M2 are added and the file's one group is loaded. The bare file then adds "Fam",
    // giving four items: "", M1, M2, Fam.
    EXPECT_EQ(reader.AddDerivatesToListBox(withDerivates, &list), 2);
    EXPECT_EQ(reader.number_of_groups(), 1);
    // A later file without its own family name lists the earlier one.
    EXPECT_EQ(reader.AddDerivatesToListBox(bare, &list), 1);
    EXPECT_EQ(reader.DevFamilyName(), "Fam");
    EXPECT_EQ(reader.number_of_groups(), 0);
    EXPECT_EQ(list.item_count(), 4);
    EXPECT_EQ(list.item_text(3), "Fam");

    // After several files the groups of the last one are found at their own positions.
    const GwString groups = Write("e.prf", "[ParameterGroups]\nK: K\n[K]\nOneOf:\nq: Q;INT;1;NA;9;0;NA;NA;NA;NA\n");
    reader.AddDerivatesToListBox(groups, &list);
    auto k = Group(reader, 0);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->size(), 1);
    EXPECT_EQ(k->at(0)->groupID, "K");
}

TEST_F(ProfileReaderTest, DemoProfilesListTheirModels)
{
    ProfileReader camera(DataPath("DevDescr/MPT17x/MPT17x.prf"));
    EXPECT_EQ(camera.DevFamilyName(), "MPT17x");
    EXPECT_EQ(camera.Derivates(),
              (std::vector<GwString>{"MPT175", "MPT172", "MPT172-3L", "MPT170-3L", "MPT174", "MPT174-3L"}));
}

// Both variables are restored right after construction, before any expectation runs, so a failure
// leaves the environment as it was.
TEST_F(ProfileReaderTest, BareNamesAreNeverSearchedAlongPathLists)
{
    // A profile planted in a folder named by GWPATH or PATH must not be found by its bare name.
    Write("planted.prf", "[GeneralInformation]\nVersion: Planted\n");
    qputenv("GWPATH", m_dir.path().toUtf8());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_dir.path().toUtf8() + ":" + path);
    ProfileReader reader("planted.prf");
    qputenv("PATH", path);
    qunsetenv("GWPATH");
    EXPECT_EQ(reader.DevFamilyName(), "");
    EXPECT_EQ(reader.number_of_groups(), 0);
}
