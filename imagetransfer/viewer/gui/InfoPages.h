#pragma once
// The panes beside the image: the Code Information list (one row per code of the shown image, with
// its type, decoded content and print-quality values) and the Parcel Information list (one row per
// parcel, newest on top). Each owns the copies of the records it shows; a click on the image
// selects the row of the code or parcel under it.

#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/viewer/DiagRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDynListCtrl;
class CProgramSettings;
class QGroupBox;

namespace infopages {
enum Control : int {
    kCodeTemplate = 273, kCodeList = 1029, kCodeGroup = 1030,
    kParcelTemplate = 306, kParcelList = 1059, kParcelGroup = 1058,
};
inline constexpr int kVolumeWidth = 70;
}  // namespace infopages

class CCodeInfoPage : public CAnchorDialog {
    Q_OBJECT
public:
    // The camera type is read each time the columns are built.
    CCodeInfoPage(const CProgramSettings* settings, std::function<int()> cameraType, QWidget* parent = nullptr);
    ~CCodeInfoPage() override;
    const CAnchorEntry* GetAnchorMap() const override;

    // The settings key under which the list keeps its columns.
    void SetColumnKey(const std::string& key);
    void InitRows();
    void Fill(std::vector<std::unique_ptr<CDiagSymbol>> symbols);
    void ClearRows();
    void SelectSymbolAt(std::int32_t x, std::int32_t y);
    CDynListCtrl* List() const { return m_pList; }
    std::size_t OwnedCount() const { return m_symbols.size(); }

private:
    int ColumnOf(int field) const;

    const CProgramSettings* m_pSettings;
    std::function<int()> m_cameraType;
    CDynListCtrl* m_pList = nullptr;
    std::vector<std::unique_ptr<CDiagSymbol>> m_symbols;
    std::vector<int> m_fieldColumn;  // per field: its column, -1 when the layout has none
};

class CParcelInfoPage : public CAnchorDialog {
    Q_OBJECT
public:
    explicit CParcelInfoPage(const CProgramSettings* settings, QWidget* parent = nullptr);
    ~CParcelInfoPage() override;
    const CAnchorEntry* GetAnchorMap() const override;

    void SetColumnKey(const std::string& key);
    void InitRows();
    void Fill(std::vector<std::unique_ptr<CDiagParcel>> parcels, const std::string& trayIndex);
    void ClearRows();
    void SelectParcelAt(std::int32_t x, std::int32_t y);
    CDynListCtrl* List() const { return m_pList; }
    // The width at which the shown columns hold their captions and values of a usual size
    // ("12345 mm"), with the list's frame, scroll bar and the group's margins.
    int WantedWidth() const;

private:
    const CProgramSettings* m_pSettings;
    CDynListCtrl* m_pList = nullptr;
    std::vector<std::unique_ptr<CDiagParcel>> m_parcels;
};
