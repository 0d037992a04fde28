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
    Element(QString name, const QRectF& geometry) : name_(std::move(name)), geometry_(geometry) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const QString& name() const { return name_; }
    const QRectF& geometry() const { return geometry_; }
    void setGeometry(const QRectF& geometry) { geometry_ = geometry; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Registers the data fields the element reads, once per run.
    virtual void bindFields(FieldBinder&) {}
    // Prepares the element for the current row; returns how much taller than its geometry it must be.
    virtual double prepare(const PrintContext&, PageWriter&) { return 0; }
    // Writes the element at `origin` (the band's corner on the page), after prepare().
    virtual void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const = 0;

private:
    QString name_;
    QRectF geometry_;
    bool visible_ = true;
};

// An element that prints a text: one line clipped to its width, or, with word wrap, as many lines as the
// text needs, growing downwards.
class TextElement : public Element {
public:
    using Element::Element;

    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font) { font_ = font; }
    Align alignment() const { return alignment_; }
    void setAlignment(Align alignment) { alignment_ = alignment; }
    QColor colour() const { return colour_; }
    void setColour(QColor colour) { colour_ = colour; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap) { wordWrap_ = wrap; }
    // An auto-sized text is never cut: a longer one runs past its width, away from its alignment.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

    double prepare(const PrintContext& context, PageWriter& writer) override;
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

    // The text for the current row.
    virtual QString text(const PrintContext& context) const = 0;

private:
    FontSpec font_;
    Align alignment_ = Align::Left;
    QColor colour_ = Qt::black;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    QStringList lines_;
    double lineSpacing_ = 0;
};

// Breaks `text` into lines no wider than `width` mm, at spaces where possible; explicit line breaks kept.
QStringList wrapText(const QString& text, const FontMetrics& font, double width);

class Label : public TextElement {
public:
    // Labels size themselves to their caption unless told otherwise.
    Label(QString name, const QRectF& geometry, QString caption = {})
        : TextElement(std::move(name), geometry), caption_(std::move(caption)) {
        setAutoSize(true);
    }
    const QString& caption() const { return caption_; }
    void setCaption(QString caption) { caption_ = std::move(caption); }
    QString text(const PrintContext&) const override { return caption_; }

private:
    QString caption_;
};

// Base of the elements that print a number with an optional display format.
class FormattedElement : public TextElement {
public:
    using TextElement::TextElement;
    void setDisplayFormat(const QString& pattern) { format_.emplace(pattern); }
    const NumberFormat* displayFormat() const { return format_ ? &*format_ : nullptr; }

private:
    std::optional<NumberFormat> format_;
};

// The value of a field of the current row.
class DBText : public FormattedElement {
public:
    DBText(QString name, const QRectF& geometry, QString field)
        : FormattedElement(std::move(name), geometry), field_(std::move(field)) {}
    const QString& field() const { return field_; }
    void bindFields(FieldBinder& binder) override;
    QString text(const PrintContext& context) const override;

private:
    QString field_;
    int index_ = -1;
};

// Running sum of a field over the rows read, held as a currency amount (four decimals, no drift), reset
// when the named group starts; with no group it runs over the whole report.
class DBCalc : public FormattedElement {
public:
    DBCalc(QString name, const QRectF& geometry, QString field, QString resetGroup = {})
        : FormattedElement(std::move(name), geometry), field_(std::move(field)),
          resetGroup_(std::move(resetGroup)) {}
    const QString& field() const { return field_; }
    const QString& resetGroup() const { return resetGroup_; }
    double value() const { return double(sum_) / kScale; }

    void bindFields(FieldBinder& binder) override;
    void reset() { sum_ = 0; }
    void accumulate(const PrintContext& context);
    QString text(const PrintContext& context) const override;

private:
    static constexpr double kScale = 10000.0;
    QString field_;
    QString resetGroup_;
    int index_ = -1;
    std::int64_t sum_ = 0;
};

// A currency amount set by the layout's handlers; prints zero rather than a blank.
class Variable : public FormattedElement {
public:
    using FormattedElement::FormattedElement;
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    QString text(const PrintContext& context) const override;

private:
    double value_ = 0;
};

// The engine's own texts: print date and time, page number, "Página N de M".
class SystemVariable : public TextElement {
public:
    enum class Kind { PrintDateTime, PrintDate, PageNumber, PageOfPages };

    // Sized to their text, as labels are.
    SystemVariable(QString name, const QRectF& geometry, Kind kind)
        : TextElement(std::move(name), geometry), kind_(kind) {
        setAutoSize(true);
    }
    Kind kind() const { return kind_; }
    QString text(const PrintContext& context) const override;
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    Kind kind_;
};

// A rule along the top edge (horizontal) or the left edge (vertical) of its geometry.
class Line : public Element {
public:
    enum class Orientation { Horizontal, Vertical };

    Line(QString name, const QRectF& geometry, double weightPoints = 0.75,
         Orientation orientation = Orientation::Horizontal)
        : Element(std::move(name), geometry), weight_(weightPoints), orientation_(orientation) {}
    void setColour(QColor colour) { colour_ = colour; }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    double weight_;
    Orientation orientation_;
    QColor colour_ = Qt::black;
};

// A filled rectangle, with an outline when one is set.
class Shape : public Element {
public:
    Shape(QString name, const QRectF& geometry, QColor fill)
        : Element(std::move(name), geometry), fill_(fill) {}
    void setFill(QColor fill) { fill_ = fill; }
    void setOutline(QColor colour, double weightPoints) {
        outline_ = colour;
        outlineWeight_ = weightPoints;
    }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    QColor fill_;
    QColor outline_ = Qt::black;
    double outlineWeight_ = 0;
};

// A picture stretched to its geometry; nothing prints while it is empty.
class Image : public Element {
public:
    using Element::Element;
    const QImage& picture() const { return picture_; }
    void setPicture(QImage picture) { picture_ = std::move(picture); }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    QImage picture_;
};

// A box, with an X inside when checked, in black.
class CheckMark : public Element {
public:
    using Element::Element;
    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }
    void draw(const PrintContext& context, PageWriter& writer, QPointF origin) const override;

private:
    bool checked_ = false;
};

} // namespace bands
