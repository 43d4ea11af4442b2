#include "imagetransfer/viewer/NearestScale.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The bit extract of x86-64's BMI2, chosen at run time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define DXP_PACKED_BITS 1
#include <immintrin.h>
#else
#define DXP_PACKED_BITS 0
#endif

namespace {

// The source index under the centre of each target index from first to last (exclusive).
std::vector<int> SourceIndexes(std::int64_t first, std::int64_t last, std::int64_t origin, std::int64_t size, int sourceSize)
{
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(last - first));
    const double step = static_cast<double>(sourceSize) / static_cast<double>(size);
    for (std::int64_t t = first; t < last; ++t) {
        const auto s = static_cast<std::int64_t>((static_cast<double>(t - origin) + 0.5) * step);
        out.push_back(static_cast<int>(std::clamp<std::int64_t>(s, 0, sourceSize - 1)));
    }
    return out;
}

QRgb TableColour(const QList<QRgb>& table, int index)
{
    if (index < table.size())
        return table[index] | 0xFF000000u;
    return index ? 0xFFFFFFFFu : 0xFF000000u;
}

// The two colours of a one-bit image, chosen by the bit without a branch: a scan's bits are noise to
// the branch predictor, and a mispredicted pick cost more than the rest of the pixel.
class CBitColours {
public:
    explicit CBitColours(const QImage& source)
    {
        const QList<QRgb> table = source.colorTable();
        m_colours[0] = TableColour(table, 0);
        m_colours[1] = TableColour(table, 1);
    }
    QRgb Of(unsigned bit) const { return m_colours[bit]; }

private:
    QRgb m_colours[2];
};

// Runs of equal source columns: enlarged pixels are sampled once and filled.
struct CColumnRun {
    int source;
    int length;
};

std::vector<CColumnRun> Runs(const std::vector<int>& xs)
{
    std::vector<CColumnRun> runs;
    for (int x : xs) {
        if (!runs.empty() && runs.back().source == x)
            ++runs.back().length;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

template <class Sample>
void FillRuns(const std::vector<CColumnRun>& runs, QRgb* out, Sample sample)
{
    for (const CColumnRun& run : runs) {
        const QRgb c = sample(run.source);
        if (run.length == 1)
            *out++ = c;
        else
            out = std::fill_n(out, run.length, c);
    }
}

void SampleRuns(const QImage& source, int sy, const std::vector<CColumnRun>& runs, QRgb* out)
{
    const uchar* line = source.constScanLine(sy);
    switch (source.format()) {
    case QImage::Format_Mono: {
        const CBitColours colours(source);
        FillRuns(runs, out, [&](int x) { return colours.Of((line[x >> 3] >> (7 - (x & 7))) & 1); });
        break;
    }
    case QImage::Format_MonoLSB: {
        const CBitColours colours(source);
        FillRuns(runs, out, [&](int x) { return colours.Of((line[x >> 3] >> (x & 7)) & 1); });
        break;
    }
    case QImage::Format_Indexed8: {
        const QList<QRgb> table = source.colorTable();
        FillRuns(runs, out, [&](int x) { return TableColour(table, line[x]); });
        break;
    }
    case QImage::Format_Grayscale8: FillRuns(runs, out, [&](int x) { return qRgb(line[x], line[x], line[x]); }); break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: {
        const auto* px = reinterpret_cast<const QRgb*>(line);
        FillRuns(runs, out, [&](int x) { return px[x] | 0xFF000000u; });
        break;
    }
    default: FillRuns(runs, out, [&](int x) { return source.pixel(x, sy) | 0xFF000000u; }); break;
    }
}

// Where each target column's bit lies in a one-bit row: the byte and the shift that brings the bit
// down, worked out once per drawing instead of once per pixel (a scan's rows are sampled column by
// column, and the arithmetic per pixel cost as much as the store).
struct CBitColumns {
    std::vector<int> byte;
    std::vector<std::uint8_t> shift;

    CBitColumns(const std::vector<int>& xs, bool msbFirst)
    {
        byte.reserve(xs.size());
        shift.reserve(xs.size());
        for (int x : xs) {
            byte.push_back(x >> 3);
            shift.push_back(static_cast<std::uint8_t>(msbFirst ? 7 - (x & 7) : x & 7));
        }
    }
};

void SampleBits(const uchar* line, const CBitColumns& columns, const CBitColours& colours, QRgb* out)
{
    const std::size_t n = columns.byte.size();
    const int* byte = columns.byte.data();
    const std::uint8_t* shift = columns.shift.data();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = colours.Of((line[byte[i]] >> shift[i]) & 1u);
}

// Grey pixels four at a time: the four bytes gathered into one word, each byte widened to a pixel
// (g, g, g) with a full alpha, and one 16-byte store instead of four.
void SampleGrey(const uchar* line, const std::vector<int>& xs, QRgb* out)
{
    const std::size_t n = xs.size();
    const int* x = xs.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t four = std::uint32_t{line[x[i]]} | std::uint32_t{line[x[i + 1]]} << 8 |
                                   std::uint32_t{line[x[i + 2]]} << 16 | std::uint32_t{line[x[i + 3]]} << 24;
        __m128i v = _mm_cvtsi32_si128(static_cast<int>(four));
        v = _mm_unpacklo_epi8(v, v);   // g0 g0 g1 g1 g2 g2 g3 g3
        v = _mm_unpacklo_epi16(v, v);  // g0 g0 g0 g0 g1 ...
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(v, alpha));
    }
#endif
    for (; i < n; ++i)
        out[i] = qRgb(line[x[i]], line[x[i]], line[x[i]]);
}

