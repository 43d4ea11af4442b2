#pragma once
// GwFileSelectorControl: the kit's open and save dialog. Subclasses hook the user's steps through
// the on_... operations; run() shows the dialog modally.

#include "kit/GwString.h"

class GwCore;

class GwFileSelectorControl {
public:
    GwFileSelectorControl(const GwString& dialogName, GwCore* parent);
    virtual ~GwFileSelectorControl();
    GwFileSelectorControl(const GwFileSelectorControl&) = delete;
    GwFileSelectorControl& operator=(const GwFileSelectorControl&) = delete;

    void set_title(const GwString& title) { m_sTitle = title; }
    const GwString& title() const { return m_sTitle; }
    // Descriptions and patterns in pairs, all separated by "|":
    // "Script language files(*.scl)|*.scl|All files(*.*)|*".
    void set_filter(const GwString& filter) { m_sFilter = filter; }
    const GwString& filter() const { return m_sFilter; }
    // The chosen filter entry, counted from 1.
    void set_default_filter(int entry) { m_nFilterEntry = entry; }
    int filter_entry() const { return m_nFilterEntry; }
    // The description of entry n (from 1), empty when there is none.
    GwString filter_text(int entry) const;
    void set_directory(const GwString& dir) { m_sDirectory = dir; }
    const GwString& directory() const { return m_sDirectory; }
    void set_must_exist(bool mustExist) { m_bMustExist = mustExist; }
    bool must_exist() const { return m_bMustExist; }
    void set_ok_label(const GwString& label) { m_sOkLabel = label; }

    // The names chosen, separated by "|".
    const GwString& selection() const { return m_sSelection; }

    // Shows the dialog modally; true when it ended with its OK button (after on_ok ran).
    bool run();

    virtual void on_selection_change() {}
    virtual void on_ok() {}
    virtual void on_cancel() {}
    virtual void on_directory_change() {}
    virtual void on_filter_change() {}
    virtual void on_help_button() {}

    // Used by the test driver in place of the dialog.
    void choose(const GwString& selection, int filterEntry);

private:
    bool run_dialog();

    GwString m_sDialogName;
    GwCore* m_pParent;
    GwString m_sTitle;
    GwString m_sFilter;
    int m_nFilterEntry = 1;
    GwString m_sDirectory;
    bool m_bMustExist = true;
    GwString m_sOkLabel;
    GwString m_sSelection;
};

// The open dialog for pictures: bitmap files, which must exist.
class GwBitmapSelectorControl : public GwFileSelectorControl {
public:
    GwBitmapSelectorControl(const GwString& dialogName, GwCore* parent);
    // The file chosen by the last run that ended with OK (the last one of several), else empty.
    GwString file() const;
};
