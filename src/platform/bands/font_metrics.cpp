/*
 * Measures text in millimetres from a font's design metrics, so one layout measures the same on
 * every device. The constructor opens the font, reads its ascent and line spacing, keeps the
 * horizontal metrics table and reads the metric count and units per em, then works out the glyph
 * and advance of codes 0 to 255 up front. Other characters are looked up on first use and kept in
 * a mutable hash, so measuring stays const. A text's width is the plain sum of its characters'
 * advances.
 */
#include "platform/bands/font_metrics.h"

#include "platform/bands/units.h"

#include <QFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace bands {

FontMetrics::FontMetrics(const FontSpec& fontSpec) : m_spec(fontSpec) {
    QFont font(fontSpec.family);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setPixelSize(100);
    m_raw = QRawFont::fromFont(font);
    // With the pixel size equal to the point size, ascent, descent and leading come out in points,
    // which is why pointsToMm converts them.
    m_raw.setPixelSize(fontSpec.pointSize);
    m_ascent = pointsToMm(m_raw.ascent());
    m_lineSpacing = pointsToMm(m_raw.ascent() + m_raw.descent() + m_raw.leading());
    // Advances come from the font's own metrics table: no glyph needs to be loaded to measure text.
    m_horizontalMetrics = m_raw.fontTable("hmtx");
    const QByteArray header = m_raw.fontTable("hhea");
    // A missing or short table leaves the count at 0, and advanceUnits then measures every glyph
    // through the font engine.
    m_metricsCount = header.size() >= 36 ? qFromBigEndian<quint16>(header.constData() + 34) : 0;
    const QByteArray head = m_raw.fontTable("head");
    // The floor of 1 keeps unitsToMm from dividing by zero; a missing table falls back to 1000
    // units per em.
    m_unitsPerEm =
        head.size() >= 20 ? std::max<int>(1, qFromBigEndian<quint16>(head.constData() + 18)) : 1000;

    std::array<QChar, 256> latin;
    for (int code = 0; code < int(latin.size()); ++code)
        latin[std::size_t(code)] = QChar(code);
    std::array<quint32, 256> glyphs{};
    int count = int(glyphs.size());
    m_raw.glyphIndexesForChars(latin.data(), int(latin.size()), glyphs.data(), &count);
    for (std::size_t code = 0; code < m_latin.size(); ++code)
        m_latin[code] = Glyph{glyphs[code], float(unitsToMm(advanceUnits(glyphs[code])))};
}

double FontMetrics::unitsToMm(int units) const {
    // Example: 8 pt, an advance of 1000 units and 2048 units per em give 3.90625 pt, which
    // pointsToMm then converts. pointSize is a double, so the division is not an integer one.
    return pointsToMm(m_spec.pointSize * units / m_unitsPerEm);
}

int FontMetrics::advanceUnits(quint32 glyph) const {
    if (m_metricsCount > 0) {
        // Each table entry is 4 bytes with the advance in its first two. Glyph indexes past the
        // count are clamped to the last entry's advance.
        const int index = int(std::min<quint32>(glyph, quint32(m_metricsCount - 1)));
        // A table shorter than the count claims falls through to the font engine rather than
        // reading past its end.
        if ((index + 1) * 4 <= m_horizontalMetrics.size())
            return qFromBigEndian<quint16>(m_horizontalMetrics.constData() + index * 4);
    }
    // Fonts without a metrics table are measured through the font engine.
    QPointF advance;
    m_raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
    // The engine's advance is in pixels at a pixel size equal to the point size, so dividing by
    // the point size gives ems. Example: 4 px at 8 pt with 2048 units per em gives 1024 units.
    return int(std::lround(advance.x() / m_spec.pointSize * m_unitsPerEm));
}

FontMetrics::Glyph FontMetrics::load(QChar c) const {
    Glyph glyph;
    int count = 1;
    // A character with no glyph keeps index 0 and advance 0, so it adds no width. glyphOf caches
    // the result, so the lookup is not repeated.
    if (!m_raw.glyphIndexesForChars(&c, 1, &glyph.index, &count) || count != 1)
        return glyph;
    glyph.advance = float(unitsToMm(advanceUnits(glyph.index)));
    return glyph;
}

const FontMetrics::Glyph& FontMetrics::glyphOf(QChar c) const {
    if (c.unicode() < m_latin.size())
        return m_latin[c.unicode()];
    auto found = m_others.find(c.unicode());
    if (found == m_others.end())
        found = m_others.insert(c.unicode(), load(c));
    return *found;
}

double FontMetrics::width(QStringView text) const {
    double total = 0;
    for (QChar c : text)
        total += glyphOf(c).advance;
    return total;
}

} // namespace bands
