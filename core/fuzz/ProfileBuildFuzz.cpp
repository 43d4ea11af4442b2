// Fuzz target: a parameter profile of any content is built into a repository. Messages are
// recorded by the kit's test driver instead of being shown. The file lives in the temporary folder.

#include "core/EwRepository.h"
#include "core/ScanRepoBuilder.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "kit/fuzz/FuzzBoxes.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDriveBoxes();
    static QTemporaryDir dir;
    static const QString path = dir.filePath("fuzz.prf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    ScanRepoBuilder builder;
    builder.SetCommandTextFile(DXP_SOURCE_DIR "/data/cmdtxt.ngw");
    const std::unique_ptr<EwRepository> repo = builder.build_repo(GwString::fromQString(path));
    (void)repo->size();
    GwTest::reset();
    return 0;
}
