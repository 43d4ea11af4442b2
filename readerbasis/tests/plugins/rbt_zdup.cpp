// Registers "DXP731" a second time: the first plug-in's creator stays, also after this one is freed.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("Duplicate model (test)", "rbt_zdup.so");

namespace {
class RbtDuplicate : public RbtModel {
public:
    GwString GetScannerType() const override { return "duplicate"; }
};
}  // namespace

DXP_REGISTER_MODEL(RbtDuplicate, "DXP731");
