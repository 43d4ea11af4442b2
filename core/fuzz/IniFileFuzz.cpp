// Fuzz target: "dxpmain.ini" of any content is read, written and read back.

#include "core/InitMgr.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool isolated = qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    (void)isolated;
    const QString path = dir.filePath("dxpmain.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    InitMgr settings;
    settings.Init(GwString::fromQString(path));
    settings.WriteInitFile();
    InitMgr again;
    again.Init(GwString::fromQString(path));
    if (again.tool_count() != settings.tool_count() || again.TimeoutNetwork() != settings.TimeoutNetwork())
        __builtin_trap();
    return 0;
}
