/*
 * Tests DXPApplication's callback tables, its connection cleanup and its static entry points
 * without an instance. TestApplication counts _CleanupOnException calls and returns no popup
 * callback. First, Second and Third log each call in g_calls, so a test can check which callbacks
 * ran and in which order. SetUp clears the log and initialises the application before each test.
 */
#include "core/DXPApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared call log; SetUp and the tests clear it before each check.
std::vector<std::string> g_calls;

int First(const GwString& t) { g_calls.push_back("first:" + t.str()); return 0; }
int Second(const GwString& t) { g_calls.push_back("second:" + t.str()); return 0; }
int Third(const GwString& t) { g_calls.push_back("third:" + t.str()); return 0; }

class TestApplication : public DXPApplication {
public:
    // Counts calls of the override, which the static CleanupOnException reaches through the
    // instance.
    int cleanups = 0;

protected:
    DXPPopupCallback GetOpenPopupCallback() override { return nullptr; }
    void _CleanupOnException() override { ++cleanups; }
};

// Stands in for the device layer's connection: it withdraws itself when destroyed.
struct FakeConnection {
    // Counts deletions made through DeleteFake, to show which connections the cleanup deleted.
    static int deleted;
};
int FakeConnection::deleted = 0;

// Installed as the connection deleter; the pointer is cast back because the object is a
// FakeConnection and not a real connection.
void DeleteFake(CDevConnection* connection)
{
    ++FakeConnection::deleted;
    delete reinterpret_cast<FakeConnection*>(connection);
}

class DXPApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        m_app.InitApplication();
    }
    TestApplication m_app;
};

}  // namespace

TEST_F(DXPApplicationTest, DispatchCallsInSlotOrderAndCounts)
{
    // With no callback registered, dispatch calls nothing and returns 0.
    EXPECT_EQ(DXPApplication::DispatchReceive_CB("x"), 0);
    ASSERT_TRUE(m_app.AddReceive_CB(First));
    ASSERT_TRUE(m_app.AddReceive_CB(Second));
    // The result is the number of callbacks called.
    EXPECT_EQ(DXPApplication::DispatchReceive_CB("11"), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:11", "second:11"}));

    // A removal in front lets a newer callback take the earlier slot.
    g_calls.clear();
    ASSERT_TRUE(m_app.RemoveReceive_CB(First));
    ASSERT_TRUE(m_app.AddReceive_CB(Third));
    DXPApplication::DispatchReceive_CB("t");
    // Third took First's freed slot, so it now runs before Second.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"third:t", "second:t"}));
    // A second removal finds nothing and returns false.
    EXPECT_FALSE(m_app.RemoveReceive_CB(First));
}

TEST_F(DXPApplicationTest, CallbackIsNeverRegisteredTwice)
{
    // Member pointers let one loop run the same check on the receive table and the send table.
    for (auto add : {&DXPApplication::AddReceive_CB, &DXPApplication::AddSend_CB}) {
        m_app.InitApplication();
        g_calls.clear();
        ASSERT_TRUE((m_app.*add)(First));
        ASSERT_TRUE((m_app.*add)(Second));
        // Adding a callback that is already registered still returns true.
        ASSERT_TRUE((m_app.*add)(Second));
        // Removing the one in front and adding the other again must not make it run twice.
        if (add == &DXPApplication::AddReceive_CB)
            m_app.RemoveReceive_CB(First);
        else
            m_app.RemoveSend_CB(First);
        ASSERT_TRUE((m_app.*add)(Second));
        const int called = add == &DXPApplication::AddReceive_CB ? DXPApplication::DispatchReceive_CB("a")
                                                                  : DXPApplication::DispatchSend_CB("a");
        EXPECT_EQ(called, 1);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"second:a"}));
    }
}

TEST_F(DXPApplicationTest, FullTableIsRefusedAndCounted)
{
    // Ten distinct callbacks from a template, then one more.
    static std::vector<int> hits(11, 0);
    // Each index instantiates a separate capture-free lambda and so gives a distinct function;
    // decltype(index)::value selects its hits slot.
    auto add = [this](auto index) {
        return m_app.AddReceive_CB([](const GwString&) { ++hits[decltype(index)::value]; return 0; });
    };
    auto addAll = [&]<size_t... I>(std::index_sequence<I...>) {
        return std::vector<bool>{add(std::integral_constant<size_t, I>{})...};
    };
    // Eleven adds against a table that the test expects to take ten.
    const std::vector<bool> results = addAll(std::make_index_sequence<11>{});
    EXPECT_EQ(std::count(results.begin(), results.end(), true), 10);
    EXPECT_FALSE(results.back());
    EXPECT_EQ(m_app.RefusedCallbacks(), 1);
    EXPECT_EQ(DXPApplication::DispatchReceive_CB("x"), 10);
    // The refused eleventh callback never runs.
    EXPECT_EQ(hits[10], 0);
}

TEST_F(DXPApplicationTest, CleanupNeverDeletesAConnectionThatIsGone)
{
    DXPApplication::SetConnectionDeleter(DeleteFake);
    FakeConnection::deleted = 0;

    DXPApplication::CleanupOnException();
    EXPECT_EQ(m_app.cleanups, 1);
    EXPECT_EQ(FakeConnection::deleted, 0);

    auto* gone = reinterpret_cast<CDevConnection*>(new FakeConnection);
    DXPApplication::TellConnection(gone);
    DXPApplication::ForgetConnection(gone);  // as its destructor does
    // The connection was forgotten before its deletion, so the cleanup below must not delete it
    // again.
    delete reinterpret_cast<FakeConnection*>(gone);
    DXPApplication::CleanupOnException();
    EXPECT_EQ(FakeConnection::deleted, 0);

    auto* current = reinterpret_cast<CDevConnection*>(new FakeConnection);
    DXPApplication::TellConnection(current);
    // Forgetting a different pointer leaves the current connection in place.
    DXPApplication::ForgetConnection(reinterpret_cast<CDevConnection*>(&m_app));  // another object: no effect
    DXPApplication::CleanupOnException();
    EXPECT_EQ(FakeConnection::deleted, 1);
    EXPECT_EQ(DXPApplication::Connection(), nullptr);
    // The first cleanup cleared the connection, so a second cleanup deletes nothing.
    DXPApplication::CleanupOnException();
    EXPECT_EQ(FakeConnection::deleted, 1);
    DXPApplication::SetConnectionDeleter(nullptr);
}

TEST(DXPApplicationLifetime, DispatchWithoutApplicationDoesNothing)
{
    // A plain TEST creates no application, so the static calls have no instance to reach.
    EXPECT_EQ(DXPApplication::Instance(), nullptr);
    EXPECT_EQ(DXPApplication::DispatchSend_CB("x"), 0);
    EXPECT_EQ(DXPApplication::OpenPopup_CB(), nullptr);
}
