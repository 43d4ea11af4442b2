// The Qt side of GwCore: building the widget of each kind and pushing the object's state into it.

#include "kit/GwBitmap.h"
#include "kit/GwCore.h"
#include "kit/GwGraphWidgets.h"
#include "kit/GwPageArea.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwWidgetGlue.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDockWidget>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// At 1.0 a slider step is one whole kit unit. sync_widget_value multiplies min, max and value by
// it and rounds, and the valueChanged handler divides back, so a kit value of 2.6 shows as 3 and
// is reported back as 3.0.
constexpr double kSliderSteps = 1.0;  // slider widget units per kit unit
// sync_widget_state compares m_nButtonType with this to make a push button flat; every other
// button type keeps the raised look.
constexpr int kFlatButtonType = 2;
// text_extent multiplies characters by this when no QGuiApplication exists, so "abc" measures 24
// pixels wide.
constexpr int kCharWidthWithoutGui = 8;  // text extents when there is no GUI to measure with
// The two-argument text_extent multiplies the line count by this when there is no GUI, so a text
// with one newline measures 32 pixels high.
constexpr int kLineHeightWithoutGui = 16;

// Windows route every close (window manager, Escape) through the kit's close so that close
// callbacks can keep the window open.
template <class Window>
class GwClosingWindow : public Window {
public:
    // The remaining arguments go unchanged to the Qt window's constructor. The core is kept only
    // so that closeEvent can hand the close to it.
    template <class... Args>
    explicit GwClosingWindow(GwCore* core, Args&&... args) : Window(std::forward<Args>(args)...), m_pCore(core) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event leaves the window as it is. Whether it disappears is left to
        // user_close and the callbacks it runs; a frame is hidden later by sync_widget_state when
        // it is no longer shown.
        event->ignore();
        m_pCore->user_close();
    }
    // The object whose user_close answers every close of this window. The window never deletes it.
    GwCore* m_pCore;
};

// Used for Frame, DialogFrame and MessageBox. QDialog calls reject() on Escape and would hide
// itself; the override sends that close through user_close as well.
class GwDialogWindow : public GwClosingWindow<QDialog> {
public:
    GwDialogWindow(GwCore* core, QWidget* parent) : GwClosingWindow(core, parent) {}
    void reject() override { m_pCore->user_close(); }
};

class GwMainWindow : public GwClosingWindow<QMainWindow> {
public:
    // The central widget is the content widget that children of a main frame are parented to (see
    // content_widget).
    GwMainWindow(GwCore* core, QWidget* parent) : GwClosingWindow(core, parent)
    {
        // Without a central widget, content_widget would return null and children would find no
        // parent widget here.
        setCentralWidget(new QWidget(this));
    }
};

// The device view and other windows inside an MDI area.
class GwMdiWindow : public GwClosingWindow<QMdiSubWindow> {
public:
    // The sub-window is made without a Qt parent; create_widget adds it to the nearest MdiArea
    // among the object's ancestors.
    explicit GwMdiWindow(GwCore* core) : GwClosingWindow(core)
    {
        // The inner widget is the content widget that children of the MDI child are placed in.
        setWidget(new QWidget(this));
        // QMdiSubWindow deletes itself on close by default. Turning that off keeps the widget
        // alive for the core that still points at it, even though user_close decides about
        // closing.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

// A spin button that steps through text items.
class GwItemSpin : public QSpinBox {
public:
    // Without wrapping, stepping past the last item stays on it instead of jumping back to the
    // first.
    explicit GwItemSpin(QWidget* parent) : QSpinBox(parent) { setWrapping(false); }
    // The texts shown for values 0 to size-1. sync_widget_items fills it and sets the spin range
    // to match.
    QStringList items;

protected:
    QString textFromValue(int value) const override
    {
        // A value outside the items shows an empty text, for example value 0 while the list is
        // empty.
        return value >= 0 && value < items.size() ? items[value] : QString();
    }
    // A text that is not among the items gives -1 from indexOf.
    int valueFromText(const QString& text) const override { return static_cast<int>(items.indexOf(text)); }
    // Every typed text is accepted while typing; the value still comes only from valueFromText.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
};

// Keeps typed and pasted text within an edit field's number format, so that a field that stores
// whole numbers never holds "5.5" that the page would read as 5.
class GwFormatValidator : public QValidator {
public:
    // The format is kept so that sync_format_validator can tell whether an installed validator
    // already matches the field.
    GwFormatValidator(int format, QObject* parent) : QValidator(parent), m_nFormat(format) {}
    // Read by sync_format_validator to decide whether to keep this validator or replace it.
    int format() const { return m_nFormat; }
    State validate(QString& text, int&) const override
    {
        // GwCore::fits_format alone decides. Intermediate is never returned, so a keystroke or
        // paste that leaves text which does not fit is refused outright, not held for completion.
        return GwCore::fits_format(m_nFormat, GwFromQString(text)) ? Acceptable : Invalid;
    }

private:
    int m_nFormat;
};

// "8.Courier" and "7.Courier.I": size, family, then style letters; other names are the
// application font.
QFont fontByName(const GwString& name)
{
    // The application font is both the fallback and the base; the name only overrides size, family
    // and style.
    QFont font = QApplication::font();
    const QStringList parts = GwToQString(name).split(QLatin1Char('.'));
    bool isSize = false;
    // For "8.Courier" the parts are "8" and "Courier": size 8, family Courier. "Courier" alone has
    // one part and keeps the application font.
    const int size = parts.value(0).toInt(&isSize);
    if (parts.size() < 2 || !isSize)
        return font;
    // A size of 0, as in "0.Courier", keeps the application's point size but still takes the
    // family.
    font.setPointSize(size > 0 ? size : font.pointSize());
    font.setFamily(parts[1]);
    for (int i = 2; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("I"))
            font.setItalic(true);
        if (parts[i] == QLatin1String("B"))
            font.setBold(true);
    }
    return font;
}

QMenu* menuOf(const GwCore* core)
{
    // Null when there is no core or when its widget is not a QMenu, for example a menu item, which
    // has only an action.
    return core ? qobject_cast<QMenu*>(core->widget()) : nullptr;
}

QString bitmapFile(const GwCore* core)
{
    // The object's own resource manager if it has one, else the default manager.
    const GwRcMgr* mgr = core->rc_mgr() ? core->rc_mgr() : gw_def_mgr();
    return GwToQString(mgr->bitmap_path(core->bitmap()));
}

// A picture registered under the name (a device model's) before a file of that name.
QPixmap bitmapPixmap(const GwCore* core)
{
    const QImage registered = GwBitmap::registered(core->bitmap());
    // A registered image wins. Otherwise the file is loaded, and a file that cannot be read gives
    // a null pixmap.
    return registered.isNull() ? QPixmap(bitmapFile(core)) : QPixmap::fromImage(registered);
}

// Puts the list's first shown row at the top. The first row needs no item of its own: scrolling to
// an item lays out every row at once, and a list filled row by row would be laid out per row.
template <class View, class Item>
void scrollToFirstItem(View* view, Item* first, int firstIndex)
{
    // Index 0 or less scrolls to the top without any item. A positive index whose item is missing,
    // for example past the end, leaves the scroll position as it is.
    if (firstIndex <= 0)
        view->scrollToTop();
    else if (first)
        view->scrollToItem(first, QAbstractItemView::PositionAtTop);
}

// A list's items as the user reads them: an item whose value the resource "itemtexts" names
// ("value=text;value=text") shows that text; the item itself stays the value.
constexpr const char* kItemTextsResource = "itemtexts";

QStringList shownItems(const QStringList& values, const GwString& texts)
{
    // Without the resource, the values are shown as they are.
    if (texts.isEmpty())
        return values;
    QHash<QString, QString> meaning;
    // For "1=On;0=Off" the map is 1→On and 0→Off, so the values 0, 1, 2 show as Off, On, 2. A
    // value that is not in the map shows itself.
    for (const QString& pair : GwToQString(texts).split(';', Qt::SkipEmptyParts)) {
        const int equals = pair.indexOf('=');
        // A pair without '=' or starting with '=' is skipped. The text keeps any later '='
        // characters, and a repeated value takes the last pair's text.
        if (equals > 0)
            meaning.insert(pair.left(equals), pair.mid(equals + 1));
    }
    QStringList shown;
    for (const QString& value : values)
        shown << meaning.value(value, value);
    return shown;
}

// Whether the combo box lists exactly these items as sync_widget_items shows them.
bool comboShows(const QComboBox* combo, const std::vector<GwString>& items, const GwString& texts)
{
    // A differing count already means a rebuild; the texts are compared only for equal counts.
    if (combo->count() != static_cast<int>(items.size()))
        return false;
    QStringList rows;
    for (const GwString& row : items)
        rows << GwToQString(row);
    // Editable combos list the raw values and others the mapped texts, the same choice
    // sync_widget_items makes when it fills the box.
    const QStringList shown = combo->isEditable() ? rows : shownItems(rows, texts);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) != shown[i])
            return false;
    return true;
}

}  // namespace

