#pragma once
// A tunnel project (".tvp"): the Tunnel View's layout, its controller account and, for each cell, the
// account and rotation. An ini file of 8-bit text (Latin-1) with CR LF line ends; the first section
// is always "TunnelViewProject", then one section "1", "2", ... per cell.

#include "imagetransfer/base/IniFile.h"

#include <string>
#include <vector>

namespace tunnel {

inline constexpr const char* kProjectSection = "TunnelViewProject";
inline constexpr const char* kProjectExtension = ".tvp";
inline constexpr const char* kDefaultProjectName = "Default";

struct CProjectCell {
    std::string name;         // the account; empty for a cell without one
    int empty = 1;            // 1: no account
    int rotation = 0;         // 0..3 clockwise; other values are kept as read
    std::string description;  // the rotation text as shown (UTF-8 in memory)
};

enum class ReadResult { kRead, kUnreadable, kNotAProject };

class CTunnelProjectData {
public:
    int layout = 0;
    std::string controller;
    std::vector<CProjectCell> cells;
    // The lines the last Read could not take, each with its line; empty for a sound file.
    std::vector<CIniFileError> readErrors;
    // The lines of a person's own the last Read passed over or joined (a comment, a stray word, a
    // section named twice), each with its line: they cost only themselves.
    std::vector<CIniFileError> notes;

    // Replaces the file whole. False when it can't be written. Over a damaged file, or one with lines of
    // a person's own (ProjectFileState), the file's bytes are kept beside it first (".damaged" or
    // ".edited" appended).
    bool Write(const std::string& path) const;
    // Reads the layout, the controller and the cell sections "1".."n", where n is the layout's cell
    // count, or currentCount for a layout the grid doesn't know (the grid then stays as it is). Of a
    // damaged file a cell whose section held a fault is an empty cell; a fault in the project's own
    // section makes the file unreadable.
    ReadResult Read(const std::string& path, int currentCount);
};

// How a project file stands: sound (or missing), damaged (lines the reader could not take), or holding
// lines of a person's own that a rewrite would lose (a comment, a stray word, a section named twice).
enum class FileState { kSound, kDamaged, kHandEdited };
FileState ProjectFileState(const std::string& path);

// The text of the file for the in-memory (UTF-8) texts: Latin-1 where it can be, else unchanged.
std::string ToFileText(const std::string& utf8);
// A text read from a file: valid UTF-8 stays, anything else is taken as Latin-1.
std::string FromFileText(const std::string& bytes);

}  // namespace tunnel
