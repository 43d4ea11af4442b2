/*
 * Checks how the server reads its command line, how arguments are joined into one line, and the
 * port error table's texts and result values.
 */
#include "portserver/core/ServerCommandLine.h"
#include "portserver/core/PortErrors.h"

#include <gtest/gtest.h>

namespace fanlink {
namespace {

// The rows show that the word may start with / or -, that case does not matter, and that only a
// word ending the line counts: "/RegServer now" and a trailing blank both fall back to Serve.
TEST(ServerCommandLineTest, RecognisesOnlyAWordThatEndsTheLine)
{
    const struct {
        const char* line;
        ServerAction action;
    } cases[] = {
        {"/RegServer", ServerAction::Register},
        {"-regserver", ServerAction::Register},
        {"/UnregServer", ServerAction::Unregister},
        {"-UNREGSERVER", ServerAction::Unregister},
        {"--embedding /RegServer", ServerAction::Register},
        {"/RegServer now", ServerAction::Serve},
        {"/RegServer ", ServerAction::Serve},
        {"RegServer", ServerAction::Serve},
        {"/Reg", ServerAction::Serve},
        {"", ServerAction::Serve},
        {"-Embedding", ServerAction::Serve},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseServerCommandLine(c.line), c.action) << '"' << c.line << '"';
}

// argv[0] is always skipped and the rest are joined with single blanks, so a count of 1 yields an
// empty line.
TEST(ServerCommandLineTest, JoinsArgumentsAfterTheProgramName)
{
    const char* argv[] = {"fanlink", "/RegServer", "now"};
    EXPECT_EQ(joinArguments(3, argv), "/RegServer now");
    EXPECT_EQ(joinArguments(1, argv), "");
}

// Codes just outside the known range, 1999 and 2012, both fall back to "Unknown Error". The
// kNoAccess check matches only part of its text.
TEST(PortErrorsTest, TextsAndResultValues)
{
    EXPECT_STREQ(portErrorText(kErrNotAssigned), "The connection is not assigned to an opened serial port.");
    EXPECT_NE(std::string(portErrorText(kErrNoAccess)).find("active  connection"), std::string::npos);
    EXPECT_STREQ(portErrorText(kErrPurge), "Error on purging communication port.");
    EXPECT_STREQ(portErrorText(1999), "Unknown Error");
    EXPECT_STREQ(portErrorText(2012), "Unknown Error");
    EXPECT_EQ(resultValue(kErrNotAssigned), 0x800407D0u);
    EXPECT_EQ(resultValue(kErrPurge), 0x800407DBu);
    EXPECT_EQ(resultValue(kShort), 1u);
    EXPECT_EQ(resultValue(kInvalidArgument), 0x80070057u);
}

}  // namespace
}  // namespace fanlink
