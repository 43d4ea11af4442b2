/*
 * Backs the shared test helpers with POSIX and std::filesystem calls. Temporary folders come from
 * mkdtemp, and files are read and written whole in binary mode. FileSizeLimit lowers only the soft
 * RLIMIT_FSIZE and keeps the previous soft value so Restore can put it back. Outside programs run
 * through popen under coreutils timeout, with stderr merged into stdout. RunPython builds its
 * command line by passing the script and each argument through ShellQuote before handing it to
 * RunCommand.
 */
#include "FileTestSupport.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace basetest {
FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_nPrevious = limit.rlim_cur;
    limit.rlim_cur = bytes;
    // Only the soft limit changes and the hard one stays. If setrlimit refuses, for instance a
    // value above the hard limit, m_bSet stays false and Restore does nothing.
    m_bSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void FileSizeLimit::Restore()
{
    if (!m_bSet)
        return;
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_nPrevious;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Clearing the flag makes a second Restore, such as the destructor's after an explicit call, a
    // no-op.
    m_bSet = false;
}

std::string MakeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "pdtest.XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place inside pattern's buffer, so pattern then names the
    // created folder; on failure the caller gets an empty string.
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

void RemoveTree(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool PathExists(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink still counts as existing; an
    // error yields a not-found status and false.
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> ListTree(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A missing root sets ec and leaves the iterator at end, giving an empty list. Real folders
    // are skipped, while symlinks, even to folders, are listed.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory() || it->is_symlink())
            out.push_back(it->path().lexically_relative(root).string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ShellQuote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        // A quote closes the quoting, adds an escaped quote and reopens it: it's becomes
        // 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

ProcessResult RunCommand(const std::string& commandLine, int timeoutSec)
{
    ProcessResult result;
    // timeout sends TERM after timeoutSec and KILL five seconds later; stderr is redirected into
    // the pipe so output holds both streams.
    const std::string full = "timeout -k 5 " + std::to_string(timeoutSec) + " " + commandLine + " 2>&1";
    FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer {};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A process ended by a signal reports -1; a popen failure above leaves -1 and empty output as
    // well.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ProcessResult RunPython(const std::string& script, const std::vector<std::string>& args, int timeoutSec)
{
    std::string line = SYSTEM_PYTHON;
    line += " -c ";
    line += ShellQuote(script);
    for (const auto& arg : args) {
        line += ' ';
        line += ShellQuote(arg);
    }
    return RunCommand(line, timeoutSec);
}

}  // namespace basetest
