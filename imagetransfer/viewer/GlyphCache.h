#pragma once
// Fonts and laid-out texts of the diagnostic overlay, kept from one drawing to the next by the thread
// that draws: a camera labels its images with the same few texts in a handful of sizes, and laying a
// text's glyphs out cost more than drawing them. The cache is bounded: past its limits it starts
// afresh. It belongs to one thread.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

class CGlyphCache {
public:
    // Fonts: every size a zoom can give (1 to 4096 pixels) of the one family the overlay uses would be
    // far more than a session meets.
    static constexpr std::size_t kMaxFonts = 64;
    // Texts over all fonts: a tunnel scene labels some hundreds of codes.
    static constexpr std::size_t kMaxTexts = 8192;

    struct CFont {
        QFont font;
        double ascent = 0;
        QHash<QString, QList<QGlyphRun>> runs;  // each text laid out from (0, 0) on its baseline
    };

    CGlyphCache() = default;
    CGlyphCache(const CGlyphCache&) = delete;
    CGlyphCache& operator=(const CGlyphCache&) = delete;

    // The font of the family at the pixel size, unantialiased. The reference holds until the next call.
    CFont& Font(const std::string& family, int pixels);
    // The glyphs of one line of text in the font, placed as drawText at the baseline point (0, 0)
    // places them; null for a text that needs drawText's own handling (a control character, a break).
    const QList<QGlyphRun>* Runs(CFont& font, const QString& text);

    // Whether the glyphs of text can be cached: no character below the space (tabs and breaks move
    // the following glyphs by rules of their own).
    static bool IsPlainLine(const QString& text);

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<CFont>> m_fonts;
    std::size_t m_nTexts = 0;
};
