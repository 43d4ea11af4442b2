/*
 * Turns the faults and notes that CIniFile gathers during a read into texts for the operator, and
 * keeps a byte copy of a settings file beside it. Notes joins the reader's ignored lines with its
 * repeated sections in line order, and Describe and DescribeNotes format either list, one text per
 * entry.
 */
#include "imagetransfer/base/IniDamage.h"

#include "imagetransfer/base/FileUtils.h"

#include <algorithm>
#include <sys/stat.h>

namespace inidamage {

std::vector<std::string> Describe(const std::string& path, const std::vector<CIniFileError>& errors)
{
    std::vector<std::string> texts;
    for (const auto& error : errors)
        texts.push_back(path + " is damaged at line " + std::to_string(error.line) + ": " + error.text + ".");
    return texts;
}

std::string FirstFault(const std::vector<CIniFileError>& errors)
{
    if (errors.empty())
        return {};
    return " at line " + std::to_string(errors.front().line) + " (" + errors.front().text + ")";
}

// A non-zero mode is always passed, so the copy takes the source's own bits instead of an existing
// copy's or the usual default. The 0600 fallback covers a failed stat and a source with no bits
// set: a source of 0640 gives a copy of 0640, and one of 0000 gives 0600.
bool KeepCopy(const std::string& path, const char* suffix)
{
    struct stat st {};
    const unsigned mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    return CIniFile::CopyFileReplacing(path, path + suffix, mode ? mode : 0600);
}

std::vector<CIniFileError> Notes(const CIniFile& ini)
{
    // Ignored lines go in first, so the stable sort keeps them ahead of a repetition noted on the
    // same line.
    std::vector<CIniFileError> notes = IgnoredNotes(ini);
    for (const auto& repeated : ini.GetRepeatedSections())
        notes.push_back(
            {repeated.line, "[" + Printable(repeated.text) + "] again: the section goes on, a later value wins"});
    SortByLine(notes);
    return notes;
}

std::vector<CIniFileError> IgnoredNotes(const CIniFile& ini)
{
    std::vector<CIniFileError> notes;
    for (const auto& ignored : ini.GetIgnoredLines())
        notes.push_back({ignored.line, "ignored, " + ignored.text});
    return notes;
}

void SortByLine(std::vector<CIniFileError>& notes)
{
    std::stable_sort(notes.begin(), notes.end(),
                     [](const CIniFileError& a, const CIniFileError& b) { return a.line < b.line; });
}

std::vector<std::string> DescribeNotes(const std::string& path, const std::vector<CIniFileError>& notes)
{
    std::vector<std::string> texts;
    for (const auto& note : notes)
        texts.push_back(path + ", line " + std::to_string(note.line) + ": " + note.text + ".");
    return texts;
}

}  // namespace inidamage
