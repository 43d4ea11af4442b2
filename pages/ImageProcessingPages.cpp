/*
 * Sets up the code properties, scanner position and object polling pages. The code properties
 * constructor reads the device name and changes the layout to fit it. Two-light readers get their
 * external illumination group moved into the place of the internal one, with the groups below
 * shifted up. Erosion readers hide the "IPH" choice, and the other readers hide the erosion
 * controls. A one-second timer on the illumination picture swaps pictures so that blinking modes
 * alternate. Choosing the scanner orientation flips the sign of four repository offsets as one
 * set.
 */
#include "pages/ImageProcessingPages.h"

#include "core/EwRepository.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwToggle.h"

#include <algorithm>
#include <array>

namespace {

// The readers with an internal and an external illumination.
constexpr std::array<const char*, 3> kTwoLightReaders{"MPT172-3L", "MPT170-3L", "MPT174-3L"};
// The readers with erosion and dilation, and without the "IPH" choice.
constexpr std::array<const char*, 2> kErosionReaders{"MPT174", "MPT174-3L"};
// The two-light layout has no marking method group: what lies below it moves up by its height.
constexpr int kMarkingMethodHeight = 65;
// The timer is re-armed with this period on each tick, so a blinking pattern changes picture once
// a second.
constexpr int kIlluminationTickMs = 1000;

constexpr const char* kNone = "PI_MPT17x_none_LEDs";
constexpr const char* kAll = "PI_MPT17x_all_LEDs";
constexpr const char* kOuter = "PI_MPT17x_outer_LEDs";
constexpr const char* kInner = "PI_MPT17x_inner_LEDs";
constexpr const char* kLeft = "PI_MPT17x_left_LEDs";
constexpr const char* kRight = "PI_MPT17x_right_LEDs";
constexpr const char* kAllLeft = "PI_MPT17x_all_left_LEDs";
constexpr const char* kAllRight = "PI_MPT17x_all_right_LEDs";

constexpr const char* kOrientationInto = "45";
// These four offsets are always negated together. Only the first one is read to decide whether a
// flip is due.
constexpr std::array<const char*, 4> kFlippedOffsets{"{01}OPX", "{02}OPX", "{01}OPY", "{02}OPY"};

template <size_t N>
bool IsDeviceOneOf(const GwString& device, const std::array<const char*, N>& names)
{
    // The device name must match exactly. "MPT174-3L" is in both lists, so it gets both the
    // two-light layout and the erosion controls.
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return device == name; });
}

}  // namespace

CEditImageProcessing::CEditImageProcessing(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                           GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    const GwString device = DeviceName();
    BindEach<EwSliderCont>({"IPC", "IPG", "IPB", "ROf"});
    Bind<EwComboBox>("IPP");
    BindEach<EwSliderCont>({"IPQ", "IPS", "IPD"});
    // Two-light readers bind "IPe" and "IPL" inside the layout step. The others bind "IPI" and
    // hide the external illumination group.
    if (IsDeviceOneOf(device, kTwoLightReaders)) {
        LayOutForTwoLights(device);
    } else {
        Bind<EwComboBox>("IPI");
        if (GwCore* external = child("External_Illumination"))
            external->hide();
    }
    Bind<EwSliderCont>("IPE");
    Bind<EwRadioCont>("IPH");
    const bool erosion = IsDeviceOneOf(device, kErosionReaders);
    // The "IPH" radio container is bound first and only hidden afterwards, so the binding exists
    // on erosion readers too.
    if (GwCore* choice = child("IPH"); choice && erosion)
        choice->hide();
    Bind<EwToggle>("IPU");
    // Readers without erosion hide the erosion toggle's container and its info bitmap.
    if (!erosion)
        for (const char* name : {"IPU_CONT", "BMP CTRL_ERoDilaInfo"})
            if (GwCore* w = child(name))
                w->hide();
    BindEach<EwCtrlVw>({"IPv", "IPx", "IPw", "IPy"});
    Bind<EwToggle>("IPr");
    Bind<EwRadioCont>("ATS");
    AddItems(repository);
}

CEditImageProcessing::~CEditImageProcessing() = default;

