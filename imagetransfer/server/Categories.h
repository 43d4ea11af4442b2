#pragma once
// The operator's image categories: named target folders, each with a folder of its own or all below
// one root folder, and whether sending an image there copies or moves it. Kept in "Categories.ini" in
// the settings folder; the Categorize dialog edits them and Alt+1 .. Alt+0 send to the first ten.

#include "imagetransfer/base/IniFile.h"

#include <string>
#include <vector>

namespace categories {
inline constexpr const char* kFileName = "Categories.ini";
inline constexpr const char* kSettingsSection = "Settings";
enum Action : int { kCopyImage = 0, kMoveImage = 1 };
// Why a title was not taken as a new category.
enum class AddResult { kAdded, kInvalidName, kExists };
}  // namespace categories

class CCategoryStore {
public:
    // Reads the file; a missing or unreadable file leaves the empty store and gives false. Of a
    // damaged file only what it holds whole is taken (LoadErrors says what was not): a damaged settings
    // section leaves the defaults, a damaged category section is left out.
    bool Load(const std::string& path);
    // The lines the last Load could not take, each with its line; empty for a sound file.
    const std::vector<CIniFileError>& LoadErrors() const { return m_loadErrors; }
    // What the last Load passed over or joined: lines of a person's own, ignored alone, and sections
    // named twice. A rewrite would lose them.
    const std::vector<CIniFileError>& LoadNotes() const { return m_loadNotes; }
    // Writes the file new: the settings, then one section per category in list order.
    bool Save(const std::string& path) const;

    int Count() const { return static_cast<int>(m_names.size()); }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::string& Name(int index) const { return m_names[static_cast<std::size_t>(index)]; }
    const std::string& OwnPath(int index) const { return m_paths[static_cast<std::size_t>(index)]; }
    void SetOwnPath(int index, const std::string& path) { m_paths[static_cast<std::size_t>(index)] = path; }
    // The folder of category n (from 0): below the root when the root is used, else its own path;
    // empty for a number beyond the list.
    std::string GetCategoryPath(int n) const;
    // The folder below the root that a category of this name has.
    std::string RootedPath(const std::string& name) const;

    // Takes the title without the characters file names cannot hold (the title is changed in place)
    // and appends it with an empty path, unless the result is no usable name or exists already.
    categories::AddResult Add(std::string& title);
    void Remove(int index);
    // Whether a cleaned title names a category that the file gives back as the same category and
    // that is a folder name below the root.
    static bool IsUsableName(const std::string& name);

    std::string m_sRootFolder;
    int m_nUseRootFolder = 0;
    int m_nAction = categories::kCopyImage;

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_paths;  // parallel to the names; may be empty
    std::vector<CIniFileError> m_loadErrors;
    std::vector<CIniFileError> m_loadNotes;
};
