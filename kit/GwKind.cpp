/*
 * Answers every kind question from one constant table, where each row ties a kind to its resource
 * element name, its standard class name and its base kind. Lookups scan the table in order and
 * take the first matching row. A kind with no row has no element, no class name and base None.
 * GwKindIsA follows base links until it reaches None, so the table's base links must never form a
 * loop.
 */
#include "kit/GwKind.h"

#include <array>

namespace {

// One kind's row; base is GwKind::None for a root kind.
struct KindRow {
    GwKind kind;
    const char* element;
    const char* className;
    GwKind base;
};

// Row order decides only which row wins when two rows share a kind or an element name; the first
// one found is used.
constexpr std::array kKinds{
    KindRow{GwKind::Frame, "frame", "GwFrame", GwKind::None},
    KindRow{GwKind::DialogFrame, "dialog", "GwDialogFrame", GwKind::Frame},
    KindRow{GwKind::MainFrame, "mainframe", "GwMainFrame", GwKind::Frame},
    KindRow{GwKind::MessageBox, "messagebox", "GwMessageBox", GwKind::DialogFrame},
    KindRow{GwKind::Container, "container", "GwContainer", GwKind::None},
    KindRow{GwKind::RadioContainer, "radiocontainer", "GwRadioContainer", GwKind::Container},
    KindRow{GwKind::TabContainer, "tabcontainer", "GwTabContainer", GwKind::Container},
    KindRow{GwKind::TabPage, "tabpage", "GwTabPage", GwKind::Container},
    KindRow{GwKind::Label, "label", "GwLabel", GwKind::None},
    KindRow{GwKind::Button, "button", "GwPushButton", GwKind::None},
    KindRow{GwKind::Toggle, "toggle", "GwToggleButton", GwKind::None},
    KindRow{GwKind::RadioToggle, "radiotoggle", "GwRadioToggle", GwKind::Toggle},
    KindRow{GwKind::ComboBox, "combobox", "GwComboBox", GwKind::None},
    KindRow{GwKind::SpinButton, "spinbutton", "GwSpinButton", GwKind::None},
    KindRow{GwKind::Edit, "edit", "GwEditButton", GwKind::None},
    KindRow{GwKind::FmtEdit, "fmtedit", "GwFmtEditButton", GwKind::Edit},
    KindRow{GwKind::Text, "multiline", "GwText", GwKind::None},
    KindRow{GwKind::List, "list", "GwList", GwKind::None},
    KindRow{GwKind::MultiColumnList, "mclist", "GwMultiColumnScrolledList", GwKind::List},
    KindRow{GwKind::Slider, "slider", "GwSlider", GwKind::None},
    KindRow{GwKind::ProgressBar, "progress", "GwProgressBar", GwKind::None},
    KindRow{GwKind::Bitmap, "bitmap", "GwBitmapButton", GwKind::None},
    KindRow{GwKind::FileSelector, "fileselector", "GwFileSelectorControl", GwKind::None},
    KindRow{GwKind::MenuBar, "menubar", "GwMenuBar", GwKind::None},
    KindRow{GwKind::Menu, "menu", "GwMenu", GwKind::None},
    KindRow{GwKind::Popup, "popup", "GwPopup", GwKind::Menu},
    KindRow{GwKind::Item, "menuitem", "GwItem", GwKind::None},
    KindRow{GwKind::ToggleItem, "toggleitem", "GwToggleItem", GwKind::Item},
    KindRow{GwKind::Separator, "separator", "GwSeparatorItem", GwKind::Item},
    KindRow{GwKind::ToolBar, "toolbar", "GwToolBar", GwKind::None},
    KindRow{GwKind::ToolButton, "toolbutton", "GwToolButton", GwKind::Item},
    KindRow{GwKind::TextObject, "text", "GwTextObject", GwKind::None},
    KindRow{GwKind::Graph, "graph", "GwGraph", GwKind::None},
    KindRow{GwKind::Plot, "plot", "GwPlot", GwKind::None},
    KindRow{GwKind::Axis, "axis", "GwAxis", GwKind::None},
    KindRow{GwKind::DockingContainer, "dockingcontainer", "GwDockingContainer", GwKind::Container},
    KindRow{GwKind::DockingFrame, "dockingframe", "GwDockingFrame", GwKind::Container},
    KindRow{GwKind::Tree, "tree", "GwTree", GwKind::None},
    KindRow{GwKind::MdiArea, "mdiarea", "GwMdiArea", GwKind::Container},
    KindRow{GwKind::MdiChild, "mdichild", "GwMdiChild", GwKind::Frame},
    KindRow{GwKind::ScrolledContainer, "scrolledcontainer", "GwScrolledContainer", GwKind::Container},
    KindRow{GwKind::DrawingArea, "drawingarea", "GwDrawingArea", GwKind::None},
    KindRow{GwKind::TrendContainer, "trend", "GwTrendContainer", GwKind::Graph},
    KindRow{GwKind::Grid, "grid", "GwShapeGrid", GwKind::None},
    KindRow{GwKind::ShapeArea, "shapearea", "GwShapeContainer", GwKind::Container},
    KindRow{GwKind::ShapeLine, "shapeline", "GwShapeLine", GwKind::None},
    KindRow{GwKind::ShapeText, "shapetext", "GwShapeText", GwKind::None},
    KindRow{GwKind::ShapeRectangle, "shaperect", "GwShapeBaseRectangle", GwKind::None},
};

// The first row for kind, or null for None and for any kind left out of the table.
const KindRow* rowOf(GwKind kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

}  // namespace

// An exact, case-sensitive match on the element name; "mclist" gives MultiColumnList, while
// "MCList" or an empty name gives None.
GwKind GwKindFromElement(const GwString& element)
{
    for (const KindRow& row : kKinds)
        if (element == row.element)
            return row.kind;
    return GwKind::None;
}

// Empty for a kind without a row, None included.
GwString GwElementOfKind(GwKind kind)
{
    const KindRow* row = rowOf(kind);
    return row ? GwString(row->element) : GwString();
}

GwString GwClassNameOfKind(GwKind kind)
{
    const KindRow* row = rowOf(kind);
    return row ? GwString(row->className) : GwString();
}

// None both for root kinds and for kinds without a row, and that None is what ends the walk in
// GwKindIsA.
GwKind GwBaseKind(GwKind kind)
{
    const KindRow* row = rowOf(kind);
    return row ? row->base : GwKind::None;
}

// Walks up from kind itself, so a kind is always a kind of itself. For example, MessageBox reaches
// DialogFrame, then Frame, then None, so GwKindIsA(MessageBox, Frame) is true. GwKindIsA(None,
// None) is false because the loop never runs for None.
bool GwKindIsA(GwKind kind, GwKind base)
{
    for (GwKind k = kind; k != GwKind::None; k = GwBaseKind(k))
        if (k == base)
            return true;
    return false;
}
