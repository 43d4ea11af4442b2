// Refused: a marker but no version block. Its creator must never register.
#include "readerbasis/tests/plugins/RbtModel.h"

DXP_PLUGIN_MARKER();

namespace {
class RbtRefused : public RbtModel {};
}  // namespace

DXP_REGISTER_MODEL(RbtRefused, "REFUSED_NOVERSION");
