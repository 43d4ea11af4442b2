// check-source: allow raw-owner in this file (the pages go straight into the page list of their dialog, which
// owns them)
#include "pages/PageFactory.h"

#include "pages/AutoFocusPages.h"
#include "pages/CAutoSetupFinishDlg.h"
#include "pages/CBckgrndDlgMgr.h"
#include "pages/CEditAssignmentTable.h"
#include "pages/CEditDistanceConfiguration.h"
#include "pages/CEditDynamicCharacteristics.h"
#include "pages/CEditQuickstart.h"
#include "pages/CPageCodeVerification.h"
#include "pages/CPageReadingConf.h"
#include "pages/CanIoPages.h"
#include "pages/CodeConfPages.h"
#include "pages/CodeTypePages.h"
#include "pages/DevicePages.h"
#include "pages/ExtraCodeSettingsPages.h"
#include "pages/ExtrasImageAcqPages.h"
#include "pages/FieldBusPages.h"
#include "pages/HostDataPages.h"
#include "pages/ImageAcqPages.h"
#include "pages/ImageProcessingPages.h"
#include "pages/MatchCodePages.h"
#include "pages/NetworkPages.h"
#include "pages/OdetDialogMgr.h"
#include "pages/OutputPages.h"
#include "pages/ReadingPulsePages.h"
#include "pages/TwoDCodePages.h"

namespace {

// One instantiation per page class gives every row a creator of the same signature, so the table
// can hold plain function pointers.
template <class Page>
CDlgHandler* createPage(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
{
    return new Page(repository, dialogName, document, parent);
}

}  // namespace

// Kept outside the table: this dialog's constructor takes no dialog name, unlike the page rows.
GwView* CreateAutoSetupFinish(EwRepository* repository, CDocumentSeam* document, GwCore* parent)
{
    return new CAutoSetupFinishDlg(repository, document, parent);
}

// Each PAGE_CLASS line of PageClasses.inc becomes a row holding the class name as text, its dialog
// and its creator; more lines than kPageFactoryCount fail to compile, fewer leave zeroed rows at
// the end.
const PageFactoryRow kPageFactory[kPageFactoryCount] = {
#define PAGE_CLASS(cls, dialog) {#cls, dialog, &createPage<cls>},
#include "pages/PageClasses.inc"
#undef PAGE_CLASS
};
