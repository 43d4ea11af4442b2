// The Tunnel View's cell geometry and its project files, read back by Python's configparser.

#include "imagetransfer/viewer/TunnelProject.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/viewer/TunnelGeometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using namespace tunnel;

namespace {

// In every row the spacing is the cell size plus 60 on each axis. Examples: 272 + 60 = 332 and 340
// + 60 = 400. Widths are multiples of 4, as in 190 masked down to 188.
TEST(TunnelGeometryTest, CellSizesFollowTheLayoutAndStayUsable)
{
    struct Case {
        const char* what;
        int layout, w, h;
        int width, height, count, spacingX, spacingY;
    };
    const Case cases[] = {
        {"3 x 2, width masked to a multiple of 4", 0, 1000, 800, 272, 340, 6, 332, 400},
        {"4 x 1: (1003 - 240) / 4 = 190, masked", 3, 1003, 500, 188, 440, 4, 248, 500},
        {"2 x 1", 1, 700, 300, 288, 240, 2, 348, 300},
        {"3 x 1", 2, 960, 400, 260, 340, 3, 320, 400},
        {"2 x 2", 4, 500, 500, 188, 190, 4, 248, 250},
        {"an unknown layout keeps the former cells", 7, 1000, 800, 300, 400, 6, 360, 460},
        {"a tiny area still gives 40 x 40", 0, 100, 50, 40, 40, 6, 100, 100},
        {"narrower than the gaps: no negative width turns huge", 3, 200, 30, 40, 40, 4, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCellGeometry g;
        // A fresh geometry is passed each time, and only layouts below kLayoutCount return true.
        // For layout 7, the expected values are what g holds after the call returns false.
        EXPECT_EQ(ComputeCellGeometry(c.layout, c.w, c.h, g), c.layout < kLayoutCount);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.count, c.count);
        EXPECT_EQ(g.spacingX, c.spacingX);
        EXPECT_EQ(g.spacingY, c.spacingY);
    }
}

class TunnelProjectTest : public ::testing::Test {
protected:
    void SetUp() override { m_sDir = basetest::MakeTempDir(); }
    void TearDown() override { basetest::RemoveTree(m_sDir); }
    std::string Path(const std::string& name) const { return m_sDir + "/" + name; }
    std::string m_sDir;
};

TEST_F(TunnelProjectTest, WrittenFileIsLatin1WithCrLfAndReadsBackInConfigparser)
{
    // Each cell holds a name, an empty flag, a rotation and that rotation's text. The second cell
    // has no name and is marked empty.
    CTunnelProjectData data;
    data.layout = 1;
    data.cells = {{"Camera1", 0, 1, RotationText(1)}, {"", 1, 0, RotationText(0)}};
    const std::string path = Path("Two.tvp");
    ASSERT_TRUE(data.Write(path));
    // The file uses CRLF line ends and a blank line after each section. The degree sign is written
    // as the single Latin-1 byte, and an empty Controller key is still written.
    const std::string expected = "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n"
                                 "[1]\r\nName=Camera1\r\nIsEmpty=0\r\nRotation=1\r\nDescription=90\xB0\r\n\r\n"
                                 "[2]\r\nName=\r\nIsEmpty=1\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n";
    EXPECT_EQ(basetest::ReadFileBytes(path), expected);

    // Interpolation is turned off so stray % signs cannot fail. optionxform = str keeps the key
    // case. Reading as Latin-1 makes the degree sign print in UTF-8 as two bytes.
    const std::string script = R"(
import configparser, sys
p = configparser.ConfigParser(interpolation=None)
p.optionxform = str
p.read(sys.argv[1], encoding="latin-1")
for s in p.sections():
    print("[%s]" % s + "".join(" %s=%s" % (k, v) for k, v in p.items(s)))
)";
    const basetest::ProcessResult r = basetest::RunPython(script, {path});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "[TunnelViewProject] Layout=1 Controller=\n"
                        "[1] Name=Camera1 IsEmpty=0 Rotation=1 Description=90\xC2\xB0\n"
                        "[2] Name= IsEmpty=1 Rotation=0 Description=0\xC2\xB0\n");

    CTunnelProjectData back;
    // The count passed is 6, yet two cells come back, which is the size of layout 1.
    ASSERT_EQ(back.Read(path, 6), ReadResult::kRead);
    ASSERT_EQ(back.cells.size(), 2u) << "the layout's count decides, not the file's sections";
    EXPECT_EQ(back.cells[0].description, RotationText(1)) << "Latin-1 comes back as the shown text";
    EXPECT_EQ(back.cells[0].name, "Camera1");
    EXPECT_EQ(back.cells[1].empty, 1);
}

