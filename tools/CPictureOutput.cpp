/*
 * Receives a picture from the device, saves it as a BMP in a private temporary folder and shows it
 * in a zoomable drawing area, which can also open, save and print BMP files. Receive saves the
 * device's picture group and writes the kind and rows; it reads the window columns and has
 * ReceiveLines read the lines into a grey and a binary picture while an info box stays open.
 * RestoreDevice then sends the saved group back. LoadPicture keeps the original bitmap in
 * m_pBitmap and a scaled copy in m_oZoomed, and ScalePicture rebuilds that copy from m_dZoom,
 * falling back to m_dPrevZoom. The options dialog writes gb_StaticRepo, which ReadOptions reads
 * back.
 */
#include "tools/CPictureOutput.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "kit/GwFileSelectorControl.h"
#include "kit/GwMessageBox.h"
#include "kit/GwPrinterDCEx.h"
#include "platform/PlatformPath.h"
#include "platform/PrivateFiles.h"
#include "tools/DevicePicture.h"
#include "tools/PictureConstants.h"
#include "tools/ToolsConstants.h"
#include "views/CFileSelector.h"
#include "views/EwRadioCont.h"
#include "views/EwToggle.h"
#include "views/ViewCallbacks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace pic = tools::picture;

namespace {

// Any of the three buttons held counts as a drag in OnMouseMove.
constexpr int kHeldButtons = GwSTATE_BUTTON1 | GwSTATE_BUTTON2 | GwSTATE_BUTTON3;

int settingOf(const char* name, bool raw = true)
{
    // Settings are text parsed with atoi, so a missing repository or a non-numeric value gives 0,
    // which turns a flag off.
    return gb_StaticRepo ? std::atoi(gb_StaticRepo->value(name, raw).c_str()) : 0;
}

int roundUpTo4(int n)
{
    // E.g. 5 gives 8, 8 stays 8, 1 gives 4.
    return (n + 3) / 4 * 4;
}

// The name without a tool button's "TB_", so that a tool button zooms as its menu entry does.
GwString entryName(const GwCore* w)
{
    const GwString name = w ? w->id() : GwString();
    // rfind at position 0 is a prefix test: "TB_ZOOM_IN" becomes "ZOOM_IN", other names stay as
    // they are.
    return name.str().rfind("TB_", 0) == 0 ? GwString(name.str().substr(3)) : name;
}

}  // namespace

// The columns of the two pictures, from the device's settings.
struct CPictureOutput::Windows {
    int left = 0;
    int right = 0;
    int firstGrey = 0;
    int lastGrey = 0;
    int binaryWidth = 0;  // raised to a multiple of 4
    // Taken from the rounded width, so it can lie past right: left 10, right 14 gives width 8 and
    // binaryRight 17.
    int binaryRight = 0;
    int greyWidth = 0;    // raised to a multiple of 4
};

// ---- construction

CPictureOutput::CPictureOutput(const char* dialogName, GwCore* parent, CDevRepoIf* device,
                               tools::TransferScopes transfers)
    : GwView(dialogName, parent, nullptr, nullptr), m_pcoDevIf(device), m_fnTransfers(std::move(transfers))
{
    // Both may be null; every later use checks them.
    m_pcoDrawingArea = child(pic::kDrawingArea);
    m_pcoProgress = child(pic::kProgress);
    if (m_pcoProgress)
        m_pcoProgress->set_value_double(0);
    ReadOptions();
    if (m_pcoDrawingArea)
        m_pcoDrawingArea->set_cross_cursor(true);
    // The receive entries are enabled only for a TCP connection; the picture entries stay off
    // until LoadPicture turns them on.
    const bool overTcp = m_pcoDevIf && m_pcoDevIf->ConnectionType() == pic::kConnectionTcp;
    for (const char* name : pic::kReceiveEntries)
        EnableChild(name, overTcp);
    EnablePictureEntries(false);
    for (const char* name : {pic::kStateBitmap, pic::kStateColour})
        if (GwCore* label = child(name))
            label->set_text("");
}

CPictureOutput::~CPictureOutput() = default;

void CPictureOutput::ReadOptions()
{
    m_bTrigger = settingOf(pic::kTrigger) != 0;
    m_bGrey = settingOf(pic::kGreyscale) != 0;
    m_bBinary = settingOf(pic::kBinary) != 0;
    m_nLineCount = settingOf(pic::kRows);
}

