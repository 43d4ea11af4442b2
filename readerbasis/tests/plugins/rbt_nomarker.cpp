// A good version block but no marker: loaded and freed at once, its creator registered only then.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_VERSION_BLOCK("No marker (test)", "rbt_nomarker.so");

namespace {
class RbtNoMarker : public RbtModel {};
}  // namespace

DXP_REGISTER_MODEL(RbtNoMarker, "NOMARK1");
