/*
 * Replays one display page of a document onto a QPainter, converting millimetres to device units
 * as origin plus millimetres times scale. paint walks the page's items in order and draws lines,
 * rectangles, images and check marks at once. Unclipped text is only collected, as glyphs and
 * positions in one pending run per style, and flushRuns draws all of it after the last item, so
 * text lands above shapes whatever the item order. Text that must be clipped is drawn at once with
 * its own clip. Device-sized fonts are cached per font id across pages.
 */
#include "platform/bands/page_painter.h"

#include "platform/bands/units.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>

namespace bands {

PagePainter::PagePainter(QPainter& painter, const Document& document, double pixelsPerMm)
    : m_painter(painter), m_document(document), m_scale(pixelsPerMm) {}

QPointF PagePainter::toDevice(double xMm, double yMm) const {
    // Example: origin (10, 20), scale 4 and (5, 7) mm give (30, 48) device units.
    return m_origin + QPointF(xMm * m_scale, yMm * m_scale);
}

QRectF PagePainter::toDevice(const DisplayItem& item) const {
    return QRectF(toDevice(item.x, item.y), QSizeF(item.w * m_scale, item.h * m_scale));
}

double PagePainter::alignedStart(const DisplayItem& item, double textWidth) {
    // Example: x 10, width 50 and a 20 mm text start the text at 40 when right-aligned and at 25
    // when centred.
    switch (alignmentOf(item.flags)) {
    case Align::Right:
        return item.x + item.w - textWidth;
    case Align::Center:
        return item.x + (item.w - textWidth) / 2;
    case Align::Left:
        break;
    }
    return item.x;
}

QRawFont PagePainter::deviceFont(std::uint16_t fontId) {
    // The cache grows on demand. A default QRawFont is invalid, and that marks a slot not yet
    // filled.
    if (m_deviceFonts.size() <= fontId)
        m_deviceFonts.resize(fontId + 1u);
    QRawFont& font = m_deviceFonts[fontId];
    if (!font.isValid()) {
        const FontMetrics& metrics = m_document.font(fontId);
        font = metrics.rawFont();
        // The pixel size is the font's em in device units, so the glyph positions taken from
        // millimetre advances match the glyphs drawn.
        font.setPixelSize(pointsToMm(metrics.fontSpec().pointSize) * m_scale);
    }
    return font;
}

void PagePainter::addGlyphs(PendingRun& run, const FontMetrics& font, QStringView text, double xMm,
                            double baselineMm) {
    // Device positions are rounded to whole device units: shorter output, no visible difference.
    const double baseline = std::round(m_origin.y() + baselineMm * m_scale);
    double x = xMm;
    for (QChar c : text) {
        // Spaces add no glyph but still move the pen by their advance.
        if (!c.isSpace()) {
            run.glyphs.append(font.glyph(c));
            run.positions.append(QPointF(std::round(m_origin.x() + x * m_scale), baseline));
        }
        x += font.advance(c);
    }
}

void PagePainter::drawText(const DisplayItem& item, QStringView text) {
    const double width = item.extra;
    // Clipped text cannot join a shared run, because each clipped text needs its own clip
    // rectangle.
    if (isClipped(item.flags, width, item.w)) {
        drawClippedText(item, text, width);
        return;
    }
    const Style& style = m_document.style(item.style);
    // Runs are indexed by style id and persist across paint calls; flushRuns empties them at each
    // page end.
    if (m_runs.size() <= item.style)
        m_runs.resize(item.style + 1u);
    const FontMetrics& font = m_document.font(style.font);
    // The baseline sits one ascent below the item's top; the measured width, kept in extra, picks
    // the start.
    addGlyphs(m_runs[item.style], font, text, alignedStart(item, width), item.y + font.ascent());
}

void PagePainter::drawClippedText(const DisplayItem& item, QStringView text, double textWidth) {
    const Style& style = m_document.style(item.style);
    const FontMetrics& font = m_document.font(style.font);
    PendingRun run;
    addGlyphs(run, font, text, alignedStart(item, textWidth), item.y + font.ascent());
    QGlyphRun glyphs;
    glyphs.setRawFont(deviceFont(style.font));
    glyphs.setGlyphIndexes(run.glyphs);
    glyphs.setPositions(run.positions);
    // The save and restore confine the clip and pen to this one text.
    m_painter.save();
    // The clip is at least one line tall, so an item shorter than the font's line spacing does not
    // cut off its glyphs.
    const double height = std::max<double>(item.h, font.lineSpacing());
    m_painter.setClipRect(QRectF(toDevice(item.x, item.y), QSizeF(item.w * m_scale, height * m_scale)),
                          Qt::IntersectClip);
    m_painter.setPen(QColor::fromRgba(style.colour));
    m_painter.drawGlyphRun(QPointF(), glyphs);
    m_painter.restore();
}

void PagePainter::flushRuns() {
    for (std::size_t styleId = 0; styleId < m_runs.size(); ++styleId) {
        PendingRun& run = m_runs[styleId];
        if (run.glyphs.isEmpty())
            continue;
        const Style& style = m_document.style(std::uint16_t(styleId));
        QGlyphRun glyphs;
        glyphs.setRawFont(deviceFont(style.font));
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        m_painter.setPen(QColor::fromRgba(style.colour));
        m_painter.drawGlyphRun(QPointF(), glyphs);
        // Clearing rather than discarding lets the next page reuse the lists.
        run.glyphs.clear();
        run.positions.clear();
    }
}

void PagePainter::paint(int pageIndex, QPointF origin) {
    m_origin = origin;
    // The save and restore keep the pen and brush set here from leaking to the caller.
    m_painter.save();
    const DisplayPage& page = m_document.page(pageIndex);
    for (const DisplayItem& item : page.items) {
        const Style& style = m_document.style(item.style);
        switch (item.kind) {
        case ItemKind::Text:
            drawText(item, page.text(item));
            break;
        case ItemKind::PageText: {
            // Page texts depend on the page index and total, so they are resolved and measured
            // only now. The width goes into extra because drawText reads the text's width from
            // there.
            const QString text = m_document.pageText(PageText(item.ref), pageIndex);
            DisplayItem measured = item;
            measured.extra = float(m_document.font(style.font).width(text));
            drawText(measured, text);
            break;
        }
        case ItemKind::Line:
            // The weight, in mm, is scaled to device units but never drawn thinner than 1 device
            // unit.
            m_painter.setPen(QPen(QColor::fromRgba(style.colour), std::max(item.extra * m_scale, 1.0)));
            m_painter.drawLine(toDevice(item.x, item.y), toDevice(item.x + item.w, item.y + item.h));
            break;
        case ItemKind::Rect:
            m_painter.fillRect(toDevice(item), QColor::fromRgba(style.fill));
            // Only a positive weight draws an outline; a Shape without one prints as a plain fill.
            if (item.extra > 0) {
                m_painter.setPen(QPen(QColor::fromRgba(style.colour), std::max(item.extra * m_scale, 1.0)));
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(toDevice(item));
            }
            break;
        case ItemKind::Image:
            m_painter.drawImage(toDevice(item), m_document.image(item.ref));
            break;
        case ItemKind::CheckMark: {
            const QRectF box = toDevice(item);
            m_painter.setPen(QPen(QColor::fromRgba(style.colour), std::max(item.extra * m_scale, 1.0)));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(box);
            // Any nonzero flag means checked and adds the two diagonals of the X.
            if (item.flags != 0) {
                m_painter.drawLine(box.topLeft(), box.bottomRight());
                m_painter.drawLine(box.topRight(), box.bottomLeft());
            }
            break;
        }
        }
    }
    // Pending text is drawn only here, after every other item of the page.
    flushRuns();
    m_painter.restore();
}

} // namespace bands
