/*
 * Keeps a report's page setup, bands and groups, and prints it. print() chooses an output by
 * device type. The screen gets a modal preview that produces its own pages. The PDF file receives
 * each page through a page sink as the producer lays it out. The printer gets a document whose
 * pages are kept in a file, handed whole to the print routine.
 */
#include "platform/bands/report.h"

#include "platform/bands/page_producer.h"
#include "platform/bands/pdf_writer.h"
#include "platform/bands/preview_dialog.h"

namespace bands {

QSizeF PageSetup::orientedPaper() const {
    // Landscape swaps width and height: the 210 by 297 default becomes 297 by 210.
    return orientation == QPageLayout::Landscape ? paper.transposed() : paper;
}

QRectF PageSetup::printableRect() const {
    return QRectF(QPointF(0, 0), orientedPaper()).marginsRemoved(margins);
}

Report::Report(QString documentName) : m_documentName(std::move(documentName)) {}

Group& Report::addGroup(const QString& name, const QString& breakField) {
    // A deque keeps references to earlier groups valid when later ones are added, so the returned
    // Group& stays usable.
    return m_groups.emplace_back(name, breakField);
}

Group& Report::group(const QString& name) {
    for (Group& group : m_groups) {
        // Names are compared without case; with duplicate names the group added first wins.
        if (group.name().compare(name, Qt::CaseInsensitive) == 0)
            return group;
    }
    throw ReportError(QStringLiteral("Grupo não encontrado: %1").arg(name));
}

std::vector<Band*> Report::bands() {
    std::vector<Band*> all{&m_pageHeader};
    for (Group& group : m_groups)
        all.push_back(&group.header());
    all.push_back(&m_detail);
    // Reversed so the innermost group's footer comes right after the detail and the outermost one
    // last.
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group)
        all.push_back(&group->footer());
    all.push_back(&m_summary);
    all.push_back(&m_pageFooter);
    return all;
}

Element& Report::findElement(const QString& name) {
    // Bands are searched in print order, so with a name used twice the earlier band's element is
    // returned.
    for (Band* band : bands()) {
        if (Element* found = band->find(name))
            return *found;
    }
    throw ReportError(QStringLiteral("Elemento não encontrado: %1").arg(name));
}

void Report::setDeviceType(const QString& device) {
    if (device != kScreenDevice && device != kPrinterDevice && device != kPdfFileDevice)
        throw ReportError(QStringLiteral("Dispositivo de saída desconhecido: %1").arg(device));
    m_deviceType = device;
}

void Report::print() {
    if (m_deviceType == kScreenDevice) {
        // exec() blocks until the window is closed; the dialog's viewer lays out the pages itself.
        PreviewDialog preview(*this);
        preview.exec();
        return;
    }
    if (m_deviceType == kPdfFileDevice) {
        if (m_outputFileName.isEmpty())
            throw ReportError(QStringLiteral("Nome do arquivo PDF não informado"));
        // Each page is written as it is laid out and then forgotten.
        PageProducer producer(*this);
        // The writer is built on the producer's document before the sink is set, so every page
        // produced reaches addPage in order.
        PdfFileWriter pdf(*producer.document(), m_outputFileName);
        producer.document()->setPageSink(
            [&pdf](int index, const DisplayPage& page) { pdf.addPage(index, page); });
        producer.produceAll();
        // Only after produceAll() is the page count known, which finish() needs for the page tree
        // and the "Página N de M" texts.
        pdf.finish();
        return;
    }
    PageProducer producer(*this);
    // Pages go to a file rather than memory, and the whole document is produced before the print
    // routine sees it.
    producer.document()->keepPagesInFile();
    producer.produceAll();
    m_printRoutine(*producer.document(), m_showPrintDialog);
}

} // namespace bands
