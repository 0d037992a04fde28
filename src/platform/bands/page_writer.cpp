/*
 * Turns the drawing calls of band elements into compact items on the page being built. Fonts,
 * styles and images are interned in the Document so that each item holds only small ids. Text
 * characters go into the page's shared text buffer, and the item keeps their offset and length.
 * The item's last number carries what its kind needs: a measured text width, a pen width or an
 * outline width.
 */
#include "platform/bands/page_writer.h"

namespace bands {

namespace {

// Packs the alignment value and the overflow flag into the one flags byte of a text item.
std::uint8_t textFlags(Align align, bool overflows) {
    return std::uint8_t(std::uint8_t(align) | (overflows ? kTextOverflows : 0));
}

} // namespace

void PageWriter::append(ItemKind kind, std::uint8_t flags, const Style& style, std::uint32_t ref,
                        std::uint32_t length, const QRectF& box, double extra) {
    // Geometry is narrowed to float here; every caller passes its kind-specific value through
    // `extra`.
    m_page.items.push_back(DisplayItem{kind, flags, m_document.styleId(style), ref, length, float(box.x()),
                                       float(box.y()), float(box.width()), float(box.height()),
                                       float(extra)});
}

void PageWriter::text(const FontSpec& font, QColor colour, Align align, bool overflows, const QRectF& box,
                      QStringView text) {
    // An empty text adds no item at all, so nothing is measured and no style or font id is
    // interned for it.
    if (text.isEmpty())
        return;
    const std::uint16_t fontId = m_document.fontId(font);
    // The width is measured once, while the text is added, so that writers reading the page can
    // align and clip without measuring again.
    const double width = m_document.font(fontId).width(text);
    const auto offset = std::uint32_t(m_page.texts.size());
    // The characters are stored as UTF-16 units, and `offset` is where they start in the page's
    // buffer.
    m_page.texts.append(reinterpret_cast<const char16_t*>(text.data()), std::size_t(text.size()));
    append(ItemKind::Text, textFlags(align, overflows), Style{fontId, colour.rgba(), 0}, offset,
           std::uint32_t(text.size()), box, width);
}

void PageWriter::pageText(const FontSpec& font, QColor colour, Align align, bool overflows, const QRectF& box,
                          PageText kind) {
    // The content depends on page numbers, so it is not stored or measured now: `ref` holds the
    // PageText kind, and the length and width stay 0.
    append(ItemKind::PageText, textFlags(align, overflows), Style{m_document.fontId(font), colour.rgba(), 0},
           std::uint32_t(kind), 0, box, 0);
}

void PageWriter::line(QPointF from, QPointF to, double widthMm, QColor colour) {
    // QRectF(from, to) keeps the direction of the line: width and height are `to` minus `from` and
    // may be negative, and a line is drawn from (x, y) to (x + w, y + h).
    append(ItemKind::Line, 0, Style{0, colour.rgba(), 0}, 0, 0, QRectF(from, to), widthMm);
}

void PageWriter::rect(const QRectF& box, QColor fill, QColor outline, double outlineWidthMm) {
    // The outline goes in the style's colour and the fill in its fill.
    append(ItemKind::Rect, 0, Style{0, outline.rgba(), fill.rgba()}, 0, 0, box, outlineWidthMm);
}

void PageWriter::image(const QRectF& box, const QImage& image) {
    if (image.isNull())
        return;
    // A null image adds nothing; otherwise `ref` is the document's id for the image.
    append(ItemKind::Image, 0, Style{}, m_document.imageId(image), 0, box, 0);
}

void PageWriter::checkMark(const QRectF& box, bool checked, double penWidthMm) {
    // The flags byte is 1 for a checked box and 0 for an empty one.
    append(ItemKind::CheckMark, checked ? 1 : 0, Style{}, 0, 0, box, penWidthMm);
}

} // namespace bands
