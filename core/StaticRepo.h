#pragma once
// The static repository: the program's own connection, picture-output and assistant settings as
// ordinary parameters, built from "statrepo.ini" with built-in defaults, and mirrored to the
// user's settings store by InitMgr::ReadInitFile / WriteInitFile.

#include "core/EwRepository.h"

class InitMgr;

// Null until InitStaticRepo runs; the main program deletes it after its main loop
// (DeleteStaticRepo).
extern EwRepository* gb_StaticRepo;

// Builds the repository from "statrepo.ini" of the data folder (or the given profile) and sets the
// built-in defaults. A repository built earlier is deleted first.
void InitStaticRepo();
void InitStaticRepo(const GwString& profile);
void DeleteStaticRepo();

// The mirror between the repository and the settings store; both directions use the device form,
// so a value read back is the value written.
void StaticRepoFromStore(const InitMgr& settings);
void StaticRepoToStore(const InitMgr& settings);
