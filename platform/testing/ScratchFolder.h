#pragma once
// A private scratch folder under $TMPDIR (else /tmp), removed with everything in it when the object
// goes. Tests and fuzz targets that keep one for the whole run hold it in a function-local static,
// so the folder goes when the program ends instead of piling up in /tmp run after run.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testpaths {

class ScratchFolder {
public:
    // stem: the folder's name before its six random characters, e.g. "gridchecktest.".
    explicit ScratchFolder(const std::string& stem)
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_sPath = pattern;
    }
    ~ScratchFolder()
    {
        // Only a folder this object made is removed: never a fallback such as /tmp itself.
        std::error_code ignored;
        if (!m_sPath.empty())
            std::filesystem::remove_all(m_sPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

}  // namespace testpaths
