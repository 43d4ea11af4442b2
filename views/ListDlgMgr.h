#pragma once
// ListDlgMgr: the editor "EditList" of one row of an identifier table. The table's widget is named
// like the identifier-list parameter; each row holds its two-digit identifier and the names of its
// two column parameters (columns 1, 3 and 5). The companion container "<table>_D" lists every
// possible row: its first half the column-1 parameters, its second half the column-2 parameters,
// each child named like the parameter and showing the row's identifier.

#include "views/GwView.h"

#include <memory>

class ListDlgMgr : public GwView {
public:
    ListDlgMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent, GwCore* table);
    // Gives the column widgets their names back.
    ~ListDlgMgr() override;

    // Add mode: offers the identifiers not in use that have both column parameters. Always true.
    bool AddInit();
    // Edit mode on the selected row; false when none is selected.
    bool EditInit();
    // Removes the selected row, never the last one; false when nothing was removed.
    bool RemoveItem();

    // Writes the identifier list and the row's two columns, then hides the dialog; a value the
    // repository refuses keeps it open with its widget marked.
    int OnQuit(GwCore* w, GwEvent* e, const GwUD& ud) override;
    // Clears the items so that the next editor fills them anew.
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);

    static int Hide_CB(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    GwString TableName() const;
    GwString IdentifierList() const;
    // The column parameter of a row: the last child of that half of the companion showing the id.
    GwString ColumnParameter(int column, const GwString& ident) const;
    bool WriteColumn(GwCore* combo, int column, const GwString& ident);
    static GwCore* Alive(GwCore* w, const std::shared_ptr<bool>& token) { return token && *token ? w : nullptr; }

    GwCore* m_pcoTable = nullptr;
    std::shared_ptr<bool> m_pTableAlive;
    GwCore* m_pcoCompanion = nullptr;
    std::shared_ptr<bool> m_pCompanionAlive;
    GwCore* m_pcoIdentifiers = nullptr;
    GwCore* m_pcoColumn1 = nullptr;
    GwCore* m_pcoColumn2 = nullptr;
    GwString m_sRowIdent;
};
