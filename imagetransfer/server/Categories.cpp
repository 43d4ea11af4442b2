/*
 * Loads, edits and saves the image categories as an INI file. The first section holds the root
 * folder, the root flag and the action, and each further section holds one category with its path.
 * Names and paths are parallel vectors that Add and Remove keep in step, and GetCategoryPath
 * chooses the rooted or the own path by the flag. Load starts from an empty store, so nothing from
 * before survives a failed read.
 */
#include "imagetransfer/server/Categories.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniFile.h"

using namespace categories;

namespace {
constexpr const char* kRootFolderKey = "RootFolder";
constexpr const char* kUseRootFolderKey = "UseRootFolder";
constexpr const char* kActionKey = "Action";
constexpr const char* kPathKey = "Path";
// The settings reader takes a section of this name as free comment text.
constexpr const char* kCategoryCommentSection = "Comment";
}  // namespace

bool CCategoryStore::Load(const std::string& path)
{
    *this = CCategoryStore();
    CIniFile file(path);
    // A failed read returns false with the empty store from the reset above, errors and notes
    // cleared.
    if (!file.ReadFile())
        return false;
    m_loadErrors = file.GetReadErrors();
    m_loadNotes = inidamage::Notes(file);
    // A damaged settings section leaves the defaults: an empty root, root not used, and copy.
    if (!file.IsSectionDamaged(kSettingsSection)) {
        m_sRootFolder = file.GetStringDefault(kSettingsSection, kRootFolderKey, {});
        m_nUseRootFolder = file.GetIntDefault(kSettingsSection, kUseRootFolderKey, 0);
        m_nAction = file.GetIntDefault(kSettingsSection, kActionKey, kCopyImage);
    }
    // The first section holds the settings whatever it is called.
    for (int k = 1; k < file.GetKeyCount(); ++k) {
        const std::string name = file.GetKeyName(k);
        // Its path may be cut short, or its name may be another category's.
        if (file.IsSectionDamaged(name))
            continue;
        m_names.push_back(name);
        // A category without a Path key gets an empty path.
        m_paths.push_back(file.GetStringDefault(name, kPathKey, {}));
    }
    return true;
}

bool CCategoryStore::Save(const std::string& path) const
{
    CIniFile file(path);
    file.SetValue(kSettingsSection, kRootFolderKey, m_sRootFolder, true);
    file.SetInt(kSettingsSection, kUseRootFolderKey, m_nUseRootFolder, true);
    file.SetInt(kSettingsSection, kActionKey, m_nAction, true);
    for (std::size_t i = 0; i < m_names.size(); ++i)
        file.SetValue(m_names[i], kPathKey, m_paths[i], true);
    return file.WriteFile();
}

std::string CCategoryStore::RootedPath(const std::string& name) const
{
    // Avoids a double slash: root /img and root /img/ both give /img/cats, and an empty root gives
    // the bare name.
    if (m_sRootFolder.empty() || m_sRootFolder.back() == '/')
        return m_sRootFolder + name;
    return m_sRootFolder + "/" + name;
}

std::string CCategoryStore::GetCategoryPath(int n) const
{
    if (n < 0 || n >= Count())
        return {};
    // Any nonzero flag selects the rooted path.
    return m_nUseRootFolder ? RootedPath(Name(n)) : OwnPath(n);
}

bool CCategoryStore::IsUsableName(const std::string& name)
{
    // The reserved names are compared with case as written.
    if (name.empty() || name == "." || name == ".." || name == kSettingsSection || name == kCategoryCommentSection)
        return false;
    // The reader strips brackets from both ends of a section line.
    if (name.front() == '[' || name.back() == ']')
        return false;
    // Bytes are cast to unsigned so that those from 0x80 up are not read as negative and refused;
    // only codes below 0x20 and 0x7f are refused.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

AddResult CCategoryStore::Add(std::string& title)
{
    RemoveInvalidFileNameChars(title);
    if (!IsUsableName(title))
        return AddResult::kInvalidName;
    // Duplicates are searched for without case, using the cleaned title.
    for (const std::string& name : m_names)
        if (EqualNoCase(name, title))
            return AddResult::kExists;
    m_names.push_back(title);
    // The empty path keeps the two vectors the same length.
    m_paths.emplace_back();
    return AddResult::kAdded;
}

void CCategoryStore::Remove(int index)
{
    // An index outside the list is ignored.
    if (index < 0 || index >= Count())
        return;
    m_names.erase(m_names.begin() + index);
    m_paths.erase(m_paths.begin() + index);
}
