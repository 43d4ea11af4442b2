// The queue between the server's threads and the window: a wake call only for a push into an empty
// queue, and each producer's records in order.

#include "imagetransfer/server/ServerNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The first push into an empty queue wakes once; the second finds the queue non-empty and does
// not. Once Drain has emptied it, the next push wakes again, and a null callback is simply not
// called.
TEST(EventQueueTest, WakesOnlyWhenAnEmptyQueueGetsARecord)
{
    CEventQueue queue;
    std::atomic<int> wakes {0};
    queue.SetWakeCallback([&] { ++wakes; });
    CServerNotifier notifier;
    notifier.SetTarget(&queue);
    notifier.PostCounter(0, 1);
    notifier.PostCounter(0, 2);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.Drain().size(), 2u);
    notifier.PostCounter(0, 3);
    EXPECT_EQ(wakes, 2);
    queue.SetWakeCallback(nullptr);
    queue.Drain();
    notifier.PostCounter(0, 4);
    EXPECT_EQ(wakes, 2);
}

// Eight threads push 2000 records each. kind carries the producer and value its running number, so
// the consumer can check that each producer's numbers arrive as 0, 1, 2 and so on, however the
// threads interleave.
TEST(EventQueueTest, ProducersKeepTheirOrderUnderLoad)
{
    constexpr int kProducers = 8, kEach = 2000;
    CEventQueue queue;
    queue.SetKeepHistory(false);
    std::atomic<int> wakes {0};
    queue.SetWakeCallback([&] { ++wakes; });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                CServerEvent e;
                e.kind = p;
                e.value = static_cast<std::uint64_t>(i);
                queue.Push(std::move(e));
            }
        });
    std::vector<std::uint64_t> next(kProducers, 0);
    int seen = 0;
    while (seen < kProducers * kEach) {
        // The 100 ms limit brings the loop back to its count even when no records have arrived.
        queue.WaitForPending(std::chrono::milliseconds(100));
        for (const auto& e : queue.Drain()) {
            ASSERT_EQ(e.value, next[static_cast<std::size_t>(e.kind)]++);
            ++seen;
        }
    }
    for (auto& t : producers)
        t.join();
    EXPECT_GE(wakes, 1);
    EXPECT_TRUE(queue.Drain().empty());
}
