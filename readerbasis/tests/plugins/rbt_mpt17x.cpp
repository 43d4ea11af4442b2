// The family "MPT17x" in a subfolder: two models that name their own device interface.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("MPT17x family (test)", "rbt_mpt17x.so");

namespace {

class RbtMpt17x : public RbtModel {
public:
    GwString GetFamilyID() const override { return "MPT17x"; }
    GwString GetScannerType() const override { return "17"; }
    // The three-line models share the family's interface; the name says which one was asked for.
    GwString GetMostDetailedID() const override { return "MPT17x"; }
};

}  // namespace

DXP_REGISTER_MODEL(RbtMpt17x, "MPT175");
DXP_REGISTER_MODEL(RbtMpt17x, "MPT172-3L");
