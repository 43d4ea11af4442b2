#pragma once
// The process-wide registry of device-model creators and the loader of the family plug-ins.
//
// Every plug-in holds one static DXPScannerCreatorTempl per model (DXP_REGISTER_MODEL in
// readerbasis/PluginAbi.h); loading the library registers them, unloading removes them again.
//
// Trust boundary: the plug-in folder comes from the host, the files in it do not. Before a library
// is loaded (which runs its code) the loader proves that nobody but root or this user can have put
// it there, and reads its version block from the file; see LoadScannerDLLs.

#include "kit/GwString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DXPReaderBasis;
class GwCore;

// The live models made by the creators of one plug-in library. A library with live models holds
// their code and is not freed.
class DXPPluginUse {
public:
    explicit DXPPluginUse(std::string path) : m_sPath(std::move(path)) {}
    DXPPluginUse(const DXPPluginUse&) = delete;
    DXPPluginUse& operator=(const DXPPluginUse&) = delete;

    const std::string& Path() const { return m_sPath; }
    int LiveModels() const { return m_nLiveModels; }

private:
    friend class DXPModelHold;
    std::string m_sPath;
    int m_nLiveModels = 0;
};

// A model's count on the library that holds its code, from the creator's Init until the model is
// deleted (a member of DXPReaderBasis, so the base destructor gives it back). Empty for models of
// creators that no loaded library holds (linked into the host).
class DXPModelHold {
public:
    DXPModelHold() = default;
    explicit DXPModelHold(std::shared_ptr<DXPPluginUse> use);
    ~DXPModelHold();
    DXPModelHold(DXPModelHold&& other) noexcept : m_pUse(std::move(other.m_pUse)) {}
    DXPModelHold& operator=(DXPModelHold&& other) noexcept;
    DXPModelHold(const DXPModelHold&) = delete;
    DXPModelHold& operator=(const DXPModelHold&) = delete;

    const DXPPluginUse* Use() const { return m_pUse.get(); }

private:
    std::shared_ptr<DXPPluginUse> m_pUse;
};

// A file the loader did not keep, or a library that freeing had to keep, and why.
struct DXPLoadRefusal {
    std::string path;
    std::string reason;
};

class DXPScannerCreator {
public:
    DXPScannerCreator(const DXPScannerCreator&) = delete;
    DXPScannerCreator& operator=(const DXPScannerCreator&) = delete;

    GwString GetID() const { return m_sID; }

    // Loads the plug-ins under the folder whose names match the mask ("*.so", any case): the
    // folder's files in name order, then its subfolders, depth first. Returns how many libraries
    // were kept; a library that is loaded already is not loaded or counted again.
    static int LoadScannerDLLs(const GwString& directory, const GwString& mask);
    // Frees the kept libraries in the reverse order of loading; a library with live models stays
    // (reported) and is freed by a later call.
    static void FreeScannerDLLs();
    // Every file the last LoadScannerDLLs refused with its reason, or every library the last
    // FreeScannerDLLs kept. Each is also logged.
    static const std::vector<DXPLoadRefusal>& LastLoadReport() { return s_aLastReport; }
    // The paths of the kept libraries, in the order of loading.
    static std::vector<std::string> LoadedLibraries();

    // Clears the list control and appends every registered identifier in key order.
    static void FillScannerIdList(GwCore* list);
    // A new, initialised model for the identifier (see FindScannerCreator), or null after an error
    // box: "AssistInfos" 2 when no creator matches, 8 when the model cannot be made.
    static DXPReaderBasis* CreateInstance(const GwString& id, GwCore* core);

protected:
    // Registers under the upper-cased identifier unless that key is taken (the first one stays).
    explicit DXPScannerCreator(const GwString& id);
    // Removes the entry only when it is this creator's.
    virtual ~DXPScannerCreator();

    virtual DXPReaderBasis* Create(GwCore* core) = 0;
    // Runs the model's second-phase initialisation with the registered identifier; the model or
    // null (then deleted).
    DXPReaderBasis* Init(DXPReaderBasis* model, GwCore* core);

    // The file's FileVersion begins with "V 5.2".
    static bool CheckDLLVersion(const char* path);
    // The identifier upper-cased; else cut at its first '-', trimmed and upper-cased; else that
    // with its last character 'X'. Null when none is registered.
    static DXPScannerCreator* FindScannerCreator(const GwString& id);

private:
    struct LoadedLibrary {
        void* handle = nullptr;
        std::shared_ptr<DXPPluginUse> use;
    };

    static int LoadFolder(const std::string& folder, const std::string& mask, int depth);
    static bool LoadFile(const std::string& path);
    static void Refuse(const std::string& path, const std::string& reason);

    GwString m_sID;
    // The library that held this creator when it registered (null when linked into the host).
    std::shared_ptr<DXPPluginUse> m_pLibrary;

    static std::map<GwString, DXPScannerCreator*> s_oScannerCreatorMap;
    static std::vector<LoadedLibrary> s_oLibHandleVec;
    // The library being loaded while its creators construct.
    static std::shared_ptr<DXPPluginUse> s_pLoading;
    static std::vector<DXPLoadRefusal> s_aLastReport;
};

template <typename Model>
class DXPScannerCreatorTempl : public DXPScannerCreator {
public:
    explicit DXPScannerCreatorTempl(const GwString& id) : DXPScannerCreator(id) {}
    ~DXPScannerCreatorTempl() override = default;

protected:
    DXPReaderBasis* Create(GwCore* core) override { return Init(new Model, core); }
};
