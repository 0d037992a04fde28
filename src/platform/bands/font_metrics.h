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

    const FontSpec& fontSpec() const { return spec_; }
    // The font file at a size of one point per pixel; painters set their own pixel size.
    const QRawFont& rawFont() const { return raw_; }

    double ascent() const { return ascent_; }
    double lineSpacing() const { return lineSpacing_; }
    double advance(QChar c) const { return glyphOf(c).advance; }
    quint32 glyph(QChar c) const { return glyphOf(c).index; }
    double width(QStringView text) const;
    // Advance of a glyph in the font's design units, and how many of those make an em.
    int advanceUnits(quint32 glyph) const;
    int unitsPerEm() const { return unitsPerEm_; }

private:
    struct Glyph {
        quint32 index = 0;
        float advance = 0;
    };
    const Glyph& glyphOf(QChar c) const;
    Glyph load(QChar c) const;
    double unitsToMm(int units) const;

    FontSpec spec_;
    QRawFont raw_;
    QByteArray horizontalMetrics_;
    int metricsCount_ = 0;
    int unitsPerEm_ = 1000;
    double ascent_ = 0;
    double lineSpacing_ = 0;
    std::array<Glyph, 256> latin_{};
    mutable QHash<char16_t, Glyph> others_;
};

} // namespace bands
