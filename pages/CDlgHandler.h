#pragma once
// CDlgHandler: the page root of a device family, installed on the device view. It registers the
// family's dialog resource file, keeps the extra commands of the device, builds the page tree
// under the document's device entry from the family's "AllDialogs" container and shows pages.
//
// This is the first form: the page objects themselves (one class per page, their tabs and rules)
// come with the page framework; until then a page is the family's dialog of that name, shown
// inside the device view.

#include "views/GwView.h"

#include <memory>
#include <vector>

class EwExtraCommands;
class GwTree;

class CDlgHandler : public GwView {
public:
    // The family's resource file is given without its extension.
    CDlgHandler(EwRepository* repository, const GwString& resourceName, const GwFuncDesc* table, GwCore* frame,
                CDeviceDoc* document);
    ~CDlgHandler() override;

    // Registers the family's resource file with the page table and loads its "ParentDialog".
    bool CreatePages(EwRepository* repository);
    bool ReadAll();
    bool StoreActivePage();
    void SaveShownPages();
    void RestoreShownPages();
    void DeletePages();
    // The entries of the family's "AllDialogs" container under the document's device entry.
    void FillPageTree(GwTree* tree);
    EwExtraCommands* GetExtraCommands() const { return m_pExtraCommands.get(); }
    void ClearExtraCommands();
    void ShowDialog(const GwString& name) override;
    const std::vector<GwString>& ShownPages() const { return m_aShown; }
    GwString ResourceFile() const { return m_sFamilyFile; }

    // The close of the device view: the document closes the script file; false keeps the view.
    int OnClose(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Close_CB(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    GwString m_sFamilyFile;
    GwCore* m_pcoFrame;
    GwCore* m_pcoParentDialog = nullptr;
    std::unique_ptr<EwExtraCommands> m_pExtraCommands;
    std::vector<GwString> m_aShown;
    std::vector<std::unique_ptr<GwView>> m_aPages;
};