void CPictureOutput::EnablePictureEntries(bool on)
{
    for (const char* name : pic::kPictureEntries)
        EnableChild(name, on);
}

GwString CPictureOutput::PictureFolder()
{
    return platform::privateTempFolder(pic::kFolderPrefix);
}

// ---- receiving

int CPictureOutput::OnReceivePicture(GwCore*, GwEvent*, const GwUD&)
{
    return Receive();
}

int CPictureOutput::Receive()
{
    if (!m_pcoDevIf)
        return pic::kStopped;
    // The returned scope is held until Receive returns, whichever path it takes.
    const auto transfer = tools::BeginTransfer(m_fnTransfers);
    if (!m_pcoDevIf->change_scanner_mode(pic::kModeParametrization))
        return pic::kStopped;
    // The group reply is saved before anything is written, so RestoreDevice can send it back
    // later.
    const GwString savedGroup = m_pcoDevIf->Command(pic::kGroupQuery, true);
    // Grey and binary together give kKindBoth, one of them gives its own kind, and neither gives
    // 0, which asks the device for nothing; later tests use kind as bits.
    const int kind = m_bGrey && m_bBinary ? pic::kKindBoth : m_bGrey ? pic::kKindGrey : m_bBinary ? pic::kKindBinary : 0;
    if (kind == 0) {
        m_pcoDevIf->change_scanner_mode(pic::kModeOperation);
        return pic::kStopped;
    }
    // Nothing was written to the device yet, so only operation mode is set back.
    if (!ReadDeviceSettings(kind)) {
        ErrorHandler::show_error(ErrorHandler::error_msg(pic::kErrOutputOff));
        m_pcoDevIf->change_scanner_mode(pic::kModeOperation);
        return pic::kCancelled;
    }
    Windows windows;
    windows.left = settingOf(pic::kLeft);
    windows.right = settingOf(pic::kRight);
    windows.firstGrey = settingOf(pic::kFirstGrey);
    windows.lastGrey = settingOf(pic::kLastGrey);
    // E.g. columns 10 to 20 hold 11 pixels, so the width is 12 and binaryRight is 21; grey columns
    // 0 to 99 give 100.
    windows.binaryWidth = roundUpTo4(windows.right - windows.left + 1);
    windows.binaryRight = windows.left + windows.binaryWidth - 1;
    windows.greyWidth = roundUpTo4(windows.lastGrey - windows.firstGrey + 1);
    // Read again after the exchange with the device, so the row count used below is the one in the
    // repository now.
    ReadOptions();
    // Kind and rows are already written at this point, so the saved group is restored before
    // returning.
    if (!CheckWindows(windows)) {
        RestoreDevice(savedGroup);
        return pic::kStopped;
    }
    CGreyImage grey(windows.greyWidth, m_nLineCount);
    CRLCImage binary(windows.left, windows.binaryRight, m_nLineCount);
    const Reception reception = ReceiveLines(grey, binary, kind);
    // The device is restored whatever the reception's outcome, before that outcome is acted on.
    RestoreDevice(savedGroup);
    if (reception == Reception::Cancelled)
        return pic::kCancelled;
    if (reception == Reception::Failed)
        return pic::kStopped;
    // The grey picture is saved and shown first; if that fails the binary one is not shown.
    if ((kind & pic::kKindGrey) && !ShowPicture(grey, pic::kGreyFile))
        return pic::kStopped;
    if ((kind & pic::kKindBinary) && !ShowPicture(binary, pic::kBinaryFile))
        return pic::kStopped;
    return pic::kShown;
}

// Reads "PIE" and, when the device's picture output is on, sets the kind and rows and reads the
// windows; the device is left in operation. False when the output is switched off.
bool CPictureOutput::ReadDeviceSettings(int kind)
{
    // The device's enabled value is read into the repository first; the kind and rows are written
    // only when it is not 0.
    m_pcoDevIf->UploadOneParameter(gb_StaticRepo, pic::kEnabled);
    if (settingOf(pic::kEnabled, false) == 0)
        return false;
    gb_StaticRepo->set_value(pic::kKind, GwString(std::to_string(kind)), true);
    m_pcoDevIf->DownloadOneParameter(gb_StaticRepo, GwString(pic::kRows));
    m_pcoDevIf->DownloadOneParameter(gb_StaticRepo, GwString(pic::kKind));
    // The four columns are read from the device, so Receive's settingOf calls see the device's
    // values.
    for (const char* name : {pic::kLeft, pic::kRight, pic::kFirstGrey, pic::kLastGrey})
        m_pcoDevIf->UploadOneParameter(gb_StaticRepo, GwString(name));
    m_pcoDevIf->change_scanner_mode(pic::kModeOperation);
    return true;
}

