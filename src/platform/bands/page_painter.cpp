#include "platform/bands/page_painter.h"

#include "platform/bands/units.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>

namespace bands {

PagePainter::PagePainter(QPainter& painter, const Document& document, double pixelsPerMm)
    : painter_(painter), document_(document), scale_(pixelsPerMm) {}

QPointF PagePainter::toDevice(double xMm, double yMm) const {
    return origin_ + QPointF(xMm * scale_, yMm * scale_);
}

QRectF PagePainter::toDevice(const DisplayItem& item) const {
    return QRectF(toDevice(item.x, item.y), QSizeF(item.w * scale_, item.h * scale_));
}

double PagePainter::alignedStart(const DisplayItem& item, double textWidth) {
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
    if (deviceFonts_.size() <= fontId)
        deviceFonts_.resize(fontId + 1u);
    QRawFont& font = deviceFonts_[fontId];
    if (!font.isValid()) {
        const FontMetrics& metrics = document_.font(fontId);
        font = metrics.rawFont();
        font.setPixelSize(pointsToMm(metrics.fontSpec().pointSize) * scale_);
    }
    return font;
}

void PagePainter::addGlyphs(PendingRun& run, const FontMetrics& font, QStringView text, double xMm,
                            double baselineMm) {
    // Device positions are rounded to whole device units: shorter output, no visible difference.
    const double baseline = std::round(origin_.y() + baselineMm * scale_);
    double x = xMm;
    for (QChar c : text) {
        if (!c.isSpace()) {
            run.glyphs.append(font.glyph(c));
            run.positions.append(QPointF(std::round(origin_.x() + x * scale_), baseline));
        }
        x += font.advance(c);
    }
}

void PagePainter::drawText(const DisplayItem& item, QStringView text) {
    const double width = item.extra;
    if (isClipped(item.flags, width, item.w)) {
        drawClippedText(item, text, width);
        return;
    }
    const Style& style = document_.style(item.style);
    if (runs_.size() <= item.style)
        runs_.resize(item.style + 1u);
    const FontMetrics& font = document_.font(style.font);
    addGlyphs(runs_[item.style], font, text, alignedStart(item, width), item.y + font.ascent());
}

void PagePainter::drawClippedText(const DisplayItem& item, QStringView text, double textWidth) {
    const Style& style = document_.style(item.style);
    const FontMetrics& font = document_.font(style.font);
    PendingRun run;
    addGlyphs(run, font, text, alignedStart(item, textWidth), item.y + font.ascent());
    QGlyphRun glyphs;
    glyphs.setRawFont(deviceFont(style.font));
    glyphs.setGlyphIndexes(run.glyphs);
    glyphs.setPositions(run.positions);
    painter_.save();
    const double height = std::max<double>(item.h, font.lineSpacing());
    painter_.setClipRect(QRectF(toDevice(item.x, item.y), QSizeF(item.w * scale_, height * scale_)),
                         Qt::IntersectClip);
    painter_.setPen(QColor::fromRgba(style.colour));
    painter_.drawGlyphRun(QPointF(), glyphs);
    painter_.restore();
}

void PagePainter::flushRuns() {
    for (std::size_t styleId = 0; styleId < runs_.size(); ++styleId) {
        PendingRun& run = runs_[styleId];
        if (run.glyphs.isEmpty())
            continue;
        const Style& style = document_.style(std::uint16_t(styleId));
        QGlyphRun glyphs;
        glyphs.setRawFont(deviceFont(style.font));
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        painter_.setPen(QColor::fromRgba(style.colour));
        painter_.drawGlyphRun(QPointF(), glyphs);
        run.glyphs.clear();
        run.positions.clear();
    }
}

void PagePainter::paint(int pageIndex, QPointF origin) {
    origin_ = origin;
    painter_.save();
    for (const DisplayItem& item : document_.page(pageIndex).items) {
        const Style& style = document_.style(item.style);
        switch (item.kind) {
        case ItemKind::Text:
            drawText(item, document_.text(item));
            break;
        case ItemKind::PageText: {
            const QString text = document_.pageText(PageText(item.ref), pageIndex);
            DisplayItem measured = item;
            measured.extra = float(document_.font(style.font).width(text));
            drawText(measured, text);
            break;
        }
        case ItemKind::Line:
            painter_.setPen(QPen(QColor::fromRgba(style.colour), std::max(item.extra * scale_, 1.0)));
            painter_.drawLine(toDevice(item.x, item.y), toDevice(item.x + item.w, item.y + item.h));
            break;
        case ItemKind::Rect:
            painter_.fillRect(toDevice(item), QColor::fromRgba(style.fill));
            if (item.extra > 0) {
                painter_.setPen(QPen(QColor::fromRgba(style.colour), std::max(item.extra * scale_, 1.0)));
                painter_.setBrush(Qt::NoBrush);
                painter_.drawRect(toDevice(item));
            }
            break;
        case ItemKind::Image:
            painter_.drawImage(toDevice(item), document_.image(item.ref));
            break;
        case ItemKind::CheckMark: {
            const QRectF box = toDevice(item);
            painter_.setPen(QPen(QColor::fromRgba(style.colour), std::max(item.extra * scale_, 1.0)));
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(box);
            if (item.flags != 0) {
                painter_.drawLine(box.topLeft(), box.bottomRight());
                painter_.drawLine(box.topRight(), box.bottomLeft());
            }
            break;
        }
        }
    }
    flushRuns();
    painter_.restore();
}

} // namespace bands
