#include "pages/CDlgHandler.h"

#include "app/CDeviceDoc.h"
#include "core/EwExtraCommands.h"
#include "core/InitMgr.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"

namespace {

constexpr const char* kParentDialog = "ParentDialog";
constexpr const char* kAllDialogs = "AllDialogs";
constexpr const char* kLastShown = "LastShownDialogs";

void addEntries(GwCore* container, GwTreeEntry* under)
{
    for (int i = 0; i < container->child_count(); ++i) {
        GwCore* child = container->nth_child(i);
        if (!child)
            continue;
        GwTreeEntry* entry = under->append(child->text(), GwUD(child->id()), child->bitmap());
        addEntries(child, entry);
    }
}

}  // namespace

CDlgHandler::CDlgHandler(EwRepository* repository, const GwString& resourceName, const GwFuncDesc* table,
                         GwCore* frame, CDeviceDoc* document)
    : m_sFamilyFile(resourceName + ".cgw"), m_pcoFrame(frame), m_pExtraCommands(std::make_unique<EwExtraCommands>())
{
    m_pRepository = repository;
    m_pDocument = document;
    m_pFuncDesc = table;
    m_sResourceFile = m_sFamilyFile;
}

CDlgHandler::~CDlgHandler()
{
    DeletePages();
}

bool CDlgHandler::CreatePages(EwRepository* repository)
{
    m_pRepository = repository;
    if (!gw_def_mgr()->use(m_sFamilyFile))
        return false;
    if (m_pFuncDesc)
        gw_def_mgr()->use_func_desc(m_pFuncDesc);
    m_pcoParentDialog = gw_def_mgr()->load(kParentDialog);
    return m_pcoParentDialog != nullptr;
}

bool CDlgHandler::ReadAll()
{
    bool ok = true;
    for (const auto& page : m_aPages)
        ok = page->lesen() && ok;
    return ok;
}

bool CDlgHandler::StoreActivePage()
{
    return m_aPages.empty() ? false : m_aPages.back()->speichern();
}

void CDlgHandler::SaveShownPages()
{
    GwString names;
    for (const GwString& name : m_aShown)
        names += name + ";";
    gb_InitMgr->WriteReg(kLastShown, names);
}

void CDlgHandler::RestoreShownPages()
{
    const GwString names = gb_InitMgr->ReadReg(kLastShown, GwString());
    for (int i = 0; i < names.fieldCount(";"); ++i)
        ShowDialog(names.field(i, ";"));
}

void CDlgHandler::DeletePages()
{
    m_aPages.clear();
    m_aShown.clear();
    if (m_pcoParentDialog) {
        gw_def_mgr()->free(kParentDialog);
        m_pcoParentDialog = nullptr;
    }
}

void CDlgHandler::FillPageTree(GwTree* tree)
{
    (void)tree;
    GwTreeEntry* device = m_pDocument ? m_pDocument->GetDeviceEntry() : nullptr;
    GwCore* all = m_pcoParentDialog ? m_pcoParentDialog->child(kAllDialogs) : nullptr;
    if (device && all)
        addEntries(all, device);
}

void CDlgHandler::ClearExtraCommands()
{
    m_pExtraCommands->clear_extras();
}

void CDlgHandler::ShowDialog(const GwString& name)
{
    for (const GwString& shown : m_aShown)
        if (shown == name)
            return;
    // A page is shown inside the device view, not as a modal dialog of its own.
    auto page = std::make_unique<GwView>(name.c_str(), dialog(), m_pRepository, m_pDocument);
    if (!page->is_valid())
        return;
    page->lesen();
    page->dialog()->show();
    m_aShown.push_back(name);
    m_aPages.push_back(std::move(page));
}

int CDlgHandler::OnClose(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return m_pDocument && m_pDocument->CloseFile() ? 1 : 0;
}

int CDlgHandler::Close_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    auto* root = dynamic_cast<CDlgHandler*>(GwView::GET_VIEW_FROM(w));
    return root ? root->OnClose(w, e, ud) : 1;
}
