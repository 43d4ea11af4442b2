// Fuzz target: a device's reading reply of any content ("2TT") judged by the model base, against
// the limit 0 and the base's own. A judged reading hands out only what stands in the reply.
//
//   build/fuzz/readerbasis/ReadingFuzz -max_total_time=300

#include "kit/GwTest.h"
#include "readerbasis/DXPReaderBasis.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The least model with the code types of a line scanner.
class FuzzModel : public DXPReaderBasis {
public:
    FuzzModel()
    {
        AddCodeType(new DXPCode128);
        AddCodeType(new DXPCode39);
        AddCodeType(new DXPEAN);
    }
    GwString GetFamilyID() const override { return "DXP73x"; }
    GwString GetScannerType() const override { return "73"; }
    GwString GetHelpSubdir() const override { return "fuzz"; }
    GwString GetValidSoftwareVersion() const override { return "0.31"; }
    GwString GetEnabledOPModes() const override { return "OP_MODES: 11"; }
    int GetSupportedStartTriggerMask() const override { return 1; }
    bool SetScanFrequency(long) override { return true; }

protected:
    GwBitmapHandle GetBitmapHandle() override { return {}; }
    bool InitCodeTypeMap() override { return true; }
    bool GetReadSituationInfo(DXPReadSituationInfo&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "ReadingFuzz";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    (void)platform;
    GwTest::enable();
    static FuzzModel model;

    const GwString reply(std::string(reinterpret_cast<const char*>(data), size));
    for (int limit : {0, model.GetGoodnessLowerLimit()}) {
        GwString code, cp, cl, cs, content, message;
        if (model.GoodRead(reply, code, cp, cl, cs, content, message, limit)) {
            check(message.isEmpty() && !code.isEmpty());
            check(cp.length() <= 3 && cl.length() <= 2 && cs.length() <= 3);
            check(reply.contains(content));
        }
    }
    GwTest::reset();
    return 0;
}