QWidget* GwCore::content_widget() const
{
    // Children of a main window go into its central widget, not into the window itself.
    if (auto* main = qobject_cast<QMainWindow*>(m_pWidget.data()))
        return main->centralWidget();
    // A docking frame's children go into its inner widget, which may be a tree that replaced the
    // placeholder.
    if (auto* dock = qobject_cast<QDockWidget*>(m_pWidget.data()))
        return dock->widget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_pWidget.data()))
        return sub->widget();
    // Only a tab page's GwPageArea uses its content area; a GwPageArea of another kind falls
    // through.
    if (auto* page = dynamic_cast<GwPageArea*>(m_pWidget.data()); page && m_eKind == GwKind::TabPage)
        return page->content();
    // All other widgets hold their children directly. This is null for objects without a widget,
    // such as menu items.
    return m_pWidget;
}

void GwCore::maximize()
{
    // The flag is kept even when there is no widget yet. The state flag is added to the current
    // window state, which keeps the other state flags.
    m_bMaximized = true;
    // The flag is combined with the current window state, so other state bits are kept.
    if (QWidget* w = m_pWidget)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

QWidget* GwCore::parent_content_widget() const
{
    // Ancestors without a content widget, such as Plot or TextObject objects or objects built
    // without a GUI, are passed over. The nearest one that has a content widget wins.
    for (const GwCore* p = m_pParent; p; p = p->m_pParent)
        if (p->content_widget())
            return p->content_widget();
    // Null makes the new widget a top-level window.
    return nullptr;
}

void GwCore::create_widget()
{
    // Without a GUI application (plug-ins, tools) the objects live without widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The parent is looked up once, before the switch. Menu items below do not use it; they ask
    // action_owner instead.
    QWidget* parentWidget = parent_content_widget();
    QWidget* w = nullptr;
    // Each kind either makes a widget and breaks to the common set-up below, or returns early when
    // it has no widget of its own.
    switch (m_eKind) {
    case GwKind::Frame:
    case GwKind::DialogFrame:
    case GwKind::MessageBox:
        // These windows send Escape and window-manager closes through user_close.
        w = new GwDialogWindow(this, parentWidget);
        break;
    case GwKind::MainFrame:
        w = new GwMainWindow(this, parentWidget);
        break;
    case GwKind::Container:
    case GwKind::RadioContainer:
        // Containers are plain frames; sync_widget_state gives them a box border when m_bBorder is
        // set.
        w = new QFrame(parentWidget);
        break;
    case GwKind::TabPage:
        // A tab page's widget is added to its parent's QTabWidget further down, once its signals
        // are wired.
        w = new GwPageArea(parentWidget);
        break;
    case GwKind::TabContainer:
        w = new QTabWidget(parentWidget);
        break;
    case GwKind::Label:
    case GwKind::Bitmap:
        w = new QLabel(parentWidget);
        break;
    case GwKind::Button:
        w = new QPushButton(parentWidget);
        break;
    case GwKind::Toggle:
        w = new QCheckBox(parentWidget);
        break;
    case GwKind::RadioToggle: {
        auto* radio = new QRadioButton(parentWidget);
        radio->setAutoExclusive(false);  // the kit keeps its radio children exclusive itself
        w = radio;
        break;
    }
    case GwKind::ComboBox:
        w = new QComboBox(parentWidget);
        break;
    case GwKind::SpinButton:
        // Its items and range are filled by sync_widget_items.
        w = new GwItemSpin(parentWidget);
        break;
    case GwKind::Edit:
    case GwKind::FmtEdit:
    case GwKind::FileSelector:
        // The three kinds share a line edit. For integer and real formats, sync_widget_state
        // installs a GwFormatValidator.
        w = new QLineEdit(parentWidget);
        break;
    case GwKind::Text:
        w = new QPlainTextEdit(parentWidget);
        break;
    case GwKind::List: {
        auto* list = new QListWidget(parentWidget);
        // One line per row: scrolling to a row need not lay out every row before it.
        list->setUniformItemSizes(true);
        w = list;
        break;
    }
    case GwKind::MultiColumnList: {
        auto* tree = new QTreeWidget(parentWidget);
        // A flat table: no expand marks, and a header hidden until sync_widget_items finds column
        // titles.
        tree->setRootIsDecorated(false);
        tree->setHeaderHidden(true);
        w = tree;
        break;
    }
    case GwKind::Slider:
        // Sliders are always horizontal here; their range and value come from sync_widget_value.
        w = new QSlider(Qt::Horizontal, parentWidget);
        break;
    case GwKind::ProgressBar:
        w = new QProgressBar(parentWidget);
        break;
    case GwKind::MenuBar: {
        auto* bar = new QMenuBar(parentWidget);
        // Under a main window the bar becomes its menu bar, which the window places; elsewhere
        // sync_widget_geometry places it.
        if (auto* main = m_pParent ? qobject_cast<QMainWindow*>(m_pParent->widget()) : nullptr)
            main->setMenuBar(bar);
        w = bar;
        break;
    }
    case GwKind::ToolBar: {
        auto* bar = new QToolBar(parentWidget);
        // A tool bar of a main window joins the window's tool bar area; sync_widget_geometry then
        // leaves its place to the window.
        if (auto* main = m_pParent ? qobject_cast<QMainWindow*>(m_pParent->widget()) : nullptr)
            main->addToolBar(bar);
        w = bar;
        break;
    }
    case GwKind::Menu:
    case GwKind::Popup: {
        auto* menu = new QMenu(parentWidget);
        menu->setToolTipsVisible(true);  // an item's tip says why it is disabled
        // A Menu attaches to its parent's menu bar or parent menu. A Popup is attached to nothing
        // and opens only through popup_menu or run_popup_menu.
        if (m_eKind == GwKind::Menu && m_pParent) {
            if (auto* bar = qobject_cast<QMenuBar*>(m_pParent->widget()))
                bar->addMenu(menu);
            else if (QMenu* up = menuOf(m_pParent))
                up->addMenu(menu);
        }
        w = menu;
        break;
    }
    case GwKind::Item:
    case GwKind::ToggleItem:
    case GwKind::ToolButton:
    case GwKind::Separator: {
        // Items have no widget of their own but a QAction. When the parent is a push button,
        // action_owner gives the button a menu and returns that menu.
        QWidget* owner = GwWidgetGlue::action_owner(m_pParent);
        auto* action = new QAction(owner);
        action->setSeparator(m_eKind == GwKind::Separator);
        action->setCheckable(m_eKind == GwKind::ToggleItem);
        if (owner)
            owner->addAction(action);
        // Only m_pAction is set; m_pWidget stays null, so the sync methods take their action
        // branches.
        m_pAction = action;
        // An indicator requested before the action existed is applied now.
        if (m_bRadioIndicator)
            set_radio_indicator(true);
        // The glue's syncing flag silences triggers made while the kit pushes state; only a
        // trigger outside a sync calls user_activate.
        m_pGlue = std::make_unique<GwWidgetGlue>(this);
        QObject::connect(action, &QAction::triggered, m_pGlue.get(), [this] {
            if (!m_pGlue->syncing())
                user_activate();
        });
        // Items skip the event filter, tool-bar placement and signal wiring below, which need a
        // widget.
        return;
    }
    case GwKind::DockingContainer: {
        // A main window of its own inside the frame: its dock areas hold the docking frames.
        auto* main = new QMainWindow(parentWidget);
        main->setWindowFlags(Qt::Widget);  // QMainWindow makes itself a window otherwise
        // The central widget is a placeholder until an MdiArea child takes the free space through
        // setCentralWidget.
        main->setCentralWidget(new QWidget(main));
        w = main;
        break;
    }
    case GwKind::DockingFrame: {
        auto* dock = new QDockWidget(parentWidget);
        dock->setWidget(new QWidget(dock));
        // Floatable is left out: the user may close and move a docking frame but not tear it off
        // into its own window.
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        // Every docking frame starts in the left dock area of the docking container's main window.
        if (auto* main = m_pParent ? qobject_cast<QMainWindow*>(m_pParent->widget()) : nullptr)
            main->addDockWidget(Qt::LeftDockWidgetArea, dock);
        w = dock;
        break;
    }
    case GwKind::Tree: {
        auto* tree = new QTreeWidget(parentWidget);
        // A tree shows no header.
        tree->setHeaderHidden(true);
        // In a docking frame the tree fills it.
        if (auto* dock = m_pParent ? qobject_cast<QDockWidget*>(m_pParent->widget()) : nullptr)
            dock->setWidget(tree);
        w = tree;
        break;
    }
    case GwKind::MdiArea: {
        auto* area = new QMdiArea(parentWidget);
        area->setBackground(QColor(0xE8, 0xEC, 0xF0));
        // In a docking container the area is the part the docking frames leave free.
        if (auto* main = m_pParent && m_pParent->m_eKind == GwKind::DockingContainer
                             ? qobject_cast<QMainWindow*>(m_pParent->widget())
                             : nullptr)
            main->setCentralWidget(area);
        w = area;
        break;
    }
    case GwKind::MdiChild: {
        // The sub-window has no Qt parent until addSubWindow; without an MdiArea among the
        // ancestors it stays parentless.
        auto* sub = new GwMdiWindow(this);
        QMdiArea* area = nullptr;
        // The search stops at the first ancestor whose widget is a QMdiArea.
        for (const GwCore* p = m_pParent; p && !area; p = p->m_pParent)
            area = qobject_cast<QMdiArea*>(p->widget());
        if (area)
            area->addSubWindow(sub);
        w = sub;
        break;
    }
    case GwKind::Graph:
        // The graph widget paints its visible Plot children itself, so Plot objects get no widget
        // (see the return below).
        w = GwMakeGraphWidget(this, parentWidget);
        break;
    case GwKind::Axis:
        w = GwMakeAxisWidget(this, parentWidget);
        break;
    case GwKind::ScrolledContainer:
        w = GwMakeScrolledContainerWidget(this, parentWidget);
        break;
    case GwKind::DrawingArea:
        w = GwMakeDrawingAreaWidget(this, parentWidget);
        break;
    case GwKind::TrendContainer:
        w = GwMakeTrendWidget(this, parentWidget);
        break;
    case GwKind::ShapeArea:
        w = new QFrame(parentWidget);
        break;
    case GwKind::ShapeLine:
        w = GwMakeShapeLineWidget(this, parentWidget);
        break;
    case GwKind::ShapeText:
        w = new QLabel(parentWidget);
        // Shapes lie over the chart; the chart below takes the clicks.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        break;
    case GwKind::ShapeRectangle:
        w = GwMakeShapeRectangleWidget(this, parentWidget);
        break;
    case GwKind::Grid:
        // A trend draws its grids itself; a grid of a shape area draws itself over the area.
        if (!m_pParent || !m_pParent->is_a(GwKind::ShapeArea))
            return;
        w = GwMakeShapeGridWidget(this, parentWidget);
        break;
    case GwKind::Plot:
    case GwKind::TextObject:
    case GwKind::None:
        // These kinds live without a widget: plots are drawn by their graph, and the others have
        // nothing to show.
        return;
    }
    // Controls placed on a tool bar join its row.
    if (auto* bar = qobject_cast<QToolBar*>(parentWidget); bar && !is_frame())
        bar->addWidget(w);
    // The widget is stored before the glue is made, so the glue and the sync methods find it.
    m_pWidget = w;
    m_pGlue = std::make_unique<GwWidgetGlue>(this);
    // The glue's filter turns the widget's key, mouse, focus, move and resize events into kit
    // callbacks.
    w->installEventFilter(m_pGlue.get());
    // Mouse events of scrolled views arrive at their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(m_pGlue.get());
    GwWidgetGlue* glue = m_pGlue.get();
    // Each handler below checks this, so signals raised while a sync_* call writes to the widget
    // do not come back as user actions.
    auto quiet = [glue] { return glue->syncing(); };

    if (auto* button = qobject_cast<QPushButton*>(w))
        QObject::connect(button, &QPushButton::clicked, glue, [this, quiet] { if (!quiet()) user_activate(); });
    if (auto* check = qobject_cast<QCheckBox*>(w))
        QObject::connect(check, &QCheckBox::clicked, glue, [this, quiet](bool on) {
            if (quiet())
                return;
            // A check box that acts as a radio reports 1 even when clicked off. sync_widget_value
            // then pushes the kit's value back, so the box shows what the kit kept.
            user_set_value(acts_as_radio() ? 1 : on);  // a radio container keeps one on
            sync_widget_value();
        });
    if (auto* radio = qobject_cast<QRadioButton*>(w))
        QObject::connect(radio, &QRadioButton::clicked, glue, [this, quiet] {
            // Radio buttons are not auto-exclusive, so the click's own check state is replaced by
            // the kit's value in sync_widget_value after user_activate.
            if (!quiet()) {
                user_activate();
                sync_widget_value();
            }
        });
    if (auto* combo = qobject_cast<QComboBox*>(w))
        QObject::connect(combo, &QComboBox::activated, glue, [this, quiet](int i) { if (!quiet()) user_select(i); });
    if (auto* spin = dynamic_cast<GwItemSpin*>(w))
        QObject::connect(spin, &QSpinBox::valueChanged, glue, [this, quiet](int i) { if (!quiet()) user_select(i); });
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        QObject::connect(edit, &QLineEdit::textEdited, glue, [this, quiet] { if (!quiet()) fire(GwCB_TEXT_CHANGE); });
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QObject::connect(list, &QListWidget::itemClicked, glue, [this, list, quiet](QListWidgetItem* item) {
            // The row is the item's index in the list, the same index the kit's items use.
            if (!quiet()) user_select(list->row(item));
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, glue, [this, list, quiet](QListWidgetItem* item) {
            // A double click reports the row's default action, as Return might elsewhere.
            if (!quiet()) user_default(list->row(item));
        });
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && m_eKind == GwKind::MultiColumnList) {
        QObject::connect(tree, &QTreeWidget::itemClicked, glue, [this, tree, quiet](QTreeWidgetItem* item) {
            // Rows are top-level items, so their index is the kit's row number.
            if (!quiet()) user_select(tree->indexOfTopLevelItem(item));
        });
        QObject::connect(tree, &QTreeWidget::itemDoubleClicked, glue, [this, tree, quiet](QTreeWidgetItem* item, int column) {
            if (quiet())
                return;
            // The row is kept as a number because user_default may replace every item.
            const int row = tree->indexOfTopLevelItem(item);
            user_default(row);
            // Only the edit column opens an editor; the others keep the plain double click. The
            // row is looked up again: the default action may have rebuilt the list.
            if (column == m_nEditColumn && m_nEditColumn >= 0)
                if (QTreeWidgetItem* again = tree->topLevelItem(row))
                    tree->editItem(again, column);
        });
        // Cells open only by a double click in the edit column or by F2 through edit_current_cell;
        // Qt's own triggers would open any editable cell.
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // itemChanged also fires when sync_widget_items or sync_widget_cell set texts; only a
        // user's finished edit reaches user_edit_cell.
        QObject::connect(tree, &QTreeWidget::itemChanged, glue, [this, tree, quiet](QTreeWidgetItem* item, int column) {
            if (!quiet())
                user_edit_cell(tree->indexOfTopLevelItem(item), column, GwFromQString(item->text(column)));
        });
    }
    if (auto* slider = qobject_cast<QSlider*>(w))
        QObject::connect(slider, &QSlider::valueChanged, glue, [this, quiet](int v) {
            // The slider's integer position is turned back into kit units by dividing by
            // kSliderSteps.
            if (!quiet()) user_scroll(v / kSliderSteps);
        });
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
        QObject::connect(tabs, &QTabWidget::currentChanged, glue, [this, tabs, quiet](int index) {
            if (quiet())
                return;
            // The page whose widget sits at the new index is reported. An index no child page
            // owns, for example -1 after the last tab is removed, reports null.
            for (GwCore* c : m_aChildren)
                if (c->m_eKind == GwKind::TabPage && c->widget() == tabs->widget(index))
                    return tab_switched(c);
            tab_switched(nullptr);
        });
    if (auto* menu = qobject_cast<QMenu*>(w))
        QObject::connect(menu, &QMenu::aboutToShow, glue, [this, quiet] { if (!quiet()) fire(GwCB_POPUP); });

    if (m_pParent && m_eKind == GwKind::TabPage)
        if (auto* tabs = qobject_cast<QTabWidget*>(m_pParent->widget())) {
            // Under the parent's sync scope, the currentChanged raised by adding the first tab is
            // not reported to tab_switched.
            GwWidgetGlue::SyncScope parentScope(m_pParent->m_pGlue.get());
            tabs->addTab(w, QString());
            // The first page added becomes the container's active tab; later pages leave it as it
            // is.
            if (!m_pParent->m_pActiveTab)
                m_pParent->m_pActiveTab = this;
        }
    if (auto* dock = qobject_cast<QDockWidget*>(w))
        QObject::connect(dock->toggleViewAction(), &QAction::toggled, glue, [this, quiet, dock](bool on) {
            // The frame's own close button, or the user docking it back. Minimising the window
            // hides its docks too: that is no choice of the user's and changes nothing here.
            if (quiet() || on == m_bVisible || (!on && dock->window()->isMinimized()))
                return;
            if (on)
                show();
            else
                hide();
        });
    if (is_frame())
        w->hide();
}

void GwCore::sync_all()
{
    // State comes last, so a frame is shown only after its texts, items, geometry and colours are
    // in place, and placeCentred sees the final rectangle.
    sync_widget_text();
    sync_widget_items();
    sync_widget_value();
    sync_widget_geometry();
    sync_widget_colours();
    sync_widget_state();
}

void GwCore::sync_widget_text()
{
    // The scope marks the glue as syncing, so signals raised by these setters are ignored by the
    // handlers.
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    const QString text = GwToQString(m_sText);
    // An item's only text is its action's text.
    if (m_pAction) {
        m_pAction->setText(text);
        return;
    }
    QWidget* w = m_pWidget;
    if (!w)
        return;
    // A window's title comes from m_sTitle, not from m_sText.
    if (is_frame())
        w->setWindowTitle(GwToQString(m_sTitle));
    // Bitmap labels share QLabel but take no text; their picture comes from sync_widget_value.
    if (auto* label = qobject_cast<QLabel*>(w); label && (m_eKind == GwKind::Label || m_eKind == GwKind::ShapeText))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // setText resets the undo history and selection, so an unchanged text is left alone.
        if (edit->text() != text)
            edit->setText(text);
        edit->setCursorPosition(m_nCursor);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(w))
        menu->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The selected item wins. With none, an editable combo shows the text in its field, and a
        // fixed one shows it as a placeholder.
        const int index = selected_item();
        combo->setCurrentIndex(index);
        if (index < 0 && combo->isEditable())
            combo->setEditText(text);
        else if (index < 0)
            combo->setPlaceholderText(text);
    }
    // A tab page's text is also its tab's label in the parent QTabWidget.
    if (m_eKind == GwKind::TabPage && m_pParent)
        if (auto* tabs = qobject_cast<QTabWidget*>(m_pParent->widget()))
            tabs->setTabText(tabs->indexOf(w), text);
}

