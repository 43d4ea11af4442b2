#pragma once
// CFileSelector: the program's open and save dialog on the kit's file selector. Adds a default
// extension kept in step with the chosen filter entry and appended to names saved without one,
// titles from the message file, and a question before an existing file is overwritten (refusing
// shows the dialog again).

#include "kit/GwFileSelectorControl.h"

class CFileSelector : public GwFileSelectorControl {
public:
    // Mode 0 opens (the file must exist), any other mode saves.
    CFileSelector(const GwString& dialogName, GwCore* parent, int mode);
    ~CFileSelector() override;

    // Entries of a text and a pattern, all separated by "|"; the default extension becomes the
    // one of the first "(*.ext)".
    void SetFilter(const GwString& filter);
    // The chosen entry, counted from 1.
    void SetDefaultFilter(int entry);
    void SetCheckOverwrite(bool check) { m_bCheckOverwrite = check; }
    // Runs the dialog (again while the user refuses to overwrite); 6 when a name was accepted.
    int Go(const GwString& folder);
    // The chosen name (the last of several); saving, with the default extension when it has none.
    GwString GetFilename() const;
    const GwString& DefaultExtension() const { return m_sDefExt; }
    int Result() const { return m_nResult; }

    void on_ok() override;
    void on_filter_change() override { UpdateFilter(); }

protected:
    void UpdateFilter();

private:
    GwString m_sFilter;
    GwString m_sDefExt;
    int m_nResult;
    int m_nMode;
    bool m_bCheckOverwrite = true;
};
