// Fuzz target: "dxpmain.ini" of any content is read, written and read back. Its files, and the
// settings file that the recent lists come from, live in the temporary folder (scripts/fuzz.sh
// puts that in memory: every write of dxpmain.ini is synced to disk).

#include "core/InitMgr.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const GwString path = GwString::fromQString(dir.filePath("dxpmain.ini"));
    static const GwString settingsFile = GwString::fromQString(dir.filePath("config/DXPSetup.ini"));
    QFile file(path.toQString());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    InitMgr settings;
    settings.SetSettingsFile(settingsFile);
    settings.Init(path);
    settings.WriteInitFile();
    InitMgr again;
    again.SetSettingsFile(settingsFile);
    again.Init(path);
    if (again.tool_count() != settings.tool_count() || again.TimeoutNetwork() != settings.TimeoutNetwork())
        __builtin_trap();
    return 0;
}
