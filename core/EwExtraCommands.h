#pragma once
// EwExtraCommands: the extra command lines of a device configuration, those that belong to no
// parameter group of the repository. Unbound, the lines live in an internal list; bound to a
// dialog with a multi-line text control "ParamList", that control's text is the master copy (one
// command per line) so that the user edits the lines directly.

#include "core/EwPtrArrays.h"
#include "kit/GwString.h"

#include <memory>

class GwCore;

class EwExtraCommands {
public:
    EwExtraCommands();
    explicit EwExtraCommands(GwCore* dialog);
    ~EwExtraCommands();
    EwExtraCommands(const EwExtraCommands&) = delete;
    EwExtraCommands& operator=(const EwExtraCommands&) = delete;

    bool add_item(const GwString& line);
    void clear_extras();
    // The current lines (null when unbound and cleared); valid until the next item_list,
    // clear_extras or the destructor. The object keeps ownership.
    DynGwStringPtrArray* item_list();
    // Appends a copy of every line to the caller's list (created when null).
    void AddExtrasToList(DynGwStringPtrArray*& target);
    bool IsBound() const { return Text() != nullptr; }
    // The bound multi-line text control; null when unbound or when its dialog is gone.
    GwCore* GetTextCtrl() const { return Text(); }

private:
    static std::unique_ptr<DynGwStringPtrArray> NewList();
    // The bound control while it exists; a control deleted with its dialog is never touched.
    GwCore* Text() const { return m_pTextAlive && *m_pTextAlive ? m_pcoText : nullptr; }

    std::unique_ptr<DynGwStringPtrArray> m_pItems;
    GwCore* m_pcoText = nullptr;
    std::shared_ptr<bool> m_pTextAlive;
};
