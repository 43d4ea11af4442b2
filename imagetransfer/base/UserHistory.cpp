/*
 * Keeps newest-first lists of each account's received images and files, trimmed to the account's
 * maximum, plus a cursor-driven list for paging through images. Rebuild must run first, because
 * AddImage and AddFile drop paths for names that have no record. Trim passes paths beyond a
 * positive maximum to m_deleteFile; with no maximum it only drops entries past 10000, without
 * deleting them.
 */
#include "imagetransfer/base/UserHistory.h"

#include "imagetransfer/base/FileUtils.h"

void CUserHistoryArray::Rebuild(const std::vector<CUser>& accounts)
{
    // Accounts that stay keep what they received: account changes apply while cameras upload.
    std::vector<CUserHistory> records;
    for (const auto& account : accounts) {
        CUserHistory record;
        // The match ignores case, so an account whose name changed only in case keeps its lists;
        // the moved-from old record goes when m_records is replaced.
        if (CUserHistory* kept = Find(account.m_sName))
            record = std::move(*kept);
        record.m_sUserName = account.m_sName;
        record.m_nMaximum = account.m_nMaxHistory;
        // Trimming right away applies a lowered maximum: with a maximum of 5 and 8 images, the 3
        // oldest are removed and handed to m_deleteFile.
        Trim(record);
        records.push_back(std::move(record));
    }
    m_records = std::move(records);
}

CUserHistory* CUserHistoryArray::Find(const std::string& user)
{
    for (auto& record : m_records)
        if (EqualNoCase(record.m_sUserName, user))
            return &record;
    return nullptr;
}

const CUserHistory* CUserHistoryArray::Find(const std::string& user) const
{
    return const_cast<CUserHistoryArray*>(this)->Find(user);
}

void CUserHistoryArray::AddImage(const std::string& user, const std::string& path)
{
    if (CUserHistory* record = Find(user)) {
        record->m_images.PushFront(path);
        Trim(*record);
    }
}

void CUserHistoryArray::AddFile(const std::string& user, const std::string& path)
{
    if (CUserHistory* record = Find(user)) {
        record->m_files.PushFront(path);
        Trim(*record);
    }
}

void CUserHistoryArray::Trim(CUserHistory& record)
{
    for (auto* list : {&record.m_files, &record.m_images}) {
        if (record.m_nMaximum > 0) {
            while (list->size() > static_cast<std::size_t>(record.m_nMaximum)) {
                const std::string oldest = list->PopBack();
                if (m_deleteFile)
                    m_deleteFile(oldest);
            }
        } else {
            while (list->size() > kUnlimitedCap)
                list->PopBack();
        }
    }
}

bool CUserHistoryArray::RemoveFile(const std::string& user, const std::string& path)
{
    CUserHistory* record = Find(user);
    if (!record)
        return false;
    return record->m_files.Remove(path);
}

bool CUserHistoryArray::RemoveImage(const std::string& user, const std::string& path)
{
    CUserHistory* record = Find(user);
    if (!record)
        return false;
    return record->m_images.Remove(path);
}

void CUserHistoryArray::GetUserHistory(const std::string& user, std::vector<std::string>& list) const
{
    list.clear();
    const CUserHistory* record = Find(user);
    if (!record)
        return;
    list = record->m_images.NewestOldestFirst(kUnlimitedCap);
}

bool CImageHistory::CopyListReversed(const std::vector<std::string>& source)
{
    // The source is oldest first, as GetUserHistory gives it, so index 0 becomes the newest. An
    // empty source leaves the cursor and the filled flag as they were.
    m_list.assign(source.rbegin(), source.rend());
    m_nCount = static_cast<int>(m_list.size());
    if (m_nCount > 0) {
        m_bFilled = true;
        m_nCursor = 0;
    }
    return m_nCount > 0;
}

void CImageHistory::CopyFrom(const std::vector<std::string>& source)
{
    // m_nCount stays as it was, so Next and GoBack keep using the earlier count until
    // CopyListReversed runs.
    m_list.assign(source.rbegin(), source.rend());
}

bool CImageHistory::Select(int index, std::string& path)
{
    // The count may be older than the list after CopyFrom: never step outside the list itself.
    if (index < 0 || index >= static_cast<int>(m_list.size()))
        return false;
    m_nCursor = index;
    path = m_list[static_cast<std::size_t>(index)];
    return true;
}

bool CImageHistory::Previous(std::string& path)
{
    return m_nCursor > 0 && Select(m_nCursor - 1, path);
}

bool CImageHistory::Next(std::string& path)
{
    // With no selection, Next jumps to index 1 and skips entry 0.
    if (m_nCursor == -1)
        return Select(1, path);
    return m_nCursor < m_nCount - 1 && Select(m_nCursor + 1, path);
}

bool CImageHistory::GoBack(int n, std::string& path)
{
    // Counts from the end of the counted list: with 10 entries, GoBack(1) selects index 9, the
    // oldest.
    return Select(m_nCount - n, path);
}