// Settings that describe no picture are named to the user (Errors 515) and build nothing.
bool CPictureOutput::CheckWindows(const Windows& w)
{
    GwString refused;
    // Only the first failing check is named: rows outside 1 to kMaxPictureLines, then the binary
    // window, then the grey one; e.g. rows 0 names the rows setting with 0.
    if (m_nLineCount < 1 || m_nLineCount > pic::kMaxPictureLines)
        refused = GwString(pic::kRows) + " " + GwString(std::to_string(m_nLineCount));
    else if (w.right < w.left || w.left < 0 || w.binaryWidth > pic::kMaxPictureWidth)
        refused = GwString(pic::kLeft) + " " + GwString(std::to_string(w.left)) + ", " + pic::kRight + " "
                  + GwString(std::to_string(w.right));
    else if (w.lastGrey < w.firstGrey || w.greyWidth > pic::kMaxPictureWidth)
        refused = GwString(pic::kFirstGrey) + " " + GwString(std::to_string(w.firstGrey)) + ", " + pic::kLastGrey
                  + " " + GwString(std::to_string(w.lastGrey));
    if (refused.isEmpty())
        return true;
    ErrorHandler::show_error(ErrorHandler::GetStr(pic::kErrNoPicture, core::kSectionErrors, refused));
    return false;
}

// The device's picture group as it was before, sent back only when the query answered with it.
void CPictureOutput::RestoreDevice(const GwString& savedGroup)
{
    // The group is sent only when parametrization was entered and the saved reply starts with
    // kGroupReply; operation mode is set in every case.
    if (m_pcoDevIf->change_scanner_mode(pic::kModeParametrization) && savedGroup.str().rfind(pic::kGroupReply, 0) == 0)
        m_pcoDevIf->Command(savedGroup, true);
    m_pcoDevIf->change_scanner_mode(pic::kModeOperation);
}

CPictureOutput::Reception CPictureOutput::ReceiveLines(CImage& grey, CImage& binary, int kind)
{
    m_pcoInfo = ErrorHandler::info_msg(ErrorHandler::GetInfStr(pic::kInfWaiting), dialog(), 1);
    // Without a box nothing can be closed, so a failed box never counts as a cancel.
    auto boxOpen = [this] { return !m_pcoInfo || m_pcoInfo->is_visible(); };
    m_pcoDevIf->Command(m_bTrigger ? pic::kStartOnTrigger : pic::kStartImmediate, false);
    if (m_pcoProgress) {
        m_pcoProgress->set_range(0, m_nLineCount);
        m_pcoProgress->set_value_double(0);
    }
    std::vector<std::uint8_t> first(pic::kMaxLineBytes, 0);
    int received = 0;
    // Here both 0 and a negative count wait for more, until a line arrives or the user closes the
    // box.
    while ((received = m_pcoDevIf->ReceiveImageLine(first.data(), pic::kMaxLineBytes)) <= 0) {
        if (!boxOpen()) {
            ErrorHandler::msgbox_destroy(m_pcoInfo);
            return Reception::Cancelled;
        }
        GwProcessEvents();  // the box must stay closable, also while the link answers at once
    }
    ErrorHandler::msgbox_destroy(m_pcoInfo);
    // A shorter first line cannot hold the length field in bytes 4 to 7.
    if (received < pic::kFramingBytes) {
        ErrorHandler::show_error(ErrorHandler::error_msg(pic::kErrNotShown));
        return Reception::Failed;
    }
    m_pcoInfo = ErrorHandler::info_msg(ErrorHandler::GetInfStr(pic::kInfReceiving), dialog(), 1);
    // A little-endian 32-bit value: bytes 0x10 and 0x02 followed by two zeros give 0x0210, that is
    // 528.
    const std::uint32_t lengthField = static_cast<std::uint32_t>(first[4]) | (static_cast<std::uint32_t>(first[5]) << 8)
                                      | (static_cast<std::uint32_t>(first[6]) << 16)
                                      | (static_cast<std::uint32_t>(first[7]) << 24);
    // The first line goes to the first picture the device sends, as much of it as both hold.
    auto copyFirstLine = [&](CImage& picture) {
        // E.g. 600 bytes received, a length of 528 and a line size of 512 copy 512 bytes.
        const long long bytes = std::min<long long>({received, lengthField, picture.LineSize(0)});
        std::memcpy(picture.Line(0)->Buffer(), first.data(), static_cast<std::size_t>(bytes));
        return static_cast<int>(bytes);
    };
    Reception reception = Reception::Complete;
    bool firstUsed = false;
    // With grey requested, the first line is grey row 0, its length caps the grey rows, and binary
    // starts at row 0; with binary only, it is binary row 0 and reading goes on from row 1.
    if (kind & pic::kKindGrey) {
        const int firstLength = copyFirstLine(grey);
        firstUsed = true;
        reception = ReceiveRows(grey, 1, firstLength);
    }
    if (reception == Reception::Complete && (kind & pic::kKindBinary)) {
        if (!firstUsed)
            copyFirstLine(binary);
        reception = ReceiveRows(binary, firstUsed ? 0 : 1, pic::kMaxLineBytes);
    }
    ErrorHandler::msgbox_destroy(m_pcoInfo);
    m_pcoInfo = nullptr;
    // On a cancel the device is still sending, so its lines are drained before Receive restores
    // the device.
    if (reception == Reception::Cancelled)
        DrainLines();
    return reception;
}

