/*
 * m_runs holds runs oldest first. PushFront appends to the last run when its folder matches, else
 * it starts a new run. PopBack consumes the first run by moving its head past the oldest name.
 * Compact erases the dead bytes before head once they reach a quarter of the buffer, and empty
 * runs are dropped. m_size stays equal to the sum of the run counts.
 */
#include "imagetransfer/base/HistoryList.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr char kNameEnd = '\0';
// Room grows by an eighth of what is stored, and names that have left are dropped once they take a
// quarter of it: a list holds little more than its names, and each byte is moved a few times at most.
constexpr std::size_t kGrowthDivisor = 8;
constexpr std::size_t kDeadShareDivisor = 4;
constexpr std::size_t kMinimumRoom = 32;

// The folder part keeps its separator, so that folder + name gives the path back byte for byte.
std::size_t NameStart(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

bool CHistoryList::PushFront(std::string_view path)
{
    // A NUL would split the name into two entries, since NUL ends each stored name.
    if (path.find(kNameEnd) != std::string_view::npos)
        return false;
    const std::size_t nameStart = NameStart(path);
    const std::string_view folder = path.substr(0, nameStart);
    // Only the newest run is checked, so a folder seen again after another folder starts a new
    // run.
    if (m_runs.empty() || m_runs.back().folder != folder)
        m_runs.push_back(Run{std::string(folder), {}, 0, 0});
    Append(m_runs.back(), path.substr(nameStart));
    ++m_size;
    return true;
}

void CHistoryList::Append(Run& run, std::string_view name)
{
    std::vector<char>& names = run.names;
    const std::size_t needed = names.size() + name.size() + 1;
    if (needed > names.capacity())
        names.reserve(std::max(needed + needed / kGrowthDivisor, kMinimumRoom));
    names.insert(names.end(), name.begin(), name.end());
    names.push_back(kNameEnd);
    ++run.count;
}

std::string CHistoryList::PopBack()
{
    assert(m_size > 0);
    Run& run = m_runs.front();
    const std::string_view names = run.Names();
    const std::size_t length = names.find(kNameEnd);
    std::string path = run.folder;
    path.append(names.substr(0, length));
    // Example: for oldest name "a.jpg" the head moves past its 5 bytes and its NUL, 6 in all.
    run.head += length + 1;
    --run.count;
    --m_size;
    if (run.count == 0)
        m_runs.pop_front();
    else
        Compact(run);
    return path;
}

void CHistoryList::Compact(Run& run)
{
    // Example: with 100 bytes stored, a head of 24 waits and a head of 25 erases the dead prefix.
    // The buffer shrinks only when its spare room exceeds an eighth plus 32 bytes.
    if (run.head * kDeadShareDivisor < run.names.size())
        return;
    run.names.erase(run.names.begin(), run.names.begin() + static_cast<std::ptrdiff_t>(run.head));
    run.head = 0;
    if (run.names.capacity() > run.names.size() + run.names.size() / kGrowthDivisor + kMinimumRoom)
        run.names.shrink_to_fit();
}

bool CHistoryList::Remove(std::string_view path)
{
    const std::size_t nameStart = NameStart(path);
    const std::string_view folder = path.substr(0, nameStart);
    const std::string_view name = path.substr(nameStart);
    if (name.find(kNameEnd) != std::string_view::npos)
        return false;
    for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run) {
        if (run->folder != folder)
            continue;
        // Newest first: from the run's last name back to its first.
        const std::string_view names = run->Names();
        std::size_t end = names.size();  // one past the NUL of the entry looked at
        while (end > 0) {
            const std::size_t nameEnd = end - 1;
            // The NUL before the current entry marks its start; with none, the entry starts at the
            // view's beginning.
            const std::size_t before = nameEnd == 0 ? std::string_view::npos : names.rfind(kNameEnd, nameEnd - 1);
            const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
            if (names.substr(start, nameEnd - start) == name) {
                // View offsets start at head, so head is added to reach the position in the
                // vector.
                const auto first = run->names.begin() + static_cast<std::ptrdiff_t>(run->head + start);
                run->names.erase(first, first + static_cast<std::ptrdiff_t>(end - start));
                --run->count;
                --m_size;
                if (run->count == 0)
                    m_runs.erase(std::next(run).base());
                return true;
            }
            end = start;
        }
    }
    return false;
}

std::vector<std::string> CHistoryList::NewestOldestFirst(std::size_t count) const
{
    // The oldest m_size - count entries are skipped: whole runs first, then single names in the
    // run where the skip ends.
    std::size_t skip = m_size > count ? m_size - count : 0;
    std::vector<std::string> list;
    list.reserve(m_size - skip);
    for (const Run& run : m_runs) {
        if (skip >= run.count) {
            skip -= run.count;
            continue;
        }
        std::string_view names = run.Names();
        for (std::size_t i = 0; i < run.count; ++i) {
            const std::size_t length = names.find(kNameEnd);
            if (skip > 0) {
                --skip;
            } else {
                std::string path = run.folder;
                path.append(names.substr(0, length));
                list.push_back(std::move(path));
            }
            names.remove_prefix(length + 1);
        }
    }
    return list;
}

std::size_t CHistoryList::StoredBytes() const
{
    std::size_t bytes = 0;
    for (const Run& run : m_runs)
        bytes += sizeof(Run) + run.folder.capacity() + run.names.capacity();
    return bytes;
}
