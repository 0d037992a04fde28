#pragma once

// Internal to the band engine (varno_bands).

#include "platform/bands/document.h"

#include <QPointF>

class QPainter;

namespace bands {

// Draws pages of a document onto any paint device: the viewer's widget, a printer, a PDF writer.
// Text is drawn as glyph runs, one per style and page, so that a page costs few painter calls.
class PagePainter {
public:
    // `pixelsPerMm` is the device scale (resolution and zoom); `origin` is where the paper's corner goes.
    PagePainter(QPainter& painter, const Document& document, double pixelsPerMm);

    void paint(int pageIndex, QPointF origin);

private:
    struct PendingRun {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    QPointF toDevice(double xMm, double yMm) const;
    QRectF toDevice(const DisplayItem& item) const;
    void drawText(const DisplayItem& item, QStringView text);
    void drawClippedText(const DisplayItem& item, QStringView text, double textWidth);
    void addGlyphs(PendingRun& run, const FontMetrics& font, QStringView text, double xMm, double baselineMm);
    void flushRuns();
    QRawFont deviceFont(std::uint16_t fontId);
    static double alignedStart(const DisplayItem& item, double textWidth);

    QPainter& m_painter;
    const Document& m_document;
    double m_scale;
    QPointF m_origin;
    std::vector<PendingRun> m_runs;
    std::vector<QRawFont> m_deviceFonts;
};

} // namespace bands
