#pragma once
// A pseudo-terminal whose master side plays the device. The slave descriptor stays open so that
// the line settings the server applies can be read back from this side.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace fanlink::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_slavePath = name;
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool valid() const { return !m_slavePath.empty(); }
    const std::string& slavePath() const { return m_slavePath; }

    bool send(const std::vector<unsigned char>& bytes)
    {
        return ::write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // What the device received, waiting for count bytes until the deadline.
    std::vector<unsigned char> receive(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        std::vector<unsigned char> got;
        QDeadlineTimer timer(deadline);
        while (got.size() < count && !timer.hasExpired()) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::min<qint64>(timer.remainingTime(), 100))) <= 0)
                continue;
            unsigned char buffer[256];
            const ssize_t n = ::read(m_master, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    // The device goes away, as an unplugged adapter does.
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    termios lineSettings() const
    {
        termios t{};
        ::tcgetattr(m_slave, &t);
        return t;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

// Runs the event loop until the condition holds or the deadline passes.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

}  // namespace fanlink::test
