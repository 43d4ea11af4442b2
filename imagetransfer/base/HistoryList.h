#pragma once
// One list of received paths, newest first, stored compactly: a camera fills one folder at a time,
// so consecutive paths share their folder. The list keeps each run of paths from one folder as the
// folder's text once and the file names packed one after the other, a few bytes beyond the name's
// own per entry instead of a whole path in a string of its own.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CHistoryList {
public:
    // A path with a NUL byte names no file on disk and is not taken: false.
    bool PushFront(std::string_view path);
    // Removes the oldest entry and gives its path; the list must not be empty.
    std::string PopBack();
    // Removes the first (newest) entry equal to path; false when there is none.
    bool Remove(std::string_view path);
    // The newest count entries (all when there are fewer), oldest first.
    std::vector<std::string> NewestOldestFirst(std::size_t count) const;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The bytes the entries take on the heap, for the memory bound.
    std::size_t StoredBytes() const;

private:
    // The paths of one folder, in the order they came: each name followed by a NUL byte, the
    // oldest starting at head (names before it have left and are dropped when they pile up).
    struct Run {
        std::string folder;
        std::vector<char> names;  // grown and shrunk by hand: a string would double its room
        std::size_t head = 0;
        std::size_t count = 0;

        std::string_view Names() const { return {names.data() + head, names.size() - head}; }
    };

    static void Append(Run& run, std::string_view name);
    static void Compact(Run& run);

    std::deque<Run> m_runs;  // oldest first
    std::size_t m_size = 0;
};
