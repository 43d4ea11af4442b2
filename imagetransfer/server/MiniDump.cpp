/*
 * Writes a crash report when the process gets a fatal signal. Install captures the folder, names,
 * system facts and UTC offset into fixed buffers, then installs Handler for five signals. Handler
 * calls WriteReport, then the optional after-report hook, then re-raises the signal with the
 * default action. WriteReport names a file from the local time and writes a header, system and
 * memory facts, the fault address, registers, code bytes, a backtrace and one entry per mapped ELF
 * module, using only Out, fixed buffers and raw system calls. Only the first call writes a report.
 * WriteUnhandledLogLine formats one line for a descriptor the caller passes.
 */
#include "imagetransfer/server/MiniDump.h"

#include "platform/ElfVersion.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// Bounds the captured folder and program path; report paths get 64 more bytes for the time-stamped
// file name.
constexpr std::size_t kPathMax = 1024;
// At most 64 return addresses go into the stack section.
constexpr int kMaxFrames = 64;
// The number of instruction bytes dumped, starting at the instruction pointer.
constexpr int kCodeBytes = 16;

// Everything the handler reports about the process and the system is captured at Install, because
// nothing in a signal handler may allocate or take a lock.
char g_folder[kPathMax];
char g_owner[128];
char g_program[256];
char g_programPath[kPathMax];
char g_userName[128];
char g_systemName[128];
char g_systemVersion[256];
long g_processors = 0;
long g_utcOffsetSeconds = 0;
// Cleared by the first WriteReport and never set again, so a second signal, on any thread, writes
// no second report.
std::atomic<bool> g_reportAllowed {true};
// The hook Handler runs after the report. It is atomic so that SetAfterReport on another thread
// never tears it.
std::atomic<CMiniDump::AfterReport> g_afterReport {nullptr};
// A per-thread name set by SetName; it comes before g_owner in the report's "called in" line.
thread_local char t_owner[64];

// Copies at most size - 1 characters and always writes the terminator; a null text gives an empty
// string. size must be at least 1.
void Copy(char* target, std::size_t size, const char* text)
{
    std::size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        target[i] = text[i];
    target[i] = '\0';
}

// Small formatting that is safe inside a signal handler, through an 8 KiB buffer that is written out
// when it holds more than 7 KiB, before anything else writes to the file, and at the end.
class Out {
public:
    explicit Out(int fd) : m_fd(fd) {}
    // Whatever is still buffered is written when the object goes out of scope.
    ~Out() { Flush(); }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    // The buffer is also flushed when it fills in the middle of a text, so a text of any length
    // fits.
    void Text(const char* s)
    {
        for (; s && *s; ++s) {
            if (m_used == sizeof m_buffer)
                Flush();
            m_buffer[m_used++] = *s;
        }
        if (m_used > kFlushAt)
            Flush();
    }
    // Digits come out lowest first into a scratch array, are padded to width and then reversed.
    // For example, 255 with width 4 and base 16 gives "00ff", and 0 gives "0" because the loop
    // body runs once. At most 31 characters come out.
    void Number(unsigned long value, int width = 0, int base = 10, char pad = '0', bool upper = false)
    {
        char digits[32];
        int n = 0;
        do {
            const unsigned long d = value % static_cast<unsigned long>(base);
            digits[n++] = static_cast<char>(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10);
            value /= static_cast<unsigned long>(base);
        } while (value && n < 31);
        while (n < width && n < 31)
            digits[n++] = pad;
        char text[32];
        for (int i = 0; i < n; ++i)
            text[i] = digits[n - 1 - i];
        text[n] = '\0';
        Text(text);
    }
    // "0x" is always printed; width counts only the digits after it.
    void Hex(unsigned long value, int width)
    {
        Text("0x");
        Number(value, width, 16);
    }
    void Flush()
    {
        // A failed or short write is ignored; the handler has no other place to report it.
        if (m_used)
            [[maybe_unused]] auto n = ::write(m_fd, m_buffer, m_used);
        m_used = 0;
    }
    int Descriptor() const { return m_fd; }

private:
    static constexpr std::size_t kFlushAt = 7168;
    int m_fd;
    char m_buffer[8192];
    std::size_t m_used = 0;
};