void GwCore::sync_widget_items()
{
    // The whole list is rebuilt here. sync_widget_row and sync_widget_list_state avoid this when
    // the widget still matches.
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    QWidget* w = m_pWidget;
    if (!w)
        return;
    QStringList rows;
    for (const GwString& row : m_aItems)
        rows << GwToQString(row);
    const int selected = selected_item();
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->clear();
        // Editable combos list raw values and fixed ones the itemtexts mapping, matching
        // comboShows.
        combo->addItems(combo->isEditable() ? rows : shownItems(rows, resource(kItemTextsResource)));
        combo->setCurrentIndex(selected);
        // With no selection the kit's text serves as the placeholder.
        if (selected < 0)
            combo->setPlaceholderText(GwToQString(m_sText));
    } else if (auto* spin = dynamic_cast<GwItemSpin*>(w)) {
        spin->items = rows;
        // An empty list gives the range 0 to 0, and a selection of -1 shows value 0.
        spin->setRange(0, std::max(0, static_cast<int>(rows.size()) - 1));
        spin->setValue(std::max(0, selected));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->clear();
        list->addItems(rows);
        // Selection flags are indexed by row, the same order the rows were added in.
        for (int i = 0; i < item_count(); ++i)
            list->item(i)->setSelected(m_aSelected[static_cast<size_t>(i)]);
        for (int i = 0; i < item_count(); ++i) {
            const RowColours& colours = m_aRowColours[static_cast<size_t>(i)];
            if (colours.hasFg)
                list->item(i)->setForeground(GwToQColor(colours.fg));
            if (colours.hasBg)
                list->item(i)->setBackground(GwToQColor(colours.bg));
        }
        // The rows are added first, because the first shown row must exist before the list can
        // scroll to it.
        scrollToFirstItem(list, list->item(m_nFirstItem), m_nFirstItem);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && m_eKind == GwKind::MultiColumnList) {
        tree->clear();
        tree->setColumnCount(m_nColumns);
        if (!m_sColumnTitles.isEmpty()) {
            tree->setHeaderHidden(false);
            // The titles are split at '|': "Name|Value" gives two headers. The header, once shown,
            // stays shown.
            tree->setHeaderLabels(GwToQString(m_sColumnTitles).split(QLatin1Char('|')));
        }
        for (int i = 0; i < item_count(); ++i) {
            QStringList cells;
            for (const GwString& cell : cellsOf(m_aItems[static_cast<size_t>(i)]))
                cells.append(GwToQString(cell));
            auto* item = new QTreeWidgetItem(tree, cells);
            // Every column becomes editable, but an editor opens only in m_nEditColumn, through
            // the double-click handler or edit_current_cell.
            if (m_nEditColumn >= 0)
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setSelected(m_aSelected[static_cast<size_t>(i)]);
        }
        for (int i = 0; i < item_count(); ++i) {
            const RowColours& colours = m_aRowColours[static_cast<size_t>(i)];
            QTreeWidgetItem* item = tree->topLevelItem(i);
            // Row colours apply to every column of the row.
            for (int c = 0; item && c < m_nColumns; ++c) {
                if (colours.hasFg)
                    item->setForeground(c, GwToQColor(colours.fg));
                if (colours.hasBg)
                    item->setBackground(c, GwToQColor(colours.bg));
            }
        }
        // Every column but the last is as wide as its widest cell, so no key is cut; the last
        // takes the rest.
        for (int c = 0; c + 1 < m_nColumns; ++c)
            tree->resizeColumnToContents(c);
        // The first shown row is scrolled to after the columns are sized, so the layout it uses is
        // the final one.
        scrollToFirstItem(tree, tree->topLevelItem(m_nFirstItem), m_nFirstItem);
    }
}

