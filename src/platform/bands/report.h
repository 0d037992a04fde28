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

    PageSetup& pageSetup() { return m_pageSetup; }
    const PageSetup& pageSetup() const { return m_pageSetup; }
    const QString& documentName() const { return m_documentName; }
    void setDocumentName(QString name) { m_documentName = std::move(name); }

    Band& pageHeader() { return m_pageHeader; }
    Band& detail() { return m_detail; }
    Band& summary() { return m_summary; }
    Band& pageFooter() { return m_pageFooter; }
    // Adds a group inside the groups added before it.
    Group& addGroup(const QString& name, const QString& breakField);
    std::deque<Group>& groups() { return m_groups; }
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

    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source) { m_dataSource = source; }
    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void runBeforePrint() const {
        if (m_beforePrint)
            m_beforePrint();
    }
    // Told the number of pages laid out so far, after each page a run completes.
    void setPageMadeHandler(std::function<void(int pages)> handler) { m_pageMade = std::move(handler); }
    void notifyPageMade(int pages) const {
        if (m_pageMade)
            m_pageMade(pages);
    }

    const QString& deviceType() const { return m_deviceType; }
    // One of kScreenDevice, kPrinterDevice, kPdfFileDevice; anything else is refused.
    void setDeviceType(const QString& device);
    const QString& outputFileName() const { return m_outputFileName; }
    void setOutputFileName(QString fileName) { m_outputFileName = std::move(fileName); }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    // What "Printer" does with the produced document: the system's printer (printDocument) unless
    // replaced, e.g. by a print spooler of the application or a test.
    void setPrintRoutine(PrintRoutine routine) { m_printRoutine = std::move(routine); }

    // Produces the report and sends it to its device: the engine's preview window for "Screen", the
    // print routine for "Printer" (with the print dialog when asked), the output file for "PDFFile".
    void print();

private:
    PageSetup m_pageSetup;
    QString m_documentName;
    Band m_pageHeader{BandKind::PageHeader, 0};
    Band m_detail{BandKind::Detail, 0};
    Band m_summary{BandKind::Summary, 0};
    Band m_pageFooter{BandKind::PageFooter, 0};
    std::deque<Group> m_groups;
    DataSource* m_dataSource = nullptr;
    std::function<void()> m_beforePrint;
    std::function<void(int)> m_pageMade;
    QString m_deviceType = kScreenDevice;
    QString m_outputFileName;
    bool m_showPrintDialog = true;
    PrintRoutine m_printRoutine = &printDocument;
};

} // namespace bands
