// Slips written to PDF, read back with tools nobody here wrote: zbarimg for the bar code, pdftotext for
// the texts, qpdf for the file's structure.

#include "boleto/engine/banks.h"
#include "boleto/engine/barcode_image.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/slip_data.h"
#include "boleto/engine/slip_file.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace boleto {
namespace {

using test::sampleTitle;

std::string run(const QString& programa, const QStringList& argumentos) {
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000))
        return "<" + programa.toStdString() + " did not finish>";
    return processo.readAllStandardOutput().toStdString();
}

// The bar codes zbarimg reads from the lower half (the bank's part) of the PDF's first page rendered at
// 300 dpi.
std::string readBarCodes(const QString& pdf, const QTemporaryDir& pasta) {
    const QString prefixo = pasta.filePath("pagina");
    run("pdftoppm",
        {"-r", "300", "-gray", "-singlefile", "-y", "1754", "-H", "1754", "-W", "2480", pdf, prefixo});
    return run("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Si25.enable", prefixo + ".pgm"});
}

std::string withoutLineBreaks(std::string texto) {
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
        texto.pop_back();
    return texto;
}

class BoletoSlipPdfTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { registerBanks(); }
};

TEST_P(BoletoSlipPdfTest, BarCodeDecodesToTheTitleAndTheTextShowsTheDigitableLine) {
    TBolTitulo titulo = test::titleOfBank(GetParam());
    titulo.Instrucoes = {"Não receber após 30 dias do vencimento"};
    const std::string caminho = titulo.GerarPDF("", "A", "");
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(caminho)));
    QTemporaryDir pasta;
    EXPECT_EQ(withoutLineBreaks(readBarCodes(QString::fromStdString(caminho), pasta)), titulo.CodigoBarra());
    const std::string texto = run("pdftotext", {"-layout", QString::fromStdString(caminho), "-"});
    EXPECT_NE(texto.find(titulo.LinhaDigitavel()), std::string::npos) << texto;
    EXPECT_NE(texto.find("MARIA DA CONCEIÇÃO SOUZA"), std::string::npos);
    QFile::remove(QString::fromStdString(caminho));
}

INSTANTIATE_TEST_SUITE_P(AllBanks, BoletoSlipPdfTest,
                         ::testing::Values("001", "004", "021", "033", "094", "104", "133", "212", "224",
                                           "237", "246", "274", "275", "329", "336", "341", "347", "356",
                                           "399", "409", "422", "453", "457", "479", "594", "604", "643",
                                           "653", "707", "745", "748", "756"));

TEST(BoletoSlipPdf, FileNameStaysInTheTemporaryFolderAndTheFileIsAValidPdf) {
    registerBanks();
    TBolTitulo titulo = sampleTitle("341");
    titulo.NumeroDocumento = "../../etc/NF 12";
    const QString caminho = QString::fromStdString(titulo.GerarPDF("", "A", "Pagar somente via Pix"));
    const QFileInfo info(caminho);
    EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith("Tit12345678______etc_NF_12")) << info.fileName().toStdString();
    EXPECT_TRUE(info.fileName().endsWith(".pdf"));
    EXPECT_NE(run("qpdf", {"--check", caminho}).find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string texto = run("pdftotext", {caminho, "-"});
    EXPECT_NE(texto.find("Pagar somente via Pix"), std::string::npos);
    QFile::remove(caminho);
}

// Slips of one title made in the same millisecond (by another process, say) keep their own files.
TEST(BoletoSlipPdf, SlipsMadeInTheSameMillisecondDoNotShareAFile) {
    const TBolTitulo titulo = sampleTitle("341");
    const QDateTime momento = QDateTime::currentDateTime();
    const QString primeiro = reserveSlipFile(titulo, momento);
    const QString segundo = reserveSlipFile(titulo, momento);
    EXPECT_NE(primeiro, segundo);
    EXPECT_TRUE(segundo.endsWith(QFileInfo(primeiro).completeBaseName() + "-2.pdf")) << segundo.toStdString();
    EXPECT_TRUE(QFile::exists(primeiro) && QFile::exists(segundo));
    QFile::remove(primeiro);
    QFile::remove(segundo);
}

