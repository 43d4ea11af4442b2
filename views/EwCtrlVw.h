#pragma once
// EwCtrlVw: binds one widget of a dialog to one parameter of the repository, or to several
// parameters that share the widget. The parameter is the one named like the widget, unless the
// widget's help id lists names separated by ";": then it stands for all of them, reads from the
// first and writes the same value to each. Values pass in display form. The base class serves
// plain text fields; one subclass per other kind of widget.

#include "core/EwPtrArrays.h"
#include "kit/GwConstants.h"
#include "kit/GwDynArray.h"
#include "kit/GwEvent.h"
#include "kit/GwString.h"
#include "views/GwCtrlVw.h"

#include <memory>

class EwRepository;
class GwView;

// Keeps a dependent display in step after the control view's value changed.
using EwFriendViewFunc = void (*)(GwView* view, GwCore* widget);

class EwCtrlVw : public GwCtrlVw {
public:
    explicit EwCtrlVw(GwCore* widget = nullptr);
    ~EwCtrlVw() override;

    // Shows the display-form text; whether the widget took it (false without a widget).
    virtual bool set_value(const GwString& v);
    // The widget's value in display form; empty without a widget.
    virtual GwString value() const;
    // Tries the value against the parameter's validation on its profile value, which serves as
    // scratch; colours the widget and its labels; stores nothing.
    virtual bool CheckRange(EwRepository* repository);
    virtual bool IsMultiple() const { return m_bMultiple; }
    virtual int NrOfMultiples() const;
    virtual GwString MultipleID(int index) const;
    // Replaces the items of a combo box or spin button by the parameter's mapping texts.
    virtual bool AddItems(EwRepository* repository, const GwString& name);
    virtual bool AddItems(EwRepository* repository);
    virtual GwString ConvertForGet(const GwString& text) { return text; }
    virtual GwString ConvertForSet(const GwString& text) { return text; }
    virtual GwString GetUnitText() const { return {}; }
    virtual void SetFriendViewFunc(EwFriendViewFunc function, GwView* view);
    virtual void HighLight();
    virtual void ResetHighLight();
    virtual void HighLightError();

    // The widget's name; empty without a widget.
    GwString id() const;
    void set_id(const GwString& name);
    bool has_name(const GwString& name) const { return id() == name; }
    // The parameter the control view reads: the first of its list, else the one named like it.
    GwString DataBaseID() const;

    // set_value for a value the user chose (a default) or a page's rule set after the user's
    // choice: a held value gives way to it where the control shows it, and the value is stored as
    // a change.
    bool ChooseValue(const GwString& v);
    // set_value for the view's reading of the repository: a value the control cannot show is then
    // held as the reading notes it (NoteRead), not reported by a box of its own.
    bool ReadValue(const GwString& v);

    // What the view's reading left behind, so that storing tells a user's change from a value the
    // page only looked at. A value the control view could not show as it stands (a form it does
    // not know) is kept as it came: the widget is read-only until a value it can show arrives and
    // shows the raw text, in its own field where it has one that takes the text, else in a
    // read-only field put in its place (the widget hidden meanwhile); the tip says why.
    void NoteRead(const GwString& v, bool shown);
    // True after a reading when the widget still gives what it gave right after that reading.
    bool UnchangedSinceRead() const;
    bool HoldsUnshownValue() const { return m_bUnshown; }
    // Stores the widget's value under every parameter the control view stands for. A value the
    // user did not touch since the reading stays as it came: a conversion never rewrites it, and a
    // value the control cannot show is never replaced by what its hidden widget happens to hold.
    // What it stored counts as read from then on, so that a change taken back after a store is
    // stored again. False when the repository refuses the value.
    bool Store(EwRepository& repository);
    // The field that shows a held value in the widget's place; null when the widget shows it.
    GwCore* HeldTextField() const;

protected:
    // True inside ReadValue.
    bool IsReading() const { return m_bReading; }
    virtual void UpdateFriendView();
    // Tries the value on the parameter's profile value (raw or display form), which goes back as it
    // was; colours the widget by the outcome.
    bool TryOnProfileValue(EwRepository* repository, bool raw);
    // Runs a value script of the widget through the view that holds it (enable/disable rules).
    void RunValueScripts(GwReason reason) const;
    // Paints one widget in the current highlight colour, or back in the normal colour.
    void PaintWidget(GwCore* widget, bool highlighted) const;

private:
    void TakeParameterList(GwCore* widget);
    static void TakeToolTip(GwCore* widget);
    static GwCore* TipTextContainer();
    void Paint(GwPixel colour, bool defaultColour) const;
    void HoldUnshown(const GwString& raw);
    void ReleaseUnshown();
    // Puts the read-only field in the widget's place with the text; false when it cannot.
    bool ShowHeldText(GwCore* widget, const GwString& raw, const GwString& why);
    void RemoveHeldText();

    bool m_bRead = false;
    bool m_bReading = false;
    GwString m_sShownAtRead;
    bool m_bUnshown = false;
    bool m_bEnabledBeforeHold = true;
    bool m_bVisibleBeforeHold = true;
    GwString m_sTipBeforeHold;
    // Owned by the dialog; the alive token tells when the dialog has deleted it.
    GwCore* m_pcoHeldText = nullptr;
    std::shared_ptr<bool> m_pHeldTextAlive;

    bool m_bMultiple = false;
    std::unique_ptr<DynGwStringPtrArray> m_pParamList;
    EwFriendViewFunc m_pfnFriendView = nullptr;
    GwView* m_pFriendView = nullptr;
    GwPixel m_normalColour = 0;
    bool m_bOwnNormalColour = false;  // the widget had a colour of its own, not the kit's default
    GwPixel m_highlightColour = 0;

    // Loaded once for the process; the alive token tells when the kit has deleted it.
    static GwCore* m_pcoTipTextContainer;
    static std::shared_ptr<bool> m_pTipTextContainerAlive;
};

// The view's list of control views, in binding order; it does not delete them (the view does).
class DynEwCtrlVwPtrArray : public GwDynArray<EwCtrlVw> {
public:
    explicit DynEwCtrlVwPtrArray(int initialSize = 10, int growthStep = 10) : GwDynArray<EwCtrlVw>(initialSize, growthStep) {}
};
