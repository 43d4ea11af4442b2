#pragma once
// The Visualization Settings dialog (template 189): which named primitives of the camera's drawing
// the overlay shows, the size of its texts, and the two parcel options of the parcel cameras.
// "Activate" and "Deactivate" change the overlay's map at once; OK takes the check boxes and the
// text scaling.

#include <QDialog>

class CDiagOverlay;
class QCheckBox;
class QComboBox;
class QListWidget;

namespace visualsettings {
enum Control : int {
    kTemplateId = 189, kNames = 1040, kSelectAll = 1042, kActivate = 1041, kDeactivate = 1067, kScaling = 1053,
    kCrop = 1060, kShowParcel = 1061,
};
enum Icon : int { kShownIcon = 279, kHiddenIcon = 280 };
}  // namespace visualsettings

class CVisualSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CVisualSettingsDlg(QWidget* parent, CDiagOverlay& overlay);

    void accept() override;

    // Exchanged with the caller.
    bool m_bDoCropping = false;
    bool m_bShowParcelInfo = false;
    bool m_bEnableParcelOptions = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetSelected(int value);

    CDiagOverlay& m_overlay;
    QListWidget* m_pNames = nullptr;
    QComboBox* m_pScaling = nullptr;
    QCheckBox* m_pCrop = nullptr;
    QCheckBox* m_pShowParcel = nullptr;
};
