#pragma once
// Common set-up of the kit's tests: the driver on with a manual clock, the default manager empty.

#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"

#include <gtest/gtest.h>

inline GwString kitTestData(const char* name)
{
    return GwString(testpaths::Join(DXP_SOURCE_DIR, "/kit/tests/data/")) + name;
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GwTest::enable();
        gw_def_mgr()->reset();
    }
    void TearDown() override
    {
        gw_def_mgr()->reset();
        GwTest::disable();
    }
};
