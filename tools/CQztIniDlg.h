#pragma once
// CQztIniDlg: the node table of a tracking network, edited for one run of the network
// initialisation. Each row pairs a node number (1 to 24, two digits) with a scanner's serial
// number (8 printable characters). Rows are typed in or loaded from a network init file, and the
// table can be saved to one. Loaded rows obey the same rules as typed ones: a row that does not is
// left out and named, since the table's values go into telegrams.

#include "views/GwView.h"

#include <vector>

class CQztIniDlg : public GwView {
public:
    CQztIniDlg(const char* dialogName, GwCore* parent);
    ~CQztIniDlg() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnInsert(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnReplace(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDelete(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnKey(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnLoadNtiFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSaveNtiFile(GwCore* w, GwEvent* e, const GwUD& ud);

    // The column of every row, in row order.
    std::vector<GwString> GetNodes() const;
    std::vector<GwString> GetSerialNumbers() const;
    // Both fields valid (the node padded to two digits in its field); else the offending field
    // gets the focus.
    bool CheckInput();
    // The first row whose cell in the column equals the text, selected; -1 when none.
    int FindRow(const GwString& text, int column);
    static bool IsValidNode(const GwString& text);
    static bool IsValidSerialNumber(const GwString& text);
    // A valid node with two digits ("5" gives "05").
    static GwString PaddedNode(const GwString& text);

private:
    void LookUpChildren();
    std::vector<GwString> Column(int column) const;
    // The row of another than the given row holds the node or the serial number.
    bool Clashes(const GwString& node, const GwString& serial, int except);

    GwCore* m_pcoTable = nullptr;
    GwCore* m_pcoNodeEdit = nullptr;
    GwCore* m_pcoSnrEdit = nullptr;
};
