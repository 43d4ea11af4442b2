/*
 * Prints and exports the document's reports, asking the document for the current repository, file
 * interface and print manager at each call and never keeping them. Print and Configure each build
 * a TeachInProfiles sheet on the parameter repository that lives for that one call only.
 * PrintSclFile first lets the user edit a page comment, and ExportRtf first asks for a file name;
 * both then hand the work to the session's print manager. Print, PrintSclFile and ExportRtf store
 * the active view before anything else.
 */
#include "app/DocumentReports.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "core/ErrorHandler.h"
#include "kit/GwRcMgr.h"
#include "sheets/SheetConstants.h"
#include "sheets/TeachInProfiles.h"
#include "views/ReportConstants.h"
#include "views/ScriptPrintMgr.h"

// ---------------------------------------------------------------------------------------------
// profile sheets

void DocumentReports::Print()
{
    m_rDocument.StoreActiveView();
    // The sheet lives only for this call, in which the device type does not change.
    EwRepository* repository = m_rDocument.GetRepository();
    FileRepositoryInterface* files = m_rDocument.GetFileInterface();
    // Both are needed; when either is missing the call returns without a message.
    if (!repository || !files)
        return;
    TeachInProfiles sheet(repository, sheets::kOptionsDialog, ErrorHandler::GetParent());
    sheet.OnPrint(m_rDocument.GetExtraCommands(), files);
}

void DocumentReports::Configure()
{
    {
        EwRepository* repository = m_rDocument.GetRepository();
        TeachInProfiles sheet(repository, sheets::kOptionsDialog, ErrorHandler::GetParent());
        // The block ends the sheet's life before its dialog definition is freed below.
        RunDialog(sheet.dialog());
    }
    // Built afresh next time, so that its create handler fills it from the settings again.
    gw_def_mgr()->free(sheets::kOptionsDialog);
}

// ---------------------------------------------------------------------------------------------
// reports

int DocumentReports::PrintSclFile()
{
    m_rDocument.StoreActiveView();
    GwCore* dialog = gw_def_mgr()->load("Printer Comment", ErrorHandler::GetParent());
    GwCore* comment = dialog ? dialog->child("ID_COMMENT") : nullptr;
    // The global comment carries over from the last print, so the dialog opens with the text the
    // user last confirmed.
    if (comment)
        comment->set_text(g_sPrintComment);
    const int answer = RunDialog(dialog);
    // Only OK keeps the edited text; any other answer leaves the earlier comment as it was.
    if (answer == app::kAnswerOk && comment)
        g_sPrintComment = comment->text();
    gw_def_mgr()->free("Printer Comment");
    ScriptPrintMgr* printer = m_rDocument.GetPrintMgr();
    // Every path returns 1, whether cancelled, printed or not.
    if (answer != app::kAnswerOk || !printer)
        return 1;
    // A cancelled printer dialog also gives 1: "printed" is said only of pages that were printed.
    if (printer->Repo2Printer(m_rDocument.GetExtraCommands(), m_rDocument.GetFrameWindow(), 0,
                              m_rDocument.CurrentFileName()) > 0 &&
        printer->last_job_printed())
        ErrorHandler::show_data(ErrorHandler::error_msg(report::msg::kPrinted));
    return 1;
}

int DocumentReports::ExportRtf()
{
    m_rDocument.StoreActiveView();
    ScriptPrintMgr* printer = m_rDocument.GetPrintMgr();
    if (!m_rDocument.GetFileInterface() || !printer)
        return 1;
    const GwString file = printer->check_filename_rtf(m_rDocument.GetFrameWindow());
    // The result chooses the message: above zero says the report was written to the file, below
    // zero says the file could not be opened, and zero shows nothing.
    const int written = printer->repository_to_rtffile(m_rDocument.GetExtraCommands(), file, 0);
    if (written > 0)
        ErrorHandler::show_data(ErrorHandler::warning(report::msg::kReportWritten, 1) + file);
    else if (written < 0)
        ErrorHandler::show_error(ErrorHandler::error_msg(report::msg::kCannotOpen, 1) + file);
    return 1;
}
