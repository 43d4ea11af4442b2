/*
 * Counts every message handed in but stores only the first kMaxKept, so total() can exceed
 * kept().size(); the sink lambda captures this and must not outlive the collector.
 */
#include "core/MessageCollector.h"

MessageSink MessageCollector::sink()
{
    return [this](const GwString& message) { add(message); };
}

void MessageCollector::add(const GwString& message)
{
    ++m_nTotal;
    if (m_aKept.size() < kMaxKept)
        m_aKept.push_back(message);
}

GwString MessageCollector::lines() const
{
    GwString text;
    for (const GwString& message : m_aKept)
        text += message + "\n";
    return text;
}
