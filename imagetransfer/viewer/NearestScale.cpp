#include "imagetransfer/viewer/NearestScale.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Samples whole rows of one source at the target's columns, with what its format needs prepared once.
class CRowSampler {
public:
    CRowSampler(const QImage& source, const std::vector<int>& xs)
        : m_source(source), m_xs(xs), m_colours(source), m_table(source.colorTable())
    {
        if (source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB)
            m_bits = std::make_unique<CBitColumns>(xs, source.format() == QImage::Format_Mono);
    }

    void Sample(int sy, QRgb* out) const
    {
        const uchar* line = m_source.constScanLine(sy);
        const std::size_t n = m_xs.size();
        const int* xs = m_xs.data();
        switch (m_source.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: SampleBits(line, *m_bits, m_colours, out); break;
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
