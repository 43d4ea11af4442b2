#pragma once
// CPrjDlgMgr: the project's member dialog "ProjectDlg". It works on copies of the project's member
// lists: the list "ID_IS" shows the members (label and device type), "ID_ISNOT" the free
// candidates; adding takes the base script of the candidate's kind (controller or other), removing
// empties the member's entries. The project takes the lists back only after OK.

#include "views/GwView.h"

#include <vector>

class CDeviceDoc;

class CPrjDlgMgr : public GwView {
public:
    CPrjDlgMgr(const char* dialogName, GwCore* parent, const std::vector<GwString>& keys,
               const std::vector<GwString>& files, const std::vector<GwString>& types, CDeviceDoc* document);
    ~CPrjDlgMgr() override;

    void SetCandidates(const std::vector<GwString>& keys, const std::vector<GwString>& labels);
    const std::vector<GwString>& GetKeys() const { return m_aKeys; }
    const std::vector<GwString>& GetFiles() const { return m_aFiles; }
    const std::vector<GwString>& GetTypes() const { return m_aTypes; }
    const std::vector<GwString>& GetAddedKeys() const { return m_aAddedKeys; }

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnQuit(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnAddDevice(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDelDevice(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChooseBaseFile(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    GwString KeyOfLabel(const GwString& label) const;
    bool IsControllerLabel(const GwString& label) const;

    std::vector<GwString> m_aKeys;
    std::vector<GwString> m_aFiles;
    std::vector<GwString> m_aTypes;
    std::vector<GwString> m_aCandidateKeys;
    std::vector<GwString> m_aCandidateLabels;
    std::vector<GwString> m_aAddedKeys;
    CDeviceDoc* m_pcoDocument;
    GwCore* m_pcoMembers = nullptr;
    GwCore* m_pcoFree = nullptr;
    GwCore* m_pcoControllerBase = nullptr;
    GwCore* m_pcoScannerBase = nullptr;
};
