/*
 * Compares platform::localIPv4Addresses with the IPv4 addresses that iproute2's one-line listing
 * gives for interfaces that are up.
 */
#include "platform/NetworkInterfaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

// The list agrees with what iproute2 reports for the interfaces that are up, loopback left out.
TEST(NetworkInterfaces, LocalAddressesAgreeWithIproute)
{
    std::FILE* pipe = ::popen("/usr/sbin/ip -4 -o addr show up 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> expected;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        const auto inet = text.find(" inet ");
        if (inet == std::string::npos)
            continue;
        const auto begin = inet + 6;
        const std::string address = text.substr(begin, text.find('/', begin) - begin);
        // rfind at position 0 is a prefix test, so every 127.x.x.x address is left out.
        if (address.rfind("127.", 0) != 0)
            expected.insert(address);
    }
    // The shell reports a missing ip program as a non-zero exit, which pclose returns.
    ASSERT_EQ(::pclose(pipe), 0) << "iproute2 (/usr/sbin/ip) is missing";
    const auto addresses = platform::localIPv4Addresses();
    EXPECT_EQ(std::set<std::string>(addresses.begin(), addresses.end()), expected);
    // Equal sizes show that the list holds no address twice.
    EXPECT_EQ(std::set<std::string>(addresses.begin(), addresses.end()).size(), addresses.size());
}
