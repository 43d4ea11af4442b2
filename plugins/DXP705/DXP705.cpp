// The DXP705 line scanner: family and model in one class. Its code search runs between the
// device's two search settings, and its assistant goes on to the focus after a read situation.
#include "devicelink/CDevRepoIf.h"
#include "plugins/common/PluginSkeleton.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner DXP705", "DXP705.so");

namespace {

using plugins::OnFrequencyGrid;

constexpr const char* kSearchMode = "13";
constexpr const char* kSearchOn = "3ADS2";
constexpr const char* kSearchOff = "3ADS5";

class DXP705 : public plugins::PluginFamily<DXPReaderBasis> {
public:
    GwString GetFamilyID() const override { return "DXP705"; }
    GwString GetScannerType() const override { return "70"; }
    GwString GetHelpSubdir() const override { return "Help\\Devices\\DXP_xxx\\DXPX_715_705\\DXP_705"; }
    GwString GetValidSoftwareVersion() const override { return "0.10"; }
    GwString GetEnabledOPModes() const override { return "OP_MODES: 11,12,13,14,15,1J,1K"; }
    int GetSupportedStartTriggerMask() const override { return 0x11F; }
    bool SupportsAutosetup() const override { return false; }

    bool SetScanFrequency(long frequency) override
    {
        return OnFrequencyGrid(frequency, 600, 1200, 100) && SetScanFrequencyWithLKSx(frequency);
    }

    // The base's search over the focus positions, with the device's search setting on around it.
    // The device stays in the search mode; the host's next step switches modes itself.
    bool DoFindCode(GwString& codeName, int& cl, GwString& content) override
    {
        SearchSetting(kSearchOn);
        const bool found = DXPReaderBasis::DoFindCode(codeName, cl, content);
        SearchSetting(kSearchOff);
        return found;
    }

    GwString GetNextView(const GwString&, const GwString& nextView) override
    {
        return nextView == "ReadSituationSCA" || nextView == "ReadSituationAPA" ? GwString("AutoFocus") : GwString();
    }

    bool InitConfigurationMap() override
    {
        return AddConfigurationLists({
            {"LKF",
             {"0400", "0419", "0473", "0527", "0579", "0638", "0700", "0808", "0915", "1029", "1172", "1360", "1546",
              "1775", "2055", "2200"}},
            {"LKS", {"6", "7", "8", "9", ":", ";", "<"}},
            {"LKV", {"2", "3", "4"}},
        });
    }

protected:
    DXP_PLUGIN_BITMAP("DXP705/SCANNER")
    bool InitCodeTypeMap() override { return AddEightCodeTypes(); }
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return plugins::FillReadSituation(info, DXPReadSituationInfo(1.0, 10.4, 40, 600, 1200, 100, 56),
                                          {{0.3, 500, 1600}, {0.35, 500, 1900}, {0.5, 500, 2200}});
    }

private:
    // Replies and failures do not matter: the search runs either way.
    void SearchSetting(const char* command)
    {
        if (CDevRepoIf* device = GetDeviceInterface())
            device->change_scanner_mode(kSearchMode);
        DriverWriteReadFramed(command);
    }
};

}  // namespace

DXP_REGISTER_MODEL(DXP705, "DXP705");
