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

constexpr int kResolucaoPdf = 1200;

// Writes the page to the reserved file through a side file that replaces it only when complete: a
// failure leaves no partial PDF behind, and no file at all.
void escreverPdf(const QString& caminho, const DadosBoleto& dados) {
    QSaveFile arquivo(caminho);
    const auto falhar = [&](const char* acao) {
        arquivo.cancelWriting();
        QFile::remove(caminho);
        return Erro(std::string("Não foi possível ") + acao + " o arquivo " + caminho.toStdString());
    };
    if (!arquivo.open(QIODevice::WriteOnly))
        throw falhar("criar");
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(kResolucaoPdf);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(QString::fromStdString(dados.tituloImpressao));
        pdf.setCreator("Varno");
        QPainter painter;
        if (!painter.begin(&pdf))
            throw falhar("criar");
        try {
            desenharBoleto(painter, dados);
        } catch (...) {
            painter.end();
            falhar("gravar");
            throw;
        }
        painter.end();
    }
    if (!arquivo.commit())
        throw falhar("gravar");
}

void prepararImpressora(QPrinter& printer, const DadosBoleto& dados) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(dados.tituloImpressao));
}

void imprimirEm(QPrinter& printer, const DadosBoleto& dados) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw Erro("Não foi possível iniciar a impressão do boleto");
    desenharBoleto(painter, dados);
    painter.end();
}

void visualizar(const DadosBoleto& dados) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Erro("A visualização do boleto precisa de uma aplicação com janelas");
    QPrinter printer(QPrinter::HighResolution);
    prepararImpressora(printer, dados);
    QPrintPreviewDialog dialogo(&printer);
    dialogo.setWindowTitle(QString::fromStdString(dados.tituloImpressao));
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested,
                     [&dados](QPrinter* destino) { imprimirEm(*destino, dados); });
    dialogo.exec();
}

void imprimir(const DadosBoleto& dados, const QString& nomeImpressora) {
    QPrinter printer(QPrinter::HighResolution);
    if (!nomeImpressora.isEmpty())
        printer.setPrinterName(nomeImpressora);
    prepararImpressora(printer, dados);
    imprimirEm(printer, dados);
}

// The first installed printer whose name contains "PDF", in any letter case.
QString impressoraPdf() {
    for (const QString& nome : QPrinterInfo::availablePrinterNames())
        if (nome.contains("PDF", Qt::CaseInsensitive))
            return nome;
    return {};
}

} // namespace

std::string TBolTitulo::GerarPDF(const std::string& Operacao, const std::string& OrigemGeracao,
                                 const std::string& MensagemInstrucao) {
    garantirAplicacaoGrafica();
    DadosBoleto dados = preencherBoleto(*this);
    if (!MensagemInstrucao.empty())
        dados.instrucoes = {MensagemInstrucao};
    const QString caminho = reservarArquivoBoleto(*this, QDateTime::currentDateTime());
    escreverPdf(caminho, dados);
    if (Operacao == "I")
        imprimir(dados, OrigemGeracao == "A" ? QString() : impressoraPdf());
    else if (Operacao == "V")
        visualizar(dados);
    return caminho.toStdString();
}

void TBolTitulo::Visualizar() {
    garantirAplicacaoGrafica();
    visualizar(preencherBoleto(*this));
}

void TBolTitulo::Imprimir() {
    garantirAplicacaoGrafica();
    imprimir(preencherBoleto(*this), QString());
}

} // namespace boleto