bool GwCore::edit_current_cell()
{
    auto* tree = qobject_cast<QTreeWidget*>(m_pWidget.data());
    // Only a sensitive multi-column list with an edit column can edit. False lets the caller, here
    // F2 in the event filter, fall back to normal key handling.
    if (!tree || m_eKind != GwKind::MultiColumnList || m_nEditColumn < 0 || !is_sensitive())
        return false;
    QTreeWidgetItem* item = tree->currentItem();
    // With no current item, the kit's selected row is used instead.
    if (!item && selected_item() >= 0)
        item = tree->topLevelItem(selected_item());
    if (!item)
        return false;
    tree->editItem(item, m_nEditColumn);
    return true;
}

QListWidget* GwCore::plain_list_widget(int expectedRows) const
{
    auto* list = qobject_cast<QListWidget*>(m_pWidget.data());
    // The list is returned only when its row count is the expected one, that is when the widget is
    // still in step with the items before the latest change.
    return list && list->count() == expectedRows ? list : nullptr;
}

void GwCore::sync_widget_row(int row, bool inserted)
{
    // m_aItems already holds the change. After an insert into 5 items the widget should still hold
    // 4 rows; after a removal down to 4 it should hold 5. Any other count rebuilds everything.
    QListWidget* list = plain_list_widget(inserted ? item_count() - 1 : item_count() + 1);
    if (!list) {
        sync_widget_items();
        return;
    }
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    if (inserted)
        list->insertItem(row, GwToQString(m_aItems[static_cast<size_t>(row)]));
    else
        delete list->takeItem(row);
    scrollToFirstItem(list, list->item(m_nFirstItem), m_nFirstItem);
}

