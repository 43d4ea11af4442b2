/*
 * Keeps a process-wide map from upper-cased model identifiers to creator objects, and loads
 * plug-in libraries whose static creators fill that map while dlopen runs them. LoadScannerDLLs
 * checks the folder, LoadFolder walks it (files in name order, then subfolders), and LoadFile
 * checks each file before and after dlopen. During each dlopen, s_pLoading points at the library's
 * DXPPluginUse, so every creator constructed then records it. Init gives each model a DXPModelHold
 * that counts it on that library, and FreeScannerDLLs keeps libraries whose count is above zero.
 * Each load or free clears s_aLastReport and then collects its refusals there.
 */
#include "readerbasis/DXPScannerCreator.h"

#include "core/ErrorHandler.h"
#include "core/TextFunctions.h"
#include "kit/GwCore.h"
#include "platform/ElfVersion.h"
#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/PluginAbi.h"
#include "readerbasis/ReaderBasisConstants.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plug-ins lie at most this many folders below the plug-in folder; deeper ones are refused.
constexpr int kMaxPluginFolderDepth = 8;

}  // namespace

// Keys are upper-cased identifiers; the values are creators owned by whoever constructed them, and
// entries are removed by their destructors.
std::map<GwString, DXPScannerCreator*> DXPScannerCreator::s_oScannerCreatorMap;
std::vector<DXPScannerCreator::LoadedLibrary> DXPScannerCreator::s_oLibHandleVec;
// Empty except during the dlopen in LoadFile, so creators constructed at any other time, such as
// those linked into the host, record a null library.
std::shared_ptr<DXPPluginUse> DXPScannerCreator::s_pLoading;
std::vector<DXPLoadRefusal> DXPScannerCreator::s_aLastReport;

// ---- a model's count on its library

DXPModelHold::DXPModelHold(std::shared_ptr<DXPPluginUse> use) : m_pUse(std::move(use))
{
    // A null use belongs to a creator linked into the host, and nothing is counted.
    if (m_pUse)
        ++m_pUse->m_nLiveModels;
}

DXPModelHold::~DXPModelHold()
{
    if (m_pUse)
        --m_pUse->m_nLiveModels;
}

DXPModelHold& DXPModelHold::operator=(DXPModelHold&& other) noexcept
{
    if (this != &other) {
        // The count this hold already carries is given back before the other hold's is taken over.
        // The moved count needs no change, because it only changes owner.
        if (m_pUse)
            --m_pUse->m_nLiveModels;
        m_pUse = std::move(other.m_pUse);
    }
    return *this;
}

// ---- registry

DXPScannerCreator::DXPScannerCreator(const GwString& id) : m_sID(id), m_pLibrary(s_pLoading)
{
    // emplace leaves an existing key alone, so a second creator with the same identifier stays
    // unregistered.
    s_oScannerCreatorMap.emplace(id.upper(), this);
}

DXPScannerCreator::~DXPScannerCreator()
{
    // A duplicate that never registered must not take the first plug-in's entry with it.
    const auto entry = s_oScannerCreatorMap.find(m_sID.upper());
    if (entry != s_oScannerCreatorMap.end() && entry->second == this)
        s_oScannerCreatorMap.erase(entry);
}

DXPScannerCreator* DXPScannerCreator::FindScannerCreator(const GwString& id)
{
    auto find = [](const GwString& key) -> DXPScannerCreator* {
        const auto entry = s_oScannerCreatorMap.find(key);
        return entry == s_oScannerCreatorMap.end() ? nullptr : entry->second;
    };
    // Example: "dxp731-b" tries "DXP731-B", then "DXP731", then "DXP73X".
    if (DXPScannerCreator* exact = find(id.upper()))
        return exact;
    GwString base = id;
    if (const int dash = base.find('-'); dash >= 0)
        base.truncate(dash);
    base = EraseTrailingWhitespace(EraseLeadingWhitespace(base)).upper();
    if (DXPScannerCreator* cut = find(base))
        return cut;
    // An identifier that starts with '-' leaves nothing to replace a character in.
    if (base.isEmpty())
        return nullptr;
    base.setAt(base.length() - 1, 'X');
    return find(base);
}

