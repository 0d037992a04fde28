// Printed slips of a title: PDF file, preview and printing.

#include "boleto/engine/errors.h"
#include "boleto/engine/gui_application.h"
#include "boleto/engine/model.h"
#include "boleto/engine/slip_data.h"
#include "boleto/engine/slip_painter.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace boleto {

namespace {

constexpr int kResolucaoPdf = 1200;

// Characters of nosso número and document number that may enter a file name; anything else (path
// separators, "..", blanks) becomes "_", so the file always lands in the temporary folder.
QString parteDeNomeDeArquivo(const std::string& texto) {
    QString result;
    for (const QChar c : QString::fromStdString(texto))
        result += (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' ? c : QChar('_');
    return result;
}

QString nomeDoArquivo(const TBolTitulo& titulo) {
    const QString agora = QDateTime::currentDateTime().toString("ddMMyyyyhhmmsszzz");
    return QDir(QDir::tempPath())
        .filePath("Tit" + parteDeNomeDeArquivo(titulo.NossoNumero) +
                  parteDeNomeDeArquivo(titulo.NumeroDocumento) + agora + ".pdf");
}

void escreverPdf(const QString& caminho, const DadosBoleto& dados) {
    // The page goes to a side file that replaces the target only when complete: a failure leaves no
    // partial PDF behind.
    const QString parcial = caminho + ".part";
    {
        QPdfWriter pdf(parcial);
        pdf.setResolution(kResolucaoPdf);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(QString::fromStdString(dados.tituloImpressao));
        pdf.setCreator("Varno");
        QPainter painter;
        if (!painter.begin(&pdf)) {
            QFile::remove(parcial);
            throw Erro("Não foi possível criar o arquivo " + caminho.toStdString());
        }
        try {
            desenharBoleto(painter, dados);
        } catch (...) {
            painter.end();
            QFile::remove(parcial);
            throw;
        }
        painter.end();
    }
    QFile::remove(caminho);
    if (!QFile::rename(parcial, caminho)) {
        QFile::remove(parcial);
        throw Erro("Não foi possível gravar o arquivo " + caminho.toStdString());
    }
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
    const QString caminho = nomeDoArquivo(*this);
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
