// Test main for programs whose tests need a QApplication (widgets, timers, sockets).
// The platform is offscreen unless the environment says otherwise.
#include "kit/GwClock.h"
#include "kit/GwRcMgr.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A wait or modal run under the test driver that never ends fails the test instead of hanging.
    GwClock::set_watchdog(0, [](const char* what) { ADD_FAILURE() << "kit watchdog: " << what; });
    const int result = RUN_ALL_TESTS();
    GwCleanupApplication();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
