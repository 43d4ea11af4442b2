/*
 * Runs CScalingThread with a fixed clock and a CPU load that the test controls, and collects its
 * events in a CEventQueue set as its target. Each test starts the thread, queues half-size TIFF
 * requests, waits until the thread is idle, and drains the queue, keeping only trace events. The
 * tests check the skip rule for stale or busy timed requests, the order of the reports when some
 * sources fail, and Quit stopping the running request and dropping the queued ones.
 */
#include "ImageTestSupport.h"

#include "imagetransfer/viewer/ScalingThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace imagetest;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

class ScalingThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = MakeTempDir();
        // With the clock fixed, a request stamped kNow - age is exactly age seconds old.
        m_thread.m_now = [] { return kNow; };
        // The load is read from an atomic, so the test can change it between requests while the
        // worker thread reads it.
        m_thread.m_cpuLoad = [this] { return m_nLoad.load(); };
        m_thread.SetTarget(&m_events);
    }
    void TearDown() override
    {
        // The thread is stopped before its target is cleared. m_thread is declared after m_events,
        // so it is destroyed before the queue it posts to.
        m_thread.Quit();
        m_thread.SetTarget(nullptr);
    }
    std::string Fixture(const std::string& name, const std::string& as)
    {
        // std::filesystem::copy_file fails when the target already exists, so each case copies to
        // a new name.
        std::filesystem::copy_file(FixtureDir() + "/" + name, m_sDir + "/" + as);
        return m_sDir + "/" + as;
    }
    std::vector<CServerEvent> Traces()
    {
        std::vector<CServerEvent> traces;
        // Drain empties the queue, and events other than traces are discarded.
        for (auto& e : m_events.Drain())
            if (e.code == kEventTrace)
                traces.push_back(e);
        return traces;
    }

    std::string m_sDir;
    std::atomic<int> m_nLoad{0};
    CEventQueue m_events;
    CScalingThread m_thread;
};

}  // namespace

// The skip rule at its edges: older than 10 s or a load above 80 % skips a timed request; a manual
// one is always made, and an unreadable load (-1) doesn't skip.
TEST_F(ScalingThreadTest, SkipsStaleOrBusyTimedRequests)
{
    struct Case {
        std::int64_t age;   // -1: manual request
        int load;
        bool made;
    };
    // The pairs test each edge. Age 10 is made and 11 is not. Load 80 is made and 81 is not. An
    // unreadable load of -1 is made, and a manual request is made even at load 100.
    const Case cases[] = {{10, 0, true}, {11, 0, false}, {0, 80, true}, {0, 81, false},
                          {0, -1, true}, {-1, 100, true}, {3600, 0, false}};
    ASSERT_TRUE(m_thread.Start());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " load " << c.load);
        const std::string source = Fixture("bits1_17x9_g4.tif", "c" + std::to_string(n) + ".tif");
        const std::string target = m_sDir + "/c" + std::to_string(n++) + "_2.tif";
        m_nLoad = c.load;
        // A timestamp of 0 marks a manual request. Example: age 11 gives kNow - 11, which is older
        // than 10 s, so it is skipped.
        m_thread.RequestHalfTiff(source, c.age < 0 ? 0 : kNow - c.age);
        // Each request is waited for before the next, so every trace belongs to the current case.
        ASSERT_TRUE(m_thread.WaitIdle(30s));
        const auto traces = Traces();
        ASSERT_EQ(traces.size(), 1u);
        const CServerEvent& e = traces[0];
        EXPECT_EQ(e.connectionId, -1);
        EXPECT_EQ(e.userName, "PictureDrop");
        const std::string name = std::filesystem::path(target).filename().string();
        if (c.made) {
            // rfind with position 0 checks only for a prefix, because the time in milliseconds
            // varies.
            EXPECT_EQ(e.text.rfind("Created " + name + " in ", 0), 0u) << e.text;
            EXPECT_EQ(e.text.substr(e.text.size() - 4), " ms.");
            EXPECT_EQ(e.logLevel, 3);
            EXPECT_EQ(e.traceLevel, 3);
        } else {
            EXPECT_EQ(e.text, "Cannot create " + name + " due to CPU overload!");
            EXPECT_EQ(e.logLevel, 2);
            EXPECT_EQ(e.traceLevel, 2);
        }
        // The half-size file is left behind only when the request was made.
        EXPECT_EQ(std::filesystem::exists(target), c.made);
    }
}

TEST_F(ScalingThreadTest, ReportsFailuresInArrivalOrder)
{
    // The grey TIFF fails with the same message as the missing file.
    const std::string grey = Fixture("grey8.tif", "grey.tif");
    const std::string one = Fixture("bits1_5x3_raw.tif", "one.tif");
    const std::string two = Fixture("bits1_17x9_raw.tif", "two.tif");
    ASSERT_TRUE(m_thread.Start());
    m_thread.RequestHalfTiff(grey, 0);
    m_thread.RequestHalfTiff(m_sDir + "/gone.tif", kNow);
    m_thread.RequestHalfTiff(one, kNow);
    m_thread.RequestHalfTiff(two, 0);
    ASSERT_TRUE(m_thread.WaitIdle(30s));
    const auto traces = Traces();
    // Four traces arrive in the order the requests were queued, mixing failures with successes and
    // timed requests with manual ones.
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].text, "Cannot create grey_2.tif, maybe original file was already deleted.");
    EXPECT_EQ(traces[0].logLevel, 2);
    EXPECT_EQ(traces[1].text, "Cannot create gone_2.tif, maybe original file was already deleted.");
    EXPECT_EQ(traces[2].text.rfind("Created one_2.tif in ", 0), 0u);
    EXPECT_EQ(traces[3].text.rfind("Created two_2.tif in ", 0), 0u);
}

// Quit stops the running request (no file, no temporary file) and drops the queued ones with one trace.
TEST_F(ScalingThreadTest, QuitDropsQueuedRequests)
{
    std::mutex mutex;
    std::condition_variable cond;
    bool entered = false, released = false;
    ASSERT_TRUE(m_thread.Start());
    // The first request holds in its load reading until the queue behind it is dropped.
    m_thread.m_cpuLoad = [&] {
        std::unique_lock lock(mutex);
        entered = true;
        cond.notify_all();
        cond.wait(lock, [&] { return released; });
        return 0;
    };
    const std::string source = Fixture("bits1_1000x700_g4.tif", "big.tif");
    m_thread.RequestHalfTiff(source, kNow);
    {
        std::unique_lock lock(mutex);
        // The test waits until the worker is inside the load reading, so the next two requests are
        // queued behind a running one.
        cond.wait(lock, [&] { return entered; });
    }
    m_thread.RequestHalfTiff(source, kNow);
    m_thread.RequestHalfTiff(source, 0);
    // Quit runs on its own thread because the running request is released only after Quit has
    // emptied the queue.
    std::thread quitter([this] { m_thread.Quit(); });
    // The running request goes on only once the queue is emptied.
    while (m_thread.QueuedCount() != 0)
        std::this_thread::yield();
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    cond.notify_all();
    quitter.join();

    const auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    // One trace counts both dropped requests, and the stopped request adds none.
    EXPECT_EQ(traces[0].text, "Dropped 2 TIFF scaling requests.");
    EXPECT_EQ(traces[0].logLevel, 3);
    EXPECT_EQ(traces[0].traceLevel, 3);
    // Only big.tif remains, so neither a half-size file nor a temporary file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_sDir), std::filesystem::directory_iterator()), 1);
}
