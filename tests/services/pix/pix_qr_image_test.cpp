// BR Codes built here, read back by zbarimg from the QR images people get: the image the pix command
// writes and the QR code printed on a bank slip.

#include "../../../tools/varno-host/commands/commands.h"
#include "boleto/engine/banks.h"
#include "platform/pixkit/br_code.h"
#include "services/pix/pix_boleto.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Checks that BR Code texts survive being turned into images. The pix command runs in-process with
// captured output, the PNG it writes is read back by zbarimg, and a bank slip PDF is rasterised
// with pdftoppm so that the QR code printed on it can be read the same way. Resultado carries the
// command's return code with its captured stdout and stderr. executarComando builds argv from the
// owned strings, and lerQrCode strips trailing line breaks so the decoded text compares with the
// printed one. zbarimg and pdftoppm must be on the PATH.
struct Resultado {
    int codigo;
    std::string saida;
    std::string erros;
};

Resultado executarComando(std::vector<std::string> argumentos) {
    // "pix" fills argv[0], so the command sees its arguments from index 1.
    argumentos.insert(argumentos.begin(), "pix");
    std::vector<char*> argv;
    // The pointers refer into argumentos, which is a by-value parameter that outlives the call.
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Both streams are captured before the command runs, so its messages go into Resultado and not
    // to the console.
    const int codigo = varno::host::runPixCommand(static_cast<int>(argv.size()), argv.data());
    const std::string saida = testing::internal::GetCapturedStdout();
    return {codigo, saida, testing::internal::GetCapturedStderr()};
}

std::string semQuebraFinal(std::string texto) {
    // Both LF and CR are stripped, so CRLF endings from either tool compare equal.
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
        texto.pop_back();
    return texto;
}

std::string lerQrCode(const QString& imagem) {
    QProcess zbar;
    // -Sdisable turns every symbology off and the next switch enables QR only. --raw with -Sbinary
    // prints the decoded bytes without a type prefix.
    zbar.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", "-Sbinary", imagem});
    zbar.waitForFinished(60000);
    return semQuebraFinal(zbar.readAllStandardOutput().toStdString());
}

TEST(PixQrImage, CommandImagesDecodeToThePrintedText) {
    QTemporaryDir pasta;
    const std::vector<std::vector<std::string>> pedidos = {
        {"qrcode", "--nome", "Padaria São João", "--cidade", "Belo Horizonte", "--cep", "30130-010",
         "--chave", "+5531987654321", "--valor", "12,34", "--txid", "PEDIDO42", "--info", "Pão e café"},
        {"qrcode", "--nome", "Loja", "--cidade", "Recife", "--location", "https://pix.example.com/qr/v2/abc",
         "--valor", "1.234,50"},
    };
    // Each request is copied, so appending --png leaves the table unchanged. Every pass writes the
    // same qr.png.
    for (std::vector<std::string> pedido : pedidos) {
        const QString png = pasta.filePath("qr.png");
        pedido.insert(pedido.end(), {"--png", png.toStdString()});
        const Resultado r = executarComando(pedido);
        ASSERT_EQ(r.codigo, 0) << r.erros;
        // The command prints the BR Code text, and its final line break is dropped before
        // comparing.
        const std::string texto = semQuebraFinal(r.saida);
        EXPECT_TRUE(pixkit::crcConfere(texto)) << texto;
        EXPECT_EQ(lerQrCode(png), texto);
    }
}

TEST(PixQrImage, RefusedInputPrintsTheClientsMessages) {
    struct Caso {
        std::vector<std::string> argumentos;
        int codigo;
        const char* mensagem;
    };
    // Code 1 carries the client's own validation message, and code 2 is a usage error from the
    // command. A bad amount echoes the given value, and a key together with --location is refused.
    const Caso casos[] = {
        {{"qrcode", "--chave", "fulano@example.com"},
         1,
         "Nome do Recebedor não informado\r\nCidade do Recebedor não informada"},
        {{"qrcode", "--nome", "A", "--cidade", "B", "--chave", "123"}, 1, "Chave Pix inválida"},
        {{"qrcode", "--nome", "A", "--cidade", "B", "--chave", "a@b.com", "--valor", "doze"}, 1, "doze"},
        {{"qrcode", "--nome", "A", "--cidade", "B"}, 2, "informe --chave"},
        {{"qrcode", "--nome", "A", "--cidade", "B", "--chave", "a@b.com", "--location", "x"},
         2,
         "informe --chave"},
        {{"qrcode", "--cor", "azul"}, 2, "opção desconhecida: --cor"},
    };
    for (const Caso& c : casos) {
        const Resultado r = executarComando(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.mensagem;
        EXPECT_NE(r.erros.find(c.mensagem), std::string::npos) << r.erros;
        // No case writes anything to stdout.
        EXPECT_EQ(r.saida, "");
    }
}

TEST(PixQrImage, SlipPrintsTheTitlesQrCode) {
    boleto::registerBanks();
    boleto::TBolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo("341");
    titulo.Cedente.ContaBancaria.CodigoAgencia = "1234";
    titulo.Cedente.ContaBancaria.NumeroConta = "12345";
    titulo.Cedente.ContaBancaria.DigitoConta = "6";
    titulo.Cedente.Nome = "Comércio Varno";
    titulo.Carteira = "109";
    titulo.NossoNumero = "12345678";
    titulo.DataVencimento = boleto::DateTime::fromDate(2026, 3, 10);
    titulo.ValorDocumento = boleto::Currency::fromCents(123456);
    titulo.Sacado.Nome = "Maria Souza";
    // Gerar set to 1 with a stored idLocation and Location asks for a QR code on the slip.
    boleto::TEmissaoQrCode& e = titulo.EmissaoQrCode.edit();
    e.Gerar = 1;
    e.CodigoBanco = 341;
    e.RecebedorNome = "Comércio Varno";
    e.RecebedorCidade = "São Paulo";
    e.idLocation = "55";
    e.Location = "pix.example.com/qr/v2/55";
    const std::string texto = pix::GerarLocationPix(titulo).QrCode; // a stored location: no bank call
    ASSERT_TRUE(pixkit::crcConfere(texto));

    // GerarPDF returns the path of the PDF it wrote.
    const QString pdf = QString::fromStdString(titulo.GerarPDF("", "A", ""));
    QTemporaryDir pasta;
    QProcess pdftoppm;
    // The page is rendered at 200 dpi in grayscale as a single file, which pdftoppm names
    // pagina.pgm.
    pdftoppm.start("pdftoppm", {"-r", "200", "-gray", "-singlefile", pdf, pasta.filePath("pagina")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    EXPECT_EQ(lerQrCode(pasta.filePath("pagina.pgm")), texto);
}

} // namespace
