#include "platform/SafePath.h"

#include <gtest/gtest.h>

TEST(SafePath, JoinsOnlyPlainNames)
{
    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    const Case cases[] = {
        {{"DevDescr", "DXP73x", "DXP73x.prf"}, "/opt/dxp/DevDescr/DXP73x/DXP73x.prf"},
        {{"statrepo.ini"}, "/opt/dxp/statrepo.ini"},
        {{"DevDescr", "..", "secret"}, ""},
        {{"DevDescr", "../../etc"}, ""},
        {{"a\\b"}, ""},
        {{"."}, ""},
        {{""}, ""},
        {{std::string("a\0b", 3)}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::joinPlainNames("/opt/dxp", c.names), c.expected) << c.names.size();
    EXPECT_EQ(platform::joinPlainNames("/opt/dxp/", {"x"}), "/opt/dxp/x");
    EXPECT_EQ(platform::joinPlainNames("", {"x"}), "");
}
