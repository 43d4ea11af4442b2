#pragma once
// The static repository: the program's own connection, picture-output and assistant settings as
// ordinary parameters, built from "statrepo.ini" with built-in defaults, and mirrored to the
// user's settings store by InitMgr::ReadInitFile / WriteInitFile.

#include "core/EwRepository.h"
#include "core/MessageSink.h"

#include <map>
#include <string>

class InitMgr;

// The static repository remembers which of the user's stored values it could not hold (its profile
// lacks the parameter, or the parameter refused the text): those stay in the store as they are
// unless the user sets the parameter to another value.
class StaticRepository : public EwRepository {
public:
    // The stored text was refused and the parameter kept `held`.
    void NoteRefused(const char* parameter, const GwString& held) { m_aRefused[parameter] = held; }
    void ClearRefused() { m_aRefused.clear(); }
    // Whether the parameter's value may go over the stored one: it exists and holds either what
    // the store gave it or what the user set since.
    bool MayStore(const char* parameter) const;

private:
    std::map<std::string, GwString> m_aRefused;
};

// Null until InitStaticRepo runs; the main program deletes it after its main loop
// (DeleteStaticRepo).
extern StaticRepository* gb_StaticRepo;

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

// A connection setting in device form: the repository's value, or, when its profile does not
// define the parameter, the user's stored value (else its store default), so that a broken
// "statrepo.ini" never sends the link to an address the user did not choose. Empty without a
// static repository and for a parameter without a stored counterpart.
GwString StaticSetting(const char* parameter);

// The serial port used until the user picks one: the first port of this machine, or the first
// standard port's device path when it has none.
inline constexpr const char* kFallbackSerialPort = "/dev/ttyS0";
GwString DefaultSerialPort();
