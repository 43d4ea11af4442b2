/*
 * Serves the image acquisition page and the page of extra command lines. The image page binds its
 * widgets and shows or hides a warning bitmap from "LKD" in the document's repository. The extras
 * page creates EwExtraCommands over its dialog and hooks the command text's key callback, so that
 * typing marks the repository changed. OnUpdateInfo runs the four identity requests in table
 * order, cuts the reply headers with StripReplyHeader, and writes one labelled line per reply into
 * "ParamList" of the view that owns the triggering widget.
 */
#include "pages/ExtrasImageAcqPages.h"

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwEvent.h"
#include "pages/PageConstants.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwToggle.h"
#include "views/ViewCallbacks.h"

#include <array>

using namespace pages;

namespace {

constexpr const char* kExtraCommandText = "ParamList";
constexpr const char* kWarningIasBitmap = "BMP WarningIAS";
constexpr int kReplyHeaderWords = 3;

// The identity requests and the labels of their lines, in the order shown.
struct IdentityLine {
    const char* request;
    // The label is a string id looked up in the "SetupInfos" section through ErrorHandler::GetStr.
    unsigned label;  // SetupInfos
};
// The first entry matters most: only its reply is checked for "ERR", and its request is the one
// named in the error text.
constexpr std::array<IdentityLine, 4> kIdentity{{
    {"sRN DItype", kInfoDeviceType},
    {"sRN LocationName", kInfoLocationName},
    {"sRN FirmwareVersion", kInfoFirmwareVersion},
    {"sRN SerialNumber", kInfoSerialNumber},
}};

}  // namespace

CPageImageAcqConf::CPageImageAcqConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                     GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwRadioCont>({"IAM", "IAS", "IAF"});
    Bind<EwCtrlVw>("IAN");
    BindEach<EwSliderCont>({"IAQ", "IAC"});
    BindEach<EwToggle>({"IAO", "IAB", "IAJ", "IAR"});
    Bind<EwComboBox>("IAD");
    Bind<EwRadioCont>("IAL");
    AddItems(repository);
}

CPageImageAcqConf::~CPageImageAcqConf() = default;

int CPageImageAcqConf::OnShowWarningIAS(GwCore*, GwEvent*, const GwUD&)
{
    // Unlike OnShowOutput1, the page's own repository is not used as a fallback, so without a
    // document the warning stays hidden.
    EwRepository* repository = m_pDocument ? m_pDocument->GetRepository() : nullptr;
    const bool warn = repository && repository->value("LKD", false) == "1";
    if (GwCore* bitmap = child(kWarningIasBitmap)) {
        if (warn)
            bitmap->show();
        else
            bitmap->hide();
    }
    return 1;
}

CPageExtrasConf::CPageExtrasConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                 GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // Without a dialog no extra commands exist, so ExtraCommands() returns null and ClearExtras
    // does nothing.
    if (dialog())
        m_pExtras = std::make_unique<EwExtraCommands>(dialog());
    // The key hook is installed only when the extra commands provide a text control.
    if (GwCore* text = m_pExtras ? m_pExtras->GetTextCtrl() : nullptr)
        text->add_callback(GwCB_KEY, ViewTrampoline<CPageExtrasConf, &CPageExtrasConf::OnTextKey>);
}

CPageExtrasConf::~CPageExtrasConf() = default;

void CPageExtrasConf::ClearExtras()
{
    if (m_pExtras)
        m_pExtras->clear_extras();
}

int CPageExtrasConf::OnTextKey(GwCore*, GwEvent* e, const GwUD&)
{
    if (!e || !m_pRepository)
        return 1;
    const bool typed = e->is_char_key() && e->key_pressed();
    // Backspace and delete mark a change without the key_pressed test that ordinary characters
    // need.
    if (typed || e->key() == GwKEY_BACKSPACE || e->key() == GwKEY_DELETE)
        m_pRepository->SetChanged();
    return 1;
}

GwString CPageExtrasConf::StripReplyHeader(const GwString& reply)
{
    std::string rest = reply.str();
    // At most three words are cut: "a b c value" gives "value", while "a b" stops after one cut at
    // the missing blank and gives "b".
    for (int word = 0; word < kReplyHeaderWords; ++word) {
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos)
            break;
        rest.erase(0, blank + 1);
    }
    return GwString(rest);
}

// The replies replace what the command text held; they are no commands, and a download sends only
// the write telegrams of the extra lines.
int CPageExtrasConf::OnUpdateInfo(GwCore* w, GwEvent*, const GwUD&)
{
    CDevRepoIf* device = m_pDocument ? m_pDocument->GetInterface() : nullptr;
    // Without a connected device only the error is shown and the text keeps its content.
    if (!device || device->ConnectionState() != kConnected) {
        ErrorHandler::show_error(ErrorHandler::error_msg(kErrNoConnection));
        return 1;
    }
    std::array<GwString, kIdentity.size()> replies;
    for (size_t i = 0; i < kIdentity.size(); ++i)
        replies[i] = StripReplyHeader(device->Command(kIdentity[i].request, true));

    // The text is looked up under the view that owns the triggering widget, not as this page's own
    // child.
    GwView* owner = w ? GwView::GetViewMgrFromCtrl(w) : nullptr;
    GwCore* text = owner ? owner->child(kExtraCommandText) : nullptr;
    if (!text || !text->is_a(GwKind::Text))
        return 1;
    GwString content;
    // The test runs on the stripped reply, so the whole remaining reply must be exactly "ERR".
    if (replies[0] == "ERR") {
        content = ErrorHandler::error_msg(kErrNoIdentity) + " " + kIdentity[0].request;
    } else {
        for (size_t i = 0; i < kIdentity.size(); ++i)
            content += ErrorHandler::GetStr(kIdentity[i].label, "SetupInfos") + ":\t" + replies[i] + "\n";
    }
    text->set_text(content);
    return 1;
}
