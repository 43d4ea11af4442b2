#pragma once
// What follows a change of the account list, with or without the window: the anonymous account is
// there, every home exists, the history follows the list, the guard knows the disks, and sessions of
// accounts that are gone end. Sessions of accounts that stay keep running: rights and passwords are
// checked per command.

#include <string>
#include <vector>

class CDiskSpaceGuard;
class CFTPServer;
class CUserHistoryArray;
class CUserManager;

struct CAccountsChange {
    std::string anonymousPasswordHash;  // the configured hash of the anonymous account
    std::string anonymousHome;          // its private home; empty: no anonymous account is made
    std::vector<std::string> namesBefore;  // the accounts before the change, to end the gone ones' sessions
};

// Returns the trace lines to write, the last one "User Accounts have been updated.".
std::vector<std::string> OnAccountsChanged(CFTPServer& server, const CAccountsChange& change,
                                           CUserHistoryArray& history, CDiskSpaceGuard* guard);
// The names of the accounts now.
std::vector<std::string> AccountNames(CFTPServer& server);

// The error traces of a damaged Users.ini, each fault with its line, then what happens with it: at
// start the accounts it holds whole are used, on a later reading those in force stay. Both leave the
// file as it is.
std::vector<std::string> UsersIniDamageTraces(CUserManager& users, bool atStart);
// The warning traces of the lines of a person's own that the last reading of Users.ini passed over or
// joined: each line it ignored and each account named twice, with its line; then, for a file taken
// with them, that it is left as it is until the accounts are changed.
std::vector<std::string> UsersIniNoteTraces(CUserManager& users);
