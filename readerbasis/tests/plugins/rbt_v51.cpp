// Refused: the version "V 5.1" does not begin with "V 5.2". Its creator must never register.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK_AS("V 5.1", "Wrong version (test)", "rbt_v51.so");

namespace {
class RbtRefused : public RbtModel {};
}  // namespace

DXP_REGISTER_MODEL(RbtRefused, "REFUSED_V51");
