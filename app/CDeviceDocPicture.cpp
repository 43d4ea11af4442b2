// The document's picture output action.

#include "app/CDeviceDoc.h"

#include "app/CTransferBracket.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "tools/CPictureOutput.h"
#include "tools/PictureConstants.h"

bool CDeviceDoc::PictureOutputAvailable() const
{
    return m_pcoDevIf && m_pcoDevIf->ConnectionState() != 0 && m_pcoRepository
           && !m_pcoRepository->value(tools::picture::kEnabled, true).isEmpty();
}

int CDeviceDoc::PictureOutput()
{
    // Without an interface nothing is switched, so no channel can be left open.
    if (!m_pcoDevIf)
        return 1;
    // A device that does not answer leaves the window to its files, without a message.
    CTransferBracket bracket(*this, tools::picture::kModeOperation, CTransferBracket::Report::Quiet);
    if (bracket.ChannelFailed())
        return 1;
    {
        CPictureOutput window(tools::picture::kDialog, ErrorHandler::GetParent(), m_pcoDevIf);
        if (GwCore* dialog = window.dialog())
            dialog->go();
        if (bracket.IsOnline())
            m_pcoDevIf->change_scanner_mode(tools::picture::kModeOperation);
    }
    return 1;
}
