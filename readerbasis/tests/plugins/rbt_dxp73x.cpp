// The demo family "DXP73x": three models with eight code types and a picture. It also tells the
// tests which callback guard it sees, to prove that host and plug-in share one core.
#include "readerbasis/tests/plugins/RbtModel.h"
#include "views/GwView.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DXP73x family (test)", "rbt_dxp73x.so");

namespace {

class RbtDxp73x : public RbtModel {
protected:
    DXP_PLUGIN_BITMAP("rbt/dxp73x.png")
    bool InitCodeTypeMap() override
    {
        return AddCodeType(new DXPCodabar) && AddCodeType(new DXPEAN) && AddCodeType(new DXPCode128) &&
               AddCodeType(new DXPCode39) && AddCodeType(new DXP25Interleaved) && AddCodeType(new DXPEAN128) &&
               AddCodeType(new DXPUPC) && AddCodeType(new DXPCode93);
    }
};

}  // namespace

DXP_REGISTER_MODEL(RbtDxp73x, "DXP730");
DXP_REGISTER_MODEL(RbtDxp73x, "DXP731");
DXP_REGISTER_MODEL(RbtDxp73x, "DXP732");

extern "C" __attribute__((visibility("default"))) const void* RbtCallbackGuardAddress()
{
    return &GwView::_CBactive;
}