TEST(BoletoSlipPdf, PixQrCodeIsPrintedWhenTheTitleHasOne) {
    registerBanks();
    TBolTitulo titulo = sampleTitle("341");
    const std::string pix = "00020101021226850014br.gov.bcb.pix2563pix.example.com/qr/v2/cobv/"
                            "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5905VARNO6009SAO PAULO"
                            "62070503***6304ABCD";
    titulo.QrCodePIX.edit().QrCode = pix;
    const QString caminho = QString::fromStdString(titulo.GerarPDF("", "A", ""));
    QTemporaryDir pasta;
    run("pdftoppm", {"-r", "300", "-png", "-singlefile", caminho, pasta.filePath("pix")});
    const std::string lido =
        run("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", pasta.filePath("pix.png")});
    EXPECT_EQ(withoutLineBreaks(lido), pix);
    QFile::remove(caminho);
}

TEST(BoletoSlipPdf, BadTitlesRaiseTheirMessagesAndWriteNoFile) {
    registerBanks();
    // A temporary folder of its own, so that slips written by tests running alongside do not count.
    QTemporaryDir pasta;
    const QByteArray tmpdirAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toUtf8());
    auto mensagem = [](TBolTitulo titulo) {
        try {
            titulo.GerarPDF("", "A", "");
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    TBolTitulo semNossoNumero = sampleTitle("341");
    semNossoNumero.NossoNumero = "";
    EXPECT_EQ(mensagem(semNossoNumero), "Nosso Número em branco ou Inválido ()!");
    TBolTitulo zerado = sampleTitle("341");
    zerado.NossoNumero = "000";
    EXPECT_EQ(mensagem(zerado), "Nosso Número em branco ou Inválido (000)!");
    TBolTitulo letras = sampleTitle("341");
    letras.NossoNumero = "12A4";
    EXPECT_EQ(mensagem(letras), "'12A4' não é um valor numérico válido para o Nosso Número");
    EXPECT_EQ(mensagem(sampleTitle("998")), "Os boletos para o banco 998 não estão disponíveis");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    if (tmpdirAnterior.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdirAnterior);
}

TEST(BoletoSlipData, LayoutChoiceAndFillingRules) {
    registerBanks();
    TBolTitulo hsbc = sampleTitle("399");
    EXPECT_EQ(chooseLayout(hsbc), SlipLayout::Standard);
    hsbc.CobrancaRegistrada = 0;
    EXPECT_EQ(chooseLayout(hsbc), SlipLayout::Unregistered);
    EXPECT_EQ(chooseLayout(sampleTitle("104")), SlipLayout::Caixa);
    EXPECT_EQ(chooseLayout(sampleTitle("021")), SlipLayout::Banestes);

    TBolTitulo t = sampleTitle("237");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = DateTime::fromDate(2026, 4, 10);
    t.ValorAbatimento = Currency::fromCents(1000);
    t.ValorDesconto = Currency::fromCents(250);
    t.ValorMoraJuros = Currency::fromCents(41);
    t.DataMoraJuros = DateTime::fromDate(2026, 3, 11);
    t.Instrucoes = {"Linha do título"};
    t.AceiteDocumento = adSim;
    t.ValorCobrado = Currency::fromCents(123456);
    t.Cedente.ContaBancaria.BancoCorrespondente = "707";
    const SlipData d = fillSlip(t);
    const std::vector<std::string> esperadas = {
        "Protestar em 10/04/2026",
        "Conceder abatimento de R$ 10,00 para pagamento até 10/03/2026",
        "Conceder desconto de R$ 2,50",
        "Cobrar juros de R$ 0,41 por dia de atraso para pagamento a partir de 11/03/2026",
        "Linha do título",
    };
    EXPECT_EQ(d.instrucoes, esperadas);
    EXPECT_EQ(d.tituloImpressao, " Cobrança - NF-4471  BRADESCO S.A. - Sacado: Maria da Conceição Souza");
    EXPECT_EQ(d.codigoBanco, "237-2");
    EXPECT_EQ(d.aceite, "S");
    EXPECT_EQ(d.valorDescontoAbatimento, "");
    EXPECT_EQ(d.valorCobrado, "1.234,56");
    EXPECT_EQ(d.documentoPagador, "CPF: 123.456.789-09");
    EXPECT_EQ(d.enderecoPagador1, "Rua das Acácias, 145   Apto 32");
    EXPECT_EQ(d.enderecoPagador2, "01415-002    Jardim Paulista    São Paulo    SP");
    EXPECT_EQ(d.beneficiarioFicha, "COMÉRCIO DE PEÇAS VARNO LTDA / BANCO DAYCOVAL S.A");
    EXPECT_EQ(d.tituloInstrucoes, "Instruções (Todas as informações deste bloqueto são de exclusiva "
                                  "responsabilidade do beneficiário.)");
}

TEST(BoletoSlipData, Bank104And021Specifics) {
    registerBanks();
    TBolTitulo caixa = test::titleOfBank("104");
    caixa.Cedente.ContaBancaria.BancoCorrespondente = "320";
    caixa.Cedente.ContaBancaria.BoletoResponsabilidade = "S";
    caixa.Cedente.Endereco = {"Av. Brasil", "500", "", "Centro", "Curitiba", "", "PR", "80010000"};
    const SlipData d = fillSlip(caixa);
    ASSERT_EQ(d.instrucoes.size(), 3u);
    EXPECT_EQ(d.instrucoes[0],
              "Titulo cedido fiduciariamente, não pagar diretamente a COMÉRCIO DE PEÇAS VARNO LTDA");
    EXPECT_EQ(d.instrucoes[1], "COMÉRCIO DE PEÇAS VARNO LTDA CNPJ: 11222333000181");
    EXPECT_EQ(d.instrucoes[2], "Av. Brasil, 500 - 80010000 Centro Curitiba PR");
    EXPECT_EQ(d.tituloInstrucoes, "Instruções (Texto de Responsabilidade do Sacador/Avalista)");

    TBolTitulo banestes = sampleTitle("021");
    banestes.Cedente.ContaBancaria.BancoCorrespondente = "637";
    SlipData b = fillSlip(banestes);
    EXPECT_FALSE(b.linhaDigitavelNoRecibo);
    EXPECT_EQ(b.chaveAsbace, "CHAVE ASBACE: 1234567800000123456402158");
    EXPECT_EQ(b.beneficiarioFicha, "COMÉRCIO DE PEÇAS VARNO LTDA      CNPJ: 11222333000181");
    banestes.Cedente.LinhaDigitavelRecibPagador = "1";
    EXPECT_TRUE(fillSlip(banestes).linhaDigitavelNoRecibo);
}

TEST(BoletoBarCodeImage, NarrowAndWideElements) {
    const auto barras = Interleaved2of5::bars("00");
    // Start (2 bars), the pair "00" (5 bars: narrow, narrow, wide, wide, narrow), stop (2 bars).
    ASSERT_EQ(barras.size(), 9u);
    EXPECT_EQ(barras[4].largura, 3);
    EXPECT_EQ(barras[2].start, 4);
    EXPECT_EQ(Interleaved2of5::widthInUnits(std::string(44, '0')), 405);
    EXPECT_EQ(Interleaved2of5::image("00", 2).height(), 100);
}

// A code that cannot be encoded raises where it would be painted: no slip leaves with "Erro" in place of
// its bar code.
TEST(BoletoBarCodeImage, ACodeWithLettersOrAnOddLengthIsRefusedNotDrawn) {
    for (const char* codigo : {"12A4", "123", ""}) {
        EXPECT_THROW(Interleaved2of5::bars(codigo), Error) << codigo;
        EXPECT_THROW(Interleaved2of5::image(codigo, 2), Error) << codigo;
        QImage pagina(200, 100, QImage::Format_RGB32);
        QPainter painter(&pagina);
        EXPECT_THROW(Interleaved2of5::paint(painter, QRectF(0, 0, 200, 100), codigo), Error) << codigo;
    }
}

} // namespace
} // namespace boleto