CPictureOutput::Reception CPictureOutput::ReceiveRows(CImage& picture, int firstRow, int maxBytes)
{
    // A row advances only on a positive count; a negative count handles events and asks for the
    // same row again, 0 fails, and closing the box cancels between rows.
    for (int row = firstRow; row < picture.Height();) {
        if (m_pcoInfo && !m_pcoInfo->is_visible())
            return Reception::Cancelled;
        CImageLine* line = picture.Line(row);
        const int received = m_pcoDevIf->ReceiveImageLine(line->Buffer(), std::min(maxBytes, line->Size()));
        if (received == 0)
            return Reception::Failed;
        if (received < 0) {  // no start yet: the same line again
            GwProcessEvents();
            continue;
        }
        ++row;
        if (m_pcoProgress)
            m_pcoProgress->set_value_double(row);
    }
    return Reception::Complete;
}

// The device goes on sending the lines the user no longer wants; they are read and dropped until
// the link falls silent, so that the telegrams restoring its settings are answered.
void CPictureOutput::DrainLines()
{
    // Room for one run-length line: header, data and trailer.
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(CImageLine::kHeaderSize + CRLCImageLine::kDataLength
                                                               + CImageLine::kTrailerSize));
    // At most twice kMaxPictureLines lines are dropped; the first read that returns 0 or less ends
    // the drain.
    for (int lines = 0; lines < 2 * pic::kMaxPictureLines; ++lines)
        if (m_pcoDevIf->ReceiveImageLine(scratch.data(), static_cast<int>(scratch.size())) <= 0)
            return;
}

bool CPictureOutput::ShowPicture(CImage& picture, const char* fileName)
{
    const GwString folder = PictureFolder();
    const GwString path = folder + "/" + fileName;
    // Without a private folder nothing is written and the user gets the not-shown error.
    if (folder.isEmpty() || !picture.SaveAsBmp(path)) {
        ErrorHandler::show_error(ErrorHandler::error_msg(pic::kErrNotShown));
        return false;
    }
    return LoadPicture(path);
}

// ---- showing and zooming

