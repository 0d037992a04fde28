#include "platform/bands/font_metrics.h"

#include "platform/bands/units.h"

#include <QFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace bands {

FontMetrics::FontMetrics(const FontSpec& fontSpec) : spec_(fontSpec) {
    QFont font(fontSpec.family);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setPixelSize(100);
    raw_ = QRawFont::fromFont(font);
    raw_.setPixelSize(fontSpec.pointSize);
    ascent_ = pointsToMm(raw_.ascent());
    lineSpacing_ = pointsToMm(raw_.ascent() + raw_.descent() + raw_.leading());
    // Advances come from the font's own metrics table: no glyph needs to be loaded to measure text.
    horizontalMetrics_ = raw_.fontTable("hmtx");
    const QByteArray header = raw_.fontTable("hhea");
    metricsCount_ = header.size() >= 36 ? qFromBigEndian<quint16>(header.constData() + 34) : 0;
    const QByteArray head = raw_.fontTable("head");
    unitsPerEm_ = head.size() >= 20 ? std::max<int>(1, qFromBigEndian<quint16>(head.constData() + 18)) : 1000;

    std::array<QChar, 256> latin;
    for (int code = 0; code < int(latin.size()); ++code)
        latin[std::size_t(code)] = QChar(code);
    std::array<quint32, 256> glyphs{};
    int count = int(glyphs.size());
    raw_.glyphIndexesForChars(latin.data(), int(latin.size()), glyphs.data(), &count);
    for (std::size_t code = 0; code < latin_.size(); ++code)
        latin_[code] = Glyph{glyphs[code], float(unitsToMm(advanceUnits(glyphs[code])))};
}

double FontMetrics::unitsToMm(int units) const {
    return pointsToMm(spec_.pointSize * units / unitsPerEm_);
}

int FontMetrics::advanceUnits(quint32 glyph) const {
    if (metricsCount_ > 0) {
        const int index = int(std::min<quint32>(glyph, quint32(metricsCount_ - 1)));
        if ((index + 1) * 4 <= horizontalMetrics_.size())
            return qFromBigEndian<quint16>(horizontalMetrics_.constData() + index * 4);
    }
    // Fonts without a metrics table are measured through the font engine.
    QPointF advance;
    raw_.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
    return int(std::lround(advance.x() / spec_.pointSize * unitsPerEm_));
}

FontMetrics::Glyph FontMetrics::load(QChar c) const {
    Glyph glyph;
    int count = 1;
    if (!raw_.glyphIndexesForChars(&c, 1, &glyph.index, &count) || count != 1)
        return glyph;
    glyph.advance = float(unitsToMm(advanceUnits(glyph.index)));
    return glyph;
}

const FontMetrics::Glyph& FontMetrics::glyphOf(QChar c) const {
    if (c.unicode() < latin_.size())
        return latin_[c.unicode()];
    auto found = others_.find(c.unicode());
    if (found == others_.end())
        found = others_.insert(c.unicode(), load(c));
    return *found;
}

double FontMetrics::width(QStringView text) const {
    double total = 0;
    for (QChar c : text)
        total += glyphOf(c).advance;
    return total;
}

} // namespace bands
