// One ICMP echo to this machine's loopback address.
#include "devicelink/CPing.h"

#include <gtest/gtest.h>

TEST(CPing, LoopbackAnswers)
{
    CPing ping;
    // NoSocket means neither kind of ICMP socket could be opened, which is a property of the
    // system, so the test skips instead of failing.
    const CPing::Result result = ping.Ping("127.0.0.1");
    if (result == CPing::Result::NoSocket)
        GTEST_SKIP() << "this system allows neither an ICMP datagram socket nor a raw socket: " << ping.LastError();
    EXPECT_EQ(result, CPing::Result::Answered) << ping.LastError();
    // Execute is the boolean form of the same exchange; after a success LastError must be empty.
    EXPECT_TRUE(ping.Execute("127.0.0.1"));
    EXPECT_TRUE(ping.LastError().isEmpty());
}

TEST(CPing, EmptyHostFailsWithoutSending)
{
    CPing ping;
    // An empty host is rejected as UnknownHost before any packet is sent, and LastError says why.
    EXPECT_EQ(ping.Ping(""), CPing::Result::UnknownHost);
    EXPECT_FALSE(ping.Execute(""));
    EXPECT_FALSE(ping.LastError().isEmpty());
}
