#pragma once
// Gathers the messages a reader reports during one load, so that its caller shows them together
// (one box for a whole profile, not one per broken line). A hostile or badly broken file can report
// a message per line: only the first ones are kept, the rest counted.

#include "core/MessageSink.h"
#include "kit/GwString.h"

#include <cstddef>
#include <vector>

class MessageCollector {
public:
    // More would not fit a message box; the count of the rest is kept.
    static constexpr std::size_t kMaxKept = 20;

    // A sink that appends to this collector; valid while the collector lives.
    MessageSink sink();
    void add(const GwString& message);

    bool empty() const { return m_nTotal == 0; }
    std::size_t total() const { return m_nTotal; }
    const std::vector<GwString>& kept() const { return m_aKept; }
    // The kept messages, one a line, each line ended.
    GwString lines() const;

private:
    std::vector<GwString> m_aKept;
    std::size_t m_nTotal = 0;
};