void CEditImageProcessing::LayOutForTwoLights(const GwString& device)
{
    GwCore* internal = child("Internal_Illumination");
    GwCore* external = child("External_Illumination");
    if (internal && external) {
        int x = 0;
        int y = 0;
        // The internal group's position is read before it is hidden, so the external group can
        // take that exact place. "IPe" and "IPL" are bound only when both groups exist.
        internal->position(&x, &y);
        internal->hide();
        external->move(x, y);
        Bind<EwToggle>("IPe");
        Bind<EwSliderCont>("IPL");
    }
    // "MPT170-3L" hides "IPL_MPT172". The other two-light readers hide "IPL_MPT170_3L", leaving
    // each model its own variant.
    if (GwCore* other = child(device == "MPT170-3L" ? "IPL_MPT172" : "IPL_MPT170_3L"))
        other->hide();
    if (GwCore* marking = child("MarkingMethod_CONT"))
        marking->hide();
    // These groups move up by 65. The same shift is applied again after the resize below, so
    // everything under the hidden group keeps its spacing.
    for (const char* name : {"Brightness_CONT", "Deviation_CONT", "Contrast_CONT"})
        MoveChildBy(name, 0, -kMarkingMethodHeight);
    // Shrinks the camera settings frame by the same height, so its bottom edge follows the moved
    // groups.
    ResizeChildBy("GlobalCamSett_CONT", 0, -kMarkingMethodHeight);
    for (const char* name :
         {"Sett_1D_CONT", "ImgGeo_CONT", "IPH", "ImgOr_CONT", "IPU_CONT", "ID_INFO_CTRL1", "BMP CTRL_ERoDilaInfo"})
        MoveChildBy(name, 0, -kMarkingMethodHeight);
}

GwString CEditImageProcessing::NextIlluminationPicture(int position, const GwString& shown)
{
    // Positions 3 and 4 alternate between two pictures on each tick. For example, at position 4
    // with kLeft shown, the tick returns kRight and the next one kLeft again. Any unknown
    // position, including -1, keeps the shown picture.
    switch (position) {
    case 0:
        return kNone;
    case 1:
        return kAll;
    case 2:
        return kOuter;
    case 3:
        // If the shown picture is anything but kOuter (say, kAll after a mode change), the next
        // one is kOuter.
        return shown == kOuter ? kInner : kOuter;
    case 4:
        return shown == kLeft ? kRight : kLeft;
    case 5:
        return kInner;
    case 6:
        return kAllLeft;
    case 7:
        return kAllRight;
    default:
        return shown;
    }
}

int CEditImageProcessing::OnChangeIllumination(GwCore* w, GwEvent*, const GwUD&)
{
    if (!w)
        return 1;
    // The timer is stopped and started again at the end, so each tick leaves exactly one pending
    // timer.
    w->stop_timer();
    GwCore* mode = child("IPI");
    GwCore* picture = child("PI_ILLU");
    EwCtrlVw* modeView = mode ? GetCtrlVwFromCtrl(mode) : nullptr;
    if (mode && picture && modeView) {
        // The chosen value's place in the mode list picks the case in NextIlluminationPicture.
        const int position = mode->item_position(modeView->value());
        const GwString next = NextIlluminationPicture(position, picture->bitmap());
        // The bitmap is only set when it differs, so steady modes are not redrawn each second.
        if (next != picture->bitmap())
            picture->set_bitmap(next);
    }
    w->start_timer(kIlluminationTickMs);
    return 1;
}

CEditScannerPosition::CEditScannerPosition(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                           GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // A container widget gets the radio view; any other widget gets a plain control view.
    if (WidgetIs("OPW", GwCONTAINER_CLASS))
        Bind<EwRadioCont>("OPW");
    else
        Bind<EwCtrlVw>("OPW");
    BindEach<EwCtrlVw>({"OPD", "OPG"});
    for (const char* widget : {"OPX", "OPY", "OPZ", "OPV", "OPU", "OPT"})
        BindMillimetres(widget);
}

CEditScannerPosition::~CEditScannerPosition() = default;

// Mounted "into" the conveying direction (45 degrees) the X and Y offsets count negative,
// mounted against it (225 degrees) positive; a second choice of the same side changes nothing.
int CEditScannerPosition::OnOrientationChanged(GwCore* w, GwEvent*, const GwUD&)
{
    // A null widget, or any identifier other than "45", counts as "against".
    const bool into = w && w->id() == kOrientationInto;
    EnableChild("BMP_INTO", into ? 1 : 0);
    EnableChild("BMP_AGAINST", into ? 0 : 1);
    if (!m_pRepository)
        return 1;
    // Only the first offset is read. An offset of 0 never triggers a flip.
    const int offset = m_pRepository->Offset(kFlippedOffsets[0]);
    // For example, choosing "into" while the offset is -5 changes nothing. Choosing "into" while
    // it is 12 negates all four, so "{01}OPX" becomes -12.
    if ((into && offset <= 0) || (!into && offset >= 0))
        return 1;
    // Each offset is read and written back negated one at a time, so all four keep the same side.
    for (const char* name : kFlippedOffsets)
        m_pRepository->SetOffset(name, -m_pRepository->Offset(name));
    return 1;
}

CEditObjectPolling::CEditObjectPolling(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                       GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // The three polling values are bound as scaled views with a factor of 10.
    BindEach<EwScaledCtrlVw>({"ODS", "ODP", "ODV"}, 10);
    for (const char* widget : {"ODM", "ODR", "ODL", "ODD", "ODT"})
        BindMillimetres(widget);
    BindEach<EwCtrlVw>({"ODA", "ODB", "ODC", "ODE"});
}

CEditObjectPolling::~CEditObjectPolling() = default;