bool CPictureOutput::LoadPicture(const GwString& fileName)
{
    // The entries are enabled even when the load fails below.
    EnablePictureEntries(true);
    // The old bitmap and zoomed copy are dropped first, so a failed load leaves no picture and the
    // handlers that need one return early.
    m_pBitmap.reset();
    m_oZoomed = GwBitmap();
    const GwBitmapHandle loaded = GwBitmapHandle::load_bmp(fileName);
    if (!loaded) {
        if (m_pcoDrawingArea)
            m_pcoDrawingArea->invalidate();
        ErrorHandler::show_error(ErrorHandler::error_msg(pic::kErrNotShown));
        return false;
    }
    m_pBitmap = std::make_unique<GwBitmap>(loaded, 1, GwString());
    int areaWidth = 0;
    int areaHeight = 0;
    if (m_pcoDrawingArea)
        m_pcoDrawingArea->dimension(&areaWidth, &areaHeight);
    // E.g. an 800x400 bitmap in a 400x300 area gives min(0.5, 0.75) = 0.5; an area of size 0 gives
    // 0, which is replaced by 1.0.
    const double fit = std::min(static_cast<double>(areaWidth) / m_pBitmap->width(),
                                static_cast<double>(areaHeight) / m_pBitmap->height());
    m_dZoom = m_dPrevZoom = fit > 0 ? fit : 1.0;
    if (GwCore* label = child(pic::kStateBitmap))
        label->set_text(GwString(std::to_string(m_pBitmap->width())) + " x "
                        + GwString(std::to_string(m_pBitmap->height())));
    // Makes ScalePicture put the area at the origin instead of keeping the corner point.
    m_bNewPicture = true;
    ScalePicture();
    return true;
}

void CPictureOutput::SizeDrawingArea(double zoom)
{
    if (m_pcoDrawingArea && m_pBitmap)
        m_pcoDrawingArea->resize(static_cast<int>(m_pBitmap->width() * zoom),
                                 static_cast<int>(m_pBitmap->height() * zoom));
}

