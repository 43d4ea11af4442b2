#pragma once
// A test whose outside peer (a program or library of the install lists) is missing: skipped on a
// developer's machine, saying what is missing, but failed under CI (CI=true), where the install
// lists must have brought every peer. What the kernel forbids is no missing peer: skip that plainly.
//
//   if (xvfb.isEmpty())
//       DXP_MISSING_PEER("xvfb-run is not installed");

#include <cstdlib>
#include <cstring>

namespace testpaths {

inline bool RunningUnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace testpaths

// A macro, as GTEST_SKIP and GTEST_FAIL return from the test body.
#define DXP_MISSING_PEER(why)                                                                                          \
    do {                                                                                                               \
        if (::testpaths::RunningUnderCi())                                                                             \
            GTEST_FAIL() << (why) << " (CI=true: every peer of the tests must be installed)";                          \
        GTEST_SKIP() << (why);                                                                                         \
    } while (0)