// Civil date from days since the epoch, without the C library's locks.
void CivilFromDays(long days, int& year, int& month, int& day)
{
    // Shifts the count so that day 0 is the first of March of year 0, which puts the leap day last
    // in each year; 146097 is the number of days in 400 years (400 * 365 + 97). Trace for days 0:
    // era 4, doe 135080, yoe 369, doy 306, mp 10, which gives month 1, day 1, year 369 + 1600 + 1
    // = 1970.
    days += 719468;
    // Floors the division for negative counts, where C++ division would round toward zero.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0 to 9 are March to December, and 10 and 11 are January and
    // February, which is why those months add one to the year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

struct Stamp {
    int year, month, day, hour, minute, second, millisecond;
};

// clock_gettime takes no lock. The local fields come from the offset captured at Install, so a
// daylight-time change after Install is not seen.
Stamp LocalStamp()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long local = now.tv_sec + g_utcOffsetSeconds;
    long days = local / 86400;
    long rest = local % 86400;
    // Truncating division leaves a negative remainder before the epoch. For example, local -1
    // gives days 0 and rest -1, which becomes day -1 at 86399 seconds.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    Stamp s {};
    CivilFromDays(days, s.year, s.month, s.day);
    s.hour = static_cast<int>(rest / 3600);
    s.minute = static_cast<int>(rest % 3600 / 60);
    s.second = static_cast<int>(rest % 60);
    s.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return s;
}

// "%Y_%m_%d-%H_%M_%S_Errorlog.txt" into buffer.
void BuildReportPath(char* buffer, std::size_t size, const Stamp& s)
{
    std::size_t pos = 0;
    // put stops one byte short of the end, so a long folder cuts the name short, but there is
    // always room for the terminator written afterwards.
    auto put = [&](const char* text) {
        for (; *text && pos + 1 < size; ++text)
            buffer[pos++] = *text;
    };
    // num writes exactly width digits and keeps only the lowest ones; width must stay below 8.
    auto num = [&](int value, int width) {
        char digits[8];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        digits[width] = '\0';
        put(digits);
    };
    // No separator is added after g_folder, so the folder text must end with one for the file to
    // go inside it.
    put(g_folder);
    num(s.year, 4), put("_"), num(s.month, 2), put("_"), num(s.day, 2), put("-");
    num(s.hour, 2), put("_"), num(s.minute, 2), put("_"), num(s.second, 2), put("_Errorlog.txt");
    buffer[pos] = '\0';
}

// Reads a file line by line into a fixed buffer; lines longer than the buffer are cut.
template <typename Visit>
void ForEachLine(const char* path, Visit visit)
{
    // A file that cannot be opened visits nothing.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char chunk[4096];
    char line[1024];
    std::size_t used = 0;
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                line[used] = '\0';
                visit(line);
                used = 0;
            } else if (used + 1 < sizeof line) {
                line[used++] = chunk[i];
            }
        }
    }
    // A last line without a newline is still visited.
    if (used) {
        line[used] = '\0';
        visit(line);
    }
    ::close(fd);
}

// Reads lowercase hex digits and leaves p on the first other character, which the caller then
// checks for the separator.
unsigned long ParseHex(const char*& p)
{
    unsigned long value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<unsigned long>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<unsigned long>(c - 'a' + 10);
        else
            return value;
    }
}

// One line of /proc/self/maps: start, end and the path (empty for anonymous mappings).
struct Mapping {
    unsigned long start = 0, end = 0;
    const char* path = "";
};

