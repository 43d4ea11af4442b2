/*
 * Keeps a tree of entries that hold their own text, user data, icon, colour and expansion, and
 * mirrors each one onto a row of the tree's QTreeWidget when the tree has one. The tree owns its
 * roots and each entry owns its children, and every change to an entry goes through sync to reach
 * its item. Selection is one pointer in the tree that entries set and clear. The widget's
 * activation and context-menu signals are mapped back to an entry by a full walk, then go through
 * activate or right_click.
 */
#include "kit/GwTree.h"

#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"

#include <QIcon>
#include <QTreeWidget>

namespace {

QTreeWidget* treeWidget(const GwTree* tree)
{
    // qobject_cast yields null for an absent or different widget, so every mirroring step below is
    // skipped and entries live as plain data.
    return tree ? qobject_cast<QTreeWidget*>(tree->widget()) : nullptr;
}

}  // namespace

GwTreeEntry::GwTreeEntry(GwTree* tree, GwTreeEntry* parent, const GwString& text, const GwUD& ud,
                         const GwString& bitmap, bool hiddenRoot)
    : m_pTree(tree), m_pParent(parent), m_sText(text), m_ud(ud), m_sBitmap(bitmap), m_bHiddenRoot(hiddenRoot)
{
    QTreeWidget* widget = treeWidget(tree);
    if (!widget)
        return;
    if (hiddenRoot) {
        // A hidden root borrows the invisible root item instead of making a row, so its children
        // show as the top level; it is never synced and never deleted.
        m_pItem = widget->invisibleRootItem();
        return;
    }
    // An entry with no parent hangs under the invisible root, which makes it a top-level row.
    QTreeWidgetItem* above = parent ? parent->m_pItem : widget->invisibleRootItem();
    if (!above)
        return;
    // Constructing the item with a parent appends it as that parent's last child row.
    m_pItem = new QTreeWidgetItem(above);
    sync();
}

GwTreeEntry::~GwTreeEntry()
{
    // Clearing the tree's pointer first keeps selected_entry from pointing at a destroyed entry.
    if (m_pTree && m_pTree->m_pSelected == this)
        m_pTree->m_pSelected = nullptr;
    // Children go first so each deletes its own item; Qt deletes child items with their parent, so
    // deleting this item first would leave the children deleting theirs a second time.
    m_aChildren.clear();
    if (m_pItem && !m_bHiddenRoot)
        delete m_pItem;
}

GwTreeEntry* GwTreeEntry::append(const GwString& text, const GwUD& ud, const GwString& bitmap)
{
    m_aChildren.push_back(std::unique_ptr<GwTreeEntry>(new GwTreeEntry(m_pTree, this, text, ud, bitmap, false)));
    return m_aChildren.back().get();
}

void GwTreeEntry::set_text(const GwString& text)
{
    m_sText = text;
    sync();
}

void GwTreeEntry::set_bitmap(const GwString& name)
{
    m_sBitmap = name;
    sync();
}

void GwTreeEntry::set_text_colour(const GwString& name)
{
    // The rules of every page read set the colours again: an unchanged one costs no redraw.
    if (name == m_sColour)
        return;
    m_sColour = name;
    sync();
}

void GwTreeEntry::expand(bool open)
{
    m_bExpanded = open;
    sync();
}

void GwTreeEntry::select()
{
    if (!m_pTree)
        return;
    // The tree holds one pointer, so selecting replaces any earlier entry; a hidden root has no
    // row to make current.
    m_pTree->m_pSelected = this;
    if (QTreeWidget* widget = treeWidget(m_pTree); widget && m_pItem && !m_bHiddenRoot)
        widget->setCurrentItem(m_pItem);
}

void GwTreeEntry::deselect()
{
    if (!m_pTree || m_pTree->m_pSelected != this)
        return;
    m_pTree->m_pSelected = nullptr;
    // The widget is cleared only while its current row is still this entry's.
    if (QTreeWidget* widget = treeWidget(m_pTree); widget && m_pItem && widget->currentItem() == m_pItem) {
        widget->setCurrentItem(nullptr);
        m_pItem->setSelected(false);
    }
}

bool GwTreeEntry::is_selected() const
{
    return m_pTree && m_pTree->m_pSelected == this;
}