#if DXP_PACKED_BITS
// One-bit rows reduced, by at most 16: the columns a row needs are taken 64 source bits at a time by
// the processor's bit extract (pext) under a mask per word worked out once, and the packed bits are
// widened 8 pixels a lookup through a table of 256 entries. Per pixel that leaves about the store,
// where picking each bit alone cost three loads and a shift.
class CPackedBitRows {
public:
    // Only for strictly increasing columns (a reduction): each source bit is taken at most once.
    static bool Suits(const QImage& source, const std::vector<int>& xs)
    {
        if (xs.size() < 8 || !__builtin_cpu_supports("bmi2"))
            return false;
        for (std::size_t i = 1; i < xs.size(); ++i)
            if (xs[i] <= xs[i - 1])
                return false;
        // Sparser columns leave most words with a bit or none: picking them alone is then as quick.
        const std::int64_t span = std::int64_t{xs.back()} - xs.front() + 1;
        return span <= 16 * static_cast<std::int64_t>(xs.size()) && source.width() > 0;
    }

    CPackedBitRows(const QImage& source, const std::vector<int>& xs, const CBitColours& colours)
        : m_bMsbFirst(source.format() == QImage::Format_Mono),
          m_nFirstWord(xs.front() / 64),
          m_nRowBytes((source.width() + 7) / 8)
    {
        const int lastWord = xs.back() / 64;
        m_masks.assign(static_cast<std::size_t>(lastWord - m_nFirstWord + 1), 0);
        for (int x : xs) {
            const int bit = m_bMsbFirst ? 63 - x % 64 : x % 64;
            m_masks[static_cast<std::size_t>(x / 64 - m_nFirstWord)] |= std::uint64_t{1} << bit;
        }
        for (std::uint64_t mask : m_masks)
            m_counts.push_back(static_cast<std::uint8_t>(__builtin_popcountll(mask)));
        // Entry v: the 8 pixels of the byte v, the first pixel in bit 7 (in bit 0 for LSB first).
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 8; ++k)
                m_table[v][k] = colours.Of((v >> (m_bMsbFirst ? 7 - k : k)) & 1);
        m_colours[0] = colours.Of(0);
        m_colours[1] = colours.Of(1);
    }

    __attribute__((target("bmi2"))) void Sample(const uchar* line, QRgb* out) const
    {
        unsigned __int128 pending = 0;  // extracted bits not yet drawn (up to 7 + 64)
        int have = 0;
        for (std::size_t k = 0; k < m_masks.size(); ++k) {
            const std::uint64_t bits = _pext_u64(Word(line, m_nFirstWord + static_cast<int>(k)), m_masks[k]);
            const int n = m_counts[k];
            if (m_bMsbFirst)
                pending = pending << n | bits;  // the first pixel highest
            else
                pending |= static_cast<unsigned __int128>(bits) << have;  // the first pixel lowest
            have += n;
            for (; have >= 8; have -= 8, out += 8) {
                const unsigned byte = m_bMsbFirst ? static_cast<unsigned>(pending >> (have - 8)) & 0xFFu
                                                  : static_cast<unsigned>(pending) & 0xFFu;
                if (!m_bMsbFirst)
                    pending >>= 8;
                std::memcpy(out, m_table[byte].data(), sizeof m_table[byte]);
            }
        }
        for (int i = 0; i < have; ++i)
            *out++ = m_colours[(m_bMsbFirst ? pending >> (have - 1 - i) : pending >> i) & 1];
    }

