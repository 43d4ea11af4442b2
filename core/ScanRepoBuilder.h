#pragma once
// ScanRepoBuilder: builds a repository from a parameter profile: one data set per parameter group
// (or per sub-group), one parameter of the right value type per parameter line, with the display
// texts of its enumeration taken from "cmdtxt.ngw".

#include "core/EwPtrArrays.h"
#include "core/MessageSink.h"
#include "kit/GwString.h"

#include <memory>
#include <vector>

class EwRepository;
class EwType;
class GwCore;
class ProfileReader;
struct ParameterDescription;

class ScanRepoBuilder {
public:
    ScanRepoBuilder();
    virtual ~ScanRepoBuilder();
    ScanRepoBuilder(const ScanRepoBuilder&) = delete;
    ScanRepoBuilder& operator=(const ScanRepoBuilder&) = delete;

    // The command-text file; "cmdtxt.ngw" of the data folder unless set.
    void SetCommandTextFile(const GwString& path) { m_sCommandTextFile = path; }

    // A new repository from the profile at exactly this path.
    std::unique_ptr<EwRepository> build_repo(GwString fileName);
    // The same into an existing (empty) repository, for repositories of a derived class.
    void build_into(EwRepository& repository, const GwString& fileName);

    // The reader of the last build (null before the first).
    const ProfileReader* Reader() const { return m_pReader.get(); }
    // Messages about the profile while building (type errors; the reader keeps its own line errors).
    const std::vector<GwString>& Messages() const { return m_aMessages; }
    // Receives the builder's messages and its reader's as they are found; none when unset.
    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }

protected:
    EwType* CreateType(ParameterDescription* description);
    void InitMapping();
    std::unique_ptr<DynGwStringPtrArray> GetMappedStrings(const GwString& name, const GwString& enumeration) const;

private:
    static GwCore* TableOf(GwCore* object, const GwString& key);
    static std::vector<GwString> TextsOf(GwCore* node, const std::vector<GwString>& values);
    void report(const GwString& message);

    std::unique_ptr<ProfileReader> m_pReader;
    GwCore* m_pFamilyTexts = nullptr;
    GwCore* m_pGeneralTexts = nullptr;
    GwString m_sFamilyNames;
    GwString m_sCommandTextFile;
    std::vector<GwString> m_aMessages;
    MessageSink m_sink;
};
