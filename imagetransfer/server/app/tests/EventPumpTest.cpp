// The window's event pump: records go on in their order, in turns that end at their count or their
// time, and the rest follows in later turns of the event loop.

#include "imagetransfer/server/app/EventPump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

namespace {

TEST(EventPumpTest, TurnsEndAtTheirBoundAndKeepTheOrder)
{
    struct {
        const char* what;
        int recordsPerTurn;
        std::int64_t nsPerRecord;
        std::vector<std::size_t> turnEnds;  // records handed on when each turn ended
    } const cases[] = {
        {"the time: 3 ms a record ends an 8 ms turn at the third", 1000, 3'000'000, {3, 6, 9, 10}},
        {"the count on a fast machine", 4, 1000, {4, 8, 10}},
        {"a record longer than the turn still goes on", 1000, 20'000'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEventQueue queue;
        std::int64_t now = 0;
        CEventPump pump(queue, c.recordsPerTurn, std::chrono::milliseconds(8), [&now] { return now; });
        std::vector<int> seen;
        std::vector<std::size_t> turnEnds;
        QObject::connect(&pump, &CEventPump::recordArrived, [&](const CServerEvent& e) {
            seen.push_back(e.connectionId);
            now += c.nsPerRecord;
        });
        QObject::connect(&pump, &CEventPump::turnDone, [&] { turnEnds.push_back(seen.size()); });
        for (int i = 0; i < 10; ++i) {
            CServerEvent record;
            record.connectionId = i;
            queue.Push(record);
        }
        pump.Pump();
        EXPECT_EQ(pump.Backlog(), 10 - c.turnEnds.front());
        for (int round = 0; round < 100 && pump.Backlog() > 0; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(turnEnds, c.turnEnds);
    }
}

}  // namespace
