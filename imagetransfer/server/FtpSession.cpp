/*
 * Applies counter updates from the connections and copies the counters out for reporting. Every
 * field is an atomic, so many connection threads can update them at once without a lock.
 */
#include "imagetransfer/server/FtpSession.h"

void CFtpCounters::Update(int kind, std::uint64_t value)
{
    // Byte kinds add value. File and failure kinds add one and ignore value. Received bytes and
    // files also feed the period counters, and unknown kinds do nothing.
    switch (kind) {
    case ftp::kCounterBytesSent: m_nBytesSent += value; break;
    case ftp::kCounterBytesReceived:
        m_nBytesReceived += value;
        m_nBytesReceivedInPeriod += value;
        break;
    case ftp::kCounterFilesSent: ++m_nFilesSent; break;
    case ftp::kCounterFilesReceived:
        ++m_nFilesReceived;
        ++m_nFilesReceivedInPeriod;
        break;
    case ftp::kCounterSendFailures: ++m_nSendFailures; break;
    case ftp::kCounterTransferFailures: ++m_nTransferFailures; break;
    // The disk-full kind changes no counter; it only runs the callback, if one was given.
    case ftp::kCounterDiskFull:
        if (m_onDiskFull)
            m_onDiskFull();
        break;
    default: break;
    }
}

CServerCounters CFtpCounters::Get() const
{
    // Each field is loaded on its own, so a copy taken while transfers run can mix counts from
    // slightly different moments. The period counters are not copied.
    CServerCounters c;
    c.bytesSent = m_nBytesSent;
    c.bytesReceived = m_nBytesReceived;
    c.totalConnections = m_nTotalConnections;
    c.currentConnections = m_nCurrentConnections;
    c.filesSent = m_nFilesSent;
    c.filesReceived = m_nFilesReceived;
    c.sendFailures = m_nSendFailures;
    c.transferFailures = m_nTransferFailures;
    return c;
}
