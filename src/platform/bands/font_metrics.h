#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <array>

namespace bands {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

// Glyphs and advances of one font, in millimetres, taken from the font's design metrics so that a
// layout measured once prints alike on the screen, the printer and in a PDF. Text is set without
// kerning, so a line's width is the sum of its characters' advances.
class FontMetrics {
public:
    explicit FontMetrics(const FontSpec& fontSpec);

    const FontSpec& fontSpec() const { return m_spec; }
    // The font file at a size of one point per pixel; painters set their own pixel size.
    const QRawFont& rawFont() const { return m_raw; }

    double ascent() const { return m_ascent; }
    double lineSpacing() const { return m_lineSpacing; }
    double advance(QChar c) const { return glyphOf(c).advance; }
    quint32 glyph(QChar c) const { return glyphOf(c).index; }
    double width(QStringView text) const;
    // Advance of a glyph in the font's design units, and how many of those make an em.
    int advanceUnits(quint32 glyph) const;
    int unitsPerEm() const { return m_unitsPerEm; }

private:
    struct Glyph {
        quint32 index = 0;
        float advance = 0;
    };
    const Glyph& glyphOf(QChar c) const;
    Glyph load(QChar c) const;
    double unitsToMm(int units) const;

    FontSpec m_spec;
    QRawFont m_raw;
    QByteArray m_horizontalMetrics;
    int m_metricsCount = 0;
    int m_unitsPerEm = 1000;
    double m_ascent = 0;
    double m_lineSpacing = 0;
    std::array<Glyph, 256> m_latin{};
    mutable QHash<char16_t, Glyph> m_others;
};

} // namespace bands
