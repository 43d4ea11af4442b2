#include "portserver/client/CFanlinkClient.h"
#include "portserver/core/FanlinkConstants.h"

#include "portserver/dbus/tests/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>

namespace fanlink {
namespace {

using namespace std::chrono_literals;
using test::PrivateBus;
using test::waitUntil;

// Five seconds of idle time and the one-second pause, with room for a loaded machine.
constexpr auto kEndDeadline = kLifetimeAfterLastRelease + kShutdownPause + 3s;

TEST(IdleExitTest, ServerGivesUpItsNameAndEndsAfterTheLastRelease)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.started());
    CFanlinkClient first(bus.connection());
    CFanlinkClient second(bus.connection());
    ASSERT_FALSE(first.create().failed());
    ASSERT_FALSE(second.create().failed());
    const qint64 server = bus.serverPid();
    ASSERT_GT(server, 0);

    first.release();
    // One object left keeps the server: it is still there when the other is given back.
    EXPECT_FALSE(waitUntil([&] { return !bus.serverRunning(); }, kLifetimeAfterLastRelease + 1s));
    second.release();
    EXPECT_TRUE(waitUntil([&] { return !bus.serverRunning(); }, kEndDeadline));
    EXPECT_TRUE(test::waitForProcessEnd(server, kEndDeadline));
}

TEST(IdleExitTest, ServerStartedButNeverAskedEndsAsWell)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.started());
    const auto started = bus.connection().interface()->startService(QLatin1String(kServiceName));
    ASSERT_TRUE(started.isValid()) << started.error().message().toStdString();
    const qint64 server = bus.serverPid();
    ASSERT_GT(server, 0);
    EXPECT_TRUE(waitUntil([&] { return !bus.serverRunning(); }, kEndDeadline));
    EXPECT_TRUE(test::waitForProcessEnd(server, kEndDeadline));
}

}  // namespace
}  // namespace fanlink
