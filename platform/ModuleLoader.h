#pragma once
// Loading shared libraries (plug-ins) at run time by their exact path. A library is unloaded when
// its object goes; objects are meant to be kept in a list and freed in reverse order.

#include <memory>
#include <string>

class QLibrary;

namespace platform {

class LoadedModule {
public:
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // The library at exactly this path (never searched along LD_LIBRARY_PATH or elsewhere: a
    // relative path is refused); null with the reason in error when it cannot be loaded.
    static std::unique_ptr<LoadedModule> open(const std::string& path, std::string* error = nullptr);

    // The address of an exported symbol, null when the library has none of that name.
    void* symbol(const std::string& name) const;
    // A symbol that is a function returning a C string (a version marker, for instance); empty
    // when missing.
    std::string textOf(const std::string& functionName) const;
    const std::string& path() const { return m_sPath; }

private:
    explicit LoadedModule(std::string path);

    std::string m_sPath;
    std::unique_ptr<QLibrary> m_pLibrary;
};

}  // namespace platform
