/*
 * Sets up the slave, CAN, Ethernet, gateway and network member pages. Small tables and helpers
 * choose the CAN topology pictures. Each table entry pairs a value of "CNM" or "CNT", and a
 * condition on the repository value "HSZ", with a bitmap, and the first matching entry wins. The
 * CAN page's timer callback picks and shows that bitmap, or disables the picture when none fits.
 * The gateway page colours its two interface choices red while they name the same interface.
 */
#include "pages/NetworkPages.h"

#include "core/EwRepository.h"
#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwScrolledTable.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

#include <array>

namespace {

// The slave addresses of the table: "1".."9", then "a".."v".
constexpr char kLastSlaveLetter = 'v';

// Choices that conflict with nothing: no interface, or the Ethernet that both sides may share.
constexpr const char* kFreeGatewayChoices = "None,Kein,Ethernet TCP/IP";

// CAN settings under which no topology picture applies.
constexpr std::array<const char*, 4> kCanInterfacesWithoutPicture = {"00", "01", "03", "05"};

// One candidate picture. The value must match exactly, and hsz with hszMatches sets the condition
// on "HSZ".
struct CanPicture {
    const char* value;      // of "CNM" or "CNT"
    const char* hsz;        // the value of "HSZ" it needs; null: any
    bool hszMatches;        // false: any value of "HSZ" but those named in hsz (comma-separated)
    const char* bitmap;
};

// The mode pictures of "CNM_BMP" and the termination pictures of "CNT_BMP", first match wins.
constexpr std::array<CanPicture, 4> kModePictures = {{
    {"00", nullptr, true, "CANMS00"},
    {"01", nullptr, true, "CANMS01"},
    {"02", "1", true, "CANMS12"},
    {"02", nullptr, true, "CANMS02"},
}};
// For "CNT" = "0", an "HSZ" of "1" gives "CANMX10" and any other gives "CANMX00". For "1", an
// "HSZ" of "0" or "3" gives "CANMX01" and any other gives "CANMX11".
constexpr std::array<CanPicture, 4> kTerminationPictures = {{
    {"0", "1", false, "CANMX00"},
    {"0", "1", true, "CANMX10"},
    {"1", "0,3", true, "CANMX01"},
    {"1", "0,3", false, "CANMX11"},
}};

bool HszFits(const CanPicture& picture, const GwString& hsz)
{
    // A null list accepts every "HSZ" value.
    if (!picture.hsz)
        return true;
    bool named = false;
    const GwString list = picture.hsz;
    // Splits the list at commas and checks whether any field equals "HSZ". For example, "0,3" with
    // "HSZ" = "3" is named, and with hszMatches true the entry fits.
    for (int i = 0; i < list.fieldCount(","); ++i)
        named = named || list.field(i, ",") == hsz;
    return named == picture.hszMatches;
}

template <size_t N>
const char* PictureFor(const std::array<CanPicture, N>& table, const GwString& value, const GwString& hsz)
{
    // Entries are tried in table order, so "02" with "HSZ" = "1" gives "CANMS12" before the
    // general "02" entry. A value with no entry, such as mode "03", returns null.
    for (const CanPicture& picture : table)
        if (value == picture.value && HszFits(picture, hsz))
            return picture.bitmap;
    return nullptr;
}

}  // namespace

CPageSlaveConf::CPageSlaveConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwComboBox>("CNC");
    // The descriptors are only bound when the scrolled table itself could be bound.
    if (auto* table = Bind<EwScrolledTable>("OML")) {
        // The middle character is replaced by the slave address and the last by 'F' or 'D'.
        // Address 'c', for example, gives "XcF" and "XcD".
        std::string name = "X?F";
        auto describe = [&](char address) {
            name[1] = address;
            for (char part : {'F', 'D'}) {
                name[2] = part;
                Bind<EwTableDescr>(name.c_str(), table);
            }
        };
        // Addresses '1' to '9' and then 'a' to 'v' make 31 rows, with two descriptors each.
        for (char c = '1'; c <= '9'; ++c)
            describe(c);
        for (char c = 'a'; c <= kLastSlaveLetter; ++c)
            describe(c);
    }
    BindMillimetres("OMR");
    Bind<EwRadioCont>("OMS");
    Bind<EwCtrlVw>("OMV");
    Bind<EwToggle>("CNF");
    AddItems(repository);
}

CPageSlaveConf::~CPageSlaveConf() = default;

