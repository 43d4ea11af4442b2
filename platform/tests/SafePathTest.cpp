/*
 * Checks three helpers. joinPlainNames builds a path under a base only from plain names and gives
 * "" for anything else. isBeneath judges, after following links, whether a path, existing or not,
 * lies inside a root. splitVirtualPath splits on slashes, dropping empty parts.
 */
#include "platform/SafePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

TEST(SafePath, JoinsOnlyPlainNames)
{
    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    // Refused: "..", ".", the empty name, any name holding a separator of either kind, a NUL, a
    // newline or another control byte. Accepted: "...", leading dots, spaces and UTF-8 bytes.
    const Case cases[] = {
        {{"DevDescr", "DXP73x", "DXP73x.prf"}, "/opt/dxp/DevDescr/DXP73x/DXP73x.prf"},
        {{"statrepo.ini"}, "/opt/dxp/statrepo.ini"},
        {{"DevDescr", "..", "secret"}, ""},
        {{"DevDescr", "../../etc"}, ""},
        {{"a\\b"}, ""},
        {{"."}, ""},
        {{""}, ""},
        {{std::string("a\0b", 3)}, ""},
        {{"a\nb"}, ""},
        {{"\x01"}, ""},
        {{"...", ".hidden", "a b", "\xc3\xa4.jpg"}, "/opt/dxp/.../.hidden/a b/\xc3\xa4.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::joinPlainNames("/opt/dxp", c.names), c.expected) << c.names.size();
    // A trailing slash on the base is not doubled, and an empty base refuses every join.
    EXPECT_EQ(platform::joinPlainNames("/opt/dxp/", {"x"}), "/opt/dxp/x");
    EXPECT_EQ(platform::joinPlainNames("", {"x"}), "");
}

TEST(SafePath, ContainmentFollowsLinks)
{
    char pattern[] = "/tmp/safepath.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::filesystem::create_directories(dir + "/root/in");
    // "up" leads from inside the root back to its parent, so root/up/x resolves outside.
    std::filesystem::create_directory_symlink(dir, dir + "/root/up");
    // Folders that do not exist yet still count as inside.
    EXPECT_TRUE(platform::isBeneath(dir + "/root", dir + "/root/in/new/deeper"));
    EXPECT_FALSE(platform::isBeneath(dir + "/root", dir + "/root/up/x"));
    // Sharing the root's text as a prefix is not enough.
    EXPECT_FALSE(platform::isBeneath(dir + "/root", dir + "/rootsibling"));
    EXPECT_FALSE(platform::isBeneath("", dir));
    std::filesystem::remove_all(dir);
    // Runs of slashes and a trailing slash leave no empty parts.
    EXPECT_EQ(platform::splitVirtualPath("//a/b//c/"), (std::vector<std::string>{"a", "b", "c"}));
}

// Paths written below the root are judged by the kernel's walk from the opened root; links and ".."
// must give the same answers as resolving the whole path.
TEST(SafePath, ContainmentOfLinksAndDotsBelowTheRoot)
{
    char pattern[] = "/tmp/safepath.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string root = dir + "/root";
    std::filesystem::create_directories(root + "/in/sub");
    std::filesystem::create_directories(dir + "/outside");
    std::filesystem::create_directory_symlink(root + "/in", root + "/absolute-inside");
    std::filesystem::create_directory_symlink("../outside", root + "/relative-out");
    std::filesystem::create_directory_symlink("in/sub", root + "/relative-in");
    std::filesystem::create_directory_symlink(dir + "/outside", root + "/in/absolute-out");
    // A link whose target is missing cannot be resolved, and the cases below count it as outside.
    std::filesystem::create_symlink("missing", root + "/dangling");
    struct Case {
        std::string path;
        bool inside;
    };
    const Case cases[] = {
        {root, true},
        {root + "/", true},
        {root + "//in///sub", true},
        {root + "/in/new/deeper", true},
        {root + "/absolute-inside/sub/new", true},
        {root + "/relative-in/new", true},
        {root + "/in/../in/sub", true},
        {root + "/in/sub/../..", true},
        {root + "/relative-out", false},
        {root + "/relative-out/new", false},
        {root + "/in/absolute-out/new", false},
        {root + "/in/../../outside", false},
        {root + "/../outside/new", false},
        {root + "/dangling", false},
        {root + "/dangling/new", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isBeneath(root, c.path), c.inside) << c.path;
        // Each case is checked again with the root given with a trailing slash, which must not
        // change the answer.
        EXPECT_EQ(platform::isBeneath(root + "/", c.path), c.inside) << c.path << " (root with a slash)";
    }
    std::filesystem::remove_all(dir);
}
