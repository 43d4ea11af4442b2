// The search thread against a small tree: hits and progress arrive as queued calls on the owner's
// thread, and a walk held up past the wait is left to end alone without reaching its owner.

#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/SearchThread.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each SetUp builds a fresh temp tree with two hour folders, 10 and 11, under ctrl/2023/11/03.
// Each folder holds one XML whose file name and trayindex carry "123", so a search for that
// pattern has exactly two files to find.
class SearchThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        for (const char* hour : {"10", "11"}) {
            fs::create_directories(m_sDir + "/ctrl/2023/11/03/" + hour);
            basetest::WriteFileBytes(m_sDir + "/ctrl/2023/11/03/" + hour + "/ctrl_20231103" + hour + "0000000123.xml",
                                    "<camera><image><trayindex>123</trayindex></image></camera>");
        }
    }
    void TearDown() override { fs::remove_all(m_sDir); }
    // The search points at the ctrl folder with pattern "123". Its remaining of 10 is more than
    // the two files present, so that limit does not cut this search short.
    imagesearch::CSearchRequest Request() const
    {
        imagesearch::CSearchRequest request;
        request.pattern = "123";
        request.folder = m_sDir + "/ctrl";
        request.tunnel = "Demo";
        request.remaining = 10;
        return request;
    }

    std::string m_sDir;
};

TEST_F(SearchThreadTest, HitsAndProgressComeBackOnTheOwnersThread)
{
    // The owner is made on the test's thread. Each callback checks that it runs on the owner's
    // thread, and the flag stays false once any call arrives elsewhere.
    QObject owner;
    std::vector<std::string> progress;
    std::vector<imagesearch::CSearchHit> hits;
    bool answered = false, onOwnersThread = true;
    CSearchThread thread(&owner,
                         [&](std::vector<imagesearch::CSearchHit> h) {
                             onOwnersThread = onOwnersThread && QThread::currentThread() == owner.thread();
                             hits = std::move(h);
                             answered = true;
                         },
                         [&](const std::string& folder) {
                             onOwnersThread = onOwnersThread && QThread::currentThread() == owner.thread();
                             progress.push_back(folder);
                         });
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.Search(Request()));
    // Hits and progress come back as queued calls, so they run only while ProcessUntil pumps the
    // event loop. The wait ends when the hits callback sets answered.
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return answered; }));
    EXPECT_TRUE(onOwnersThread);
    ASSERT_EQ(hits.size(), 2u);
    // The token is the part of the 11 o'clock file's name between "ctrl_" and ".xml", so the
    // second hit is that later hour folder.
    EXPECT_EQ(hits[1].m_sToken, "20231103110000000123");
    // One progress call for each hour folder walked.
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_TRUE(thread.Finish(std::chrono::milliseconds(5000)));
    // Once Finish has ended the thread, a further Search is refused.
    EXPECT_FALSE(thread.Search(Request()));
}

TEST_F(SearchThreadTest, AWalkHeldUpPastTheWaitIsLeftToEndWithoutItsOwner)
{
    // Shared with the walk left behind, which may outlive this test.
    auto release = std::make_shared<std::atomic<bool>>(false), entered = std::make_shared<std::atomic<bool>>(false);
    // The counter is bumped by both callbacks, so any hit or progress call that reaches this test
    // after its owner is gone would make it non-zero.
    std::atomic<int> answers {0};
    {
        auto owner = std::make_unique<QObject>();
        auto thread = std::make_unique<CSearchThread>(owner.get(), [&](auto) { ++answers; }, [&](const std::string&) { ++answers; });
        // The hook runs in the walk before each folder. It marks entered and then blocks until
        // release is set, so the walk stays held inside its first folder for as long as the test
        // needs.
        thread->m_beforeFolder = [release, entered] {
            *entered = true;
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(thread->Search(Request()));
        // Waiting for entered makes sure the walk is really held before the short Finish below.
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return entered->load(); }));
        // With the walk still blocked, a 50 ms wait cannot see the thread end, so Finish reports
        // false.
        EXPECT_FALSE(thread->Finish(std::chrono::milliseconds(50)));
        // The thread object goes first and then its owner, both while the walk is still blocked.
        // The release below then lets the walk run on with neither of them left.
        thread.reset();
        owner.reset();
    }
    *release = true;
    // Whatever the thread still posts goes nowhere; the loop runs on to give it the chance.
    pdtest::ProcessUntil([] { return false; }, 300);
    EXPECT_EQ(answers, 0);
}

}  // namespace
