#pragma once

#include "platform/bands/page_writer.h"
#include "platform/bands/value_format.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace bands {

class FieldBinder;

// Something printed in a band, placed in millimetres from the band's top-left corner.
class Element {
public:
    Element(QString name, const QRectF& geometry) : m_name(std::move(name)), m_geometry(geometry) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const QString& name() const { return m_name; }
    const QRectF& geometry() const { return m_geometry; }
    void setGeometry(const QRectF& geometry) { m_geometry = geometry; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Registers the data fields the element reads, once per run.
    virtual void bindFields(FieldBinder&) {}
    // Prepares the element for the current row; returns how much taller than its geometry it must be.
    virtual double prepare(const PrintContext&, PageWriter&) { return 0; }
    // Writes the element at `origin` (the band's corner on the page), after prepare().
    virtual void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const = 0;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
};

// An element that prints a text: one line clipped to its width, or, with word wrap, as many lines as the
// text needs, growing downwards.
class TextElement : public Element {
public:
    using Element::Element;

    const FontSpec& font() const { return m_font; }
    void setFont(const FontSpec& font) { m_font = font; }
    Align alignment() const { return m_alignment; }
    void setAlignment(Align alignment) { m_alignment = alignment; }
    QColor colour() const { return m_colour; }
    void setColour(QColor colour) { m_colour = colour; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // An auto-sized text is never cut: a longer one runs past its width, away from its alignment.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }

    double prepare(const PrintContext& context, PageWriter& writer) override;
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

    // The text for the current row.
    virtual QString text(const PrintContext& context) const = 0;

private:
    FontSpec m_font;
    Align m_alignment = Align::Left;
    QColor m_colour = Qt::black;
    bool m_wordWrap = false;
    bool m_autoSize = false;
    QStringList m_lines;
    double m_lineSpacing = 0;
};

// Breaks `text` into lines no wider than `width` mm, at spaces where possible; explicit line breaks kept.
QStringList wrapText(const QString& text, const FontMetrics& font, double width);

class Label : public TextElement {
public:
    // Labels size themselves to their caption unless told otherwise.
    Label(QString name, const QRectF& geometry, QString caption = {})
        : TextElement(std::move(name), geometry), m_caption(std::move(caption)) {
        setAutoSize(true);
    }
    const QString& caption() const { return m_caption; }
    void setCaption(QString caption) { m_caption = std::move(caption); }
    QString text(const PrintContext&) const override { return m_caption; }

private:
    QString m_caption;
};

// Base of the elements that print a number with an optional display format.
class FormattedElement : public TextElement {
public:
    using TextElement::TextElement;
    void setDisplayFormat(const QString& pattern) { m_format.emplace(pattern); }
    const NumberFormat* displayFormat() const { return m_format ? &*m_format : nullptr; }

private:
    std::optional<NumberFormat> m_format;
};

// The value of a field of the current row.
class DBText : public FormattedElement {
public:
    DBText(QString name, const QRectF& geometry, QString field)
        : FormattedElement(std::move(name), geometry), m_field(std::move(field)) {}
    const QString& field() const { return m_field; }
    void bindFields(FieldBinder& binder) override;
    QString text(const PrintContext& context) const override;

private:
    QString m_field;
    int m_index = -1;
};

// Running sum of a field over the rows read, held as a currency amount (four decimals, no drift), reset
// when the named group starts; with no group it runs over the whole report.
class DBCalc : public FormattedElement {
public:
    DBCalc(QString name, const QRectF& geometry, QString field, QString resetGroup = {})
        : FormattedElement(std::move(name), geometry), m_field(std::move(field)),
          m_resetGroup(std::move(resetGroup)) {}
    const QString& field() const { return m_field; }
    const QString& resetGroup() const { return m_resetGroup; }
    double value() const { return double(m_sum) / kScale; }

    void bindFields(FieldBinder& binder) override;
    void reset() { m_sum = 0; }
    void accumulate(const PrintContext& context);
    QString text(const PrintContext& context) const override;

private:
    static constexpr double kScale = 10000.0;
    QString m_field;
    QString m_resetGroup;
    int m_index = -1;
    std::int64_t m_sum = 0;
};

// A currency amount set by the layout's handlers; prints zero rather than a blank.
class Variable : public FormattedElement {
public:
    using FormattedElement::FormattedElement;
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    QString text(const PrintContext& context) const override;

private:
    double m_value = 0;
};

// The engine's own texts: print date and time, page number, "Página N de M".
class SystemVariable : public TextElement {
public:
    enum class Kind { PrintDateTime, PrintDate, PageNumber, PageOfPages };

    // Sized to their text, as labels are.
    SystemVariable(QString name, const QRectF& geometry, Kind kind)
        : TextElement(std::move(name), geometry), m_kind(kind) {
        setAutoSize(true);
    }
    Kind kind() const { return m_kind; }
    QString text(const PrintContext& context) const override;
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    Kind m_kind;
};

// A rule along the top edge (horizontal) or the left edge (vertical) of its geometry.
class Line : public Element {
public:
    enum class Orientation { Horizontal, Vertical };

    Line(QString name, const QRectF& geometry, double weightPoints = 0.75,
         Orientation orientation = Orientation::Horizontal)
        : Element(std::move(name), geometry), m_weight(weightPoints), m_orientation(orientation) {}
    void setColour(QColor colour) { m_colour = colour; }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    double m_weight;
    Orientation m_orientation;
    QColor m_colour = Qt::black;
};

// A filled rectangle, with an outline when one is set.
class Shape : public Element {
public:
    Shape(QString name, const QRectF& geometry, QColor fill)
        : Element(std::move(name), geometry), m_fill(fill) {}
    void setFill(QColor fill) { m_fill = fill; }
    void setOutline(QColor colour, double weightPoints) {
        m_outline = colour;
        m_outlineWeight = weightPoints;
    }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    QColor m_fill;
    QColor m_outline = Qt::black;
    double m_outlineWeight = 0;
};

// A picture stretched to its geometry; nothing prints while it is empty.
class Image : public Element {
public:
    using Element::Element;
    const QImage& picture() const { return m_picture; }
    void setPicture(QImage picture) { m_picture = std::move(picture); }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    QImage m_picture;
};

// A box, with an X inside when checked, in black.
class CheckMark : public Element {
public:
    using Element::Element;
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    bool m_checked = false;
};

} // namespace bands