TEST_F(TunnelProjectTest, ReadingTakesWhatTheFileSaysAndRefusesOtherFiles)
{
    struct Case {
        const char* what;
        std::string text;
        ReadResult result;
        int cells;
        std::string name1, description1;
        int empty1, rotation1;
    };
    // Missing keys come back as empty text, IsEmpty 1 and rotation 0. With layout 7, the passed
    // count of 3 decides the cells. Bare LF line ends are read too. The project section must come
    // first and match its name with case.
    const Case cases[] = {
        {"layout 7 keeps the grid's count", "[TunnelViewProject]\r\nLayout=7\r\n[1]\r\nName=a\r\nIsEmpty=0\r\n[3]\r\nName=c\r\n",
         ReadResult::kRead, 3, "a", "", 0, 0},
        {"an account without a name", "[TunnelViewProject]\r\nLayout=2\r\n[1]\r\nIsEmpty=0\r\n", ReadResult::kRead, 3, "", "", 0, 0},
        {"rotation without its text", "[TunnelViewProject]\r\nLayout=1\r\n[1]\r\nName=x\r\nIsEmpty=0\r\nRotation=2\r\n",
         ReadResult::kRead, 2, "x", "", 0, 2},
        {"a hand-edited UTF-8 degree sign", "[TunnelViewProject]\r\nLayout=1\r\n[1]\r\nDescription=90\xC2\xB0\r\n",
         ReadResult::kRead, 2, "", "90\xC2\xB0", 1, 0},
        {"an odd rotation is kept", "[TunnelViewProject]\nLayout=1\n[1]\nRotation=9\n", ReadResult::kRead, 2, "", "", 1, 9},
        {"another first section", "[1]\r\nName=a\r\n[TunnelViewProject]\r\nLayout=0\r\n", ReadResult::kNotAProject, 0, "", "", 1, 0},
        {"section names compare with case", "[tunnelviewproject]\r\nLayout=0\r\n", ReadResult::kNotAProject, 0, "", "", 1, 0},
        {"an empty file", "", ReadResult::kNotAProject, 0, "", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("case.tvp");
        basetest::WriteFileBytes(path, c.text);
        CTunnelProjectData data;
        // Every case passes 3 as the count, which only layout 7 uses.
        ASSERT_EQ(data.Read(path, 3), c.result);
        if (c.result != ReadResult::kRead)
            continue;
        ASSERT_EQ(static_cast<int>(data.cells.size()), c.cells);
        EXPECT_EQ(data.cells[0].name, c.name1);
        EXPECT_EQ(data.cells[0].empty, c.empty1);
        EXPECT_EQ(data.cells[0].rotation, c.rotation1);
        EXPECT_EQ(data.cells[0].description, c.description1);
    }
    CTunnelProjectData data;
    EXPECT_EQ(data.Read(Path("missing.tvp"), 3), ReadResult::kUnreadable);
    // A FIFO with no writer would block a plain open for reading.
    ASSERT_EQ(::mkfifo(Path("fifo.tvp").c_str(), 0600), 0);
    EXPECT_EQ(data.Read(Path("fifo.tvp"), 3), ReadResult::kUnreadable) << "a FIFO is refused without waiting";
}

// A project edited by hand: every cell counts, and writing it keeps what the person wrote beside the
// new file; a damaged project is kept as damaged.
TEST_F(TunnelProjectTest, WritingOverAHandEditedProjectKeepsItBeside)
{
    const std::string sound = "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n"
                              "[1]\r\nName=cam1\r\nIsEmpty=0\r\n\r\n[2]\r\nName=cam2\r\nIsEmpty=0\r\n\r\n";
    const std::string path = Path("Line.tvp");
    // Each edited variant says whether it is left as it is, meaning it counts as hand-edited
    // rather than as a file the program wrote.
    for (const auto& c : basetest::EditedIniCases(sound, "[2]", "Name=cam2")) {
        SCOPED_TRACE(c.name);
        basetest::WriteFileBytes(path, c.bytes);
        EXPECT_EQ(ProjectFileState(path), c.leftAsItIs ? FileState::kHandEdited : FileState::kSound);
        CTunnelProjectData data;
        ASSERT_EQ(data.Read(path, 2), ReadResult::kRead);
        ASSERT_EQ(data.cells.size(), 2u);
        EXPECT_EQ(data.cells[1].name, "cam2");
        EXPECT_EQ(data.cells[1].empty, 0);
        // Notes are filled only for a hand-edited file, and no read errors come with them.
        EXPECT_EQ(!data.notes.empty(), c.leftAsItIs) << "the person's lines are named";
        EXPECT_TRUE(data.readErrors.empty());
        ASSERT_TRUE(data.Write(path));
        // Writing keeps the former bytes in a .edited copy only for a hand-edited file, after
        // which the file counts as sound again.
        EXPECT_EQ(basetest::ReadFileBytes(path + ".edited") == c.bytes, c.leftAsItIs);
        EXPECT_EQ(ProjectFileState(path), FileState::kSound);
        // The copy is removed so the next case cannot see a leftover from this one.
        std::remove((path + ".edited").c_str());
    }
    // A cut-off project reads as damaged. Writing even an empty project over it keeps its exact
    // bytes in a .damaged copy.
    const auto cut = basetest::DamagedIniCases(sound, "[2]", "cam2").front();
    basetest::WriteFileBytes(path, cut.bytes);
    EXPECT_EQ(ProjectFileState(path), FileState::kDamaged);
    ASSERT_TRUE(CTunnelProjectData().Write(path));
    EXPECT_EQ(basetest::ReadFileBytes(path + ".damaged"), cut.bytes);
}

}  // namespace
