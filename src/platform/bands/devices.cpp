/*
 * Prints a finished document. pageLayoutOf turns its paper size and orientation into a page layout
 * without margins, and printDocument gives that layout to a high-resolution printer, optionally
 * after the print dialog. paintAll then draws each page through one PagePainter, starting a new
 * printer page before every page but the first.
 */
#include "platform/bands/devices.h"

#include "platform/bands/document.h"
#include "platform/bands/page_painter.h"
#include "platform/bands/report_error.h"
#include "platform/bands/units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace bands {

namespace {

QPageLayout pageLayoutOf(const Document& document) {
    QSizeF upright = document.paperSize();
    // In landscape the stored width and height are swapped before building the QPageSize, and the
    // Landscape orientation given to QPageLayout turns the page again.
    if (document.orientation() == QPageLayout::Landscape)
        upright.transpose();
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), document.orientation(),
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintAll(const Document& document, QPainter& painter, QPagedPaintDevice& device, double pixelsPerMm) {
    PagePainter pages(painter, document, pixelsPerMm);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        pages.paint(page, QPointF(0, 0));
    }
}

} // namespace

bool printDocument(const Document& document, bool showPrintDialog) {
    QPrinter printer(QPrinter::HighResolution);
    // Full-page mode with zero margins puts the painter's origin at the paper's corner, where the
    // display items measure their positions from.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document));
    printer.setDocName(document.title());
    if (showPrintDialog) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    // A printer that cannot start painting ends the call with ReportError, not a false return,
    // which is kept for a cancelled dialog.
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão"));
    // The scale is the printer's dots per inch divided by millimetres per inch, which turns the
    // items' millimetres into device pixels.
    paintAll(document, painter, printer, printer.resolution() / kMmPerInch);
    painter.end();
    return true;
}

} // namespace bands
