/*
 * Declares a builder that wraps one band by reference and adds elements to it through factory
 * methods, one per element kind, each taking a name and a position in millimetres. The
 * text-bearing factories take a FontSpec, usually made with font(), and derive their height from
 * it. The others take explicit sizes or fixed ones.
 */
#pragma once

#include "platform/bands/band.h"
#include "platform/bands/elements.h"

#include <QString>

namespace varno {

// Places the elements of a report layout in a band, positions in millimetres, in the report's
// conventions: Arial, amounts as "#,0.00;(#,0.00)" right-aligned.
class LayoutBuilder {
public:
    // Holds only a reference, so the band must outlive the builder. Every element created goes
    // into that band.
    explicit LayoutBuilder(bands::Band& band) : m_band(band) {}

    // The family is always Arial; only the size and the bold and italic flags vary.
    static bands::FontSpec font(double points, bool bold = false, bool italic = false);
    // Thousands separators and two decimals, with negatives in parentheses. For example, -1234.5
    // shows as (1,234.50).
    static inline const QString kAmountFormat = QStringLiteral("#,0.00;(#,0.00)");

    bands::Label& label(const QString& name, double left, double top, double width, const QString& caption,
                        const bands::FontSpec& font, bands::Align align = bands::Align::Left);
    bands::DBText& text(const QString& name, double left, double top, double width, const QString& field,
                        const bands::FontSpec& font, bands::Align align = bands::Align::Left);
    bands::DBText& amount(const QString& name, double left, double top, double width, const QString& field,
                          const bands::FontSpec& font);
    bands::DBCalc& sum(const QString& name, double left, double top, double width, const QString& field,
                       const QString& resetGroup, const bands::FontSpec& font);
    bands::Variable& balance(const QString& name, double left, double top, double width,
                             const bands::FontSpec& font);
    bands::Line& rule(const QString& name, double left, double top, double width);
    bands::Shape& bar(const QString& name, double left, double top, double width, double height, QColor fill);
    bands::CheckMark& checkMark(const QString& name, double left, double top);
    bands::Image& image(const QString& name, double left, double top, double width, double height);
    bands::SystemVariable& systemVariable(const QString& name, double left, double top, double width,
                                          bands::SystemVariable::Kind kind, const bands::FontSpec& font);

private:
    // Private because text heights are always derived from the font and never passed in by
    // callers.
    static double lineHeight(const bands::FontSpec& font);
    bands::Band& m_band;
};

} // namespace varno