DXPReaderBasis* DXPScannerCreator::CreateInstance(const GwString& id, GwCore* core)
{
    DXPScannerCreator* creator = FindScannerCreator(id);
    if (!creator) {
        ErrorHandler::show_error(ErrorHandler::GetStr(readerbasis::kMsgUnknownModel, readerbasis::kSectionAssistInfos, id));
        return nullptr;
    }
    // The template's Create passes a new Model to Init.
    DXPReaderBasis* model = creator->Create(core);
    if (!model)
        ErrorHandler::show_error(ErrorHandler::GetStr(readerbasis::kMsgModelNotCreated, readerbasis::kSectionAssistInfos, id));
    return model;
}

DXPReaderBasis* DXPScannerCreator::Init(DXPReaderBasis* model, GwCore* core)
{
    // Owning the model here means a failed Init deletes it, and its hold then gives the count
    // back.
    std::unique_ptr<DXPReaderBasis> owned(model);
    // Counted before the model's own initialisation, so a model deleted on failure gives it back.
    owned->m_oLibraryHold = DXPModelHold(m_pLibrary);
    if (!owned->Init(m_sID, core))
        return nullptr;
    return owned.release();
}

void DXPScannerCreator::FillScannerIdList(GwCore* list)
{
    if (!list)
        return;
    list->delete_all_items();
    // Entries come in upper-cased key order, but the list shows each creator's identifier as it
    // was registered.
    for (const auto& [key, creator] : s_oScannerCreatorMap)
        list->add_item(creator->m_sID);
}

// ---- loader

namespace {

// Only root or this user may own what we load, and nobody else may change it.
std::string OwnershipProblem(const struct stat& info)
{
    // The effective user id is used, the one that decides file access.
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return "owned by user " + std::to_string(info.st_uid) + ", neither root nor this user";
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "writable by group or others";
    return {};
}

bool MatchesMask(const std::string& name, const std::string& mask)
{
    // FNM_CASEFOLD lets "*.so" match "DRIVER.SO".
    return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> SortedEntries(int folderFd)
{
    std::vector<std::string> names;
    // fdopendir takes over the descriptor and closedir closes it; only on failure must it be
    // closed here.
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // Sorting makes the load order the byte order of names rather than the order the file system
    // lists them.
    std::sort(names.begin(), names.end());
    return names;
}

// Empty when the file's FileVersion begins with the five characters "V 5.2" ("V 5.20" passes,
// "V5.2" and "V 5.1" do not); read from the file, so nothing of it runs.
std::string VersionProblem(const std::string& path)
{
    using namespace dxp_plugin_abi;
    // The version block is read from the file, so no code in it runs.
    const auto block = platform::ReadElfVersionBlock(path);
    const auto version = block.find(kFileVersionKey);
    if (version == block.end())
        return "no version block with a FileVersion";
    // This is a prefix test: "V 5.20" passes, "V 5.1" does not.
    if (!version->second.starts_with(kPluginVersion))
        return "version \"" + version->second + "\" is not " + kPluginVersion;
    return {};
}

}  // namespace

void DXPScannerCreator::Refuse(const std::string& path, const std::string& reason)
{
    s_aLastReport.push_back({path, reason});
    qWarning("ReaderBasis: %s: %s", path.c_str(), reason.c_str());
}

int DXPScannerCreator::LoadScannerDLLs(const GwString& directory, const GwString& mask)
{
    s_aLastReport.clear();
    if (directory.isEmpty() && mask.isEmpty())
        return 0;
    // Never a bare name: dlopen would search the library path for it.
    std::string folder = directory.isEmpty() ? std::string(".") : directory.str();
    // The trailing slash is dropped but "/" is kept, so prefixes never contain "//".
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat info {};
    // lstat reports a symbolic link as a link instead of following it.
    if (::lstat(folder.c_str(), &info) != 0) {
        Refuse(folder, std::string("cannot be read: ") + std::strerror(errno));
        return 0;
    }
    if (!S_ISDIR(info.st_mode)) {
        Refuse(folder, S_ISLNK(info.st_mode) ? "a symbolic link" : "not a folder");
        return 0;
    }
    if (const std::string problem = OwnershipProblem(info); !problem.empty()) {
        Refuse(folder, problem);
        return 0;
    }
    return LoadFolder(folder, mask.str(), 0);
}

int DXPScannerCreator::LoadFolder(const std::string& folder, const std::string& mask, int depth)
{
    // O_NOFOLLOW makes the open fail if the folder has become a link since it was checked.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Refuse(folder, std::string("cannot be read: ") + std::strerror(errno));
        return 0;
    }
    const std::vector<std::string> names = SortedEntries(fd);
    // The root folder already ends in '/'.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    std::vector<std::pair<std::string, struct stat>> subfolders;
    int kept = 0;
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;  // gone since the listing
        // Subfolders are collected and walked only after every file here is handled.
        if (S_ISDIR(info.st_mode)) {
            subfolders.emplace_back(path, info);
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            // Neither a linked library nor a linked folder; either would be loaded or walked.
            struct stat target {};
            // A link is only reported when it would have mattered: its name matches the mask, or
            // it points at a folder. Other links are passed over silently.
            if (MatchesMask(name, mask) || (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)))
                Refuse(path, "a symbolic link");
            continue;
        }
        if (!MatchesMask(name, mask))
            continue;
        if (!S_ISREG(info.st_mode))
            Refuse(path, "not a regular file");
        else if (const std::string problem = OwnershipProblem(info); !problem.empty())
            Refuse(path, problem);
        else if (LoadFile(path))
            ++kept;
    }
    for (const auto& [path, info] : subfolders) {
        // The top folder has depth 0, so folders down to depth 8 are walked and one at depth 9 is
        // refused.
        if (depth + 1 > kMaxPluginFolderDepth)
            Refuse(path, "more than " + std::to_string(kMaxPluginFolderDepth) + " folders deep");
        else if (const std::string problem = OwnershipProblem(info); !problem.empty())
            Refuse(path, problem);
        else
            kept += LoadFolder(path, mask, depth + 1);
    }
    return kept;
}

