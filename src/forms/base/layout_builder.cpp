/*
 * Creates report elements in the builder's band. Each element gets a rectangle in millimetres, and
 * text elements take their height from one line of their font. Every factory returns the new
 * element so that the caller can adjust it further. Amount, sum and balance fields share right
 * alignment and the amount display format.
 */
#include "forms/base/layout_builder.h"

namespace varno {

namespace {
// There are 25.4 mm per inch and 72 points per inch, so one point is about 0.3528 mm.
constexpr double MillimetresPerPoint = 25.4 / 72.0;
}

bands::FontSpec LayoutBuilder::font(double points, bool bold, bool italic) {
    bands::FontSpec fontSpec;
    fontSpec.family = QStringLiteral("Arial");
    fontSpec.pointSize = points;
    fontSpec.bold = bold;
    fontSpec.italic = italic;
    return fontSpec;
}

double LayoutBuilder::lineHeight(const bands::FontSpec& font) {
    // The height is 1.2 lines of the font. A 10-point font gives 10 × 0.3528 × 1.2 ≈ 4.23 mm.
    return font.pointSize * MillimetresPerPoint * 1.2;
}

bands::Label& LayoutBuilder::label(const QString& name, double left, double top, double width,
                                   const QString& caption, const bands::FontSpec& font, bands::Align align) {
    auto& label = m_band.add<bands::Label>(name, QRectF(left, top, width, lineHeight(font)), caption);
    label.setFont(font);
    label.setAlignment(align);
    return label;
}

bands::DBText& LayoutBuilder::text(const QString& name, double left, double top, double width,
                                   const QString& field, const bands::FontSpec& font, bands::Align align) {
    auto& text = m_band.add<bands::DBText>(name, QRectF(left, top, width, lineHeight(font)), field);
    text.setFont(font);
    text.setAlignment(align);
    return text;
}

bands::DBText& LayoutBuilder::amount(const QString& name, double left, double top, double width,
                                     const QString& field, const bands::FontSpec& font) {
    // Built on text so that the rectangle, font and field binding follow the same rules. Only
    // right alignment and the amount format are added.
    auto& amount = text(name, left, top, width, field, font, bands::Align::Right);
    amount.setDisplayFormat(kAmountFormat);
    return amount;
}

bands::DBCalc& LayoutBuilder::sum(const QString& name, double left, double top, double width,
                                  const QString& field, const QString& resetGroup,
                                  const bands::FontSpec& font) {
    // The field and resetGroup go unchanged to the DBCalc element. The height follows the font, as
    // for the text elements.
    auto& sum =
        m_band.add<bands::DBCalc>(name, QRectF(left, top, width, lineHeight(font)), field, resetGroup);
    sum.setFont(font);
    sum.setAlignment(bands::Align::Right);
    sum.setDisplayFormat(kAmountFormat);
    return sum;
}

bands::Variable& LayoutBuilder::balance(const QString& name, double left, double top, double width,
                                        const bands::FontSpec& font) {
    // No field is bound here. Only position, font-derived height, alignment and format are set.
    auto& variable = m_band.add<bands::Variable>(name, QRectF(left, top, width, lineHeight(font)));
    variable.setFont(font);
    variable.setAlignment(bands::Align::Right);
    variable.setDisplayFormat(kAmountFormat);
    return variable;
}

bands::Line& LayoutBuilder::rule(const QString& name, double left, double top, double width) {
    // The height is fixed at 0.3 mm whatever the font, and 0.75 goes to the Line element with the
    // rectangle.
    return m_band.add<bands::Line>(name, QRectF(left, top, width, 0.3), 0.75);
}

bands::Shape& LayoutBuilder::bar(const QString& name, double left, double top, double width, double height,
                                 QColor fill) {
    return m_band.add<bands::Shape>(name, QRectF(left, top, width, height), fill);
}

bands::CheckMark& LayoutBuilder::checkMark(const QString& name, double left, double top) {
    // A fixed 3.4 mm square. No font is involved, so its size does not follow lineHeight.
    return m_band.add<bands::CheckMark>(name, QRectF(left, top, 3.4, 3.4));
}

bands::Image& LayoutBuilder::image(const QString& name, double left, double top, double width,
                                   double height) {
    return m_band.add<bands::Image>(name, QRectF(left, top, width, height));
}

bands::SystemVariable& LayoutBuilder::systemVariable(const QString& name, double left, double top,
                                                     double width, bands::SystemVariable::Kind kind,
                                                     const bands::FontSpec& font) {
    // No alignment is set, so the element keeps the engine's default.
    auto& variable =
        m_band.add<bands::SystemVariable>(name, QRectF(left, top, width, lineHeight(font)), kind);
    variable.setFont(font);
    return variable;
}

} // namespace varno
