#pragma once

#include "platform/bands/document.h"

#include <QColor>
#include <QDateTime>
#include <QRectF>
#include <QVariant>

namespace bands {

// What an element may ask while its band prints: the values of the row the band belongs to and the
// moment the report started.
class PrintContext {
public:
    virtual ~PrintContext() = default;
    virtual QVariant field(int index) const = 0;
    virtual QDateTime printDateTime() const = 0;
};

// Appends drawing instructions to the page being built. Rectangles are in millimetres from the paper's
// corner.
class PageWriter {
public:
    PageWriter(Document& document, DisplayPage& page) : m_document(document), m_page(page) {}

    const FontMetrics& metrics(const FontSpec& font) { return m_document.font(m_document.fontId(font)); }

    // `overflows`: a text wider than its box runs past it instead of being cut at its edge.
    void text(const FontSpec& font, QColor colour, Align align, bool overflows, const QRectF& box,
              QStringView text);
    void pageText(const FontSpec& font, QColor colour, Align align, bool overflows, const QRectF& box,
                  PageText kind);
    void line(QPointF from, QPointF to, double widthMm, QColor colour);
    void rect(const QRectF& box, QColor fill, QColor outline, double outlineWidthMm);
    void image(const QRectF& box, const QImage& image);
    void checkMark(const QRectF& box, bool checked, double penWidthMm);

private:
    void append(ItemKind kind, std::uint8_t flags, const Style& style, std::uint32_t ref,
                std::uint32_t length, const QRectF& box, double extra);

    Document& m_document;
    DisplayPage& m_page;
};

} // namespace bands
