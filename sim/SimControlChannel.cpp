/*
 * Turns one text command line into calls on the SimServer and its device, and into the text
 * answer. The first word selects the command, and the rest of the line, minus one leading space,
 * is its argument. Each accepted command ends its answer with the OK line, and a rejection gives
 * one ERROR line instead. Device settings go through withDevice, while faults and link drops go
 * through the server's fail and drop calls.
 */
#include "sim/SimControlChannel.h"

#include "sim/SimServer.h"
#include "platform/HexDigit.h"

#include <sstream>
#include <utility>
#include <vector>

namespace sim {

namespace {
const char* const kOk = "OK\n";
constexpr int kMaxDelayMs = 600000;
constexpr int kMaxSystemMessages = 16;

std::string error(const std::string& reason) { return "ERROR " + reason + "\n"; }

} // namespace

std::string SimControlChannel::unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a complete "\x" with two hex digits becomes a byte. Example: "\x02AB" gives byte 2
        // then "AB", while a trailing "\x0" or any other backslash stays literal.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && platform::HexDigitValue(text[i + 2]) >= 0
            && platform::HexDigitValue(text[i + 3]) >= 0) {
            out += static_cast<char>(platform::HexDigitValue(text[i + 2]) * 16 + platform::HexDigitValue(text[i + 3]));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            out += text[i + 1] == 'r' ? '\r' : '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool SimControlChannel::parseFault(const std::string& kind, int ms, SimFault& fault)
{
    // err, busy and silent ignore ms. split allows 0 to 600000 ms, delay needs at least 1 ms, and
    // sys takes a message count from 0 to 16.
    if (kind == "err")
        fault = SimFault::Err;
    else if (kind == "busy")
        fault = SimFault::Busy;
    else if (kind == "silent")
        fault = SimFault::Silent;
    else if (kind == "split" && ms >= 0 && ms <= kMaxDelayMs)
        fault = SimFault::Split;
    else if (kind == "delay" && ms > 0 && ms <= kMaxDelayMs)
        fault = SimFault::Delay;
    else if (kind == "sys" && ms >= 0 && ms <= kMaxSystemMessages)
        fault = SimFault::SystemMessages;
    else
        return false;
    return true;
}

std::string SimControlChannel::execute(const std::string& line, bool& quit)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);

    // A blank line gets no answer at all, not even OK.
    if (command.empty())
        return {};
    if (command == "quit") {
        quit = true;
        return kOk;
    }
    if (command == "inject-raw") {
        m_server.injectRaw(unescape(rest));
        return kOk;
    }
    if (command == "inject") {
        m_server.inject(unescape(rest));
        return kOk;
    }
    if (command == "next" || command == "on") {
        std::istringstream args(rest);
        std::string prefix;
        if (command == "on")
            args >> prefix;
        std::string kind;
        int ms = 0;
        // A missing number leaves ms at 0, which split and sys accept but delay refuses.
        args >> kind >> ms;
        SimFault fault;
        // With "on" the first word is the telegram prefix, so "on 2TT delay 500" gives prefix
        // "2TT", kind "delay" and 500 ms; "next" leaves the prefix empty.
        if (prefix.empty() && command == "on")
            return error("on <telegram prefix> err|busy|silent|split|delay <ms>|sys <n>");
        if (!parseFault(kind, ms, fault))
            return error(command + (command == "on" ? " <prefix>" : "") + " err|busy|silent|split|delay <ms>|sys <n>");
        m_server.failNext(fault, ms, prefix);
        return kOk;
    }
    if (command == "answer") {
        std::istringstream args(rest);
        std::string request;
        std::vector<std::string> replies;
        args >> request;
        // Arguments are split at whitespace before unescaping, so a reply that holds a space must
        // spell it "\x20".
        for (std::string reply; args >> reply;)
            replies.push_back(unescape(reply));
        if (request.empty() || replies.empty())
            return error("answer <request> <reply> [<reply> ...]");
        // The request is unescaped too, so it may contain control bytes.
        m_server.scriptAnswers(unescape(request), std::move(replies));
        return kOk;
    }
    if (command == "answer-clear") {
        m_server.clearScriptedAnswers();
        return kOk;
    }
    if (command == "autosetup-result" || command == "calibration-result") {
        std::istringstream args(rest);
        std::vector<std::pair<std::string, std::string>> values;
        for (std::string pair; args >> pair;) {
            const std::size_t eq = pair.find('=');
            // A pair without "=" or with an empty name rejects the whole command before any value
            // reaches the device. An empty value is kept, and no pairs at all hand the device an
            // empty list.
            if (eq == std::string::npos || eq == 0)
                return error(command + " <name>=<value> ...");
            values.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        }
        if (command == "autosetup-result")
            m_server.withDevice([&](SimDevice& d) { d.setAutoSetupResult(values); });
        else
            m_server.withDevice([&](SimDevice& d) { d.setCalibrationResult(values); });
        return kOk;
    }
    if (command == "drop-on") {
        if (rest.empty())
            return error("drop-on <telegram prefix>");
        m_server.dropLinkOn(rest);
        return kOk;
    }
    if (command == "drop") {
        // atoi gives 0 for text that is no number, so such text is refused like a zero or negative
        // count.
        const int n = std::atoi(rest.c_str());
        if (n <= 0)
            return error("drop <n>: the link dies as the n-th next request arrives");
        m_server.dropLinkAfter(n);
        return kOk;
    }
    if (command == "drop-each") {
        const int n = std::atoi(rest.c_str());
        if (n <= 0)
            return error("drop-each <n>: each of the next n requests kills the link it arrives on");
        m_server.dropEachLink(n);
        return kOk;
    }
    if (command == "power") {
        m_server.powerCycle();
        return kOk;
    }
    // The state dump comes first, then the OK line.
    if (command == "dump")
        return m_server.dumpState() + kOk;
    if (command == "format") {
        m_server.setClientFormat(rest);
        return kOk;
    }
    if (command == "set") {
        std::istringstream args(rest);
        std::string name, value;
        args >> name;
        // The value is the rest of the line, so it may hold spaces.
        std::getline(args, value);
        if (!value.empty() && value[0] == ' ')
            value.erase(0, 1);
        bool accepted = false;
        m_server.withDevice([&](SimDevice& d) { accepted = d.setValue(name, value); });
        return accepted ? kOk : error("refused: " + name);
    }
    if (command == "get") {
        std::string value;
        m_server.withDevice([&](SimDevice& d) { value = d.value(rest); });
        return value + "\n" + kOk;
    }
    if (command == "help")
        return "inject <text> | inject-raw <bytes> | next err|busy|silent|split [<ms>]|delay <ms> | on <prefix> <fault> | drop <n> | "
               "drop-on <prefix> | drop-each <n> | answer <request> <r1> [<r2> ...] | answer-clear | "
               "autosetup-result <name>=<value> ... | calibration-result <name>=<value> ... | power | dump | "
               "format <P,D> | set <name> <value> | get <name> | quit\n" +
            std::string(kOk);
    return error("unknown command " + command);
}

} // namespace sim
