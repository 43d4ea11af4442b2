#pragma once
// CBckgrndAna: the background analysis window ("BackgroundAnalysis"). Once a second it fetches the
// curves a device measures while it runs - the profile, the background and the detected points -
// and plots them over an X axis across the scan and a Y axis of distances. The user stops and
// restarts the refresh, zooms into a rectangle dragged with the first button, resets the zoom with
// the other one, and switches between autofocus and object recognition, which pick the telegrams.
//
// CBckgrndAnaStd shows one scan head; CBckgrndAnaX shows two (A and B, each with its toggle), in
// the narrow range; CBckgrndAnaKWR755 is the two-head window of the controller, in the full range.
//
// Replies are cut by position only (ParseCurve, ParsePoints): a range outside the reply reads as
// an empty text and an empty text as 0, so no reply can make them read beyond it.

#include "kit/GwString.h"
#include "kit/GwVTime.h"
#include "views/GwView.h"

#include <vector>

class CDevRepoIf;
class GwShapeBaseAxis;
class GwShapeBaseRectangle;
class GwShapeContainer;
class GwShapeGrid;
class GwShapePlot;

class CBckgrndAna : public GwView {
public:
    using Samples = std::vector<GwPlotSample>;

    CBckgrndAna(const char* dialogName, GwCore* parent, CDevRepoIf* device);
    ~CBckgrndAna() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnTimer(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStartStop(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMouseMove(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMouseButton(GwCore* w, GwEvent* e, const GwUD& ud);
    // The first request starts the closing tick and refuses (0); the tick's hide is allowed.
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnAnalyzeAutofocus(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnAnalyzeObjectrecognition(GwCore* w, GwEvent* e, const GwUD& ud);

    // The callbacks the dialog resource binds by name ("CBckgrndAna::Show_CB" is the shared show).
    static int Timer_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int StartStop_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int MouseMove_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int MouseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Hide_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int AnalyzeAutofocus_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int AnalyzeObjectrecognition_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // The samples of a curve block (N1..N2, two hex digits each, "xx" for none) and of a point
    // block (a count, then X and Y of three digits each); with headB, head B's block of a two-head
    // reply. A block whose N2 lies below N1, or a count below 1, gives no samples.
    Samples ParseCurve(const GwString& reply, const GwString& command, bool headB) const;
    Samples ParsePoints(const GwString& reply, const GwString& command, bool headB) const;

    void SetAxisRanges();
    void ResetZoom();
    void ZoomToRect();

    // ---- what the window shows (tests)
    bool Running() const { return m_bRunning; }
    const GwString& PointCommand() const { return m_sPointCmd; }
    const GwString& BackgroundCommand() const { return m_sBackgroundCmd; }
    void CurrentRange(double* xMin, double* xMax, double* yMin, double* yMax) const;
    GwShapeBaseAxis* XAxis() const { return m_pcoXAxis; }
    GwShapeBaseAxis* YAxis() const { return m_pcoYAxis; }
    GwShapeContainer* GraphArea() const { return m_pcoGraphArea; }

protected:
    virtual void UpdateRealCurve(bool fetch) = 0;
    virtual void UpdateCorrCurve(bool fetch) = 0;
    virtual void UpdatePointCurve(bool fetch) = 0;

    // The device's reply to the command when asked to fetch it (empty: no usable reply).
    void Fetch(bool fetch, const GwString& command, GwString& reply);
    void SetDefaultRange(double xMax, double yMax);
    void SetCurrentToDefault();
    GwShapePlot* Curve(const char* name) const;
    GwString m_sProfileCmd;
    GwString m_sPointCmd;
    GwString m_sBackgroundCmd;

private:
    void SetTicks(GwShapeBaseAxis* axis, double first, double step, int count);
    void Refresh();

    GwShapeContainer* m_pcoGraphArea = nullptr;
    GwCore* m_pcoGraph = nullptr;
    GwShapeBaseAxis* m_pcoXAxis = nullptr;
    GwShapeBaseAxis* m_pcoYAxis = nullptr;
    GwShapeBaseRectangle* m_pcoBand = nullptr;
    GwShapeGrid* m_pcoGrid = nullptr;  // made here; its area deletes it with the dialog
    bool m_bRunning = true;
    bool m_bDragging = false;
    bool m_bClosing = false;
    int m_nPressX = 0;
    int m_nPressY = 0;
    double m_dXMin = 0, m_dXMax = 0, m_dYMin = 0, m_dYMax = 0;
    double m_dDefXMin = 0, m_dDefXMax = 0, m_dDefYMin = 0, m_dDefYMax = 0;
    CDevRepoIf* m_pcoDevIf;
    bool m_bReload = true;
};

// One scan head.
class CBckgrndAnaStd : public CBckgrndAna {
public:
    CBckgrndAnaStd(const char* dialogName, GwCore* parent, CDevRepoIf* device);

protected:
    void UpdateRealCurve(bool fetch) override;
    void UpdateCorrCurve(bool fetch) override;
    void UpdatePointCurve(bool fetch) override;

private:
    GwShapePlot* m_pcoBackground;
    GwShapePlot* m_pcoProfile;
    GwShapePlot* m_pcoPoints;
    GwString m_sPointReply;
    GwString m_sBackgroundReply;
    GwString m_sProfileReply;
};

// Two scan heads, A and B, in the narrow range.
class CBckgrndAnaX : public CBckgrndAna {
public:
    CBckgrndAnaX(const char* dialogName, GwCore* parent, CDevRepoIf* device);

protected:
    void UpdateRealCurve(bool fetch) override;
    void UpdateCorrCurve(bool fetch) override;
    void UpdatePointCurve(bool fetch) override;

private:
    // Both heads' curves of one kind from the stored reply; a missing reply keeps them.
    void ShowHeads(GwShapePlot* a, GwShapePlot* b, const GwString& reply, const GwString& command);
    bool HasToggles() const;
    bool HeadActive(const char* toggle) const;

    GwShapePlot* m_pcoBackgroundA;
    GwShapePlot* m_pcoProfileA;
    GwShapePlot* m_pcoBackgroundB;
    GwShapePlot* m_pcoProfileB;
    GwShapePlot* m_pcoPointsA;
    GwShapePlot* m_pcoPointsB;
    GwString m_sPointReply;
    GwString m_sProfileReply;
    GwString m_sBackgroundReply;
};

// The controller's two heads, in the full range.
class CBckgrndAnaKWR755 : public CBckgrndAnaX {
public:
    CBckgrndAnaKWR755(const char* dialogName, GwCore* parent, CDevRepoIf* device);
};
