/*
 * Cuts the bytes of the control channel into CR LF lines, then splits, masks and parses single
 * lines. Append keeps everything received in m_sPartial and checks line lengths, NextLine hands
 * the complete lines out one by one, and the free functions work on one line each.
 */
#include "imagetransfer/server/ControlLineReader.h"

#include "imagetransfer/base/FileUtils.h"

#include <algorithm>
#include <cctype>

bool CControlLineReader::Append(const char* data, std::size_t size)
{
    m_sPartial.append(data, size);
    // Every complete line must fit, and so must the unfinished tail.
    std::size_t start = 0;
    for (;;) {
        const auto end = m_sPartial.find("\r\n", start);
        const std::size_t length = (end == std::string::npos ? m_sPartial.size() : end) - start;
        if (length > m_nMaxLine)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 2;
    }
}

bool CControlLineReader::NextLine(std::string& line)
{
    for (;;) {
        const auto end = m_sPartial.find("\r\n");
        if (end == std::string::npos)
            return false;
        line = m_sPartial.substr(0, end);
        m_sPartial.erase(0, end + 2);
        // An empty line is dropped and the search goes on, so "\r\n\r\nNOOP\r\n" yields only NOOP.
        if (!line.empty())
            return true;
    }
}

CFtpCommandLine ParseCommandLine(const std::string& line)
{
    CFtpCommandLine out;
    const auto blank = line.find(' ');
    out.command = blank == std::string::npos ? line : line.substr(0, blank);
    out.argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    // A line that starts with a blank has an empty command and is marked ignored.
    if (out.command.empty()) {
        out.ignored = true;
        return out;
    }
    // Upper-casing first lets the ABOR check below match any case; any command ending in ABOR
    // becomes ABOR.
    std::transform(out.command.begin(), out.command.end(), out.command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Clients put Telnet interrupt and synch characters in front of an urgent abort.
    if (out.command.size() >= 4 && out.command.compare(out.command.size() - 4, 4, "ABOR") == 0)
        out.command = "ABOR";
    return out;
}

std::string MaskCommandForTrace(const std::string& line)
{
    std::size_t begin = 0;
    while (begin < line.size() && std::isspace(static_cast<unsigned char>(line[begin])))
        ++begin;
    std::size_t end = begin;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
        ++end;
    std::string token = line.substr(begin, end - begin);
    std::transform(token.begin(), token.end(), token.begin(), [](unsigned char c) { return std::toupper(c); });
    if (token.size() >= 4 && token.compare(token.size() - 4, 4, "PASS") == 0) {
        // Everything after the blank that follows the token becomes stars, so "pass secret" gives
        // "PASS ******" and only the length shows.
        const std::size_t hidden = line.size() > end + 1 ? line.size() - end - 1 : 0;
        return "PASS" + std::string(end < line.size() ? " " : "") + std::string(hidden, '*');
    }
    return Printable(line);
}

bool ParsePortArgument(const std::string& arg, std::string& address, int& port)
{
    int fields[6];
    int count = 0;
    std::size_t pos = 0;
    while (count < 6) {
        std::size_t end = arg.find(',', pos);
        const std::string field = arg.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const bool digits =
            std::all_of(field.begin(), field.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        // At most three digits, so stoi never overflows; an empty field, a sign or a blank fails.
        if (field.empty() || field.size() > 3 || !digits)
            return false;
        fields[count] = std::stoi(field);
        if (fields[count] > 255)
            return false;
        ++count;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    if (count != 6)
        return false;
    address = std::to_string(fields[0]) + "." + std::to_string(fields[1]) + "." + std::to_string(fields[2]) + "." +
              std::to_string(fields[3]);
    port = fields[4] * 256 + fields[5];
    return true;
}
