// A version that continues after "V 5.2" passes; its models serve the lookup tests.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK_AS("V 5.20", "Lookup models (test)", "rbt_v520.so");

namespace {
class RbtAbc : public RbtModel {};
}  // namespace

DXP_REGISTER_MODEL(RbtAbc, "ABC12");
DXP_REGISTER_MODEL(RbtAbc, "ABC1X");
