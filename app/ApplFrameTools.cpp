// The frame's actions around the document's sibling programs and exports, the About dialog and
// the settings editor.

#include "app/ApplFrameMgr.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "app/CDlgAbout.h"
#include "app/CEditInitFile.h"
#include "core/InitMgr.h"
#include "kit/GwRcMgr.h"

#include <memory>

namespace {

// Runs the dialog view modally and frees its dialog, so that the next run starts afresh.
template <class Dialog>
void runOnce(GwCore* parent, const char* dialogName)
{
    GwCallbackGuard guard;
    if (!guard.entered())
        return;
    {
        auto dialog = std::make_unique<Dialog>(parent);
        if (dialog->dialog())
            RunDialog(dialog->dialog());
    }
    gw_def_mgr()->free(dialogName);
}

}  // namespace

int ApplFrameMgr::OnAbout(GwCore*, GwEvent*, const GwUD&)
{
    runOnce<CDlgAbout>(window(), app::kAboutDialog);
    return 1;
}

int ApplFrameMgr::OnExtendedOptions(GwCore*, GwEvent*, const GwUD&)
{
    runOnce<CEditInitFile>(window(), app::kEditInitFileDialog);
    return 1;
}

void ApplFrameMgr::CreateToolItems()
{
    GwCore* menu = child(app::kToolsMenu);
    if (!menu)
        return;
    for (int i = 0; i < app::kToolEntries; ++i) {
        const GwString tool = gb_InitMgr->GetTool(i);
        if (tool.isEmpty())
            continue;
        // Every "$" separates, runs of them count as one: the label, then the command line.
        auto* item = new GwCore(GwKind::Item, app::kToolItemPrefix + GwString::number(i), menu);
        item->add_callback(GwCB_ACTIVATE, GwString("ApplFrameMgr::StartTool_CB"));
        item->set_text(tool.field(0, app::kToolSeparator));
        item->set_user_data(GwUDStr(tool.field(1, app::kToolSeparator)));
        item->show();
    }
}

int ApplFrameMgr::OnStartAssistant(GwCore*, GwEvent*, const GwUD&)
{
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    if (GwCore* button = child("TB_ASSISTANT"))
        button->stop_timer();
    m_pcoDocument->StartAssistant();
    CreateConnection();
    return 1;
}

int ApplFrameMgr::OnStartTool(GwCore* w, GwEvent*, const GwUD&)
{
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    ReleaseConnection();
    m_pcoDocument->StartTool(w);
    CreateConnection();
    return 1;
}

int ApplFrameMgr::OnParameterExport(GwCore*, GwEvent*, const GwUD&)
{
    GwCallbackGuard guard;
    if (guard.entered())
        m_pcoDocument->ParameterExport();
    return 1;
}
