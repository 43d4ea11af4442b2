#pragma once
// GwMessageBox: the kit's message box, modal (go) with a button mask and answer codes, or shown
// without a modal run as an information box that the program reuses.

#include "kit/GwCore.h"

class GwMessageBox : public GwCore {
public:
    explicit GwMessageBox(const GwString& title = GwString(), GwCore* parent = nullptr);

    void set_message(const GwString& text);
    const GwString& message() const { return m_sMessage; }
    // Any of GwMB_OK, GwMB_YES, GwMB_NO, GwMB_CANCEL; 0 shows no buttons.
    void set_buttons(int mask);
    int buttons() const { return m_nButtons; }
    void set_default_button(int mask);
    // The answer of the default button when it is shown, else 0.
    int default_answer() const;
    void set_button_text(int mask, const GwString& label);
    // Without decoration the window has no title bar.
    void set_decoration(bool decorated);

    // "mb_stop", "mb_info", "mb_quest" (and "mb_warn") show the matching symbol.
    void set_bitmap(const GwString& name) override;

    // The answer code of the button pressed; closing without a button gives close_answer().
    int go() override;

    // What a box of these buttons (with this default button, GwMB_NONE for none) answers when it is
    // closed and by its default button: close_answer() and default_answer() of such a box, known
    // without building it.
    struct Answers {
        int close = GwANSWER_OK;
        int byDefault = GwANSWER_NONE;
    };
    static Answers answers_of(int buttons, int defaultButton);

private:
    GwCore* button_of(int mask) const;
    void layout();

    GwString m_sMessage;
    int m_nButtons = GwMB_OK;
    GwCore* m_pLabel;
    GwCore* m_pIcon;
};

// The kit's wait cursor, on while the object lives.
class GwWaitObject {
public:
    GwWaitObject();
    ~GwWaitObject();
    GwWaitObject(const GwWaitObject&) = delete;
    GwWaitObject& operator=(const GwWaitObject&) = delete;
    static int active();
};