void GwCore::sync_widget_list_state()
{
    // A list of several columns keeps its rows (and an open cell editor) when only the selection
    // or the first row changed.
    if (auto* tree = qobject_cast<QTreeWidget*>(m_pWidget.data());
        tree && m_eKind == GwKind::MultiColumnList && tree->topLevelItemCount() == item_count()) {
        // Selecting under the scope keeps itemClicked handlers and the like quiet; only selection
        // and scroll change.
        GwWidgetGlue::SyncScope scope(m_pGlue.get());
        for (int i = 0; i < item_count(); ++i)
            tree->topLevelItem(i)->setSelected(m_aSelected[static_cast<size_t>(i)]);
        scrollToFirstItem(tree, tree->topLevelItem(m_nFirstItem), m_nFirstItem);
        return;
    }
    // A combo box that shows these items already only moves to the selected one: rebuilding its
    // list for every value a page reads was half the cost of reading the page.
    auto* combo = qobject_cast<QComboBox*>(m_pWidget.data());
    if (combo && comboShows(combo, m_aItems, resource(kItemTextsResource))) {
        GwWidgetGlue::SyncScope scope(m_pGlue.get());
        // Only the current index moves; the rows and their texts stay.
        const int selected = selected_item();
        combo->setCurrentIndex(selected);
        if (selected < 0)
            combo->setPlaceholderText(GwToQString(m_sText));
        return;
    }
    QListWidget* list = plain_list_widget(item_count());
    if (!list) {
        sync_widget_items();
        return;
    }
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    // Only rows whose flag differs are touched, so an unchanged selection raises no selection
    // signals.
    for (int i = 0; i < item_count(); ++i)
        if (list->item(i)->isSelected() != m_aSelected[static_cast<size_t>(i)])
            list->item(i)->setSelected(m_aSelected[static_cast<size_t>(i)]);
    scrollToFirstItem(list, list->item(m_nFirstItem), m_nFirstItem);
}

void GwCore::sync_widget_cell(int row, int column, const GwString& text)
{
    auto* tree = qobject_cast<QTreeWidget*>(m_pWidget.data());
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    // Nothing happens without a tree, for a row that does not exist (topLevelItem gives null), or
    // when the text is unchanged, so an open editor is not disturbed.
    if (!item || item->text(column) == GwToQString(text))
        return;
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    // Under the scope the itemChanged this raises does not go to user_edit_cell.
    item->setText(column, GwToQString(text));
}

void GwCore::sync_widget_value()
{
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    if (m_pAction) {
        // Checkability is set again on each sync because is_checkable may change after the action
        // was made.
        m_pAction->setCheckable(is_checkable());
        m_pAction->setChecked(m_nValue != 0);
        // A bitmap name gives the action an icon, either the registered image or the file.
        if (!m_sBitmap.isEmpty())
            m_pAction->setIcon(QIcon(bitmapPixmap(this)));
        return;
    }
    QWidget* w = m_pWidget;
    if (!w)
        return;
    auto* button = qobject_cast<QAbstractButton*>(w);
    // Toggles show their value. Other buttons show only a bitmap, if they have one.
    if (button && is_a(GwKind::Toggle))
        button->setChecked(m_nValue != 0);
    else if (button && !m_sBitmap.isEmpty())
        button->setIcon(QIcon(bitmapPixmap(this)));
    else if (auto* slider = qobject_cast<QSlider*>(w)) {
        // Both ends and the value are scaled by kSliderSteps and rounded to the nearest integer.
        slider->setRange(static_cast<int>(std::lround(m_dMin * kSliderSteps)), static_cast<int>(std::lround(m_dMax * kSliderSteps)));
        slider->setValue(static_cast<int>(std::lround(m_dValue * kSliderSteps)));
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        // A progress bar truncates instead of rounding: 2.9 shows as 2.
        bar->setRange(static_cast<int>(m_dMin), static_cast<int>(m_dMax));
        bar->setValue(static_cast<int>(m_dValue));
    } else if (auto* label = qobject_cast<QLabel*>(w); label && m_eKind == GwKind::Bitmap) {
        label->setPixmap(bitmapPixmap(this));
    }
}

void GwCore::sync_widget_geometry()
{
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    QWidget* w = m_pWidget;
    // Tab pages are laid out by their QTabWidget, and menus open where their bar or parent menu
    // puts them.
    if (!w || m_eKind == GwKind::TabPage || is_a(GwKind::Menu))
        return;
    if (m_eKind == GwKind::MenuBar) {
        // A main window places its menu bar; in any other window it lies where the resource puts
        // it, by default across the top at the height it needs.
        if (!m_pParent || qobject_cast<QMainWindow*>(m_pParent->widget()))
            return;
        // A width of 0 takes the parent's width, and a height of 0 takes the bar's size hint, so a
        // rectangle of all zeros gives a full-width bar at the top.
        const int width = m_rect.width > 0 ? m_rect.width : m_pParent->m_rect.width;
        const int height = m_rect.height > 0 ? m_rect.height : w->sizeHint().height();
        w->setGeometry(m_rect.x, m_rect.y, width, height);
        return;
    }
    if (m_eKind == GwKind::ToolBar && m_pParent && m_pParent->is_a(GwKind::MainFrame))
        return;  // placed by the main window
    if (auto* dock = qobject_cast<QDockWidget*>(w)) {
        // The docking area decides the place; the width is a wish it takes.
        if (auto* main = m_pParent ? qobject_cast<QMainWindow*>(m_pParent->widget()) : nullptr; main && m_rect.width > 0)
            main->resizeDocks({dock}, {m_rect.width}, Qt::Horizontal);
        return;
    }
    if (m_pParent && m_pParent->m_eKind == GwKind::DockingContainer && m_eKind == GwKind::MdiArea)
        return;  // laid out by the container
    if (m_eKind == GwKind::Tree && m_pParent && m_pParent->m_eKind == GwKind::DockingFrame)
        return;  // fills its docking frame
    if (m_eKind == GwKind::DrawingArea && m_pParent && m_pParent->m_eKind == GwKind::ScrolledContainer)
        return sync_scrolled_geometry();
    if (is_frame()) {
        // A frame always moves to its rectangle but resizes only when both extents are positive;
        // otherwise it keeps its current size.
        w->move(m_rect.x, m_rect.y);
        if (m_rect.width > 0 && m_rect.height > 0)
            w->resize(m_rect.width, m_rect.height);
        return;
    }
    // A text field of several lines' height breaks its text at word ends, as static texts do.
    if (auto* label = qobject_cast<QLabel*>(w); label && (m_eKind == GwKind::Label || m_eKind == GwKind::ShapeText))
        label->setWordWrap(m_rect.height >= 2 * label->fontMetrics().lineSpacing());
    // Every other widget takes the kit rectangle as its geometry inside its parent widget.
    w->setGeometry(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
}

void GwCore::sync_widget_colours()
{
    // An item has only its action, so the font is the one setting that reaches it.
    if (m_pAction && !m_sFont.isEmpty())
        m_pAction->setFont(fontByName(m_sFont));
    QWidget* w = m_pWidget;
    if (!w)
        return;
    QPalette palette = w->palette();
    const QPalette standard = QApplication::palette(w);
    // Without its own colour a role goes back to the standard palette, so clearing a colour undoes
    // it.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, m_bHasFg ? GwToQColor(m_fg) : standard.color(role));
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, m_bHasBg ? GwToQColor(m_bg) : standard.color(role));
    // The background fills only when a background colour is set; otherwise the parent shows
    // through.
    w->setAutoFillBackground(m_bHasBg);
    w->setPalette(palette);
    if (!m_sFont.isEmpty())
        w->setFont(fontByName(m_sFont));
}