void CPictureOutput::ScalePicture()
{
    if (m_pBitmap && m_pcoDrawingArea) {
        GwWaitObject wait;
        const double width = std::trunc(m_pBitmap->width() * m_dZoom);
        const double height = std::trunc(m_pBitmap->height() * m_dZoom);
        GwBitmap copy;
        // A copy is made only when each side lies between 1 and kMaxZoomedSide and the pixels at 4
        // bytes each fit in kMaxZoomedBytes; otherwise copy stays empty and the zoom is refused.
        if (width >= 1 && height >= 1 && width <= pic::kMaxZoomedSide && height <= pic::kMaxZoomedSide
            && width * height * 4 <= static_cast<double>(pic::kMaxZoomedBytes))
            copy = m_pBitmap->scaled(static_cast<int>(width), static_cast<int>(height));
        if (copy.isEmpty()) {
            ErrorHandler::show_error(ErrorHandler::GetInfStr(pic::kInfZoomRefused));
            // A new picture has no copy of an earlier zoom to fall back to: its own size serves.
            if (m_oZoomed.isEmpty() && m_dZoom != 1.0) {
                m_dZoom = m_dPrevZoom = 1.0;
                m_bSelection = false;
                return ScalePicture();
            }
            // The earlier zoom and its copy in m_oZoomed stay in use; only the area is sized back
            // to it.
            m_dZoom = m_dPrevZoom;
            SizeDrawingArea(m_dZoom);
        } else {
            int x = 0;
            int y = 0;
            m_pcoDrawingArea->position(&x, &y);
            m_pcoDrawingArea->resize(static_cast<int>(width), static_cast<int>(height));
            if (m_bSelection) {
                // Puts the selection's top-left corner at the container's origin: x 50 in picture
                // pixels at zoom 2 moves the area to -100.
                m_pcoDrawingArea->move(-static_cast<int>(std::min(m_x0, m_x1) * m_dZoom),
                                       -static_cast<int>(std::min(m_y0, m_y1) * m_dZoom));
            } else if (m_bNewPicture) {
                m_pcoDrawingArea->move(0, 0);
            } else {
                // The point at the container's corner stays there.
                const double ratio = m_dPrevZoom > 0 ? m_dZoom / m_dPrevZoom : 1.0;
                // E.g. the area at -40 going from zoom 1 to zoom 2 moves to -80.
                m_pcoDrawingArea->move(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
            }
            m_oZoomed = std::move(copy);
            m_pcoDrawingArea->invalidate();
        }
    }
    // Both flags serve one scaling only.
    m_bNewPicture = false;
    m_bSelection = false;
}

int CPictureOutput::OnZoom(GwCore* w, GwEvent*, const GwUD&)
{
    if (!m_pBitmap)
        return 1;
    // The previous zoom is kept for ScalePicture's fallback and its corner ratio.
    m_dPrevZoom = m_dZoom;
    const GwString name = entryName(w);
    if (name == "ZOOM_IN") {
        m_dZoom *= pic::kZoomIn;
    } else if (name == "ZOOM_OUT") {
        m_dZoom *= pic::kZoomOut;
    } else {
        m_dZoom = 1.0;
        if (m_pcoDrawingArea)
            m_pcoDrawingArea->move(0, 0);
    }
    ScalePicture();
    return 1;
}

int CPictureOutput::OnExpose(GwCore* w, GwEvent*, const GwUD&)
{
    if (!m_pBitmap || !w)
        return 1;
    w->draw_bitmap(m_oZoomed, 0, 0);
    GwPixel red = 0;
    if (m_bSelection && GwCore::colour_by_name(pic::kSelectionColour, &red))
        w->draw_rectangle(m_x0, m_y0, m_x1, m_y1, red, pic::kSelectionLineStyle, true);
    return 1;
}

int CPictureOutput::OnMouseButton(GwCore*, GwEvent* e, const GwUD&)
{
    if (!e || e->state() == 0)
        return 1;
    // A press starts a selection at the pointer; the release below ends it.
    if (e->state() & GwSTATE_PRESSED) {
        m_bSelection = true;
        m_x0 = m_x1 = e->x();
        m_y0 = m_y1 = e->y();
        return 1;
    }
    if (!(e->state() & GwSTATE_RELEASED) || !m_bSelection)
        return 1;
    m_dPrevZoom = m_dZoom;
    // The corners become picture pixels, which ScalePicture's move uses.
    m_x0 = static_cast<int>(m_x0 / m_dZoom);
    m_y0 = static_cast<int>(m_y0 / m_dZoom);
    m_x1 = static_cast<int>(m_x1 / m_dZoom);
    m_y1 = static_cast<int>(m_y1 / m_dZoom);
    const int width = std::abs(m_x1 - m_x0);
    const int height = std::abs(m_y1 - m_y0);
    if (width == 0 || height == 0)
        return 1;
    int containerWidth = 0;
    int containerHeight = 0;
    if (GwCore* container = m_pcoDrawingArea ? m_pcoDrawingArea->parent() : nullptr)
        container->dimension(&containerWidth, &containerHeight);
    // The selection is zoomed to fill the container: 400x300 for a 100x50 selection gives min(4,
    // 6) = 4.
    m_dZoom = std::min(static_cast<double>(containerWidth) / width, static_cast<double>(containerHeight) / height);
    ScalePicture();
    return 1;
}

int CPictureOutput::OnMouseMove(GwCore* w, GwEvent* e, const GwUD&)
{
    GwCore* label = w ? w->frame_child(pic::kStateColour) : nullptr;
    if (!m_pBitmap || !label || !e)
        return 1;
    // The pixel under the pointer, e.g. x 150 at zoom 1.5 is column 100; RGB is added only when
    // pixel_rgb answers for that point.
    const int px = static_cast<int>(e->x() / m_dZoom);
    const int py = static_cast<int>(e->y() / m_dZoom);
    GwString text = GwString("   X: ") + GwString(std::to_string(px)) + " Y: " + GwString(std::to_string(py));
    int red = 0;
    int green = 0;
    int blue = 0;
    if (m_pBitmap->pixel_rgb(px, py, &red, &green, &blue))
        text += GwString(" RGB: ") + GwString(std::to_string(red)) + ":" + GwString(std::to_string(green)) + ":"
                + GwString(std::to_string(blue));
    label->set_text(text);
    // The end corner follows the pointer only while a button is held.
    if (m_bSelection && (e->state() & kHeldButtons)) {
        m_x1 = e->x();
        m_y1 = e->y();
        if (m_pcoDrawingArea)
            m_pcoDrawingArea->invalidate();
    }
    return 1;
}

int CPictureOutput::OnResize(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* frame = w ? w->frame() : dialog();
    if (!frame)
        return 1;
    int width = 0;
    int height = 0;
    frame->dimension(&width, &height);
    LayOut(width, height);
    return 1;
}

void CPictureOutput::LayOut(int width, int height)
{
    // Both rectangles follow the frame: an 800x600 frame puts the status bar at y 535 and makes
    // the container 790x505.
    if (GwCore* status = child(pic::kStateContainer))
        status->set_rectangle(GwRectangle{1, height - 65, width - 2, 18});
    if (GwCore* container = m_pcoDrawingArea ? m_pcoDrawingArea->parent() : nullptr)
        container->set_rectangle(GwRectangle{0, 30, width - 10, height - 95});
}

// ---- files and printing

int CPictureOutput::OnOpenFile(GwCore* w, GwEvent*, const GwUD&)
{
    GwBitmapSelectorControl selector(pic::kOpenSelector, w && w->frame() ? w->frame() : dialog());
    selector.set_directory(gb_InitMgr->GetPicturePath());
    if (!selector.run())
        return 1;
    const GwString file = selector.file();
    if (file.isEmpty())
        return 1;
    // The chosen folder is stored so that the next selector starts there.
    gb_InitMgr->SetPicturePath(GwString(platform::pathRemoveFileName(file.str())));
    LoadPicture(file);
    return 1;
}

int CPictureOutput::OnSaveAs(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pBitmap)
        return 1;
    CFileSelector selector(pic::kSaveSelector, dialog(), 1);
    selector.SetFilter(pic::kSaveFilter);
    if (selector.Go(gb_InitMgr->GetPicturePath()) != tools::kAnswerOk)
        return 1;
    const GwString file = selector.GetFilename();
    gb_InitMgr->SetPicturePath(GwString(platform::pathRemoveFileName(file.str())));
    // The original bitmap is saved, not the zoomed copy; the window title then shows the file.
    if (!m_pBitmap->save(file)) {
        ErrorHandler::show_error(ErrorHandler::GetStr(pic::kErrSaveFailed, core::kSectionErrors, file));
        return 0;
    }
    if (dialog())
        dialog()->set_title(file);
    return 1;
}

