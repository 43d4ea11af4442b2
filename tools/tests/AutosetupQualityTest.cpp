// The auto-setup's judgement of a reading by the quality the device reports.

#include "tools/ReadingSetupWizards.h"

#include <gtest/gtest.h>

// Each case pairs a device reply with whether ReadingIsGood must accept it.
TEST(AutosetupQuality, TheQualityAfterCSDecidesDroppingLeadingCharactersWhileAnUnderscoreRemains)
{
    struct Case {
        const char* reply;
        bool good;
    };
    // CS=_65 and CS=020 pass while CS=019, CS=65, CS=__7, an underscore inside the digits and a
    // reply without CS all fail.
    const Case cases[] = {
        {"TT=10ms CS=_65 PO=1", true}, {"TT=10ms CS=1_2 PO=1", false}, {"TT=10ms CS=65", false},
        {"TT=10ms CS=020", true},      {"TT=10ms CS=019", false},      {"TT=10ms CP=100", false},
        {"TT=10ms CS=__7", false},     {"TT=10ms CS=100", true},
    };
    // The reply is streamed after the check so that a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(CFuncAutosetup::ReadingIsGood(c.reply), c.good) << c.reply;
}
