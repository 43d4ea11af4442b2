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

// A request already on its way to the server when it gave up its name still gets an object,
// and the server then serves on under its name.
TEST(IdleExitTest, ObjectCreatedDuringTheLastPauseKeepsTheServer)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.started());
    CFanlinkClient first(bus.connection());
    ASSERT_FALSE(first.create().failed());
    const qint64 server = bus.serverPid();
    const QString uniqueName = bus.connection().interface()->serviceOwner(QLatin1String(kServiceName)).value();
    ASSERT_FALSE(uniqueName.isEmpty());

    first.release();
    ASSERT_TRUE(waitUntil([&] { return !bus.serverRunning(); }, kEndDeadline));
    const QDBusMessage reply = bus.connection().call(QDBusMessage::createMethodCall(
        uniqueName, QLatin1String(kFactoryPath), QLatin1String(kFactoryInterface), QStringLiteral("CreateConnection")));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(waitUntil([&] { return bus.serverRunning(); }, 5s));
    EXPECT_EQ(bus.serverPid(), server);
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
