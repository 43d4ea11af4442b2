/*
 * Caches unantialiased fonts by family and pixel size, and for each font the glyph runs of
 * single-line texts laid out with their baseline at y = 0. Both caches are bounded by clearing.
 * Too many fonts empties everything, and too many texts across all fonts empties every font's runs
 * but keeps the fonts.
 */
#include "imagetransfer/viewer/GlyphCache.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

CGlyphCache::CFont& CGlyphCache::Font(const std::string& family, int pixels)
{
    // Indexing inserts an empty entry first, so the size check counts the new key. After the
    // clear, the recursive call finds room and recurses only once.
    auto& cached = m_fonts[{family, pixels}];
    if (!cached) {
        if (m_fonts.size() > kMaxFonts) {
            m_fonts.clear();
            m_nTexts = 0;
            return Font(family, pixels);
        }
        cached = std::make_unique<CFont>();
        cached->font = QFont(QString::fromStdString(family));
        cached->font.setPixelSize(pixels);
        cached->font.setStyleStrategy(QFont::NoAntialias);
        cached->ascent = QFontMetricsF(cached->font).ascent();
    }
    return *cached;
}

bool CGlyphCache::IsPlainLine(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

const QList<QGlyphRun>* CGlyphCache::Runs(CFont& font, const QString& text)
{
    // A text with any control character, such as a tab or newline, gets nullptr and is never
    // cached.
    if (!IsPlainLine(text))
        return nullptr;
    const auto found = font.runs.constFind(text);
    if (found != font.runs.constEnd())
        return &found.value();
    if (m_nTexts >= kMaxTexts) {
        for (auto& [key, other] : m_fonts)
            other->runs.clear();
        m_nTexts = 0;
    }
    // One unwrapped line, its glyphs moved onto the baseline y = 0: the caller adds the font's own
    // ascent, as drawText at a point does (the line's ascent may be a fallback font's, larger).
    QTextLayout layout(text, font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    const double baseline = line.isValid() ? line.ascent() : 0.0;
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= baseline;
        run.setPositions(positions);
    }
    ++m_nTexts;
    return &font.runs.insert(text, std::move(runs)).value();
}
