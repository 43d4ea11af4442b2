/*
 * Keeps a mutex-guarded list of folder paths the file thread could not remove, and hands them back
 * to the file thread for another attempt. The list may hold the same path more than once.
 */
#include "imagetransfer/server/LockedFolders.h"

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/server/FileThread.h"

#include <algorithm>

void CLockedFolders::AddLockedFolder(const std::string& folder)
{
    std::lock_guard lock(m_lock);
    m_folders.push_back(folder);
}

bool CLockedFolders::IsLockedFolder(const std::string& folder) const
{
    std::lock_guard lock(m_lock);
    // A linear search over every entry.
    return std::find(m_folders.begin(), m_folders.end(), folder) != m_folders.end();
}

std::size_t CLockedFolders::Count() const
{
    std::lock_guard lock(m_lock);
    return m_folders.size();
}

void CLockedFolders::RetryLockedFolders(CServerNotifier* notifier, CFileThread& fileThread, const std::string& appName)
{
    std::vector<std::string> folders;
    {
        std::lock_guard lock(m_lock);
        // Swapping empties the list in one step under the lock, so folders added back while the
        // jobs are queued land in a fresh list for the next retry.
        folders.swap(m_folders);
    }
    if (folders.empty())
        return;
    if (notifier)
        notifier->PostTrace(-1, appName, 3, 3, "Try again to remove locked folders.");
    // Outside the lock: a job that fails at once adds its folder back through AddLockedFolder.
    for (const auto& folder : folders)
        fileThread.QueueRemoveFolder(folder);
}
