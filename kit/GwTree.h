#pragma once
// GwTree: a tree of entries (the docked page tree). Each GwTreeEntry has a text, user data (a text
// and a pointer), an icon and a text colour; entries are appended under a parent, selected,
// expanded and walked. Activating an entry (double click, Return, or GwTest::activate_entry)
// selects it and fires the tree's "default" callbacks. A right click on an entry (or
// GwTest::right_click_entry) selects it and runs its pop-up menu, when it has one. The entries live
// without a widget too.

#include "kit/GwCore.h"
#include "kit/GwUD.h"

#include <functional>
#include <memory>
#include <vector>

class QTreeWidgetItem;
class GwTree;

class GwTreeEntry {
public:
    GwTreeEntry(const GwTreeEntry&) = delete;
    GwTreeEntry& operator=(const GwTreeEntry&) = delete;
    ~GwTreeEntry();

    // A new last child; the tree owns it.
    GwTreeEntry* append(const GwString& text, const GwUD& ud = GwUD(), const GwString& bitmap = GwString());

    const GwString& text() const { return m_sText; }
    void set_text(const GwString& text);
    const GwUD& user_data() const { return m_ud; }
    void set_user_data(const GwUD& ud) { m_ud = ud; }
    const GwString& bitmap() const { return m_sBitmap; }
    void set_bitmap(const GwString& name);
    // A colour name as GwCore takes it ("grey", "black", "#RRGGBB"); the name is kept as given.
    const GwString& text_colour() const { return m_sColour; }
    void set_text_colour(const GwString& name);
    void expand(bool open = true);
    bool is_expanded() const { return m_bExpanded; }
    // Selects this entry alone (fires nothing).
    void select();
    // Takes the selection off this entry when it has it (fires nothing).
    void deselect();
    bool is_selected() const;
    // The pop-up menu a right click on the entry runs; the entry does not own it, and a menu
    // deleted since is none.
    void set_popup(GwCore* menu);
    GwCore* popup() const;
    bool is_hidden_root() const { return m_bHiddenRoot; }

    GwTree* tree() const { return m_pTree; }
    GwTreeEntry* parent() const { return m_pParent; }
    int child_count() const { return static_cast<int>(m_aChildren.size()); }
    GwTreeEntry* nth_child(int index) const;
    // Pre-order over this entry's descendants.
    void walk(const std::function<void(GwTreeEntry*)>& fn);

private:
    friend class GwTree;
    GwTreeEntry(GwTree* tree, GwTreeEntry* parent, const GwString& text, const GwUD& ud, const GwString& bitmap,
                bool hiddenRoot);
    void sync();

    GwTree* m_pTree;
    GwTreeEntry* m_pParent;
    GwString m_sText;
    GwUD m_ud;
    GwString m_sBitmap;
    GwString m_sColour;
    bool m_bExpanded = false;
    bool m_bHiddenRoot = false;
    GwCore* m_pcoPopup = nullptr;
    std::shared_ptr<bool> m_pPopupAlive;
    std::vector<std::unique_ptr<GwTreeEntry>> m_aChildren;
    QTreeWidgetItem* m_pItem = nullptr;  // owned by the widget's model, or the widget's root
};

class GwTree : public GwCore {
public:
    GwTree(const GwString& id, GwCore* parent);
    ~GwTree() override;

    // A new top entry; a hidden root shows its children as the top level (one hidden root).
    GwTreeEntry* add_root(const GwString& text, const GwUD& ud = GwUD(), const GwString& bitmap = GwString(),
                          bool hidden = false);
    int root_count() const { return static_cast<int>(m_aRoots.size()); }
    GwTreeEntry* nth_root(int index) const;
    void delete_all();
    GwTreeEntry* selected_entry() const { return m_pSelected; }
    // Every entry, pre-order.
    void walk(const std::function<void(GwTreeEntry*)>& fn);
    // What the user's activation does: select the entry, then the "default" callbacks.
    int activate(GwTreeEntry* entry);
    // What the user's right click does: select the entry, then run its pop-up; the item chosen,
    // null when none was (or the entry has no pop-up).
    GwCore* right_click(GwTreeEntry* entry);

private:
    friend class GwTreeEntry;
    GwTreeEntry* entry_of(QTreeWidgetItem* item);

    std::vector<std::unique_ptr<GwTreeEntry>> m_aRoots;
    GwTreeEntry* m_pSelected = nullptr;
};