bool DXPScannerCreator::LoadFile(const std::string& path)
{
    // RTLD_NOLOAD returns a handle only for a library already in the process, and runs no code.
    if (void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(loaded);  // the extra reference RTLD_NOLOAD took
        Refuse(path, "already loaded");
        return false;
    }
    if (const std::string problem = VersionProblem(path); !problem.empty()) {
        Refuse(path, problem);
        return false;
    }
    // Creators constructed while the library loads record it, so its models can be counted.
    s_pLoading = std::make_shared<DXPPluginUse>(path);
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The pointer is cleared even when loading fails, so later creators do not record this
    // library.
    std::shared_ptr<DXPPluginUse> use = std::move(s_pLoading);  // leaves it empty
    if (!handle) {
        const char* error = ::dlerror();
        Refuse(path, std::string("cannot be loaded: ") + (error ? error : "unknown error"));
        return false;
    }
    // Without the marker the library is closed again; once it unloads, its creators' destructors
    // remove their entries from the map.
    if (!::dlsym(handle, dxp_plugin_abi::kPluginMarker)) {
        ::dlclose(handle);
        Refuse(path, std::string("no ") + dxp_plugin_abi::kPluginMarker + " export");
        return false;
    }
    // Kept in load order; the use keeps the live-model count reachable for FreeScannerDLLs.
    s_oLibHandleVec.push_back({handle, std::move(use)});
    return true;
}

bool DXPScannerCreator::CheckDLLVersion(const char* path)
{
    // Delegates to the same file read as loading, so no code in the library runs.
    return VersionProblem(path).empty();
}

void DXPScannerCreator::FreeScannerDLLs()
{
    s_aLastReport.clear();
    std::vector<LoadedLibrary> busy;
    while (!s_oLibHandleVec.empty()) {
        // Taking from the back frees libraries in the reverse order of loading.
        LoadedLibrary library = std::move(s_oLibHandleVec.back());
        s_oLibHandleVec.pop_back();
        if (const int models = library.use->LiveModels(); models > 0) {
            Refuse(library.use->Path(), "kept: " + std::to_string(models) + " model(s) still live");
            // Inserting at the front keeps the kept libraries in their load order.
            busy.insert(busy.begin(), std::move(library));
            continue;
        }
        ::dlclose(library.handle);
    }
    s_oLibHandleVec = std::move(busy);
}

std::vector<std::string> DXPScannerCreator::LoadedLibraries()
{
    std::vector<std::string> paths;
    for (const LoadedLibrary& library : s_oLibHandleVec)
        paths.push_back(library.use->Path());
    return paths;
}
