#pragma once
// The images and files each account has received while the program runs, newest first, trimmed to
// the account's maximum; and the browsing list with a cursor that the viewer pages step through.

#include "imagetransfer/base/HistoryList.h"
#include "imagetransfer/base/User.h"

#include <functional>
#include <string>
#include <vector>

class CUserHistory {
public:
    std::string m_sUserName;
    int m_nMaximum = 0;
    CHistoryList m_files;   // newest first
    CHistoryList m_images;  // newest first
};

class CUserHistoryArray {
public:
    static constexpr std::size_t kUnlimitedCap = 10000;

    void Rebuild(const std::vector<CUser>& accounts);
    void AddImage(const std::string& user, const std::string& path);
    void AddFile(const std::string& user, const std::string& path);
    bool RemoveFile(const std::string& user, const std::string& path);
    // A deleted image leaves the history, so that browsing does not find it as a missing file.
    bool RemoveImage(const std::string& user, const std::string& path);
    // The image list, oldest first, at most the newest 10000.
    void GetUserHistory(const std::string& user, std::vector<std::string>& list) const;

    // Files that fall out of a limited history are handed here for deletion (the file thread).
    std::function<void(const std::string&)> m_deleteFile;

private:
    CUserHistory* Find(const std::string& user);
    const CUserHistory* Find(const std::string& user) const;
    void Trim(CUserHistory& record);

    std::vector<CUserHistory> m_records;
};

class CImageHistory {
public:
    bool CopyListReversed(const std::vector<std::string>& source);
    void CopyFrom(const std::vector<std::string>& source);
    bool Previous(std::string& path);
    bool Next(std::string& path);
    bool GoBack(int n, std::string& path);
    // Makes the entry at index current; false (cursor kept) when there is none.
    bool Select(int index, std::string& path);
    // Points the cursor at an index without checking it: -1 for none, or the last entry compared.
    void SetCursor(int index) { m_nCursor = index; }

    int GetCursor() const { return m_nCursor; }
    int GetCount() const { return m_nCount; }
    bool IsFilled() const { return m_bFilled; }
    // Newest first.
    const std::vector<std::string>& List() const { return m_list; }

private:
    std::vector<std::string> m_list;
    int m_nCursor = -1;
    int m_nCount = -1;
    bool m_bFilled = false;
};
