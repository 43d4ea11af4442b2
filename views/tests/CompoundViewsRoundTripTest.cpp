// Every compound view bound in one view: the repository's values shown by lesen and stored back by
// speichern arrive unchanged.

#include "CompoundFixture.h"

#include "views/EwCodeViews.h"
#include "views/EwNumberViews.h"
#include "views/EwSpreadViews.h"

namespace {

// Binds one view of every compound class to its container on the compound test dialog, with
// constructor arguments where the class takes them, then sets each value, reads it into the
// widgets, resets the repository and stores back what each view gives.
TEST_F(CompoundTest, ViewReadsAndStoresEveryCompoundParameter)
{
    // One value per bound container; the same table feeds the setting, the reset to defaults and
    // the final comparison.
    const std::pair<const char*, const char*> values[] = {
        {"COaC", "1414243444546"}, {"TDwh", "41420D20"}, {"SZH", "2"},        {"CNR", "A5"},
        {"RKF", "1AB"},            {"RKH", "0AABBCCDD"}, {"GWI", "10.0.0.7"}, {"ADW", "231"},
        {"TDwG", "2.50"},          {"LTD", "125"},       {"IAC", "40"},       {"DGA", "90"},
        {"FLV", "125"},            {"SPB", "START"},     {"SPH", "HEAD"},     {"TFH", "TAIL"},
    };
    bind<EwCOxC_Ctrl>("COaC");
    bind<EwCharArrayCtrl>("TDwh");
    bind<EwDecoderToggle>("SZH");
    bind<EwToggleHexByte>("CNR");
    bind<EwRKFCont>("RKF");
    bind<EwRKHCont>("RKH");
    bind<EwDotListCont>("GWI");
    bind<EwComboBoxArray>("ADW");
    bind<EwComboDotList>("TDwG", " : ");
    bind<EwSplittedCtrlVw>("LTD", 60, 1);
    bind<EwSliderCont>("IAC");
    bind<EwDegreeEdit>("DGA", 0.0, 0.5);
    bind<EwReadOnlyFloat>("FLV");
    // The three chained labels are linked both ways, start to header to tail, before any value is
    // read.
    auto* start = bind<EwChainedLabel>("SPB", "SPB_title", 5, 300, "", "");
    auto* header = bind<EwChainedLabel>("SPH", "SPH_title", 5, 300, "", "");
    auto* tail = bind<EwChainedLabel>("TFH", "TFH_title", 5, 300, "", "");
    start->SetSuccessor(header);
    header->SetPredecessor(start);
    header->SetSuccessor(tail);
    tail->SetPredecessor(header);

    // Gives TDwG's list an entry in the " : " form its view was bound with, to match the value
    // "2.50".
    child("TDwG")->add_item("2 : 50");
    for (const auto& [name, value] : values)
        ASSERT_TRUE(m_pRepository->set_value(name, value, false)) << name;
    ASSERT_TRUE(m_view->lesen());
    EXPECT_EQ(child("SPH")->text(), "HEAD");
    // The stored 90 shows as 45, so DGA's value() has to turn the shown number back into 90 for
    // the round trip to hold.
    EXPECT_EQ(child("DGA")->text(), "45");
    // Resets every parameter to its default, so the last loop passes only if each view wrote its
    // shown value back.
    for (const auto& [name, value] : values)
        m_pRepository->set_value(name, m_pRepository->Default(name, false), false);
    // What each compound view gives back is the value it showed.
    for (EwCtrlVw* ctrlVw : *m_view->GetCtrlArray())
        ASSERT_TRUE(m_pRepository->set_value(ctrlVw->DataBaseID(), ctrlVw->value(), false)) << ctrlVw->id().str();
    for (const auto& [name, value] : values)
        EXPECT_EQ(m_pRepository->value(name, false), value) << name;
}

}  // namespace