namespace {

// A window the resource file and the program left unplaced opens over the middle of its parent
// window, or of the screen; a window system without placement would put it at (0,0). It stays
// on the screen where it fits: a parent larger than the screen does not push it over the edge.
void placeCentred(GwCore* core)
{
    // The owner is the parent's top-level window, which is the window centred over when it is
    // visible.
    QWidget* w = core->widget();
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QRect outer = room;
    if (owner && owner->isVisible())
        outer = owner->frameGeometry();
    // Without a screen and without a visible owner there is nothing to centre on, and the window
    // is left where it is.
    if (outer.isEmpty())
        return;
    const GwRectangle r = core->rectangle();
    // The kit rectangle's size is used when both extents are set, else the widget's size hint.
    const QSize size = r.width > 0 && r.height > 0 ? QSize(r.width, r.height) : w->sizeHint();
    // On a 1920×1040 free area with no visible owner and a 400×300 window: the centre is
    // (959,519), so x=759 and y=369, which already lie inside the limits below.
    int x = outer.center().x() - size.width() / 2;
    int y = outer.center().y() - size.height() / 2;
    // A window as large as the screen or larger stays centred over its parent along that side.
    if (!room.isEmpty() && size.width() < room.width())
        x = std::max(room.left(), std::min(x, room.right() + 1 - size.width()));
    if (!room.isEmpty() && size.height() < room.height())
        y = std::max(room.top(), std::min(y, room.bottom() + 1 - size.height()));
    // core->move updates the kit rectangle as well. Negative positions, possible with an empty
    // screen area, end at 0.
    core->move(std::max(0, x), std::max(0, y));
}

// Once shown, the window's frame is known: a centred window whose frame passes the screen's edge
// moves back inside it, along each side where it fits.
void keepOnScreen(GwCore* core)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = core->widget()->frameGeometry();
    // A frame wider than the screen does not move sideways. Otherwise a left edge at -10 gives
    // dx=10, and a right edge at 1950 on a screen ending at 1919 gives dx=-31.
    const int dx = frame.width() > room.width()
        ? 0
        : std::max(room.left() - frame.left(), std::min(0, room.right() - frame.right()));
    const int dy = frame.height() > room.height()
        ? 0
        : std::max(room.top() - frame.top(), std::min(0, room.bottom() - frame.bottom()));
    if (dx != 0 || dy != 0) {
        const GwRectangle r = core->rectangle();
        // The rectangle moves by the frame's offset; the frame itself is not passed to move,
        // because the rectangle does not include the decoration.
        core->move(r.x + dx, r.y + dy);
    }
}

// What only shows (a text, a picture, a frame around others) is passed over by the keyboard: a
// dialog opens with its focus in its first field, not on the label in front of it.
// Only a number format takes a validator; a changed format replaces it.
void sync_format_validator(QLineEdit* edit, int format)
{
    // Any other kind of validator counts as none here.
    const auto* current = dynamic_cast<const GwFormatValidator*>(edit->validator());
    const bool wanted = format == GwFORMAT_INTEGER || format == GwFORMAT_REAL;
    // The matching validator stays, so the edit keeps it from one sync to the next.
    if (current && wanted && current->format() == format)
        return;
    if (!current && !wanted)
        return;
    const QValidator* old = edit->validator();
    // QLineEdit does not take ownership of its validator; the old one is deleted only after the
    // edit no longer points at it.
    edit->setValidator(wanted ? new GwFormatValidator(format, edit) : nullptr);
    delete old;
}

bool takesInput(GwKind kind)
{
    // These kinds get no keyboard focus, whatever m_bFocusable says; every other kind follows the
    // flag.
    switch (kind) {
    case GwKind::Label:
    case GwKind::Bitmap:
    case GwKind::ProgressBar:
    case GwKind::Container:
    case GwKind::RadioContainer:
    case GwKind::ShapeText: return false;
    default: return true;
    }
}

}  // namespace

void GwCore::sync_widget_state()
{
    GwWidgetGlue::SyncScope scope(m_pGlue.get());
    if (m_pAction) {
        m_pAction->setEnabled(m_bEnabled);
        // An item shows only when it is both visible and realised, the same rule as for widgets
        // below.
        m_pAction->setVisible(m_bVisible && m_bRealised);
        m_pAction->setToolTip(GwToQString(m_sTip));
        return;
    }
    QWidget* w = m_pWidget;
    if (!w)
        return;
    w->setEnabled(m_bEnabled);
    // The border applies to containers and to labels; other frames, such as shape areas, are left
    // as they are.
    if (auto* frame = qobject_cast<QFrame*>(w); frame && (is_a(GwKind::Container) || m_eKind == GwKind::Label))
        frame->setFrameShape(m_bBorder ? QFrame::Box : QFrame::NoFrame);
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        push->setFlat(m_nButtonType == kFlatButtonType);
        // is_default decides which button Return presses in its dialog.
        push->setDefault(is_default());
    }
    w->setToolTip(GwToQString(m_sTip));
    w->setFocusPolicy(m_bFocusable && takesInput(m_eKind) ? Qt::StrongFocus : Qt::NoFocus);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // 0 means no limit and gives QLineEdit's default of 32767 characters.
        edit->setMaxLength(m_nMaxLength > 0 ? m_nMaxLength : 32767);
        edit->setReadOnly(!m_bEditable);
        sync_format_validator(edit, m_nFormat);
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setReadOnly(!m_bEditable);
    // setEditable replaces the combo's line edit, so it is called only when the wish changes.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable() != m_bTypedEntry)
        combo->setEditable(m_bTypedEntry);
    // A menu shows in its menu bar or parent menu through its action: hidden or disabled there.
    if (auto* menu = qobject_cast<QMenu*>(w); menu && is_a(GwKind::Menu)) {
        // Hiding the menu widget itself would not remove its entry, so the menu's action carries
        // visibility and sensitivity.
        menu->menuAction()->setVisible(m_bVisible && m_bRealised);
        menu->menuAction()->setEnabled(m_bEnabled);
    }
    // Tab pages are shown through sync_tab and the tab widget, and menus by being opened, so
    // neither has its visibility set here.
    if (m_eKind == GwKind::TabPage || is_a(GwKind::Menu))
        return;
    const bool shown = m_bVisible && m_bRealised;
    if (is_frame()) {
        if (shown && !w->isVisible()) {
            // A frame at (0,0) counts as unplaced, except main frames and MDI children, which keep
            // that position.
            const bool unplaced =
                m_rect.x == 0 && m_rect.y == 0 && m_eKind != GwKind::MainFrame && m_eKind != GwKind::MdiChild;
            if (unplaced)
                placeCentred(this);
            // keepOnScreen runs after show, because only then is the frame's decoration part of
            // frameGeometry.
            w->show();
            if (unplaced)
                keepOnScreen(this);
            // On the offscreen platform there is no window stack to raise into.
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                w->raise();
        } else if (!shown && w->isVisible()) {
            // Frames are shown and hidden only on a change, so repeated syncs do not re-place or
            // raise them.
            w->hide();
        }
        return;
    }
    // Child widgets simply follow the shown flag.
    w->setVisible(shown);
}

void GwCore::set_stays_on_top(bool on)
{
    // Only a top-level window takes the flag, and only when it differs from the current one.
    if (QWidget* w = m_pWidget; w && w->isWindow() && stays_on_top() != on) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            w->show();  // a changed window flag hides the window
    }
}

bool GwCore::stays_on_top() const
{
    const QWidget* w = m_pWidget;
    return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

int GwCore::view_row_at(int x, int y) const
{
    auto* view = qobject_cast<QAbstractItemView*>(m_pWidget.data());
    // -2 tells that the widget is no item view, and -1 that the point lies on no row.
    if (!view)
        return -2;
    view->doItemsLayout();  // hidden views lay their rows out only when asked
    // The position is in the view's viewport coordinates, as indexAt expects.
    const QModelIndex index = view->indexAt(QPoint(x, y));
    return index.isValid() ? index.row() : -1;
}

bool GwCore::row_position(int row, int* x, int* y) const
{
    // A row outside the items, including any row when the list is empty, gives false and leaves x
    // and y untouched.
    if (row < 0 || row >= item_count())
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(m_pWidget.data());
    // Without a view the position is estimated: row 5 with first row 2 lies at y = 3 row heights
    // plus half a row height.
    if (!view) {
        *x = 1;
        *y = (row - m_nFirstItem) * ListRowHeight + ListRowHeight / 2;
        return true;
    }
    view->doItemsLayout();
    // The centre of the row's first column, in viewport coordinates.
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    *x = centre.x();
    *y = centre.y();
    return true;
}

int GwCore::text_extent(const GwString& text) const
{
    // Without a GUI, every character counts as kCharWidthWithoutGui pixels.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return text.length() * kCharWidthWithoutGui;
    // The object's own font name wins, then the widget's font, then the application font.
    const QFont font = m_sFont.isEmpty() ? (m_pWidget ? m_pWidget->font() : QApplication::font()) : fontByName(m_sFont);
    return QFontMetrics(font).horizontalAdvance(GwToQString(text));
}

void GwCore::text_extent(const GwString& text, int* width, int* height) const
{
    const QString lines = GwToQString(text);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Without a GUI, "ab\ncde" gives a width of 3×8=24 and two lines, a height of 2×16=32.
        int widest = 0;
        for (const QString& line : lines.split('\n'))
            widest = qMax(widest, static_cast<int>(line.length()) * kCharWidthWithoutGui);
        *width = widest;
        *height = static_cast<int>(lines.count('\n') + 1) * kLineHeightWithoutGui;
        return;
    }
    const QFont font = m_sFont.isEmpty() ? (m_pWidget ? m_pWidget->font() : QApplication::font()) : fontByName(m_sFont);
    // QFontMetrics::size breaks the text at its newlines, so the height counts every line.
    const QSize size = QFontMetrics(font).size(0, lines);
    *width = size.width();
    *height = size.height();
}