CPageCANConf::CPageCANConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("CNI");
    Bind<EwComboBox>("CNC");
    Bind<EwRadioCont>("CNM");
    Bind<EwToggleButtonArray>("CNS");
    Bind<EwToggle>("CNT");
    BindEach<EwToggleButtonArray>({"CNU", "CNG"});
    Bind<EwRadioCont>("CND");
    Bind<EwCtrlVw>("CNE");
    BindEach<EwToggle>({"CNO", "CNP"});
    Bind<EwScaledCtrlVw>("CNW", 10);
    Bind<EwRadioCont>("CNX");
    BindEach<EwToggle>({"CNB", "CNJ"});
    BindEach<EwCtrlVw>({"DCN", "CNN"});
    Bind<EwToggle>("CNV");
    AddItems(repository);
}

CPageCANConf::~CPageCANConf() = default;

int CPageCANConf::OnChooseBitmap(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!w)
        return 1;
    // The timer is stopped here and not restarted, so each start gives one run of this callback.
    w->stop_timer();
    GwView* view = GwView::GetViewMgrFromCtrl(w);
    if (!view)
        return 1;
    // Both the mode and termination views must exist, or the picture is left as it is.
    EwCtrlVw* mode = view->GetCtrlVwFromCtrl(child("CNM"));
    EwCtrlVw* termination = view->GetCtrlVwFromCtrl(child("CNT"));
    if (!mode || !termination)
        return 1;
    // The picture is enabled first, so it only ends up disabled when a rule below applies.
    w->enable();
    // Without a repository, "HSZ" is an empty string, so only entries with a null hsz or
    // hszMatches false can fit.
    const GwString hsz = m_pRepository ? m_pRepository->value("HSZ", false) : GwString();
    const char* bitmap = nullptr;
    if (w->id() == "CNM_BMP")
        bitmap = PictureFor(kModePictures, mode->value(), hsz);
    else if (w->id() == "CNT_BMP")
        bitmap = PictureFor(kTerminationPictures, termination->value(), hsz);
    // Only the two known pictures are set or disabled by the table lookup. Any other widget only
    // goes through the interface check.
    if (w->id() == "CNM_BMP" || w->id() == "CNT_BMP") {
        if (bitmap)
            w->set_bitmap(bitmap);
        else
            w->disable();
    }
    if (EwCtrlVw* can = view->GetCtrlVwFromCtrl(child("CNI"))) {
        const GwString interface = can->value();
        // For these "CNI" values, the picture is disabled whatever the tables gave.
        for (const char* without : kCanInterfacesWithoutPicture)
            if (interface == without)
                w->disable();
    }
    return 1;
}

CPageEthernetConf::CPageEthernetConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwDotListCont>({"ETI", "ETG", "ETM"});
    Bind<EwCtrlVw>("ETP");
    Bind<EwToggle>("FTE");
    Bind<EwDotListCont>("FTI");
    BindEach<EwCtrlVw>({"FTX", "FTU", "FTP", "FTS", "ETA"});
    Bind<EwRadioCont>("ETE");
    Bind<EwCtrlVw>("ETD");
    Bind<EwRadioCont>("FTC");
    BindEach<EwToggle>({"FTT", "FTY"});
}

CPageEthernetConf::~CPageEthernetConf() = default;

CPageGatewayConf::CPageGatewayConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // CheckGatewayChoice is only attached when the combo box could be bound.
    if (Bind<EwComboBox>("GWH"))
        SetFriendOnLast(&CPageGatewayConf::CheckGatewayChoice);
    if (Bind<EwComboBox>("GWA"))
        SetFriendOnLast(&CPageGatewayConf::CheckGatewayChoice);
    AddItems(repository);
}

CPageGatewayConf::~CPageGatewayConf() = default;

void CPageGatewayConf::CheckGatewayChoice(GwView* view, GwCore* widget)
{
    (void)widget;
    if (!view)
        return;
    EwCtrlVw* host = view->GetCtrlVwFromCtrl(view->child("GWH"));
    EwCtrlVw* auxiliary = view->GetCtrlVwFromCtrl(view->child("GWA"));
    // Both views and both of their controls must exist before any colour is set.
    if (!host || !auxiliary || !host->control() || !auxiliary->control())
        return;
    const GwString h = host->value();
    const GwString a = auxiliary->value();
    const GwString free = kFreeGatewayChoices;
    // The free list is searched as one string, so a value counts as free when it occurs anywhere
    // in it. Two equal choices outside the list, such as two identical fieldbus names, are a
    // conflict.
    const bool conflict = !free.contains(h) && !free.contains(a) && h == a;
    // Both choices always get the same colour, so black clears an earlier red on both.
    const char* colour = conflict ? "red" : "black";
    host->control()->set_foreground(GwString(colour));
    auxiliary->control()->set_foreground(GwString(colour));
}

// The member list (shown only), the controller's name and its role in a redundant pair.
CPageNetworkConf::CPageNetworkConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"OML", "DIN"});
    Bind<EwRadioCont>("OMT");
}

CPageNetworkConf::~CPageNetworkConf() = default;
