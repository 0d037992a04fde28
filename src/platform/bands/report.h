#pragma once

#include "platform/bands/band.h"
#include "platform/bands/data_source.h"
#include "platform/bands/devices.h"
#include "platform/bands/report_error.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

#include <deque>
#include <functional>

namespace bands {

class Document;

// Paper and margins in millimetres. The paper size is given upright; landscape turns it.
struct PageSetup {
    QSizeF paper{210, 297};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};

    QSizeF orientedPaper() const;
    QRectF printableRect() const;
};

// Names of the output devices a report can print to.
inline const QString kScreenDevice = QStringLiteral("Screen");
inline const QString kPrinterDevice = QStringLiteral("Printer");
inline const QString kPdfFileDevice = QStringLiteral("PDFFile");

// A band report: page header, nested groups, detail, summary and page footer, fed row by row from a data
// source. print() sends it to the device it is set to.
class Report {
public:
    explicit Report(QString documentName = QStringLiteral("Relatório"));
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }
    const QString& documentName() const { return documentName_; }
    void setDocumentName(QString name) { documentName_ = std::move(name); }

    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }
    // Adds a group inside the groups added before it.
    Group& addGroup(const QString& name, const QString& breakField);
    std::deque<Group>& groups() { return groups_; }
    Group& group(const QString& name);

    // The element called `name` in any band; ReportError when there is none or it is of another type.
    Element& findElement(const QString& name);
    template <typename T> T& element(const QString& name) {
        auto* typed = dynamic_cast<T*>(&findElement(name));
        if (!typed)
            throw ReportError(QStringLiteral("Elemento %1 de outro tipo").arg(name));
        return *typed;
    }
    // Every band, in print order of their definitions: page header, group headers, detail, group footers
    // from the innermost out, summary, page footer.
    std::vector<Band*> bands();

    DataSource* dataSource() const { return dataSource_; }
    void setDataSource(DataSource* source) { dataSource_ = source; }
    void setBeforePrint(std::function<void()> handler) { beforePrint_ = std::move(handler); }
    void runBeforePrint() const {
        if (beforePrint_)
            beforePrint_();
    }
    // Told the number of pages laid out so far, after each page a run completes.
    void setPageMadeHandler(std::function<void(int pages)> handler) { pageMade_ = std::move(handler); }
    void notifyPageMade(int pages) const {
        if (pageMade_)
            pageMade_(pages);
    }

    const QString& deviceType() const { return deviceType_; }
    // One of kScreenDevice, kPrinterDevice, kPdfFileDevice; anything else is refused.
    void setDeviceType(const QString& device);
    const QString& outputFileName() const { return outputFileName_; }
    void setOutputFileName(QString fileName) { outputFileName_ = std::move(fileName); }
    bool showPrintDialog() const { return showPrintDialog_; }
    void setShowPrintDialog(bool show) { showPrintDialog_ = show; }
    // What "Printer" does with the produced document: the system's printer (printDocument) unless
    // replaced, e.g. by a print spooler of the application or a test.
    void setPrintRoutine(PrintRoutine routine) { printRoutine_ = std::move(routine); }

    // Produces the report and sends it to its device: the engine's preview window for "Screen", the
    // print routine for "Printer" (with the print dialog when asked), the output file for "PDFFile".
    void print();

private:
    PageSetup pageSetup_;
    QString documentName_;
    Band pageHeader_{BandKind::PageHeader, 0};
    Band detail_{BandKind::Detail, 0};
    Band summary_{BandKind::Summary, 0};
    Band pageFooter_{BandKind::PageFooter, 0};
    std::deque<Group> groups_;
    DataSource* dataSource_ = nullptr;
    std::function<void()> beforePrint_;
    std::function<void(int)> pageMade_;
    QString deviceType_ = kScreenDevice;
    QString outputFileName_;
    bool showPrintDialog_ = true;
    PrintRoutine printRoutine_ = &printDocument;
};

} // namespace bands
