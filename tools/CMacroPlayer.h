#pragma once
// CMacroPlayer: the macro player ("MacroDialog"), a small non-modal window that sends a prepared
// sequence of telegrams, a macro file (".mac", see MacroFile), to the device: it plays a file with
// its reads, waits, pauses and loops, pauses, stops, rewinds it and opens it in the editor.
//
// The frame creates the player once and keeps it; the player always uses the frame's current
// connection, which it reads through the frame's connection field at every line, so a play never
// outlives the connection: one gone mid-play stops it like Stop, and so does a telegram that did
// not go out (a link the device closed), with a box naming its line. Hiding the window stops a
// play too and closes the file. The play runs inside the Start callback and lets the GUI handle its events
// between lines, so Stop, Pause and Rewind reach it.

#include "devicelink/CDevConnection.h"
#include "tools/MacroFile.h"
#include "views/GwView.h"

#include <memory>
#include <vector>

class CMacroPlayer : public GwView {
public:
    // The connection field of the frame stays the frame's; the player only reads it.
    CMacroPlayer(const char* dialogName, GwCore* parent, const CDevConnectionPtr* connectionField);
    ~CMacroPlayer() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnOpenMacro(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStartMacro(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStopMacro(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPauseMacro(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnRewindMacro(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnEditFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);

    // Takes the file as the selector would have chosen it: counted, rewound, titled.
    void OpenFile(const GwString& fileName);

    const GwString& FileName() const { return m_sFileName; }
    int LineNumber() const { return m_nLineNumber; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsPaused() const { return m_bPaused; }
    // The 10-ms passes of waits made since the window was created (tests read the pacing here).
    int WaitPasses() const { return m_nWaitPasses; }

private:
    enum class Buttons { Shown, FileChosen, Playing, Paused, Idle };
    void EnableButtons(Buttons state);
    CDevConnection* CurrentConnection() const;
    // One line of the file; false when the play must end (the connection went away, or a telegram
    // did not go out: then m_nNotSentLine names its line).
    bool PlayLine(const macro::Line& line);
    void Wait(int ms);
    // The lines too long to send, named in one box.
    void ReportTooLongLines();
    // The line whose telegram did not go out, in one box.
    void ReportLineNotSent();
    void SetProgress(int value);
    GwCore* FrameToggle() const;

    const CDevConnectionPtr* m_pConnectionField;
    GwCore* m_pcoProgress = nullptr;
    macro::MacroFile m_File;
    int m_nLineNumber = 0;
    GwString m_sFileName;
    bool m_bStopRequested = false;
    bool m_bPaused = false;
    bool m_bPlaying = false;
    int m_nWaitPasses = 0;
    std::vector<int> m_aTooLong;
    int m_nNotSentLine = 0;
    // False once the player is gone: the play loop, which lets events run, checks it after each.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
