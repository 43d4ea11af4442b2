#pragma once
// A settings file that the reader could not take whole: what the operator reads about it, and the
// copy of its bytes that is kept before someone's deliberate save replaces it. Until then the
// program's own saves leave a damaged file as it is, so that nothing the reader dropped is lost.

#include "imagetransfer/base/IniFile.h"

#include <string>
#include <vector>

namespace inidamage {

// What a damaged file's copy is called: the file's name with this appended.
inline constexpr const char* kCopySuffix = ".damaged";

// One text per fault: "<file> is damaged at line <n>: <what>.".
std::vector<std::string> Describe(const std::string& path, const std::vector<CIniFileError>& errors);
// The first fault only, for a short notice: " at line <n> (<what>)", or empty without faults.
std::string FirstFault(const std::vector<CIniFileError>& errors);
// Keeps the file's bytes beside it (kCopySuffix), with the file's own permission bits.
bool KeepCopy(const std::string& path);

}  // namespace inidamage