private:
    // The row's 64 bits from byte 8 * index on, as the bit order reads them; none past the row's end.
    std::uint64_t Word(const uchar* line, int index) const
    {
        std::uint64_t word = 0;
        const int first = 8 * index;
        std::memcpy(&word, line + first, static_cast<std::size_t>(std::min(8, m_nRowBytes - first)));
        return m_bMsbFirst ? __builtin_bswap64(word) : word;
    }

    bool m_bMsbFirst;
    int m_nFirstWord;
    int m_nRowBytes;
    std::vector<std::uint64_t> m_masks;
    std::vector<std::uint8_t> m_counts;
    std::array<std::array<QRgb, 8>, 256> m_table{};
    QRgb m_colours[2]{};
};
#endif

// Samples whole rows of one source at the target's columns, with what its format needs prepared once.
class CRowSampler {
public:
    CRowSampler(const QImage& source, const std::vector<int>& xs)
        : m_source(source), m_xs(xs), m_colours(source), m_table(source.colorTable())
    {
        if (source.format() != QImage::Format_Mono && source.format() != QImage::Format_MonoLSB)
            return;
#if DXP_PACKED_BITS
        if (CPackedBitRows::Suits(source, xs)) {
            m_packed = std::make_unique<CPackedBitRows>(source, xs, m_colours);
            return;
        }
#endif
        m_bits = std::make_unique<CBitColumns>(xs, source.format() == QImage::Format_Mono);
    }

    void Sample(int sy, QRgb* out) const
    {
        const uchar* line = m_source.constScanLine(sy);
        const std::size_t n = m_xs.size();
        const int* xs = m_xs.data();
        switch (m_source.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
#if DXP_PACKED_BITS
            if (m_packed) {
                m_packed->Sample(line, out);
                break;
            }
#endif
            SampleBits(line, *m_bits, m_colours, out);
            break;
        case QImage::Format_Indexed8:
            for (std::size_t i = 0; i < n; ++i)
                out[i] = TableColour(m_table, line[xs[i]]);
            break;
        case QImage::Format_Grayscale8: SampleGrey(line, m_xs, out); break;
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: {
            const auto* px = reinterpret_cast<const QRgb*>(line);
            for (std::size_t i = 0; i < n; ++i)
                out[i] = px[xs[i]] | 0xFF000000u;
            break;
        }
        default:
            for (std::size_t i = 0; i < n; ++i)
                out[i] = m_source.pixel(xs[i], sy) | 0xFF000000u;
            break;
        }
    }

private:
    const QImage& m_source;
    const std::vector<int>& m_xs;
    CBitColours m_colours;
    QList<QRgb> m_table;
    std::unique_ptr<CBitColumns> m_bits;
#if DXP_PACKED_BITS
    std::unique_ptr<CPackedBitRows> m_packed;
#endif
};

}  // namespace

void DrawImageNearest(QImage& target, const QImage& source, std::int64_t left, std::int64_t top, std::int64_t width,
                      std::int64_t height)
{
    if (source.isNull() || target.isNull() || width <= 0 || height <= 0)
        return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const std::int64_t x0 = std::max<std::int64_t>(0, left), x1 = std::min<std::int64_t>(target.width(), left + width);
    const std::int64_t y0 = std::max<std::int64_t>(0, top), y1 = std::min<std::int64_t>(target.height(), top + height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::vector<int> xs = SourceIndexes(x0, x1, left, width, source.width());
    const std::vector<int> ys = SourceIndexes(y0, y1, top, height, source.height());
    const std::size_t rowBytes = xs.size() * sizeof(QRgb);
    // Enlarged columns repeat: sample each source pixel once per row when it covers several.
    const std::vector<CColumnRun> runs = width >= 2 * std::int64_t{source.width()} ? Runs(xs) : std::vector<CColumnRun>();
    const CRowSampler sampler(source, xs);
    const QRgb* previous = nullptr;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(static_cast<int>(y0 + static_cast<std::int64_t>(i)))) + x0;
        // Enlarged rows repeat: copy the row above instead of sampling again.
        if (previous && ys[i] == ys[i - 1])
            std::memcpy(out, previous, rowBytes);
        else if (!runs.empty())
            SampleRuns(source, ys[i], runs, out);
        else
            sampler.Sample(ys[i], out);
        previous = out;
    }
}
