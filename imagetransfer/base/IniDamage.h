#pragma once
// A settings file that the program leaves as it is: a damaged one, which the reader could not take
// whole, or one holding lines a person wrote that a rewrite would lose (comments, stray words, a
// section named twice). What the operator reads about it, and the copy of its bytes that is kept before
// someone's deliberate save replaces it. Until then the program's own saves leave such a file alone,
// so that nothing the reader dropped or passed over is lost.

#include "imagetransfer/base/IniFile.h"

#include <string>
#include <vector>

namespace inidamage {

// What a damaged file's copy is called: the file's name with this appended.
inline constexpr const char* kCopySuffix = ".damaged";
// The copy of a file that held lines of a person's own.
inline constexpr const char* kEditedCopySuffix = ".edited";
// The copy's suffix for a file left as it is: damaged, or holding a person's lines.
inline constexpr const char* CopySuffix(bool damaged) { return damaged ? kCopySuffix : kEditedCopySuffix; }

// One text per fault: "<file> is damaged at line <n>: <what>.".
std::vector<std::string> Describe(const std::string& path, const std::vector<CIniFileError>& errors);
// The first fault only, for a short notice: " at line <n> (<what>)", or empty without faults. Notes
// are given the same way.
std::string FirstFault(const std::vector<CIniFileError>& errors);
// Keeps the file's bytes beside it (the suffix appended), with the file's own permission bits.
bool KeepCopy(const std::string& path, const char* suffix = kCopySuffix);

// What the reader passed over or joined in a file read whole, in line order: each ignored line, and
// each section named a second time.
std::vector<CIniFileError> Notes(const CIniFile& ini);
// Each ignored line alone, in the reader's order.
std::vector<CIniFileError> IgnoredNotes(const CIniFile& ini);
// Notes of several kinds in line order; those of one line keep their order.
void SortByLine(std::vector<CIniFileError>& notes);
// One text per note: "<file>, line <n>: <what>.".
std::vector<std::string> DescribeNotes(const std::string& path, const std::vector<CIniFileError>& notes);

}  // namespace inidamage
