#pragma once
// TeachInProfiles: the profile-sheet dialog ("TeachInOptions"). It finds the family's factory
// profile (base "3PRF0".."3PRF9", optionally with an addition "3PRH0".."3PRH9") that comes closest
// to the present parameter values, turns the differences into command texts and hands them to the
// sheet printer; its dialog handlers forward to the printer's options dialog.

#include "core/EwPtrArrays.h"
#include "views/GwView.h"

class EwExtraCommands;
class FileRepositoryInterface;

class TeachInProfiles : public GwView {
public:
    // Set once the layout settings were loaded by the first view made in this run.
    static bool m_bPRINTPRFloaded;

    TeachInProfiles(EwRepository* repository, const GwString& dialogName, GwCore* parent);
    ~TeachInProfiles() override;

    int OnPrint(EwExtraCommands* extras, FileRepositoryInterface* files);
    void teachin_diff_profiles_offline(EwExtraCommands* extras, FileRepositoryInterface* files);
    // The sheet's texts: the base name, the addition's name when there is one, then the lines.
    void printing_module_data_interface(const GwString& base, const GwString& addition,
                                        const DynGwStringPtrArray* lines);
    void print_profiles();
    // The default layout file (the user's copy, else the shipped one); when neither is read the
    // user is offered another one. Always 1.
    int load_printprf();

    // The difference commands of the repository: one per parameter, or one per group when
    // grouped; a group's line longer than one symbol holds is split between parameters into lines
    // of the same group.
    static void difference_lines(const EwRepository& repository, bool grouped, DynGwStringPtrArray& lines);

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnCreate(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnOk(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCancel(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnFileOpen(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnFileSave(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnFileSaveAs(GwCore* w, GwEvent* e, const GwUD& ud);

    // The kit's callbacks of "TeachInOptions": 1 when the widget has no TeachInProfiles view.
    static int Create_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Ok_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int FileOpen_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int FileSave_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int FileSaveAs_CB(GwCore* w, GwEvent* e, const GwUD& ud);

protected:
    // Loads a command file into the profile values; 1 when it was read.
    virtual int load_command_file(FileRepositoryInterface* files, const GwString& path);
};
