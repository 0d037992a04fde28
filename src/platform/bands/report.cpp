#include "platform/bands/report.h"

#include "platform/bands/page_producer.h"
#include "platform/bands/pdf_writer.h"
#include "platform/bands/preview_dialog.h"

namespace bands {

QSizeF PageSetup::orientedPaper() const {
    return orientation == QPageLayout::Landscape ? paper.transposed() : paper;
}

QRectF PageSetup::printableRect() const {
    return QRectF(QPointF(0, 0), orientedPaper()).marginsRemoved(margins);
}

Report::Report(QString documentName) : documentName_(std::move(documentName)) {}

Group& Report::addGroup(const QString& name, const QString& breakField) {
    return groups_.emplace_back(name, breakField);
}

Group& Report::group(const QString& name) {
    for (Group& group : groups_) {
        if (group.name().compare(name, Qt::CaseInsensitive) == 0)
            return group;
    }
    throw ReportError(QStringLiteral("Grupo não encontrado: %1").arg(name));
}

std::vector<Band*> Report::bands() {
    std::vector<Band*> all{&pageHeader_};
    for (Group& group : groups_)
        all.push_back(&group.header());
    all.push_back(&detail_);
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group)
        all.push_back(&group->footer());
    all.push_back(&summary_);
    all.push_back(&pageFooter_);
    return all;
}

Element& Report::findElement(const QString& name) {
    for (Band* band : bands()) {
        if (Element* found = band->find(name))
            return *found;
    }
    throw ReportError(QStringLiteral("Elemento não encontrado: %1").arg(name));
}

void Report::setDeviceType(const QString& device) {
    if (device != kScreenDevice && device != kPrinterDevice && device != kPdfFileDevice)
        throw ReportError(QStringLiteral("Dispositivo de saída desconhecido: %1").arg(device));
    deviceType_ = device;
}

void Report::print() {
    if (deviceType_ == kScreenDevice) {
        PreviewDialog preview(*this);
        preview.exec();
        return;
    }
    if (deviceType_ == kPdfFileDevice) {
        if (outputFileName_.isEmpty())
            throw ReportError(QStringLiteral("Nome do arquivo PDF não informado"));
        PageProducer producer(*this);
        producer.produceAll();
        writePdfFile(*producer.document(), outputFileName_);
        return;
    }
    PageProducer producer(*this);
    producer.produceAll();
    printRoutine_(*producer.document(), showPrintDialog_);
}

} // namespace bands
