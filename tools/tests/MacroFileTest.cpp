// The macro file's bounded line reader and its commands, and the shortened path the player shows.

#include "kit/GwCompactPath.h"
#include "tools/MacroFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A final line feed adds an empty last line (3 for "a\nb\n"), an empty file counts as one line,
// "\r\n" ends a line without leaving the carriage return, and a 500-character line is reported as
// too long while the lines around it are read whole.
TEST(MacroFile, ReadsBoundedLinesAndCountsTheReadThatEndsTheFile)
{
    struct Case {
        const char* name;
        std::string bytes;
        int count;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"two lines and a final line feed", "a\nb\n", 3, {"a", "b", ""}},
        {"no final line feed", "a\r\nb", 2, {"a", "b"}},
        {"empty file", "", 1, {""}},
        {"too long", "x\n" + std::string(500, 'A') + "\ny", 3, {"x", "<too long>", "y"}},
        {"exactly the limit", std::string(399, 'B'), 1, {std::string(399, 'B')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        macro::MacroFile file(std::make_unique<std::istringstream>(c.bytes));
        EXPECT_EQ(file.CountLines(), c.count);
        std::vector<std::string> lines;
        // Lines are read until AtEnd, so the list must hold exactly CountLines entries.
        while (!file.AtEnd()) {
            const macro::Line line = file.Next();
            lines.push_back(line.tooLong ? "<too long>" : line.text);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(MacroFile, CommandsAreDecidedByTheirFirstTwoCharacters)
{
    struct Case {
        const char* line;
        macro::Command::Kind kind;
        int waitMs;
    };
    // Only the first two characters decide: "$r anything" is Read, "$W" and "$w" both wait, and a
    // lone "$" or an unknown "$X" does nothing.
    const std::vector<Case> cases = {
        {"", macro::Command::Nothing, 0},      {"$", macro::Command::Nothing, 0},
        {"$X", macro::Command::Nothing, 0},    {"$r anything", macro::Command::Read, 0},
        {"$P", macro::Command::Pause, 0},      {"$l", macro::Command::Loop, 0},
        {"$W250", macro::Command::Wait, 250},  {"$w  1000ms", macro::Command::Wait, 1000},
        {"$W", macro::Command::Wait, 0},       {"$W-50", macro::Command::Wait, 0},
        {"$W99999999999999999999", macro::Command::Wait, 2147483647},
        {"3?LK", macro::Command::Send, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const macro::Command command = macro::ParseMacroLine({c.line, false});
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.waitMs, c.waitMs);
    }
    // A line marked too long parses as TooLong whatever its text.
    EXPECT_EQ(macro::ParseMacroLine({"", true}).kind, macro::Command::TooLong);
}

TEST(GwCompactPath, KeepsTheFileNameAndTakesFoldersOutOfTheMiddle)
{
    // The measure counts characters, so each width bounds the shown length, and at 8 even the file
    // name is cut.
    const auto characters = [](const GwString& text) { return text.length(); };
    struct Case {
        int width;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {100, "/home/user/macros/deep/file.mac"},
        {25, "/home/user/.../file.mac"},
        {14, ".../file.mac"},
        {8, ".../f..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GwCompactPath("/home/user/macros/deep/file.mac", c.width, characters), c.shown) << c.width;
}
