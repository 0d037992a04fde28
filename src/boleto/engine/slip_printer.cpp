// Printed slips of a title: PDF file, preview and printing.

#include "boleto/engine/errors.h"
#include "boleto/engine/gui_application.h"
#include "boleto/engine/model.h"
#include "boleto/engine/slip_data.h"
#include "boleto/engine/slip_file.h"
#include "boleto/engine/slip_painter.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace boleto {

namespace {

// At this resolution Page's scale is about 47.24 pixels per millimetre.
constexpr int kPdfResolution = 1200;

// Writes the page to the reserved file through a side file that replaces it only when complete: a
// failure leaves no partial PDF behind, and no file at all.
void writePdf(const QString& caminho, const SlipData& dados) {
    // QSaveFile writes to a side file and replaces caminho only on commit.
    QSaveFile arquivo(caminho);
    // Cancels the side file, removes the empty file reserveSlipFile created, and builds the error;
    // the caller decides whether to throw it.
    const auto falhar = [&](const char* acao) {
        arquivo.cancelWriting();
        QFile::remove(caminho);
        return Error(std::string("Não foi possível ") + acao + " o arquivo " + caminho.toStdString());
    };
    if (!arquivo.open(QIODevice::WriteOnly))
        throw falhar("criar");
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(kPdfResolution);
        // Zero margins put Page's coordinate origin at the paper's corner.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(QString::fromStdString(dados.tituloImpressao));
        pdf.setCreator("Varno");
        QPainter painter;
        if (!painter.begin(&pdf))
            throw falhar("criar");
        // If painting throws, the painter is ended before the file is discarded, and then the
        // original exception is rethrown rather than a file error.
        try {
            paintSlip(painter, dados);
        } catch (...) {
            painter.end();
            falhar("gravar");
            throw;
        }
        painter.end();
    }
    // A failed commit also removes the reserved file, so no empty file stays behind.
    if (!arquivo.commit())
        throw falhar("gravar");
}

void preparePrinter(QPrinter& printer, const SlipData& dados) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // With setFullPage the origin is the paper's corner, so printed output matches the zero-margin
    // PDF.
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(dados.tituloImpressao));
}

void printOn(QPrinter& printer, const SlipData& dados) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("Não foi possível iniciar a impressão do boleto");
    paintSlip(painter, dados);
    painter.end();
}

void showPreview(const SlipData& dados) {
    // Throws when the running application is a QCoreApplication without widgets, since the dialog
    // needs one.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Error("A visualização do boleto precisa de uma aplicação com janelas");
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, dados);
    QPrintPreviewDialog dialogo(&printer);
    dialogo.setWindowTitle(QString::fromStdString(dados.tituloImpressao));
    // The dialog may request painting more than once, for instance on a page setup change, and
    // each request repaints through printOn. dados stays valid because exec blocks until the
    // dialog closes.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested,
                     [&dados](QPrinter* destino) { printOn(*destino, dados); });
    dialogo.exec();
}

void printSlip(const SlipData& dados, const QString& nomeImpressora) {
    QPrinter printer(QPrinter::HighResolution);
    // An empty name leaves the printer set to the system default.
    if (!nomeImpressora.isEmpty())
        printer.setPrinterName(nomeImpressora);
    preparePrinter(printer, dados);
    printOn(printer, dados);
}

// The first installed printer whose name contains "PDF", in any letter case.
QString pdfPrinterName() {
    for (const QString& nome : QPrinterInfo::availablePrinterNames())
        if (nome.contains("PDF", Qt::CaseInsensitive))
            return nome;
    return {};
}

} // namespace

// The PDF is always written first. Then "I" prints and "V" previews; any other Operacao only
// writes the file. When printing, OrigemGeracao "A" uses the default printer; otherwise the first
// PDF printer is used, or the default when none exists. Returns the PDF path.
std::string TBolTitulo::GerarPDF(const std::string& Operacao, const std::string& OrigemGeracao,
                                 const std::string& MensagemInstrucao) {
    ensureGuiApplication();
    SlipData dados = fillSlip(*this);
    // A non-empty message replaces all the instructions with this single line, in the PDF and in
    // any print or preview.
    if (!MensagemInstrucao.empty())
        dados.instrucoes = {MensagemInstrucao};
    const QString caminho = reserveSlipFile(*this, QDateTime::currentDateTime());
    writePdf(caminho, dados);
    if (Operacao == "I")
        printSlip(dados, OrigemGeracao == "A" ? QString() : pdfPrinterName());
    else if (Operacao == "V")
        showPreview(dados);
    return caminho.toStdString();
}

void TBolTitulo::Visualizar() {
    ensureGuiApplication();
    showPreview(fillSlip(*this));
}

void TBolTitulo::Imprimir() {
    ensureGuiApplication();
    printSlip(fillSlip(*this), QString());
}

} // namespace boleto
