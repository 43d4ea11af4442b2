/*
 * Binds the host and the data output pages. When the dialog has "ChainedFormat", CPageDataConf
 * builds a preview from EwChainedLabel views linked in both directions in the order of
 * kFormatChain. It owns only the view for "CodeLabel" itself. UpdateFormatChain, attached to
 * "SZS", relinks header, code, separator and end when that choice becomes "0" or "1", then
 * repositions the chain from the header. Without "ChainedFormat", only three plain views stand in
 * for the chain.
 */
#include "pages/HostDataPages.h"

#include "core/EwRepository.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwToggle.h"

#include <initializer_list>

namespace {

// The parts of the output preview in their first order, each with its gap to the part before.
struct ChainPart {
    const char* widget;
    // The gap is passed unchanged to EwChainedLabel as its offset.
    int xOffset;
};
// Only "TFH", "CodeLabel", "TFS" and "TFE" are reordered later; the other parts keep this order.
constexpr ChainPart kFormatChain[] = {
    {"SPB", 5}, {"SPH", -1}, {"TFH", 3}, {"CodeLabel", 3}, {"TFS", 3}, {"TFE", 3},
    {"SZI", 3}, {"SZA", -1}, {"TFT", 3}, {"SPE", 3}, {"SPI", -1},
};
// The part of the preview that shows where the code content goes; no parameter of its own.
constexpr const char* kCodeLabel = "CodeLabel";
// The preview keeps this far from the right edge of "ChainedFormat".
constexpr int kChainRightMargin = 10;

// Both directions are set, so each label knows its neighbour on either side.
void Link(EwChainedLabel* before, EwChainedLabel* after)
{
    before->SetSuccessor(after);
    after->SetPredecessor(before);
}

}  // namespace

CPageHostConf::CPageHostConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("SPT");
    Bind<EwScaledCtrlVw>("SPO", 10);
    BindEach<EwCtrlVw>({"SPB", "SPE", "SPF", "SPG"});
    BindEach<EwToggle>({"SPX", "SPC"});
    Bind<EwRadioCont>("SPM");
    Bind<EwToggle>("RKA");
    BindEach<EwComboBox>({"HSB", "HSD", "HSS", "HSH"});
    Bind<EwToggle>("TEB");
    Bind<EwRadioCont>("HSZ");
    BindEach<EwCtrlVw>({"SPH", "SPI", "SPJ", "SPK"});
    AddItems(repository);
}

CPageHostConf::~CPageHostConf() = default;

CPageDataConf::CPageDataConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    if (child("ChainedFormat"))
        BindFormatChain();
    else
        BindEach<EwCtrlVw>({"TFH", "TFS", "TFT"});
    Bind<EwComboBox>("TFR");
    Bind<EwCtrlVw>("TFM");
    Bind<EwToggle>("TSA");
    BindEach<EwCtrlVw>({"TSS", "TSH"});
    Bind<EwRadioCont>("TSF");
    // A short interval counts in tenths; the long form (or one beside the mode "TSF") as it is.
    const bool plainInterval = (repository && repository->length("TSI").toInt() >= 4) || child("TSF");
    if (plainInterval)
        Bind<EwCtrlVw>("TSI");
    else
        Bind<EwScaledCtrlVw>("TSI", 10);
    BindEach<EwCtrlVw>({"ESN", "ESS"});
    Bind<EwRadioCont>("ESC");
    Bind<EwToggle>("ESA");
    // The update callback is attached only when binding "SZS" yields a view.
    if (Bind<EwRadioCont>("SZS"))
        SetFriendOnLast(&CPageDataConf::UpdateFormatChain);
    BindEach<EwCtrlVw>({"TFN", "TFC"});
    Bind<EwRadioCont>("SZE");
    if (WidgetIs("ESE", GwCOMBOBOX_CLASS))
        Bind<EwComboBox>("ESE");
    else
        Bind<EwToggle>("ESE");
    if (WidgetIs("ESB", GwTOGGLEBUTTON_CLASS))
        Bind<EwToggle>("ESB");
    else
        Bind<EwCtrlVw>("ESB");
    Bind<EwComboBox>("TFV");
    BindEach<EwToggle>({"ESP", "ESM"});
    BindEach<EwCtrlVw>({"ESO", "ESL"});
    BindEach<EwRadioCont>({"CNX", "BFA"});
    BindEach<EwCtrlVw>({"BFL", "BFS", "LKC"});
    Bind<EwToggle>("ESK");
    Bind<EwCtrlVw>("TFr");
    Bind<EwRadioCont>("TFc");
    AddItems(repository);
}

void CPageDataConf::BindFormatChain()
{
    int width = 0;
    int height = 0;
    // Only reached after the constructor has found "ChainedFormat", so the pointer is not null
    // here.
    child("ChainedFormat")->dimension(&width, &height);
    EwChainedLabel* previous = nullptr;
    for (const ChainPart& part : kFormatChain) {
        // The partner widget name is the part's name plus "_title", for example "SPB_title".
        const GwString partner = GwString(part.widget) + "_title";
        const int rightLimit = width - kChainRightMargin;
        EwChainedLabel* label = nullptr;
        // "CodeLabel" has no parameter, so instead of going through Bind its view is created and
        // owned in m_pCodeLabel, and only if the widget exists.
        if (GwString(part.widget) != kCodeLabel)
            label = Bind<EwChainedLabel>(part.widget, partner, part.xOffset, rightLimit, GwString(), GwString());
        else if (GwCore* code = child(kCodeLabel)) {
            m_pCodeLabel = std::make_unique<EwChainedLabel>(code, partner, part.xOffset, rightLimit, GwString(),
                                                            GwString());
            m_pCodeLabel->set_value(code->text());  // the placeholder the resource gives
            label = m_pCodeLabel.get();
        }
        if (!label)
            continue;
        if (previous)
            Link(previous, label);
        previous = label;
    }
}

void CPageDataConf::UpdateFormatChain(GwView* view, GwCore* widget)
{
    // Changes of any widget other than "SZS" are ignored.
    if (!view || !widget || widget->id() != "SZS")
        return;
    for (const char* name : {"TFH", kCodeLabel, "TFS", "TFE", "SZS"})
        if (!view->child(name))
            return;
    // The cast is needed to reach m_pCodeLabel; any other view leaves the chain untouched.
    auto* page = dynamic_cast<CPageDataConf*>(view);
    if (!page)
        return;
    auto label = [view](const char* name) {
        return dynamic_cast<EwChainedLabel*>(view->GetCtrlVwFromCtrl(view->child(name)));
    };
    EwChainedLabel* header = label("TFH");
    EwChainedLabel* code = page->m_pCodeLabel.get();
    EwChainedLabel* separator = label("TFS");
    EwChainedLabel* end = label("TFE");
    EwCtrlVw* position = view->GetCtrlVwFromCtrl(view->child("SZS"));
    if (!header || !code || !separator || !end || !position)
        return;
    const GwString where = position->value();
    // "0" gives header, separator, code, end; "1" gives header, code, separator, end. Other values
    // keep the links, but the header still repositions. The header's predecessor and the end's
    // successor are left as they were.
    if (where == "0") {
        Link(header, separator);
        Link(separator, code);
        Link(code, end);
    } else if (where == "1") {
        Link(header, code);
        Link(code, separator);
        Link(separator, end);
    }
    header->UpdatePosition();
}

CPageDataConf::~CPageDataConf() = default;
