#pragma once
// The user's settings store in place of the registry key "Software\Norv AG\DXPSetup": an ini file
// at $XDG_CONFIG_HOME/Norv AG/DXPSetup.ini (~/.config when the variable is unset), one section
// per key ("Settings", "Recent File List"). Each value keeps its type:
//   a DWORD is written as  Name=dword:0000000a   (as registry exports write it),
//   a string as            Name=text            (a text that itself begins with "dword:", "sz:" or
//                                                 "hex:" is written as "sz:" + text, so it reads
//                                                 back as a string);
//   bytes that are not UTF-8 as  Name=hex:41ff   (so that every byte comes back unchanged).
// Reads check the type: a DWORD never comes back as a string or the other way round.
// Every call opens the file afresh and every write is synced at once; nothing is cached.

#include <cstdint>
#include <string>

namespace platform {

// Result codes with the numbers the registry functions use, because callers show them to the user.
enum class SettingsStatus : int {
    Ok = 0,
    Missing = 2,          // no such value (or no such key)
    AccessDenied = 5,     // the file cannot be read or written
    MoreData = 234,       // the value does not fit the caller's buffer
    WrongType = 1630,     // the value exists with the other type
};

template <typename T>
struct SettingsRead {
    SettingsStatus status = SettingsStatus::Missing;
    T value{};
    bool ok() const { return status == SettingsStatus::Ok; }
};

class SettingsStore {
public:
    // The key, e.g. "Settings"; the file is the default one.
    explicit SettingsStore(std::string key);
    // The key in an explicit file (tests, tools).
    SettingsStore(std::string filePath, std::string key);

    // "$XDG_CONFIG_HOME/Norv AG/DXPSetup.ini", looked up at each call.
    static std::string defaultFilePath();

    const std::string& filePath() const { return m_sFilePath; }
    const std::string& key() const { return m_sKey; }

    // A string value; maxBytes counts the terminating zero as the registry's buffers do, so a value
    // of maxBytes bytes or more gives MoreData. 0 means no limit.
    SettingsRead<std::string> readString(const std::string& name, size_t maxBytes = 0) const;
    SettingsRead<uint32_t> readDword(const std::string& name) const;

    SettingsStatus writeString(const std::string& name, const std::string& value) const;
    SettingsStatus writeDword(const std::string& name, uint32_t value) const;
    SettingsStatus remove(const std::string& name) const;

private:
    SettingsRead<std::string> readRaw(const std::string& name) const;
    SettingsStatus writeRaw(const std::string& name, const std::string& stored) const;

    std::string m_sFilePath;
    std::string m_sKey;
};

}  // namespace platform