int CPictureOutput::OnPrint(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pBitmap)
        return 1;
    GwPrinterDCEx printer;
    // Nothing is printed when the print dialog is cancelled or the document does not start.
    if (!printer.print_dialog(dialog()) || !printer.start_doc(pic::kPrintJob))
        return 1;
    printer.start_page();
    printer.draw_bitmap(0, 0, *m_pBitmap);
    printer.set_center(pic::kCenterBoth, 1);
    printer.end_page();
    printer.end_doc();
    return 1;
}

int CPictureOutput::OnOptions(GwCore* w, GwEvent*, const GwUD&)
{
    {
        CPictureOutputOptions options(gb_StaticRepo, pic::kOptionsDialog, w && w->frame() ? w->frame() : dialog());
        if (options.dialog() && options.dialog()->go() == tools::kAnswerOk)
            options.speichern();
    }
    ReadOptions();
    return 1;
}

// ---- the callbacks by name

int CPictureOutput::OpenFile_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnOpenFile>(w, e, ud); }
// Each _CB hands its event to the member handler named in its ViewTrampoline instantiation.
int CPictureOutput::Resize_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnResize>(w, e, ud); }
int CPictureOutput::Print_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnPrint>(w, e, ud); }
int CPictureOutput::SaveAs_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnSaveAs>(w, e, ud); }
int CPictureOutput::ReceivePicture_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnReceivePicture>(w, e, ud); }
int CPictureOutput::Options_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnOptions>(w, e, ud); }
int CPictureOutput::Zoom_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnZoom>(w, e, ud); }
int CPictureOutput::MouseMove_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnMouseMove>(w, e, ud); }
int CPictureOutput::MouseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnMouseButton>(w, e, ud); }
int CPictureOutput::Expose_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<CPictureOutput, &CPictureOutput::OnExpose>(w, e, ud); }

// ---- the options

CPictureOutputOptions::CPictureOutputOptions(EwRepository* repository, const char* dialogName, GwCore* parent)
    : GwView(dialogName, parent, repository, nullptr)
{
    // Each control found is wrapped in a control view, and the views are added before
    // AddItems(repository); missing controls are skipped.
    if (GwCore* trigger = child(tools::picture::kTrigger))
        AddCtrlVw(new EwRadioCont(trigger));
    for (const char* name : {tools::picture::kGreyscale, tools::picture::kBinary})
        if (GwCore* toggle = child(name))
            AddCtrlVw(new EwToggle(toggle));
    if (GwCore* rows = child(tools::picture::kRows))
        AddCtrlVw(new EwCtrlVw(rows));
    AddItems(repository);
}

CPictureOutputOptions::~CPictureOutputOptions() = default;

int CPictureOutputOptions::OnShow(GwCore* w, GwEvent*, const GwUD&)
{
    if (w)
        w->stop_timer();
    // lesen runs on every show, after the timer is stopped.
    lesen();
    return 1;
}
