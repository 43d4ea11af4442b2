#pragma once
// What happens to a file once a camera has uploaded it: it lands in its account's history, TIFF
// images get their half-size copy, streamed JPEGs their line count, and the image pages and the
// statistics hear of it. Window-free: the program with or without its window wires the ends.

#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/base/UserHistory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CReceivedFiles {
public:
    explicit CReceivedFiles(CUserHistoryArray& history) : m_history(history) {}

    // Record 108: a file has been received.
    void OnFileReceived(const CServerEvent& event);
    // Record 136: an uploaded file got its final name.
    void OnFileRenamed(const CServerEvent& event);

    bool m_bTiffScaling = false;
    bool m_bJpegStreaming = false;

    // The scaling thread: false when it does not run (then nothing is asked of it).
    std::function<bool(const std::string& path, std::int64_t now)> m_requestHalfTiff;
    // Writes the line count of a streamed JPEG into its frame header.
    std::function<void(const std::string& path)> m_patchJpegHeight;
    // The pages that show images, in the order they are handed each file (Image View, Preview, Tunnel View).
    std::vector<std::function<void(const CImageFile&)>> m_imagePages;
    // The statistics count a received file.
    std::function<void(const CServerEvent&)> m_countFile;
    // Seconds since 1970; replaceable for tests.
    std::function<std::int64_t()> m_now;

private:
    void HandToPages(const CImageFile& file) const;
    std::int64_t Now() const;

    CUserHistoryArray& m_history;
};
