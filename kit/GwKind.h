#pragma once
// The kinds of kit objects: each has an element name in resource files, a standard class name and
// at most one base kind, so that "is this a combo box or a subclass of it" can be asked.

#include "kit/GwString.h"

enum class GwKind {
    None,
    Frame,
    DialogFrame,
    MainFrame,
    MessageBox,
    Container,
    RadioContainer,
    TabContainer,
    TabPage,
    Label,
    Button,
    Toggle,
    RadioToggle,
    ComboBox,
    SpinButton,
    Edit,
    FmtEdit,
    Text,
    List,
    MultiColumnList,
    Slider,
    ProgressBar,
    Bitmap,
    FileSelector,
    MenuBar,
    Menu,
    Popup,
    Item,
    ToggleItem,
    Separator,
    ToolBar,
    ToolButton,
    TextObject,
    Graph,
    Plot,
    Axis,
    DockingContainer,
    DockingFrame,
    Tree,
    MdiArea,
    MdiChild,
    ScrolledContainer,
    DrawingArea,
    // Trend charts and shape areas (GwTrend.h, GwShape.h).
    TrendContainer,
    Grid,
    ShapeArea,
    ShapeLine,
    ShapeText,
    ShapeRectangle,
};

// The class constants the views test against.
inline constexpr GwKind GwFRAME_CLASS = GwKind::Frame;
inline constexpr GwKind GwDIALOGFRAME_CLASS = GwKind::DialogFrame;
inline constexpr GwKind GwTABPAGE_CLASS = GwKind::TabPage;
inline constexpr GwKind GwCONTAINER_CLASS = GwKind::Container;
inline constexpr GwKind GwLABEL_CLASS = GwKind::Label;
inline constexpr GwKind GwPUSHBUTTON_CLASS = GwKind::Button;
inline constexpr GwKind GwTOGGLEBUTTON_CLASS = GwKind::Toggle;
inline constexpr GwKind GwCOMBOBOX_CLASS = GwKind::ComboBox;
inline constexpr GwKind GwSPINBUTTON_CLASS = GwKind::SpinButton;
inline constexpr GwKind GwEDITBUTTON_CLASS = GwKind::Edit;
inline constexpr GwKind GwFMTEDITBUTTON_CLASS = GwKind::FmtEdit;
inline constexpr GwKind GwTEXT_CLASS = GwKind::Text;
inline constexpr GwKind GwLIST_CLASS = GwKind::List;
inline constexpr GwKind GwMULTICOLUMNLIST_CLASS = GwKind::MultiColumnList;
inline constexpr GwKind GwSLIDER_CLASS = GwKind::Slider;

// GwKind::None for an element name the kit does not build.
GwKind GwKindFromElement(const GwString& element);
GwString GwElementOfKind(GwKind kind);
GwString GwClassNameOfKind(GwKind kind);
GwKind GwBaseKind(GwKind kind);
// kind is base or derives from it.
bool GwKindIsA(GwKind kind, GwKind base);
