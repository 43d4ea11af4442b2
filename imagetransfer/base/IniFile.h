#pragma once
// One small settings file held in memory: ordered sections of ordered name/value pairs, read from and
// written back to disk whole. Names compare exactly; nothing is ever sorted.

#include <string>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(std::string path) : m_sPath(std::move(path)) {}
    virtual ~CIniFile() = default;

    void SetPath(const std::string& path) { m_sPath = path; }
    const std::string& GetPath() const { return m_sPath; }

    bool ReadFile();
    // Replaces the file whole: the old file stays until the new one is on disk. A non-zero mode gives
    // the file those permission bits (0600 for secrets); otherwise an existing file keeps its own.
    bool WriteFile(unsigned mode = 0);
    // Writes only when the file's bytes differ from what WriteFile would write.
    bool WriteFileIfChanged(unsigned mode = 0);
    // The file's bytes as WriteFile writes them.
    std::string ToText() const;

    int FindKey(const std::string& keyName) const;
    int FindValue(int keyIndex, const std::string& valueName) const;
    int GetKeyCount() const { return static_cast<int>(m_keys.size()); }
    std::string GetKeyName(int keyIndex);
    int GetValueCount(const std::string& keyName) const;
    std::string GetValueName(const std::string& keyName, int valueIndex);
    std::string GetValue(const std::string& keyName, const std::string& valueName);
    bool QueryValue(const std::string& keyName, const std::string& valueName, std::string& out);
    int GetInt(const std::string& keyName, const std::string& valueName);
    std::string GetStringDefault(const std::string& keyName, const std::string& valueName, const std::string& def);
    int GetIntDefault(const std::string& keyName, const std::string& valueName, int def);
    bool SetValue(const std::string& keyName, const std::string& valueName, const std::string& value, bool create);
    bool SetInt(const std::string& keyName, const std::string& valueName, int value, bool create);

    const std::string& GetLastError() const { return m_sLastError; }

    // Decimal conversion as the settings files use it: blanks, sign, digits; no digits give 0.
    static int ToInt(const std::string& text);

private:
    struct key {
        std::vector<std::string> names;
        std::vector<std::string> values;
    };
    void ParseLine(const std::string& line, std::string& section, std::string& pendingName, std::string& pendingValue);

    std::string m_sPath;
    std::vector<key> m_keys;
    std::vector<std::string> m_keyNames;
    std::string m_sLastError;
};
