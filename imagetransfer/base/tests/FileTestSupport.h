#pragma once
// What PictureDrop's suites share beneath both engines: temporary folders, whole-file reads and writes,
// a file-size limit that stands in for a full disk, and bounded runs of outside programs (the system's
// Python among them).

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace basetest {

std::string MakeTempDir();
void RemoveTree(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> ListTree(const std::string& root);

// For its lifetime, files of this process may not grow past the limit: a write beyond it fails half-way
// as on a full disk (SIGXFSZ is ignored so that the write returns an error instead).
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit() { Restore(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_bSet; }
    void Restore();

private:
    unsigned long m_nPrevious = 0;
    bool m_bSet = false;
};

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};
// Runs a command line (bounded by coreutils timeout) and collects its output.
ProcessResult RunCommand(const std::string& commandLine, int timeoutSec = 60);
// Runs a Python script with the system interpreter, which carries Debian's python3 modules.
// configparser's view of a settings file: "[section]" and "name=value" lines in file order.
inline constexpr const char* kIniDumpScript = R"PY(
import configparser, sys
p = configparser.RawConfigParser(delimiters=('=',), interpolation=None, strict=True)
p.optionxform = str
p.read(sys.argv[1], encoding='latin-1')
for s in p.sections():
    print('[' + s + ']')
    for k, v in p.items(s):
        print(k + '=' + v)
)PY";
ProcessResult RunPython(const std::string& script, const std::vector<std::string>& args, int timeoutSec = 60);
std::string ShellQuote(const std::string& text);

}  // namespace basetest
