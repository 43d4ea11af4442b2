// Refused: the version "V5.2" does not begin with "V 5.2". Its creator must never register.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK_AS("V5.2", "Wrong version (test)", "rbt_v52nospace.so");

namespace {
class RbtRefused : public RbtModel {};
}  // namespace

DXP_REGISTER_MODEL(RbtRefused, "REFUSED_V52NOSPACE");
