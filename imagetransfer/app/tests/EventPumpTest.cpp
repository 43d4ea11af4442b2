// The window's event pump: records go on in their order, in turns that end at their count or their
// time, and the rest follows in later turns of the event loop.

#include "imagetransfer/app/EventPump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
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

// Records are handed on by reference from the batch the queue filled. A handler that runs a nested
// event loop (a dialog) lets the pump go on inside it, even into the next batch, and still reads its
// own record afterwards, whatever the queue received meanwhile.
TEST(EventPumpTest, AHandlerThatRunsANestedLoopKeepsItsRecord)
{
    CEventQueue queue;
    queue.SetKeepHistory(false);
    CEventPump pump(queue, 1000, std::chrono::milliseconds(8), [] { return std::int64_t {0}; });
    pump.Attach();
    const auto push = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            CServerEvent record;
            record.connectionId = i;
            record.text = "record number " + std::to_string(i) + " with a text longer than a short string";
            queue.Push(record);
        }
    };
    std::vector<int> seen;
    QObject::connect(&pump, &CEventPump::recordArrived, [&](const CServerEvent& e) {
        seen.push_back(e.connectionId);
        if (e.connectionId == 12)
            push(20, 24);  // these would land in the first batch's slots, were it handed back
        if (e.connectionId != 2)
            return;
        const std::string text = e.text;
        push(10, 19);
        QCoreApplication::processEvents();  // the rest of the batch and the next one go on in here
        EXPECT_GE(seen.size(), 15u) << "the pump went on inside the nested loop";
        EXPECT_EQ(e.connectionId, 2);
        EXPECT_EQ(e.text, text);
    });
    push(0, 4);
    for (int round = 0; round < 100 && seen.size() < 20; ++round)
        QCoreApplication::processEvents();
    std::vector<int> expected {0, 1, 2, 3, 4};
    for (int i = 10; i <= 24; ++i)
        expected.push_back(i);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(pump.Backlog(), 0u);
    pump.Detach();
}

}  // namespace
