#pragma once
// A streamed JPEG: written by a camera before it knew the image height, so the frame header says 0
// lines and a DNL segment at the end gives the count. PatchHeight copies that count into the frame
// header so that ordinary decoders open the file.

#include <string>

class CDnlJpegFile {
public:
    CDnlJpegFile() = default;
    ~CDnlJpegFile();
    CDnlJpegFile(const CDnlJpegFile&) = delete;
    CDnlJpegFile& operator=(const CDnlJpegFile&) = delete;

    // True when the header was patched. The file must end with FF DC 00 04 hh ll and two more bytes;
    // the count, rounded down to a multiple of 8, goes into the frame header found by walking the
    // markers (never a link, never anything but a regular file). Anything else leaves it unchanged.
    bool PatchHeight(const std::string& path);

private:
    bool Open(const std::string& path);
    void Close();

    int m_fd = -1;
    bool m_bOpen = false;
};
