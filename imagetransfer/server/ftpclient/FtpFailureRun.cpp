/*
 * Tracks one run of identical failure texts: Begin opens it at count 1, Repeats counts matching
 * texts, and End gives a summary line only when the count passed 1.
 */
#include "imagetransfer/server/ftpclient/FtpFailureRun.h"

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/server/ftpclient/FtpClientConstants.h"

bool CFtpFailureRun::Repeats(const std::string& text)
{
    if (m_nCount == 0 || text != m_sText)
        return false;
    ++m_nCount;
    return true;
}

void CFtpFailureRun::Begin(const std::string& text)
{
    m_sText = text;
    m_nCount = 1;
}

std::string CFtpFailureRun::End()
{
    std::string line;
    if (m_nCount > 1)
        line = FormatTraceText(ftpclient::kTraceFailureRunFormat, m_sText.c_str(), m_nCount);
    m_sText.clear();
    m_nCount = 0;
    return line;
}
