/*
 * Tests the application-level helpers: initialisation and the debug level, starting external
 * programs, counting beeps under the test driver, and opening modules. Each test checks what can
 * be seen from outside, such as files that appear, return codes and null handles.
 */
#include "kit/GwApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "kit/GwClock.h"
#include "kit/GwModule.h"
#include "kit/GwQt.h"
#include "kit/GwTest.h"

TEST(GwApplication, InitNeedsTheApplicationAndHooksStartUnset)
{
    EXPECT_EQ(GwInitApplication(), 1);
    EXPECT_EQ(inter_init, nullptr);
    EXPECT_EQ(gwsql_exit, nullptr);
    GwSetDebugLevel(10);
    EXPECT_EQ(GwDebugLevel(), 10);
}

// The command line reaches the program as arguments, never through a shell.
TEST(GwApplication, ExecuteStartsTheProgramWithoutAShell)
{
    QTemporaryDir dir;
    const GwString base = GwFromQString(dir.path()) + "/";
    // The file names hold a space, a $(...) and a semicolon. All three turn up as literal files
    // only if the line is split into arguments and the program is started without a shell.
    const GwString line = "/usr/bin/touch \"" + base + "out file\" " + base + "$(id) " + base + "a;b";
    ASSERT_TRUE(GwExecute(line));
    // The started program may finish after GwExecute returns, so the test waits up to 10 s for the
    // file named by its last argument.
    EXPECT_TRUE(GwWaitFor([&] { return QFile::exists(dir.filePath("a;b")); }, 10000));
    EXPECT_TRUE(QFile::exists(dir.filePath("out file")));
    EXPECT_TRUE(QFile::exists(dir.filePath("$(id)")));
    EXPECT_FALSE(GwExecute(""));
}

TEST(GwApplication, BeepsAreCountedUnderTheDriver)
{
    GwTest::enable();
    GwBeep();
    GwBeep();
    EXPECT_EQ(GwTest::beeps(), 2);
    // Switches the driver off so its beep count and state do not carry into later tests.
    GwTest::disable();
}

TEST(GwApplication, ModulesOpenOnlyExistingFilesByPath)
{
    EXPECT_FALSE(GwModule("").is_open());
    // A bare library name is not looked for along the system's library path.
    GwModule bare("libc.so.6");
    EXPECT_FALSE(bare.is_open());
    EXPECT_FALSE(bare.error().isEmpty());
    EXPECT_EQ(bare.function("init_test_func"), nullptr);
    EXPECT_FALSE(GwApplicationFileName().isEmpty());
    EXPECT_EQ(GwInitApplication(), 1);
}
