/*
 * Checks that the tools' start-up step fills named rows of the page function table with the
 * expected callbacks. It also checks that SetPageCallback refuses a null name or a name the table
 * lacks, and that a second start-up step puts back a row overwritten in between.
 */
#include "tools/ToolCallbacks.h"
#include "pages/PageFuncDesc.h"
#include "tools/CIOMonitoring.h"
#include "views/ViewCallbacks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Searches the table up to its row with a null name, giving nullptr for a name it lacks.
GwCallbackFunc rowOf(const char* name)
{
    for (const GwFuncDesc* row = g_PageFuncDesc; row->name; ++row)
        if (std::strcmp(row->name, name) == 0)
            return row->func;
    return nullptr;
}

// Serves only as an address unlike that of any real callback.
int marker(GwCore*, GwEvent*, const GwUD&)
{
    return 42;
}

}  // namespace

// Every name the start-up step fills stands in the page table; a name it lacks changes nothing.
TEST(ToolCallbacks, EveryNameTheStartUpStepFillsIsARowOfThePageTable)
{
    EXPECT_TRUE(tools::RegisterToolCallbacks());
    EXPECT_EQ(rowOf("CIOMonitoring::Show_CB"), &SharedShow_CB);
    EXPECT_EQ(rowOf("CAlignmentCheck::Show_CB"), &SharedShow_CB);

    EXPECT_FALSE(SetPageCallback("CIOMonitoring::Show", &marker));
    EXPECT_FALSE(SetPageCallback(nullptr, &marker));
    EXPECT_EQ(rowOf("CIOMonitoring::Show_CB"), &SharedShow_CB);
    ASSERT_TRUE(SetPageCallback("CIOMonitoring::Hide_CB", &marker));
    EXPECT_EQ(rowOf("CIOMonitoring::Hide_CB"), &marker);
    // Registering again puts Hide_CB back over the marker.
    EXPECT_TRUE(tools::RegisterToolCallbacks());
    EXPECT_EQ(rowOf("CIOMonitoring::Hide_CB"), &CIOMonitoring::Hide_CB);
}
