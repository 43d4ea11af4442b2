#pragma once
// Folders whose removal failed because something in them was in use. The file thread adds them, the
// program's hourly timer queues them for removal again; a folder still in use comes back.

#include <mutex>
#include <string>
#include <vector>

class CFileThread;
class CServerNotifier;

class CLockedFolders {
public:
    void AddLockedFolder(const std::string& folder);
    // Linux paths keep their case, so the comparison is exact.
    bool IsLockedFolder(const std::string& folder) const;
    // Queues every folder for removal again and empties the list; an empty list does nothing, otherwise
    // one trace line goes to the notifier first.
    void RetryLockedFolders(CServerNotifier* notifier, CFileThread& fileThread, const std::string& appName);
    std::size_t Count() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_folders;
};
