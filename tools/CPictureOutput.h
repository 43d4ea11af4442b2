#pragma once
// CPictureOutput: the picture output window ("PictureOutput"). It fetches a grey picture, a
// black-and-white (run-length) picture, or both, from a device over TCP/IP, writes each to a BMP
// file in the user's own temporary folder and shows the last one; it zooms (steps, the original
// size, a rectangle dragged with the mouse), reads out the pixel under the pointer, opens, saves
// and prints BMP files. CPictureOutputOptions edits which pictures to fetch, how many rows and
// whether the device waits for its trigger.
//
// The device's picture group is changed only for the transfer: it is read first and sent back
// unchanged when the pictures are in (or the reception ended early).

#include "kit/GwBitmap.h"
#include "tools/TransferScope.h"
#include "views/GwView.h"

#include <memory>

class CDevRepoIf;
class CImage;
class GwMessageBox;

class CPictureOutput : public GwView {
public:
    // Without a device the window works offline on files: Receive stays disabled.
    CPictureOutput(const char* dialogName, GwCore* parent, CDevRepoIf* device, tools::TransferScopes transfers = {});
    ~CPictureOutput() override;

    void ReadOptions();
    // Shows a BMP file; false (after Errors 76) when it cannot be read.
    bool LoadPicture(const GwString& fileName);
    // Rebuilds the zoomed copy for the current zoom factor.
    void ScalePicture();

    // 1 after a picture was shown, 0 when it stopped early or on a receive error, -1 when the
    // user cancelled or the device has picture output switched off.
    int OnReceivePicture(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnOpenFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnResize(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPrint(GwCore* w, GwEvent* e, const GwUD& ud);
    // 0 when the file could not be written.
    int OnSaveAs(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnOptions(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnZoom(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMouseMove(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMouseButton(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnExpose(GwCore* w, GwEvent* e, const GwUD& ud);

    // The callbacks the dialog resource binds by name: each finds the window of the widget.
    static int OpenFile_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Resize_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Print_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int SaveAs_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ReceivePicture_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Options_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Zoom_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int MouseMove_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int MouseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Expose_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // The folder of the received pictures' files (empty when it cannot be made ours).
    static GwString PictureFolder();

    // ---- what the window shows (tests)
    const GwBitmap* Bitmap() const { return m_pBitmap.get(); }
    const GwBitmap& ZoomedCopy() const { return m_oZoomed; }
    double Zoom() const { return m_dZoom; }
    double PreviousZoom() const { return m_dPrevZoom; }
    bool Selecting() const { return m_bSelection; }
    GwCore* DrawingArea() const { return m_pcoDrawingArea; }

private:
    enum class Reception { Complete, Cancelled, Failed };
    struct Windows;

    int Receive();
    bool ReadDeviceSettings(int kind);
    bool CheckWindows(const Windows& windows);
    void RestoreDevice(const GwString& savedGroup);
    Reception ReceiveLines(CImage& grey, CImage& binary, int kind);
    Reception ReceiveRows(CImage& picture, int firstRow, int maxBytes);
    void DrainLines();
    bool ShowPicture(CImage& picture, const char* fileName);
    void EnablePictureEntries(bool on);
    void SizeDrawingArea(double zoom);
    void LayOut(int width, int height);

    CDevRepoIf* m_pcoDevIf;
    tools::TransferScopes m_fnTransfers;
    std::unique_ptr<GwBitmap> m_pBitmap;
    GwCore* m_pcoDrawingArea = nullptr;
    int m_nLineCount = 0;
    bool m_bTrigger = false;
    GwCore* m_pcoProgress = nullptr;
    double m_dZoom = 1.0;
    bool m_bSelection = false;
    int m_x0 = 0;
    int m_y0 = 0;
    int m_x1 = 0;
    int m_y1 = 0;
    bool m_bGrey = false;
    bool m_bBinary = false;
    double m_dPrevZoom = 1.0;
    GwBitmap m_oZoomed;         // drawn on expose
    bool m_bNewPicture = false;  // the next zoomed copy starts at the top-left corner
    GwMessageBox* m_pcoInfo = nullptr;
};

class CPictureOutputOptions : public GwView {
public:
    CPictureOutputOptions(EwRepository* repository, const char* dialogName, GwCore* parent);
    ~CPictureOutputOptions() override;

    // Reads the controls from the repository (the shared "::Show_CB" calls it).
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
};
