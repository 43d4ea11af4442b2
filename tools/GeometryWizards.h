#pragma once
// The geometry teach-in on a network controller: the user picks members, every picked member
// learns its reading geometry at the same time, and the results are collected member by member
// into the list of the dialog "Project Result". A run that got past the start offers the project
// step (result 4).

#include "tools/CFuncBase.h"

#include <optional>
#include <vector>

class CFuncGeometryTeachIn : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

    // "T" for the first teach-in, "U" for a repeated one.
    virtual GwString GetModeLetter() = 0;

protected:
    // Appends "member|text" to the result list: red on white when failed, else black on white.
    void AddResultLine(const GwString& text, bool failed);
    // False when a button ended a wait; the members not reached then leave the list.
    bool StartTeachIn();
    // False when Cancel ended the collection.
    bool EvaluateTeachIn();
    // The member's result: 0 done, another value an error, -1 (or 1, 2) not ready yet.
    int QueryResult();
    // Ends the teach-in on every member still in the list; runs to the end of the list.
    bool StopTeachIn();

    // The chosen members; an entry is emptied once the member is finished or has failed.
    std::optional<std::vector<GwString>> m_pcoMembers;
    GwCore* m_pcoResultDlg = nullptr;
    GwCore* m_pcoResultList = nullptr;

private:
    unsigned RunWithResultDialog();
    // What the run says when the member list names no member.
    GwString NoMembersText();
    void Fail(GwString& member, const GwString& why);
};

class CFuncFirstGeometryTeachIn : public CFuncGeometryTeachIn {
public:
    GwString GetModeLetter() override { return "T"; }
};

class CFuncRepeatedGeometryTeachIn : public CFuncGeometryTeachIn {
public:
    GwString GetModeLetter() override { return "U"; }
};
