// The queue between the server's threads and the window: a wake call only for a push into an empty
// queue, and each producer's records in order.

#include "imagetransfer/base/ServerNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Producers that each push `each` records, numbered from 0 in `value` with the producer in `kind`;
// `fill` may add more to a record before it goes.
template <class Fill>
std::vector<std::thread> StartProducers(CEventQueue& queue, int producers, int each, Fill fill)
{
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&queue, p, each, fill] {
            for (int i = 0; i < each; ++i) {
                CServerEvent e;
                e.kind = p;
                e.value = static_cast<std::uint64_t>(i);
                fill(e, p, i);
                queue.Push(std::move(e));
            }
        });
    return threads;
}

}  // namespace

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

TEST(EventQueueTest, ProducersKeepTheirOrderUnderLoad)
{
    constexpr int kProducers = 8, kEach = 2000;
    CEventQueue queue;
    queue.SetKeepHistory(false);
    std::atomic<int> wakes {0};
    queue.SetWakeCallback([&] { ++wakes; });
    std::vector<std::thread> producers = StartProducers(queue, kProducers, kEach, [](CServerEvent&, int, int) {});
    std::vector<std::uint64_t> next(kProducers, 0);
    int seen = 0;
    while (seen < kProducers * kEach) {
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

// The window's way: batches exchanged with the queue, whose spare slots still hold older records'
// texts, longer and shorter ones, which a new record must replace whole.
TEST(EventQueueTest, ExchangedBatchesCarryEachRecordWholeAndInOrder)
{
    constexpr int kProducers = 6, kEach = 3000;
    const auto textOf = [](int producer, int i) {
        // From empty to well past the short-string buffer, so slots change between short and long.
        return std::string(static_cast<std::size_t>((i * 7 + producer) % 70), static_cast<char>('a' + producer)) +
               std::to_string(i);
    };
    CEventQueue queue;
    queue.SetKeepHistory(false);
    std::vector<std::thread> producers = StartProducers(queue, kProducers, kEach, [&](CServerEvent& e, int p, int i) {
        e.text = textOf(p, i);
        if (i % 3 == 0)
            e.folder = "/srv/ftp/cam" + std::to_string(p) + "/2026/12/14/09/";
    });
    std::vector<CServerEvent> batch;
    std::vector<std::uint64_t> next(kProducers, 0);
    int seen = 0;
    while (seen < kProducers * kEach) {
        queue.WaitForPending(std::chrono::milliseconds(100));
        const std::size_t taken = queue.ExchangePending(batch);
        ASSERT_LE(taken, batch.size());
        for (std::size_t r = 0; r < taken; ++r) {
            const CServerEvent& e = batch[r];
            const int i = static_cast<int>(next[static_cast<std::size_t>(e.kind)]++);
            ASSERT_EQ(e.value, static_cast<std::uint64_t>(i));
            ASSERT_EQ(e.text, textOf(e.kind, i));
            ASSERT_EQ(e.folder.empty(), i % 3 != 0) << "a spare slot's folder stayed behind";
            ++seen;
        }
    }
    for (auto& t : producers)
        t.join();
    EXPECT_EQ(queue.ExchangePending(batch), 0u);
    EXPECT_EQ(queue.PendingCount(), 0u);
}