bool ParseMapping(const char* line, Mapping& m)
{
    const char* p = line;
    // For "1000-2000 r-xp ...", start is 0x1000 and end is 0x2000, and p stops on the space after
    // the end.
    m.start = ParseHex(p);
    if (*p != '-')
        return false;
    ++p;
    m.end = ParseHex(p);
    // Five fields (perms, offset, device, inode) before the path.
    for (int field = 0; field < 4; ++field) {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    // The path points into the caller's line buffer, so it is valid only during that visit; it may
    // be empty.
    m.path = p;
    return true;
}

void WriteModuleOf(Out& out, unsigned long address)
{
    bool found = false;
    ForEachLine("/proc/self/maps", [&](const char* line) {
        Mapping m;
        // Only file-backed mappings, whose path starts with a slash, count. The first one that
        // contains the address wins, and only the base name of its file is printed.
        if (!found && ParseMapping(line, m) && address >= m.start && address < m.end && m.path[0] == '/') {
            const char* slash = std::strrchr(m.path, '/');
            out.Text(slash + 1);
            found = true;
        }
    });
    if (!found)
        out.Text("Unknown");
}

unsigned long MeminfoValue(const char* line, const char* key)
{
    const std::size_t length = std::strlen(key);
    if (std::strncmp(line, key, length) != 0)
        return ~0ul;
    const char* p = line + length;
    while (*p == ' ')
        ++p;
    // Parsing stops at the first non-digit, which skips the unit that follows.
    unsigned long value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10 + static_cast<unsigned long>(*p++ - '0');
    return value;  // kB
}

void WriteSystemSection(Out& out, const Stamp& s)
{
    out.Text("Error occurred at ");
    out.Number(static_cast<unsigned long>(s.month)), out.Text("/"), out.Number(static_cast<unsigned long>(s.day));
    out.Text("/"), out.Number(static_cast<unsigned long>(s.year)), out.Text(" ");
    out.Number(static_cast<unsigned long>(s.hour), 2), out.Text(":"), out.Number(static_cast<unsigned long>(s.minute), 2);
    out.Text(":"), out.Number(static_cast<unsigned long>(s.second), 2), out.Text(".\r\n");
    out.Text(g_programPath[0] ? g_programPath : "Unknown"), out.Text(", run by ");
    out.Text(g_userName[0] ? g_userName : "Unknown"), out.Text(".\r\n");
    out.Text("Operating system:  "), out.Text(g_systemName), out.Text(" ("), out.Text(g_systemVersion);
    out.Text(").\r\n");
    out.Number(static_cast<unsigned long>(g_processors)), out.Text(" processor(s), type ");
#if defined(__x86_64__)
    out.Number(8664);
#else
    out.Number(0);
#endif
    out.Text(".\r\n");
    // A key missing from the file leaves its value at 0.
    unsigned long total = 0, available = 0, swapTotal = 0, swapFree = 0;
    ForEachLine("/proc/meminfo", [&](const char* line) {
        if (unsigned long v = MeminfoValue(line, "MemTotal:"); v != ~0ul)
            total = v;
        if (unsigned long v = MeminfoValue(line, "MemAvailable:"); v != ~0ul)
            available = v;
        if (unsigned long v = MeminfoValue(line, "SwapTotal:"); v != ~0ul)
            swapTotal = v;
        if (unsigned long v = MeminfoValue(line, "SwapFree:"); v != ~0ul)
            swapFree = v;
    });
    // For example, 8000000 kB total with 2000000 kB available prints 75. A zero total prints 0.
    out.Number(total ? (total - available) * 100 / total : 0), out.Text("% memory in use.\r\n");
    // /proc/meminfo counts kB: shifted right by 10 more gives MBytes.
    out.Number(total >> 10), out.Text(" MBytes physical memory.\r\n");
    out.Number(available >> 10), out.Text(" MBytes physical memory free.\r\n");
    out.Number(swapTotal >> 10), out.Text(" MBytes paging file.\r\n");
    out.Number(swapFree >> 10), out.Text(" MBytes paging file free.\r\n");
}

unsigned long InstructionPointer(const void* context)
{
#if defined(__x86_64__)
    if (context)
        return static_cast<unsigned long>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
#endif
    return 0;
}

void WriteAccessViolation(Out& out, int signalNumber, const siginfo_t* info, const void* context)
{
    // Only memory-access signals that come with signal info get this line.
    if (!info || (signalNumber != SIGSEGV && signalNumber != SIGBUS))
        return;
    bool write = false;
#if defined(__x86_64__)
    // Bit 1 of the page-fault error code says the access was a write.
    if (context)
        write = (static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)context;
#endif
    out.Text(write ? "Write to" : "Read from"), out.Text(" location ");
    // The faulting address is printed as 16 zero-padded hex digits without "0x".
    out.Number(reinterpret_cast<unsigned long>(info->si_addr), 16, 16);
    out.Text(" caused an access violation.\r\n");
}

void WriteRegisters(Out& out, const void* context)
{
    out.Text("\r\nContext:\r\n");
#if defined(__x86_64__)
    if (!context) {
        out.Text("(not available)\r\n");
        return;
    }
    const auto& g = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    struct Row {
        const char* names[3];
        int regs[3];
    };
    // Six rows of three registers, then R15 on its own: 19 values, each printed as 0x and 16 hex
    // digits.
    static constexpr Row kRows[] = {
        {{"RDI:    ", "  RSI: ", "  RAX: "}, {REG_RDI, REG_RSI, REG_RAX}},
        {{"RBX:    ", "  RCX: ", "  RDX: "}, {REG_RBX, REG_RCX, REG_RDX}},
        {{"RIP:    ", "  RBP: ", "  CSGSFS: "}, {REG_RIP, REG_RBP, REG_CSGSFS}},
        {{"EFlags: ", "  RSP: ", "  R8:  "}, {REG_EFL, REG_RSP, REG_R8}},
        {{"R9:     ", "  R10: ", "  R11: "}, {REG_R9, REG_R10, REG_R11}},
        {{"R12:    ", "  R13: ", "  R14: "}, {REG_R12, REG_R13, REG_R14}},
    };
    for (const auto& row : kRows) {
        for (int i = 0; i < 3; ++i) {
            out.Text(row.names[i]);
            out.Hex(static_cast<unsigned long>(g[row.regs[i]]), 16);
        }
        out.Text("\r\n");
    }
    out.Text("R15:    "), out.Hex(static_cast<unsigned long>(g[REG_R15]), 16), out.Text("\r\n");
#else
    (void)context;
    out.Text("(not available)\r\n");
#endif
}

void WriteCodeBytes(Out& out, unsigned long address)
{
    out.Text("\r\nBytes at CS:RIP:\r\n");
    for (int i = 0; i < kCodeBytes; ++i) {
        unsigned char byte = 0;
        iovec local {&byte, 1};
        iovec remote {reinterpret_cast<void*>(address + static_cast<unsigned long>(i)), 1};
        // Reading through the kernel fails cleanly on an unmapped address instead of faulting again.
        if (address && ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == 1) {
            out.Number(byte, 2, 16);
            out.Text(" ");
        } else {
            out.Text("?? ");
        }
    }
}

// ---- module entries: what the file of each mapped ELF module says about itself, read with open,
// fstat and pread into fixed buffers, so that it stays safe inside the handler.

constexpr int kMaxModules = 256;
constexpr std::size_t kHeaderBudget = 64 * 1024;  // per module: headers, notes and section names
constexpr unsigned kNoteBuildId = 3;              // NT_GNU_BUILD_ID
constexpr unsigned kProgramNote = 4;              // PT_NOTE
// Shared by every module's reads. Each ModuleFile starts again at the beginning of the buffer, so
// pointers from one module are invalid once the next module is read.
alignas(8) char g_headers[kHeaderBudget];
// Holds the version section of the module being written; the next module overwrites it.
char g_versionBlock[platform::kVersionBufferSize];

template <typename T>
T Field(const char* p)
{
    // Going through memcpy lets a field be read at any alignment from the byte buffer.
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Reads parts of one module file into the header budget; every offset and size is checked against
// the file and the budget.
class ModuleFile {
public:
    // size is the file size from fstat; no read may go past it.
    ModuleFile(int fd, unsigned long size) : m_fd(fd), m_size(size) {}
    const char* Read(unsigned long offset, unsigned long count)
    {
        // The subtractions cannot wrap: offset is checked against the size first, and count is
        // then checked against what is left. A zero count also fails.
        if (count == 0 || offset > m_size || count > m_size - offset || count > kHeaderBudget - m_used)
            return nullptr;
        char* target = g_headers + m_used;
        if (::pread(m_fd, target, count, static_cast<off_t>(offset)) != static_cast<ssize_t>(count))
            return nullptr;
        // Reads are placed one after another in the budget, so earlier results for the same module
        // stay valid while later ones are read.
        m_used += count;
        return target;
    }
    int Descriptor() const { return m_fd; }
    unsigned long Size() const { return m_size; }

private:
    int m_fd;
    unsigned long m_size;
    std::size_t m_used = 0;
};

struct ModuleFacts {
    unsigned checksum = 0;     // the first 4 bytes of the GNU build-id
    std::size_t versionSize = 0;  // bytes of the version block in g_versionBlock; 0 without one
};

// ELF64, little-endian: the only kind this system builds.
bool IsElfHeader(const char* h)
{
    // A null header, from a failed read, is rejected.
    return h && std::memcmp(h, "\x7f" "ELF", 4) == 0 && h[4] == 2 && h[5] == 1;
}

unsigned BuildIdPrefix(ModuleFile& file, const char* header)
{
    // ELF64 header fields: e_phoff at 0x20, e_phentsize at 0x36 and e_phnum at 0x38. An entry
    // smaller than the 0x38 bytes of an ELF64 program header is rejected.
    const unsigned long phoff = Field<std::uint64_t>(header + 0x20);
    const unsigned entrySize = Field<std::uint16_t>(header + 0x36), count = Field<std::uint16_t>(header + 0x38);
    if (entrySize < 0x38)
        return 0;
    // If the table read fails, the pointer is null and the loop ends at once.
    const char* table = file.Read(phoff, static_cast<unsigned long>(entrySize) * count);
    for (unsigned i = 0; table && i < count; ++i) {
        const char* ph = table + static_cast<std::size_t>(i) * entrySize;
        // Only PT_NOTE segments are searched. p_offset is at 0x08 and p_filesz at 0x20.
        if (Field<std::uint32_t>(ph) != kProgramNote)
            continue;
        const unsigned long size = Field<std::uint64_t>(ph + 0x20);
        const char* notes = file.Read(Field<std::uint64_t>(ph + 0x08), size);
        for (unsigned long pos = 0; notes && pos + 12 <= size;) {
            const unsigned long nameSize = Field<std::uint32_t>(notes + pos), descSize = Field<std::uint32_t>(notes + pos + 4);
            const unsigned type = Field<std::uint32_t>(notes + pos + 8);
            // The name and the descriptor are each padded to four bytes; for example, a 4-byte
            // "GNU" name puts the descriptor at pos + 16.
            const unsigned long name = pos + 12, desc = name + ((nameSize + 3) & ~3ul);
            // A note that would run past the segment ends the search of that segment.
            if (desc > size || descSize > size - desc)
                break;
            if (type == kNoteBuildId && nameSize == 4 && std::memcmp(notes + name, "GNU", 4) == 0 && descSize >= 4) {
                const auto* id = reinterpret_cast<const unsigned char*>(notes + desc);
                // The first four id bytes are read as a big-endian number. A module without a GNU
                // build-id gives 0.
                return static_cast<unsigned>(id[0]) << 24 | static_cast<unsigned>(id[1]) << 16 |
                       static_cast<unsigned>(id[2]) << 8 | id[3];
            }
            pos = desc + ((descSize + 3) & ~3ul);
        }
    }
    return 0;
}

std::size_t ReadVersionBlock(ModuleFile& file, const char* header)
{
    // e_shoff is at 0x28, e_shentsize at 0x3A, e_shnum at 0x3C and e_shstrndx at 0x3E. A short
    // entry or a name index outside the table gives no block.
    const unsigned long shoff = Field<std::uint64_t>(header + 0x28);
    const unsigned entrySize = Field<std::uint16_t>(header + 0x3A), count = Field<std::uint16_t>(header + 0x3C);
    const unsigned namesIndex = Field<std::uint16_t>(header + 0x3E);
    if (entrySize < 0x40 || namesIndex >= count)
        return 0;
    const char* table = file.Read(shoff, static_cast<unsigned long>(entrySize) * count);
    if (!table)
        return 0;
    const char* namesHeader = table + static_cast<std::size_t>(namesIndex) * entrySize;
    const unsigned long namesSize = Field<std::uint64_t>(namesHeader + 0x20);
    const char* names = file.Read(Field<std::uint64_t>(namesHeader + 0x18), namesSize);
    // The terminator is compared too, so a section whose name only begins with the wanted name
    // does not match.
    const std::size_t wanted = std::strlen(platform::kVersionSectionName) + 1;
    for (unsigned i = 0; names && i < count; ++i) {
        const char* sh = table + static_cast<std::size_t>(i) * entrySize;
        // sh_name is an offset into the section-name table; sh_offset is at 0x18 and sh_size at
        // 0x20.
        const unsigned long name = Field<std::uint32_t>(sh);
        if (name > namesSize || namesSize - name < wanted ||
            std::memcmp(names + name, platform::kVersionSectionName, wanted) != 0)
            continue;
        const unsigned long offset = Field<std::uint64_t>(sh + 0x18), size = Field<std::uint64_t>(sh + 0x20);
        // The first section with that name decides: a bad offset or an oversized section returns 0
        // without looking any further.
        if (offset > file.Size() || size > file.Size() - offset || size > platform::kMaxVersionSectionSize)
            return 0;
        // A short read still returns the bytes it got; only an error or an empty read gives 0.
        const std::size_t take = size < sizeof g_versionBlock ? size : sizeof g_versionBlock;
        const ssize_t n = ::pread(file.Descriptor(), g_versionBlock, take, static_cast<off_t>(offset));
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return 0;
}

// The value of "key=value" in the version block: only entries ended by their NUL count.
const char* VersionText(std::size_t size, const char* key)
{
    const std::size_t keyLength = std::strlen(key);
    for (std::size_t pos = 0; pos < size;) {
        const void* end = std::memchr(g_versionBlock + pos, '\0', size - pos);
        if (!end)
            break;
        // For example, with "FileVersion=1.2" and key "FileVersion", length 15 exceeds 11 and the
        // character at 11 is '=', so "1.2" is returned. An entry that has no NUL before the end of
        // the block ends the search.
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - (g_versionBlock + pos));
        if (length > keyLength && std::memcmp(g_versionBlock + pos, key, keyLength) == 0 &&
            g_versionBlock[pos + keyLength] == '=')
            return g_versionBlock + pos + keyLength + 1;
        pos += length + 1;
    }
    return nullptr;
}

// "V 5.2.7" gives 5.2.7.0: the numbers after the first digit, up to four.
void WriteVersionNumbers(Out& out, const char* text)
{
    unsigned long parts[4] = {};
    const char* p = text ? text : "";
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    // A number that is not followed by a dot ends the list, so "1.2a.3" gives 1.2.0.0.
    for (int i = 0; i < 4 && *p >= '0' && *p <= '9'; ++i) {
        while (*p >= '0' && *p <= '9')
            parts[i] = parts[i] * 10 + static_cast<unsigned long>(*p++ - '0');
        if (*p != '.')
            break;
        ++p;
    }
    for (int i = 0; i < 4; ++i) {
        if (i)
            out.Text(".");
        out.Number(parts[i]);
    }
}

void WriteLocalTime(Out& out, long seconds)
{
    // The same split as LocalStamp, applied to a given time. It prints month/day/year, then hour,
    // minute and second zero-padded to two places.
    const long local = seconds + g_utcOffsetSeconds;
    long days = local / 86400, rest = local % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    out.Number(static_cast<unsigned long>(month)), out.Text("/"), out.Number(static_cast<unsigned long>(day));
    out.Text("/"), out.Number(static_cast<unsigned long>(year)), out.Text(" ");
    out.Number(static_cast<unsigned long>(rest / 3600), 2), out.Text(":");
    out.Number(static_cast<unsigned long>(rest % 3600 / 60), 2), out.Text(":");
    out.Number(static_cast<unsigned long>(rest % 60), 2);
}

void WriteModuleDetails(Out& out, const struct stat& st, const ModuleFacts& facts)
{
    out.Text("Checksum:   "), out.Hex(facts.checksum, 8);
    // Only the low 32 bits of the modification time are printed, as 8 hex digits.
    out.Text("  Time Stamp: "), out.Hex(static_cast<unsigned long>(st.st_mtime) & 0xffffffffu, 8), out.Text("\r\n");
    // "%-10d": the size, then blanks up to ten places.
    out.Text("File Size:  ");
    const unsigned long size = static_cast<unsigned long>(st.st_size);
    out.Number(size);
    // For example, size 12345 has 5 digits, so 5 blanks follow it; sizes of ten digits or more get
    // none.
    int digits = 1;
    for (unsigned long v = size; v >= 10; v /= 10)
        ++digits;
    for (; digits < 10; ++digits)
        out.Text(" ");
    out.Text("  File Time:  "), WriteLocalTime(out, st.st_mtime), out.Text("\r\n");
    const std::size_t block = facts.versionSize;
    auto text = [&](const char* key) {
        const char* value = block ? VersionText(block, key) : nullptr;
        // A missing block, a missing key or an empty value prints "Unknown".
        return value && *value ? value : "Unknown";
    };
    out.Text("Version Information:\r\n");
    out.Text("   Company:    "), out.Text(text("CompanyName")), out.Text("\r\n");
    out.Text("   Product:    "), out.Text(text("ProductName")), out.Text("\r\n");
    out.Text("   FileDesc:   "), out.Text(text("FileDescription")), out.Text("\r\n");
    out.Text("   FileVer:    "), WriteVersionNumbers(out, block ? VersionText(block, "FileVersion") : nullptr);
    out.Text("\r\n   ProdVer:    "), WriteVersionNumbers(out, block ? VersionText(block, "ProductVersion") : nullptr);
    out.Text("\r\n");
}

// Opens the module's file when it is a regular ELF file; -1 otherwise. Device files are never opened.
int OpenModule(const char* path, struct stat& st)
{
    // A path under /dev/ is refused before any open, so no device is ever opened.
    if (std::strncmp(path, "/dev/", 5) == 0)
        return -1;
    // O_NONBLOCK keeps open from waiting on a FIFO; fstat then rejects anything that is not a
    // regular file.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Walks /proc/self/maps once. Consecutive mappings of the same file are grouped into one module,
// and each group is written when the next one begins.
void WriteModules(Out& out)
{
    out.Text("\r\n");
    int count = 0;
    char current[512] = {};
    unsigned long base = 0, end = 0;
    auto flush = [&] {
        // Nothing is written for an empty name or once 256 modules have been written. count grows
        // only for files with an ELF header.
        if (!current[0] || count >= kMaxModules)
            return;
        struct stat st {};
        const int fd = OpenModule(current, st);
        if (fd < 0)
            return;
        ModuleFile file(fd, static_cast<unsigned long>(st.st_size));
        // Reads the 64-byte ELF64 header. A shorter file or a non-ELF file is closed without an
        // entry.
        const char* header = file.Read(0, 64);
        if (IsElfHeader(header)) {
            ModuleFacts facts;
            facts.checksum = BuildIdPrefix(file, header);
            facts.versionSize = ReadVersionBlock(file, header);
            out.Text("Module "), out.Number(static_cast<unsigned long>(++count)), out.Text("\r\n");
            out.Text(current), out.Text("\r\n");
            // base is the start of the module's first mapping, and the size runs to the end of its
            // last merged mapping.
            out.Text("Image Base: "), out.Hex(base, 16), out.Text("  Image Size: "), out.Hex(end - base, 8);
            out.Text("\r\n");
            WriteModuleDetails(out, st, facts);
            out.Text("\r\n");
        }
        ::close(fd);
    };
    ForEachLine("/proc/self/maps", [&](const char* line) {
        Mapping m;
        if (!ParseMapping(line, m) || m.path[0] != '/')
            return;
        // A following mapping of the same file that does not start before the current end is
        // merged into this module. Any other file-backed line first writes the previous module.
        if (std::strncmp(current, m.path, sizeof current) == 0 && m.start >= end) {
            end = m.end;
            return;
        }
        flush();
        Copy(current, sizeof current, m.path);
        base = m.start;
        end = m.end;
    });
    // The last module has no following line to trigger it, so it is written here.
    flush();
}

void Handler(int signalNumber, siginfo_t* info, void* context)
{
    // When an earlier report was already written, this writes nothing, but the hook still runs.
    CMiniDump::WriteReport(signalNumber, info, context);
    if (const auto hook = g_afterReport.load())
        hook(signalNumber);
    // Let the system's own handling end the process (and write a core if it is configured to).
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

const char* CMiniDump::Describe(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "an Access Violation";
    case SIGBUS: return "a Datatype Misalignment";
    case SIGILL: return "an Illegal Instruction";
    case SIGFPE: return "an Integer Divide by Zero";
    case SIGABRT: return "a Noncontinuable Exception";
    case SIGTRAP: return "a Breakpoint";
    default: return "an Unknown exception type";
    }
}

const char* CMiniDump::SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "unknown signal";
    }
}

// Must run outside a handler, before any crash: it uses the C library freely to capture everything
// the handler reads later.
void CMiniDump::Install(const std::string& folder, const std::string& ownerName)
{
    Copy(g_folder, sizeof g_folder, folder.c_str());
    Copy(g_owner, sizeof g_owner, ownerName.c_str());
    char exe[kPathMax] = {};
    // readlink does not terminate its result; reading one byte less into a zeroed buffer keeps exe
    // terminated.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    Copy(g_programPath, sizeof g_programPath, n > 0 ? exe : "");
    const char* name = n > 0 ? std::strrchr(exe, '/') : nullptr;
    Copy(g_program, sizeof g_program, name ? name + 1 : "PictureDrop");
    // If getpwuid fails, the user name stays empty and the report prints "Unknown".
    if (const passwd* pw = ::getpwuid(::getuid()))
        Copy(g_userName, sizeof g_userName, pw->pw_name);
    utsname u {};
    if (::uname(&u) == 0) {
        Copy(g_systemName, sizeof g_systemName, u.sysname);
        Copy(g_systemVersion, sizeof g_systemVersion, u.release);
    } else {
        Copy(g_systemName, sizeof g_systemName, "unknown system");
    }
    g_processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The offset in force now is used for every later time stamp.
    g_utcOffsetSeconds = local.tm_gmtoff;
    // The backtrace library loads lazily; load it now, not inside the handler.
    void* frames[2];
    ::backtrace(frames, 2);
    struct sigaction action {};
    action.sa_sigaction = Handler;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action on entry, so a signal raised inside the handler
    // itself ends the process instead of entering it again.
    action.sa_flags = SA_RESETHAND | SA_SIGINFO;
    // Only these five signals are caught; every other signal keeps its current handling.
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::sigaction(sig, &action, nullptr);
}

void CMiniDump::SetAfterReport(AfterReport hook)
{
    // Any thread may set the hook. Handler loads it once per call and skips a null hook.
    g_afterReport = hook;
}

void CMiniDump::SetName(const char* name)
{
    // Applies only to the calling thread; names longer than 63 characters are cut.
    Copy(t_owner, sizeof t_owner, name);
}

// Gives the name a report written at this moment would get. It builds a std::string, so it is for
// use outside the handler.
std::string CMiniDump::ReportPathForNow()
{
    char path[kPathMax + 64];
    BuildReportPath(path, sizeof path, LocalStamp());
    return path;
}

bool CMiniDump::WriteReport(int signalNumber, const siginfo_t* info, const void* context)
{
    // The flag is cleared before anything else, so two threads that fail at the same time cannot
    // both write a report.
    if (!g_reportAllowed.exchange(false))
        return false;
    // One time stamp both names the file and is printed in the system section.
    const Stamp s = LocalStamp();
    char path[kPathMax + 64];
    BuildReportPath(path, sizeof path, s);
    // O_TRUNC replaces a report written in the same second, O_NOFOLLOW refuses a symbolic link at
    // that path, and 0600 limits the file to its owner.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const char* message = "Error creating exception report\r\n";
        // On failure, only this fixed line goes to standard error and nothing else is written.
        [[maybe_unused]] auto n = ::write(STDERR_FILENO, message, std::strlen(message));
        return false;
    }
    Out out {fd};
    const unsigned long ip = InstructionPointer(context);
    out.Text(g_program[0] ? g_program : "PictureDrop");
    out.Text(" caused ");
    out.Text(Describe(signalNumber));
    out.Text(" (0x");
    // The signal number is printed as 8 hex digits; for example, SIGSEGV (11) prints 0000000b.
    out.Number(static_cast<unsigned long>(signalNumber), 8, 16);
    out.Text(") \r\nin module ");
    WriteModuleOf(out, ip);
    out.Text(" at 0033:");
    out.Number(ip, 16, 16);
    out.Text(".\r\n\r\nException handler called in ");
    // A name set for this thread comes first, then the owner name from Install, then the default
    // program name.
    out.Text(t_owner[0] ? t_owner : g_owner[0] ? g_owner : "PictureDrop");
    out.Text(".\r\n");
    WriteSystemSection(out, s);
    WriteAccessViolation(out, signalNumber, info, context);
    WriteRegisters(out, context);
    WriteCodeBytes(out, ip);
    out.Text("\r\n\r\nStack:\r\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // backtrace_symbols_fd writes straight to fd, so pending text must go out first to keep the
    // sections in order.
    out.Flush();
    ::backtrace_symbols_fd(frames, count, fd);
    WriteModules(out);
    out.Text("\r\n===== [end of Errorlog.txt] =====\r\n");
    // Flushed explicitly before close; otherwise the destructor of out would write to a descriptor
    // that is already closed.
    out.Flush();
    ::close(fd);
    return true;
}

void CMiniDump::WriteUnhandledLogLine(int fd, const char* source, int signalNumber)
{
    // A negative descriptor writes nothing.
    if (fd < 0)
        return;
    // The daily log's layout: "DD/MM/YYYY HH:MM:SS.mmm [ERROR]     <source, 10 wide>  text" with CR LF,
    // written with one write() at the end.
    const Stamp s = LocalStamp();
    Out out {fd};
    // Day comes before month here, unlike the month-first date in the report.
    out.Number(static_cast<unsigned long>(s.day), 2), out.Text("/"), out.Number(static_cast<unsigned long>(s.month), 2);
    // Width 2 is only a minimum, so the year prints all four digits.
    out.Text("/"), out.Number(static_cast<unsigned long>(s.year), 2), out.Text(" ");
    out.Number(static_cast<unsigned long>(s.hour), 2), out.Text(":"), out.Number(static_cast<unsigned long>(s.minute), 2);
    out.Text(":"), out.Number(static_cast<unsigned long>(s.second), 2), out.Text(".");
    out.Number(static_cast<unsigned long>(s.millisecond), 3), out.Text(" [ERROR]     ");
    const char* name = source && *source ? source : "PictureDrop";
    // The source is right-aligned in ten columns; for example, "Ftp" gets seven blanks in front.
    // Longer names are not cut.
    for (std::size_t pad = std::strlen(name); pad < 10; ++pad)
        out.Text(" ");
    out.Text(name), out.Text("  Unhandled exception occured: 0x");
    // Uppercase hex without padding; for example, SIGSEGV gives "0xB".
    out.Number(static_cast<unsigned long>(signalNumber), 0, 16, '0', true);
    // The line leaves in one write when out is destroyed at the end of the function, since it
    // stays far below the flush threshold.
    out.Text(" ("), out.Text(SignalName(signalNumber)), out.Text(")\r\n");
}
