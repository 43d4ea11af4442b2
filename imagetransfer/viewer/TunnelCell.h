#pragma once
// One cell of the Tunnel View: the account it shows, its history and its last picture. A heap copy
// of a cell is the drawing job of CDrawingThread, which fills in the picture and the image's size.

#include "imagetransfer/base/UserHistory.h"

#include <QImage>

#include <cstdint>
#include <string>

class CTunnelCell {
public:
    CTunnelCell() { Reset(); }

    void Reset()
    {
        m_bitmap = QImage();
        m_history = CImageHistory();
        m_sImagePath.clear();
        m_sFileName.clear();
        m_sUser.clear();
        m_sRotation = "0\xC2\xB0";
        m_sReceived.clear();
        m_bEmpty = 1;
        m_nItem = -1;
        m_nFileSize = 0;
        m_nImageWidth = m_nImageHeight = 0;
        m_nRotation = 0;
        m_nHistoryTotal = m_nHistoryPosition = -1;
        m_bNoAccount = false;
    }

    QImage m_bitmap;            // the last picture the drawing thread made
    CImageHistory m_history;    // newest first, with a cursor
    std::string m_sImagePath;
    std::string m_sFileName;    // "Waiting..." while an account waits for its first image
    std::string m_sUser;
    std::string m_sRotation;    // "0°", "90°", "180°" or "270°"
    std::string m_sReceived;
    int m_bEmpty = 1;           // 1: the cell holds no account
    // The cell names an account that doesn't exist (a project's name the wizard didn't create): it
    // is drawn as a cell without an account, since no image of it will come.
    bool m_bNoAccount = false;
    int m_nItem = -1;
    std::uint64_t m_nFileSize = 0;
    // The cell's size in a drawing job; the image's own size when the job comes back.
    std::int32_t m_nImageWidth = 0, m_nImageHeight = 0;
    int m_nRotation = 0;        // 0 none, 1 90°, 2 180°, 3 270°, clockwise
    int m_nHistoryTotal = -1, m_nHistoryPosition = -1;
    // The serial of the cell's latest drawing job (a job carries its own): an older job that comes
    // back later is dropped. Reset() keeps it, so a job of before the reset stays old.
    std::uint64_t m_nDrawSerial = 0;
};