// ---- GwWidgetGlue

void GwWidgetGlue::pull_text(GwCore* core)
{
    // The widget's text and cursor are copied into the core. Only an editable combo has a text of
    // its own; other widgets leave m_sText as it is.
    if (auto* edit = qobject_cast<QLineEdit*>(core->m_pWidget.data())) {
        core->m_sText = GwFromQString(edit->text());
        core->m_nCursor = edit->cursorPosition();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(core->m_pWidget.data())) {
        core->m_sText = GwFromQString(plain->toPlainText());
        core->m_nCursor = plain->textCursor().position();
    } else if (auto* combo = qobject_cast<QComboBox*>(core->m_pWidget.data()); combo && combo->isEditable()) {
        core->m_sText = GwFromQString(combo->currentText());
    }
}

void GwWidgetGlue::reparent_widget(GwCore* core)
{
    QWidget* parent = core->parent_content_widget();
    // An item moves its action from the old owner's actions to the new parent's owner; a push
    // button owner hands over its menu.
    if (core->m_pAction) {
        if (auto* old = qobject_cast<QWidget*>(core->m_pAction->parent()))
            old->removeAction(core->m_pAction);
        QWidget* owner = GwWidgetGlue::action_owner(core->m_pParent);
        core->m_pAction->setParent(owner);
        if (owner)
            owner->addAction(core->m_pAction);
        return;
    }
    QWidget* w = core->m_pWidget;
    if (!w)
        return;
    const Qt::WindowFlags flags = w->windowFlags();
    // A frame keeps its window flags and stays a window. Any other widget drops them and becomes a
    // plain child of the new parent.
    w->setParent(parent, core->is_frame() ? flags : Qt::WindowFlags());
    if (core->m_eKind == GwKind::TabPage && core->m_pParent)
        if (auto* tabs = qobject_cast<QTabWidget*>(core->m_pParent->widget()))
            tabs->insertTab(core->tab_index(), w, GwToQString(core->m_sText));
    // The new parent may change fonts, palettes and placement, so every state is pushed again.
    core->sync_all();
}

void GwWidgetGlue::sync_tab(GwCore* core)
{
    if (core->m_eKind != GwKind::TabPage || !core->m_pParent)
        return;
    if (auto* tabs = qobject_cast<QTabWidget*>(core->m_pParent->widget())) {
        // The parent's scope keeps a current-tab change, caused by hiding the current tab, from
        // reaching tab_switched.
        SyncScope scope(core->m_pParent->m_pGlue.get());
        // A page that is not considered keeps its widget but loses its tab.
        tabs->setTabVisible(tabs->indexOf(core->m_pWidget), core->m_bConsidered);
    }
}

void GwWidgetGlue::sync_indent(GwCore* core)
{
    auto* tabs = qobject_cast<QTabWidget*>(core->m_pWidget.data());
    if (!tabs)
        return;
    // A new style sheet polishes every widget below the tabs again: only a changed indent sets one.
    const QString sheet = QStringLiteral("QTabWidget::tab-bar { left: %1px; }").arg(std::max(0, core->m_nIndent));
    // An indent of 12 gives "left: 12px", and a negative indent gives 0px.
    if (tabs->styleSheet() != sheet)
        tabs->setStyleSheet(sheet);
}

void GwWidgetGlue::show_tab(GwCore* page)
{
    if (!page->m_pParent)
        return;
    auto* tabs = qobject_cast<QTabWidget*>(page->m_pParent->widget());
    if (!tabs)
        return;
    // Under the parent's scope a tab switch made by the program is not reported as the user's.
    SyncScope scope(page->m_pParent->m_pGlue.get());
    tabs->setCurrentWidget(page->m_pWidget);
}

void GwWidgetGlue::set_modal(GwCore* core, bool modal)
{
    // Modality is set only on a hidden frame; it takes effect the next time the frame is shown.
    if (QWidget* w = core->m_pWidget; w && core->is_frame() && !w->isVisible())
        w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void GwWidgetGlue::clear_text_selection(GwCore* core)
{
    if (auto* edit = qobject_cast<QLineEdit*>(core->m_pWidget.data()))
        edit->deselect();
}

bool GwWidgetGlue::popup_menu(GwCore* core, int x, int y)
{
    QMenu* menu = menuOf(core);
    if (!menu)
        return false;
    // popup does not block; the chosen action's triggered signal runs the item's callback later.
    menu->popup(QPoint(x, y));
    return true;
}

GwCore* GwWidgetGlue::run_popup_menu(GwCore* core)
{
    QMenu* menu = menuOf(core);
    // An object without a menu still gets its popup callback, and no item counts as chosen.
    if (!menu) {
        core->fire(GwCB_POPUP);
        return nullptr;
    }
    // The token tells whether the core still exists after exec, which runs callbacks and may
    // destroy it.
    auto alive = core->alive_token();
    QAction* chosen = menu->exec(QCursor::pos());  // the action's own signal runs its callbacks
    if (!chosen || !*alive)
        return nullptr;
    GwCore* hit = nullptr;
    // The first descendant whose action was chosen is returned; null if none matches.
    core->walk_through_children([&hit, chosen](GwCore* c) {
        if (!hit && c->action() == chosen)
            hit = c;
    });
    return hit;
}

QWidget* GwWidgetGlue::action_owner(GwCore* parent)
{
    QWidget* owner = parent ? parent->widget() : nullptr;
    if (auto* button = qobject_cast<QPushButton*>(owner)) {
        // A push button gets its menu once; later items reuse it, so all of them share one
        // drop-down.
        if (!button->menu())
            button->setMenu(new QMenu(button));
        return button->menu();
    }
    return owner;
}

void GwWidgetGlue::key_event_of(const QKeyEvent& qt, GwEvent* e)
{
    // Backtab and Tab both give GwKEY_TAB, and Enter and Return both give GwKEY_RETURN.
    static const std::pair<int, int> specials[] = {
        {Qt::Key_Backspace, GwKEY_BACKSPACE}, {Qt::Key_Tab, GwKEY_TAB}, {Qt::Key_Backtab, GwKEY_TAB},
        {Qt::Key_Return, GwKEY_RETURN}, {Qt::Key_Enter, GwKEY_RETURN}, {Qt::Key_Escape, GwKEY_ESCAPE},
        {Qt::Key_Insert, GwKEY_INSERT}, {Qt::Key_Delete, GwKEY_DELETE}, {Qt::Key_Home, GwKEY_HOME},
        {Qt::Key_End, GwKEY_END}, {Qt::Key_Left, GwKEY_LEFT}, {Qt::Key_Right, GwKEY_RIGHT},
        {Qt::Key_Up, GwKEY_UP}, {Qt::Key_Down, GwKEY_DOWN}, {Qt::Key_PageUp, GwKEY_PAGE_UP},
        {Qt::Key_PageDown, GwKEY_PAGE_DOWN},
    };
    const bool press = qt.type() == QEvent::KeyPress;
    // Every event carries either the pressed or the released flag, plus one flag per held
    // modifier.
    int state = press ? GwSTATE_PRESSED : GwSTATE_RELEASED;
    if (qt.modifiers() & Qt::ControlModifier)
        state |= GwSTATE_CTRL;
    if (qt.modifiers() & Qt::AltModifier)
        state |= GwSTATE_ALT;
    if (qt.modifiers() & Qt::ShiftModifier)
        state |= GwSTATE_SHIFT;
    e->set_state(state);
    const int key = qt.key();
    // Special keys are reported with no text, on press and on release alike.
    for (const auto& [qtKey, gwKey] : specials) {
        if (key == qtKey) {
            e->set_key(gwKey, GwString());
            return;
        }
    }
    // F5 gives GwKEY_F1 + 4; keys past F12 fall through.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        e->set_key(GwKEY_F1 + (key - Qt::Key_F1), GwString());
        return;
    }
    const GwString text = GwFromQString(qt.text());
    // A printable character pressed as 'a' gives key 'a' with text "a" and both flags; its release
    // gives key 'a' with no text.
    if (text.length() == 1 && static_cast<unsigned char>(text[0]) >= 0x20) {
        // A typed character is one whole keystroke: it carries both flags.
        if (press)
            e->set_state(state | GwSTATE_RELEASED);
        e->set_key(static_cast<unsigned char>(text[0]), press ? text : GwString());
        return;
    }
    // Ctrl+A brings the control character 0x01 as text, so it lands here as Qt's key code 0x41.
    // Keys of 0x100 or more, such as Shift, give GwKEY_OTHER.
    e->set_key(key > 0 && key < 0x100 ? key : GwKEY_OTHER, GwString());
}

