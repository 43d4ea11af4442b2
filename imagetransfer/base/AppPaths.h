#pragma once
// Where PictureDrop keeps its files for the current user. Folders are private (0700): settings under
// $XDG_CONFIG_HOME, logs and crash reports under $XDG_STATE_HOME, program data under $XDG_DATA_HOME.

#include <string>

namespace apppaths {

// The program's name where it signs its own traces and log lines.
inline constexpr const char* kProgramName = "PictureDrop";

// "<config>/Norv/PictureDrop/", created when missing; empty when no folder can be made.
std::string GetAppDataFolder();
// A settings file or folder there ("Configuration.ini", "Users.ini", "Projects"...): a missing file is
// created empty, a folder gets its trailing separator.
std::string GetAppDataFile(const std::string& name, bool isFolder);
// "<state>/Norv/PictureDrop/": the default log folder lives below it, and crash reports go here.
std::string GetStateFolder();
std::string GetDefaultLogFolder();
// "<data>/Norv/PictureDrop/": folders the program owns, such as the anonymous account's home.
std::string GetDataFolder();
// The settings store that stands in for the registry section of the program.
std::string GetSettingsStorePath();
// Creates the folder and its missing parents; the last level gets mode 0700.
bool MakePrivateFolder(const std::string& path);

}  // namespace apppaths
