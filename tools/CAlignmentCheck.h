#pragma once
// CAlignmentCheck: the alignment check window ("AlignmentCheck"), which helps to mount a line
// scanner. The user enters the scanner position S and two points P1, P2 of the scan line with the
// scan angles at which the scanner sees them (read from the device); the window computes the
// deviation of the opening angle, the scan plane, the centre beam and the mounting angles alpha,
// beta and gamma, and copies the position or the angles into the mounting parameters "OPX".."OPG".
// Only its OK stores those into the repository; the document then offers the download.
//
// While the window is open the device runs with settings of its own (bus type, assignment,
// first distance configuration, focus limits); what it had before is read first and sent back
// when the window closes. A setting whose query is not answered with its own group is never
// forced, since it could not be restored.
//
// The geometry lives in AlignmentGeometry.cpp, the device dialogue in AlignmentDevice.cpp.

#include "tools/TransferScope.h"
#include "views/GwView.h"

#include <array>

class CDevRepoIf;

class CAlignmentCheck : public GwView {
public:
    CAlignmentCheck(const GwString& dialogName, GwCore* parent, CDevRepoIf* device, bool connected,
                    EwRepository* repository, tools::TransferScopes transfers = {});
    ~CAlignmentCheck() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    void UpdateButtons();
    // Whether the position or the angles went into the parameter fields.
    bool ParametersChanged() const { return m_bParametersChanged; }
    bool Connected() const { return m_bConnected; }

    // ---- callback bodies
    int OnCalculate(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnShowDeviation(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnShowScanplane(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPositionToParameter(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPositionToInput(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnAnglesToParameter(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnReadPoValue(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnLaserOn(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMeasure(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnKeyInput(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnOK(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- the callbacks the dialog resource binds by name
    static int Calculate_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ShowDeviation_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ShowScanplane_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int PositionToParameter_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int PositionToInput_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int AnglesToParameter_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ReadPoValue_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int LaserOn_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Measure_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int KeyInput_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int OK_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- geometry (no device)
    static double RoundToDecimals(double x, int n);
    int ClearResults();
    int ReadInputs();
    int CheckDeviation();
    int ComputeScanPlane();
    int ReducePlaneCoefficients();
    int ComputeScanNormal();
    int ComputeCentreBeam();
    int ComputeGamma();
    int ComputeBeta();
    int ComputeAlpha();
    int ShowAngles();

    // ---- device dialogue
    int TakeReading();

    double Alpha() const { return m_dAlpha; }
    double Beta() const { return m_dBeta; }
    double Gamma() const { return m_dGamma; }
    double Deviation() const { return m_dDeviation; }
    const std::array<double, 4>& Plane() const { return m_adPlane; }

private:
    using Vec = std::array<double, 3>;

    // Whether the points allow angles at all: no two coincide, they do not lie on one line, and
    // every intermediate value is finite.
    bool GeometryUsable() const;
    GwString PlaneText() const;

    void RunOpeningSequence();
    void RunClosingSequence();
    // The reply to the query when it carries the group's values ("3" and the group, no "ERR");
    // empty otherwise.
    GwString SaveGroup(const char* group);
    void RestoreForced();
    bool SwitchToOperation();
    int LoseConnection();
    void EmptyMeasurementFields();

    CDevRepoIf* m_pcoDevRepoIf = nullptr;
    tools::TransferScopes m_fnTransfers;
    GwString m_sSavedBT;
    GwString m_sSavedAD;
    GwString m_sSavedA1;
    GwString m_sSavedAF;
    GwString m_sReading;
    GwCore* m_pcoPo1 = nullptr;
    GwCore* m_pcoPo2 = nullptr;
    GwCore* m_pcoAlpha = nullptr;
    GwCore* m_pcoBeta = nullptr;
    GwCore* m_pcoGamma = nullptr;
    GwCore* m_pcoCx = nullptr;
    GwCore* m_pcoCy = nullptr;
    GwCore* m_pcoCz = nullptr;
    GwCore* m_pcoCd = nullptr;
    GwCore* m_pcoPo = nullptr;

    Vec m_adPoint1{};
    double m_dPo1 = 0;
    Vec m_adPoint2{};
    double m_dPo2 = 0;
    Vec m_adScanner{};
    Vec m_adVecA{};
    Vec m_adVecB{};
    Vec m_adVecC{};
    std::array<double, 4> m_adPlane{};
    Vec m_adCentre{};
    Vec m_adBeam{};
    double m_dGamma = 0;
    double m_dBeta = 0;
    double m_dAlpha = 0;
    Vec m_adScanNormal{};
    double m_dDeviation = 0;

    int m_iPoIndex = -1;
    bool m_bBeamAlongX = false;
    bool m_bConnected = false;
    bool m_bReportDeviation = false;
    bool m_bParametersChanged = false;
    double m_dCosine = 0;

    // Settings sent to the device that the closing sequence must send back.
    bool m_bForced = false;
    // A device action is waiting for its replies: a second one would interleave its telegrams.
    bool m_bDeviceBusy = false;
};
