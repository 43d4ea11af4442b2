#pragma once
// The static repository: the program's own connection, picture-output and assistant settings as
// ordinary parameters, built from "statrepo.ini" with built-in defaults, and mirrored to the
// user's settings store by InitMgr::ReadInitFile / WriteInitFile.

#include "core/EwRepository.h"
#include "core/MessageSink.h"

class InitMgr;

// Null until InitStaticRepo runs; the main program deletes it after its main loop
// (DeleteStaticRepo).
extern EwRepository* gb_StaticRepo;

// Builds the repository from "statrepo.ini" of the data folder (or the given profile) and sets the
// built-in defaults. A repository built earlier is deleted first. Messages about a broken file go to
// the sink (the main program passes ErrorHandler::error_box_sink()).
void InitStaticRepo(const MessageSink& sink = {});
void InitStaticRepo(const GwString& profile, const MessageSink& sink = {});
void DeleteStaticRepo();

// The mirror between the repository and the settings store; both directions use the device form,
// so a value read back is the value written.
void StaticRepoFromStore(const InitMgr& settings);
void StaticRepoToStore(const InitMgr& settings);

// The serial port used until the user picks one: the first port of this machine, or the first
// standard port's device path when it has none.
inline constexpr const char* kFallbackSerialPort = "/dev/ttyS0";
GwString DefaultSerialPort();