namespace {

// A key a widget leaves unused travels on to its parents; the kit reports it once, to the object
// it was meant for.
struct KeySeen {
    // Compared only by address, together with the fields below, so a new event at a reused address
    // is not mistaken for the old one.
    const QKeyEvent* event = nullptr;
    // A guarded pointer, so a receiver destroyed meanwhile reads as null and breaks the match.
    QPointer<QWidget> receiver;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
};

// One record for the whole program: only the latest key event is remembered.
KeySeen g_keySeen;

bool passedOnFromChild(const QKeyEvent* event, QWidget* widget)
{
    const KeySeen& seen = g_keySeen;
    // A key typed in an edit that the edit leaves unused reaches the dialog as the same event
    // object. The dialog's filter finds the same event, type, key and time stamp from a child and
    // reports nothing.
    if (seen.event == event && seen.receiver && seen.receiver != widget && seen.type == event->type()
        && seen.key == event->key() && seen.timestamp == event->timestamp() && widget->isAncestorOf(seen.receiver))
        return true;
    // Any event not passed on from a child replaces the record and is reported.
    g_keySeen = KeySeen{event, widget, event->type(), event->key(), event->timestamp()};
    return false;
}

}  // namespace

void GwWidgetGlue::key_delivered()
{
    // Clearing the record makes the next event count as new, even at the same address.
    g_keySeen = KeySeen{};
}

bool GwWidgetGlue::on_key(QKeyEvent* event)
{
    // false lets Qt go on delivering the event; the kit already reported it at the child.
    if (passedOnFromChild(event, m_pCore->widget()))
        return false;
    GwEvent e(GwCB_KEY);
    key_event_of(*event, &e);
    auto alive = m_pCore->alive_token();
    // A non-zero answer from user_key lets the widget handle the key too; 0 consumes it.
    const bool keep = m_pCore->user_key(e) != 0;
    // A core destroyed by its callback always consumes the event, so Qt does not hand it to a
    // widget that is being torn down.
    return !*alive || !keep;
}

bool GwWidgetGlue::on_mouse(QMouseEvent* event)
{
    GwEvent e(GwCB_BUTTON);
    // A double click counts as a press, with a click count of 2.
    int state = event->type() == QEvent::MouseButtonRelease ? GwSTATE_RELEASED : GwSTATE_PRESSED;
    if (event->button() == Qt::LeftButton)
        state |= GwSTATE_BUTTON1;
    else if (event->button() == Qt::MiddleButton)
        state |= GwSTATE_BUTTON2;
    else if (event->button() == Qt::RightButton)
        state |= GwSTATE_BUTTON3;
    e.set_state(state);
    e.set_click_count(event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
    e.set_position(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    // A callback result of 0 consumes the event, so the widget's own mouse handling does not run.
    return m_pCore->fire(GwCB_BUTTON, &e) == 0;
}

bool GwWidgetGlue::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* widget = m_pCore->widget();
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    const bool onViewport = area && watched == area->viewport();
    // Events of other objects, and any event that arrives while the kit is syncing, pass through
    // untouched.
    if ((watched != widget && !onViewport) || syncing())
        return false;
    // From the viewport only mouse and context-menu events are taken; paint and resize events of
    // the viewport stay with Qt.
    if (onViewport && event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::MouseMove
        && event->type() != QEvent::ContextMenu)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu:
        // The program's own pop-up answers the right button of such a widget: Qt's edit menu
        // would open behind it.
        return m_pCore->has_callback(GwCB_BUTTON);
    case QEvent::KeyPress:
        // F2 opens the edit column's editor when the object is a list with one; otherwise F2 is an
        // ordinary key.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && m_pCore->edit_current_cell())
            return true;
        return on_key(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return on_key(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Without a button callback the click goes to the widget as usual.
        return m_pCore->has_callback(GwCB_BUTTON) && on_mouse(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        if (m_pCore->has_callback(GwCB_MOTION)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            GwEvent e(GwCB_MOTION);
            int held = 0;
            // Motion reports only the held buttons, with neither the pressed nor the released
            // flag.
            if (mouse->buttons() & Qt::LeftButton)
                held |= GwSTATE_BUTTON1;
            if (mouse->buttons() & Qt::MiddleButton)
                held |= GwSTATE_BUTTON2;
            if (mouse->buttons() & Qt::RightButton)
                held |= GwSTATE_BUTTON3;
            e.set_state(held);
            e.set_position(static_cast<int>(mouse->position().x()), static_cast<int>(mouse->position().y()));
            m_pCore->fire(GwCB_MOTION, &e);
        }
        // Motion is never consumed, so dragging and hovering in the widget keep working.
        return false;
    case QEvent::FocusIn: {
        GwEvent e(GwCB_FOCUS);
        m_pCore->fire(GwCB_FOCUS, &e);
        return false;
    }
    case QEvent::FocusOut: {
        GwEvent e(GwCB_FOCUS_OUT);
        m_pCore->fire(GwCB_FOCUS_OUT, &e);
        return false;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // Moves of a docking frame, and resizes caused by the splitter, update its rectangle
        // without a callback.
        if (m_pCore->m_eKind == GwKind::DockingFrame && event->type() == QEvent::Resize) {
            // The splitter changes the width; the frame's rectangle follows it.
            const QSize size = m_pCore->widget()->size();
            m_pCore->m_rect.width = size.width();
            m_pCore->m_rect.height = size.height();
            return false;
        }
        if (m_pCore->m_eKind == GwKind::MdiArea && event->type() == QEvent::Resize) {
            // The area beside the docking frames changes with the splitter: whatever lies over
            // it follows through the resize callbacks.
            GwEvent e(GwCB_RESIZE);
            m_pCore->fire(GwCB_RESIZE, &e);
            return false;
        }
        // Only window-system moves and resizes of frames are written back and reported. Changes
        // made by the kit's own geometry sync are not spontaneous and stay quiet.
        if (event->spontaneous() && m_pCore->is_frame()) {
            const QRect r = m_pCore->widget()->geometry();
            m_pCore->m_rect = GwRectangle{r.x(), r.y(), r.width(), r.height()};
            GwEvent e(event->type() == QEvent::Move ? GwCB_MOVE : GwCB_RESIZE);
            // The callback reason matches the event: a move gives GwCB_MOVE and a resize gives
            // GwCB_RESIZE.
            m_pCore->fire(e.reason(), &e);
        }
        return false;
    default:
        return false;
    }
}

namespace {

// The exclusive group of a menu's radio entries: one per owner widget, found by its name.
QActionGroup* radioGroupOf(QWidget* owner)
{
    // The fixed object name is how later calls find the group again among the owner's direct
    // children.
    static const char* const kGroupName = "gw_radio_entries";
    if (!owner)
        return nullptr;
    if (auto* group = owner->findChild<QActionGroup*>(kGroupName, Qt::FindDirectChildrenOnly))
        return group;
    // The group is made on first use, with the owner as its Qt parent, which deletes it with
    // itself.
    auto* group = new QActionGroup(owner);
    group->setObjectName(kGroupName);
    // Exclusive: checking one radio entry unchecks the others of the same owner.
    group->setExclusive(true);
    return group;
}

}  // namespace

void GwCore::set_radio_indicator(bool on)
{
    // The flag is kept even without an action; create_widget applies it once the action exists.
    m_bRadioIndicator = on;
    if (!m_pAction)
        return;
    if (!on) {
        // Turning the indicator off takes the entry out of its group, so it checks on its own
        // again.
        if (QActionGroup* group = m_pAction->actionGroup())
            group->removeAction(m_pAction);
        return;
    }
    // The group belongs to the same owner widget the action was added to, so entries of one menu
    // or button share one group.
    if (QActionGroup* group = radioGroupOf(GwWidgetGlue::action_owner(m_pParent)))
        group->addAction(m_pAction);
}
