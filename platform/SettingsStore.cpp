/*
 * Keeps typed settings values in an ini file through QSettings, one group per store key, with each
 * value's type marked in its text. readRaw, writeRaw and remove are the only calls that open the
 * file. readString, readDword, writeString and writeDword add and check the "dword:", "sz:" and
 * "hex:" markers on top of them. Each call builds a fresh QSettings on the path, so nothing
 * carries over between calls. A missing file or value gives Missing, an unreadable file or failed
 * write AccessDenied, and a value of the other type WrongType.
 */
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUtf8StringView>
#include <QString>

#include <cstdio>

namespace platform {

namespace {

constexpr const char* kDwordPrefix = "dword:";
constexpr const char* kStringPrefix = "sz:";
constexpr const char* kBytesPrefix = "hex:";
// writeDword's %08x always gives exactly eight digits; text with any other digit count reads as a
// string.
constexpr int kDwordHexDigits = 8;

QString toQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString fullName(const std::string& key, const std::string& name)
{
    // For example key "Settings" and name "Width" give "Settings/Width", the value Width in group
    // [Settings].
    return toQt(key) + QLatin1Char('/') + toQt(name);
}

bool isDwordText(const std::string& stored)
{
    // "dword:0000000a" is a DWORD; "dword:a" is not, so it reads back as an ordinary string.
    if (!stored.starts_with(kDwordPrefix))
        return false;
    const std::string digits = stored.substr(std::char_traits<char>::length(kDwordPrefix));
    if (digits.size() != kDwordHexDigits)
        return false;
    return digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

bool isUtf8(const std::string& text)
{
    return QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

size_t prefixLength(const char* prefix)
{
    return std::char_traits<char>::length(prefix);
}

// Texts that are not UTF-8 (a path in another 8-bit encoding) are kept byte for byte as hex.
std::string hexOf(const std::string& bytes)
{
    // For example the bytes 0x41 0xff become "41ff".
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}

bool bytesOfHex(const std::string& hex, std::string* bytes)
{
    // Odd lengths and non-hex characters are refused here, because fromHex itself reports no bad
    // input.
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const QByteArray raw = QByteArray::fromHex(QByteArray(hex.data(), static_cast<qsizetype>(hex.size())));
    bytes->assign(raw.constData(), static_cast<size_t>(raw.size()));
    return true;
}

// Settings kept in an ini file have to reach the disk before the call returns, and a failed write
// has to be reported: QSettings writes through a temporary file and tells its status after sync().
SettingsStatus statusAfterSync(QSettings& settings)
{
    settings.sync();
    // Any status other than NoError, including a format error, is reported as AccessDenied.
    return settings.status() == QSettings::NoError ? SettingsStatus::Ok : SettingsStatus::AccessDenied;
}

}  // namespace

// The default path is worked out once here, so a later change of XDG_CONFIG_HOME does not move an
// existing store.
SettingsStore::SettingsStore(std::string key) : SettingsStore(defaultFilePath(), std::move(key)) {}

SettingsStore::SettingsStore(std::string filePath, std::string key)
    : m_sFilePath(std::move(filePath)), m_sKey(std::move(key))
{
}

std::string SettingsStore::defaultFilePath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return fromQt(base + QStringLiteral("/Norv AG/DXPSetup.ini"));
}

SettingsRead<std::string> SettingsStore::readRaw(const std::string& name) const
{
    SettingsRead<std::string> result;
    const QFileInfo info(toQt(m_sFilePath));
    // A missing file is not an error: the result keeps its default Missing status.
    if (!info.exists())
        return result;
    if (!info.isReadable()) {
        result.status = SettingsStatus::AccessDenied;
        return result;
    }
    QSettings settings(toQt(m_sFilePath), QSettings::IniFormat);
    // A file QSettings cannot parse reads as AccessDenied, not as Missing.
    if (settings.status() != QSettings::NoError) {
        result.status = SettingsStatus::AccessDenied;
        return result;
    }
    const QVariant stored = settings.value(fullName(m_sKey, name));
    if (!stored.isValid())
        return result;
    // A value with commas may come back as a list when the file was edited by hand; rejoin it.
    const QString text = stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(QLatin1Char(','))
                                                                   : stored.toString();
    // The text still carries its type marker; readString and readDword interpret it.
    result.status = SettingsStatus::Ok;
    result.value = fromQt(text);
    return result;
}

SettingsRead<std::string> SettingsStore::readString(const std::string& name, size_t maxBytes) const
{
    SettingsRead<std::string> result = readRaw(name);
    if (!result.ok())
        return result;
    // A DWORD read as a string is refused rather than handed back as its "dword:" text.
    if (isDwordText(result.value)) {
        result.status = SettingsStatus::WrongType;
        result.value.clear();
        return result;
    }
    if (result.value.starts_with(kStringPrefix)) {
        // Only the first marker is removed: a stored "sz:dword:1" reads back as "dword:1".
        result.value.erase(0, prefixLength(kStringPrefix));
    } else if (result.value.starts_with(kBytesPrefix)) {
        std::string bytes;
        // A "hex:" value with bad digits is WrongType, not a partial string.
        if (!bytesOfHex(result.value.substr(prefixLength(kBytesPrefix)), &bytes)) {
            result.status = SettingsStatus::WrongType;
            result.value.clear();
            return result;
        }
        result.value = bytes;
    }
    // With maxBytes 5, values of up to 4 bytes fit; a 5-byte value gives MoreData.
    if (maxBytes > 0 && result.value.size() + 1 > maxBytes) {
        result.status = SettingsStatus::MoreData;
        result.value.clear();
    }
    return result;
}

SettingsRead<uint32_t> SettingsStore::readDword(const std::string& name) const
{
    SettingsRead<uint32_t> result;
    const SettingsRead<std::string> raw = readRaw(name);
    result.status = raw.status;
    if (!raw.ok())
        return result;
    if (!isDwordText(raw.value)) {
        result.status = SettingsStatus::WrongType;
        return result;
    }
    // isDwordText has ensured exactly eight hex digits, so stoul cannot throw and the value fits
    // 32 bits, at most ffffffff.
    result.value = static_cast<uint32_t>(
        std::stoul(raw.value.substr(std::char_traits<char>::length(kDwordPrefix)), nullptr, 16));
    return result;
}

SettingsStatus SettingsStore::writeRaw(const std::string& name, const std::string& stored) const
{
    const QFileInfo info(toQt(m_sFilePath));
    // mkpath also succeeds when the folder chain already exists.
    if (!QDir().mkpath(info.absolutePath()))
        return SettingsStatus::AccessDenied;
    // A value the file holds already is not written again: each write rewrites and syncs the
    // whole file, and the program stores all its settings at once before it starts another
    // program. A file that could not be written still reports so.
    const QFileInfo directory(info.absolutePath());
    // The comparison runs only when the file and its folder look writable, so an unwritable file
    // always goes on to the write and its failure is reported.
    if (info.isWritable() && directory.isWritable()) {
        const SettingsRead<std::string> current = readRaw(name);
        if (current.ok() && current.value == stored)
            return SettingsStatus::Ok;
    }
    QSettings settings(toQt(m_sFilePath), QSettings::IniFormat);
    settings.setValue(fullName(m_sKey, name), toQt(stored));
    return statusAfterSync(settings);
}

SettingsStatus SettingsStore::writeString(const std::string& name, const std::string& value) const
{
    // Non-UTF-8 text is turned to hex first; for example the single byte 0xff is stored as
    // "hex:ff".
    if (!isUtf8(value))
        return writeRaw(name, kBytesPrefix + hexOf(value));
    // For example the text "hex:41" is stored as "sz:hex:41", so that it is not decoded as bytes
    // on reading.
    if (value.starts_with(kDwordPrefix) || value.starts_with(kStringPrefix) || value.starts_with(kBytesPrefix))
        return writeRaw(name, kStringPrefix + value);
    return writeRaw(name, value);
}

SettingsStatus SettingsStore::writeDword(const std::string& name, uint32_t value) const
{
    char text[32];
    // For example 10 becomes "dword:0000000a"; 32 bytes hold the 6-character marker, 8 digits and
    // the NUL.
    std::snprintf(text, sizeof text, "%s%08x", kDwordPrefix, static_cast<unsigned>(value));
    return writeRaw(name, text);
}

SettingsStatus SettingsStore::remove(const std::string& name) const
{
    // A missing file has nothing to remove: Ok, without creating the file.
    if (!QFileInfo::exists(toQt(m_sFilePath)))
        return SettingsStatus::Ok;
    QSettings settings(toQt(m_sFilePath), QSettings::IniFormat);
    settings.remove(fullName(m_sKey, name));
    return statusAfterSync(settings);
}

}  // namespace platform
