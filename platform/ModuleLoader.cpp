/*
 * Wraps a QLibrary loaded from one absolute path. open hands out the object only when loading
 * succeeds. Symbol lookups go through that library until the object is destroyed, which unloads
 * it.
 */
#include "platform/ModuleLoader.h"

#include <QDir>
#include <QLibrary>

namespace platform {

LoadedModule::LoadedModule(std::string path) : m_sPath(std::move(path)) {}

LoadedModule::~LoadedModule()
{
    // When the load in open fails, the object is destroyed with nothing loaded, so unload runs
    // only for a loaded library.
    if (m_pLibrary && m_pLibrary->isLoaded())
        m_pLibrary->unload();
}

std::unique_ptr<LoadedModule> LoadedModule::open(const std::string& path, std::string* error)
{
    const QString file = QString::fromStdString(path);
    if (path.empty() || !QDir::isAbsolutePath(file)) {
        if (error)
            *error = "not an absolute path: " + path;
        return nullptr;
    }
    std::unique_ptr<LoadedModule> module(new LoadedModule(path));
    // A file name is given as it is: QLibrary would otherwise try added suffixes and prefixes.
    module->m_pLibrary = std::make_unique<QLibrary>();
    module->m_pLibrary->setFileNameAndVersion(file, QString());
    if (!module->m_pLibrary->load()) {
        if (error)
            *error = module->m_pLibrary->errorString().toStdString();
        return nullptr;
    }
    return module;
}

void* LoadedModule::symbol(const std::string& name) const
{
    return reinterpret_cast<void*>(m_pLibrary->resolve(name.c_str()));
}

std::string LoadedModule::textOf(const std::string& functionName) const
{
    using TextFunction = const char* (*)();
    const auto function = reinterpret_cast<TextFunction>(m_pLibrary->resolve(functionName.c_str()));
    // A missing symbol and a null return both give an empty string.
    const char* text = function ? function() : nullptr;
    return text ? std::string(text) : std::string();
}

}  // namespace platform
