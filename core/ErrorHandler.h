#pragma once
// ErrorHandler: turns a message number into a text from "txts.ngw" and shows it in the kit's
// message boxes; keeps the reusable information box and the wait cursor, and opens the desktop's
// browser and mail client. All members are static.

#include "core/EwPtrArrays.h"
#include "core/MessageSink.h"
#include "kit/GwString.h"

#include <memory>

class GwCore;
class GwMessageBox;
class GwWaitObject;

class ErrorHandler {
public:
    ErrorHandler() = delete;

    // Binds the text file to the frame (parent of every box). The file is a plain name in the data
    // folder or a path. -1 without a frame or when the kit refuses the file; 0 otherwise.
    static int init(GwCore* frame, const GwString& rcFile);
    static int init(GwCore* frame, GwCore* second, GwCore* third);
    // Forgets frame, file and information box (after the frame was deleted, and between tests).
    static void reset();

    // The text of the key in the section; the section's text "0" when the key is missing. "%1" and
    // "%2" are replaced once each by non-empty arguments.
    static GwString GetStr(const GwString& key, const GwString& section, const GwString& first = GwString(),
                           const GwString& second = GwString());
    static GwString GetStr(unsigned key, const GwString& section, const GwString& first = GwString(),
                           const GwString& second = GwString());
    static GwString error_msg(unsigned number, unsigned newline = 0);
    static GwString warning(unsigned number, unsigned newline = 0);
    static GwString GetInfStr(unsigned number, unsigned newline = 0);
    static GwString GetAssistStr(unsigned number, unsigned newline = 0);

    // Modal boxes; each returns the answer code (OK 6, Yes 10, No 17).
    static int show_error(const GwString& text);
    // How many error boxes were shown so far: a caller that reports only what nobody said yet.
    static unsigned ErrorsShown() { return m_nErrorsShown; }
    // A sink that shows each message a reader reports as show_error does.
    static MessageSink error_box_sink();
    static int show_data(const GwString& text);
    static void Info(const GwString& text);
    static int Question(const GwString& title, const GwString& text, int buttons);
    // OK, and a second button answered 17 that callers take as "for all further notices".
    static int MsgOKForAll(const GwString& text);
    static int show_extra(const GwString& text) { return MsgOKForAll(text); }
    // A box with the title and text as given, for failures of the system itself.
    static int show_system(const GwString& title, const GwString& text);

    // The reusable non-modal information box (null before a successful init), shown with the text
    // over the middle of the parent's window (the frame's without one) and painted before it returns.
    static GwMessageBox* info_msg(const GwString& text, GwCore* parent = nullptr, int cancel = 0);
    // The same box as it is, neither shown nor changed (to hide it).
    static GwMessageBox* info_box();
    static void msgbox_destroy(GwMessageBox* box);
    static int set_wait();
    static int destroy_wait();
    static void set_font(GwCore* box);
    // Splits the text of the named child into its non-empty lines; -1 when there is no such child.
    static int read_label_text(GwCore* window, const GwString& name, DynGwStringPtrArray* list);

    static GwCore* AppFrm();
    static GwCore* GetParent() { return AppFrm(); }
    static GwString RcFile() { return m_sRcFile; }

    // The desktop's web browser ("x-www-browser", else the opener "xdg-open") and mail helper
    // ("xdg-email"); empty when missing. Neither is stored as a setting.
    static GwString GetWebBrowser();
    static GwString GetEmailClient();
    // Open a URL or a mail address with them (an argument vector, never through a shell).
    static bool OpenInBrowser(const GwString& url);
    static bool OpenMailTo(const GwString& address);

private:
    static int RunBox(const GwString& title, const GwString& bitmap, const GwString& text, int buttons);

    static GwString m_sRcFile;
    static GwCore* m_pcoAppFrm;
    static GwMessageBox* m_pcoInfMsg;
    static std::unique_ptr<GwWaitObject> _wait;
    static unsigned m_nErrorsShown;
};
