// The MPT17x camera readers: six models with one read situation. The three-lens models show
// their own picture; the family answers with its family identifier where the models name
// themselves, which chooses their device interface.
#include "plugins/common/CameraFamily.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner MPT17x", "MPT17x.so");

namespace {

class MPT17x : public plugins::CameraFamily {
public:
    GwString GetFamilyID() const override { return "MPT17x"; }
    GwString GetScannerType() const override { return "17"; }
    GwString GetMostDetailedID() const override { return GetFamilyID(); }

protected:
    DXP_PLUGIN_BITMAP("MPT17x/SCANNER")
};

// A model: it names itself to the device-interface choice, and every model reads the same, 30 mm
// of reading field at up to 15000 frames.
template <const char* Name>
class NamedModel : public MPT17x {
public:
    GwString GetMostDetailedID() const override { return Name; }

protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return plugins::FillReadSituation(info, DXPReadSituationInfo(0.5, 0, 0, 0, 15000, 1, 30),
                                          {{0.2, 69, 87}, {0.35, 64, 96}, {0.5, 58, 106}});
    }
};

// The three-lens models share the three-lens picture (MPT174-3L has none of its own).
template <const char* Name>
class ThreeLensModel : public NamedModel<Name> {
protected:
    DXP_PLUGIN_BITMAP("MPT17x/MPT172_3L")
};

constexpr char kMPT175[] = "MPT175";
constexpr char kMPT172[] = "MPT172";
constexpr char kMPT172_3L[] = "MPT172-3L";
constexpr char kMPT170_3L[] = "MPT170-3L";
constexpr char kMPT174[] = "MPT174";
constexpr char kMPT174_3L[] = "MPT174-3L";

using MPT175 = NamedModel<kMPT175>;
using MPT172 = NamedModel<kMPT172>;
using MPT172_3L = ThreeLensModel<kMPT172_3L>;
using MPT170_3L = ThreeLensModel<kMPT170_3L>;
using MPT174 = NamedModel<kMPT174>;
using MPT174_3L = ThreeLensModel<kMPT174_3L>;

}  // namespace

DXP_REGISTER_MODEL(MPT175, "MPT175");
DXP_REGISTER_MODEL(MPT172, "MPT172");
DXP_REGISTER_MODEL(MPT172_3L, "MPT172-3L");
DXP_REGISTER_MODEL(MPT170_3L, "MPT170-3L");
DXP_REGISTER_MODEL(MPT174, "MPT174");
DXP_REGISTER_MODEL(MPT174_3L, "MPT174-3L");