void GwTreeEntry::set_popup(GwCore* menu)
{
    m_pcoPopup = menu;
    // The menu's alive token goes false when the menu is deleted, and popup then returns null
    // instead of the stale pointer.
    m_pPopupAlive = menu ? menu->alive_token() : nullptr;
}

GwCore* GwTreeEntry::popup() const
{
    return m_pPopupAlive && *m_pPopupAlive ? m_pcoPopup : nullptr;
}

GwTreeEntry* GwTreeEntry::nth_child(int index) const
{
    return index >= 0 && index < child_count() ? m_aChildren[static_cast<size_t>(index)].get() : nullptr;
}

void GwTreeEntry::walk(const std::function<void(GwTreeEntry*)>& fn)
{
    // fn must not add or remove children here: that could reallocate the vector this loop
    // iterates.
    for (const auto& child : m_aChildren) {
        fn(child.get());
        child->walk(fn);
    }
}

void GwTreeEntry::sync()
{
    if (!m_pItem || m_bHiddenRoot)
        return;
    m_pItem->setText(0, GwToQString(m_sText));
    GwPixel colour = 0;
    // The colour is packed as 0xRRGGBB, so 0x808080 gives QColor(128, 128, 128); an empty or
    // unknown name leaves the item's earlier foreground.
    if (!m_sColour.isEmpty() && GwCore::colour_by_name(m_sColour, &colour))
        m_pItem->setForeground(0, QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    if (!m_sBitmap.isEmpty()) {
        const GwRcMgr* mgr = m_pTree->rc_mgr() ? m_pTree->rc_mgr() : gw_def_mgr();
        m_pItem->setIcon(0, QIcon(GwToQString(mgr->bitmap_path(m_sBitmap))));
    }
    m_pItem->setExpanded(m_bExpanded);
}

GwTree::GwTree(const GwString& id, GwCore* parent) : GwCore(GwKind::Tree, id, parent)
{
    QTreeWidget* widget = treeWidget(this);
    if (!widget)
        return;
    // Items the walk cannot match, and the invisible root, do nothing.
    QObject::connect(widget, &QTreeWidget::itemActivated, widget, [this](QTreeWidgetItem* item) {
        if (GwTreeEntry* entry = entry_of(item))
            activate(entry);
    });
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [this, widget](const QPoint& at) {
        if (GwTreeEntry* entry = entry_of(widget->itemAt(at)))
            right_click(entry);
    });
}

GwTree::~GwTree()
{
    // Entries and their items go before GwCore's destructor runs.
    delete_all();
}

GwTreeEntry* GwTree::add_root(const GwString& text, const GwUD& ud, const GwString& bitmap, bool hidden)
{
    m_aRoots.push_back(std::unique_ptr<GwTreeEntry>(new GwTreeEntry(this, nullptr, text, ud, bitmap, hidden)));
    return m_aRoots.back().get();
}

GwTreeEntry* GwTree::nth_root(int index) const
{
    return index >= 0 && index < root_count() ? m_aRoots[static_cast<size_t>(index)].get() : nullptr;
}

void GwTree::delete_all()
{
    m_pSelected = nullptr;
    // Destroying the roots deletes every entry and its item; clear then drops any rows still in
    // the widget.
    m_aRoots.clear();
    if (QTreeWidget* widget = treeWidget(this))
        widget->clear();
}

void GwTree::walk(const std::function<void(GwTreeEntry*)>& fn)
{
    for (const auto& root : m_aRoots) {
        fn(root.get());
        root->walk(fn);
    }
}

int GwTree::activate(GwTreeEntry* entry)
{
    // A null entry or an entry of another tree does nothing and yields 0.
    if (!entry || entry->tree() != this)
        return 0;
    entry->select();
    GwEvent e(GwCB_DEFAULT);
    return fire(GwCB_DEFAULT, &e);
}

GwCore* GwTree::right_click(GwTreeEntry* entry)
{
    if (!entry || entry->tree() != this)
        return nullptr;
    entry->select();
    // An entry without a live menu is only selected.
    GwCore* menu = entry->popup();
    return menu ? menu->run_popup() : nullptr;
}

GwTreeEntry* GwTree::entry_of(QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    GwTreeEntry* found = nullptr;
    walk([&](GwTreeEntry* entry) {
        // The hidden root shares the invisible root item, so it is excluded; the first match wins.
        if (!found && entry->m_pItem == item && !entry->is_hidden_root())
            found = entry;
    });
    return found;
}
