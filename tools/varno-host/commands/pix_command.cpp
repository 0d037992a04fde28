// varno-host pix qrcode: for people who set up Pix. Builds a static BR Code (with --chave) or a dynamic
// one (with --location) through the Pix location client, prints the copy-and-paste text and writes the
// QR image when asked. The client's own messages explain refused input.

#include "commands.h"

#include "boleto/engine/currency.h"
#include "boleto/engine/pix_qr_code.h"
#include "services/pix/pix_cd_loc.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace varno::host {

namespace {

// Exit codes of the command: runPixCommand returns 0 once the text is printed, 1 when building the
// code or writing the image throws, and 2 for any ErroDeUso and also when it is run with no
// arguments at all.
constexpr int kSucesso = 0;
constexpr int kFalha = 1;
constexpr int kUsoIncorreto = 2;

constexpr const char* kUso =
    "uso: varno-host pix qrcode --nome NOME --cidade CIDADE [--cep CEP]\n"
    "         [--chave CHAVE [--valor 12,34] [--txid ID] [--info TEXTO]]   código estático\n"
    "         [--location URL [--txid ID] [--valor 12,34]]                código dinâmico\n"
    "         [--png ARQUIVO]\n"
    "  Imprime o texto \"copia e cola\" do BR Code; com --png grava também a imagem do QR Code.\n"
    "  Informe --chave (chave Pix: CPF, CNPJ, celular +55..., e-mail ou chave aleatória) ou --location\n"
    "  (URL do payload location devolvida pelo PSP), não os dois.\n";

// Separates mistakes in the command line from other failures: the catch in runPixCommand prints
// kUso after its message and returns kUsoIncorreto, while any other std::exception returns kFalha
// with no usage text.
class ErroDeUso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// argv[1] holds the subcommand, so options start at index 2; every option takes exactly one value,
// and an unknown name, a missing value or a repeated option each throws ErroDeUso. Values are not
// inspected here, so "--nome --cidade" stores "--cidade" as the name.
std::map<std::string, std::string> lerOpcoes(int argc, char** argv) {
    static const char* const kConhecidas[] = {"--nome", "--cidade", "--cep",      "--chave", "--valor",
                                              "--txid", "--info",   "--location", "--png"};
    std::map<std::string, std::string> opcoes;
    for (int i = 2; i < argc; ++i) {
        const std::string nome = argv[i];
        if (std::find(std::begin(kConhecidas), std::end(kConhecidas), nome) == std::end(kConhecidas))
            throw ErroDeUso("opção desconhecida: " + nome);
        if (i + 1 >= argc)
            throw ErroDeUso(nome + " precisa de um valor");
        // emplace leaves an existing entry untouched and reports false in .second, which is how a
        // repeated option is caught.
        if (!opcoes.emplace(nome, argv[++i]).second)
            throw ErroDeUso(nome + " informada mais de uma vez");
    }
    return opcoes;
}

// Returns nullopt only when the option was not given; "--txid ''" yields an empty string, not
// nullopt.
std::optional<std::string> valor(const std::map<std::string, std::string>& opcoes, const char* nome) {
    const auto it = opcoes.find(nome);
    return it == opcoes.end() ? std::nullopt : std::optional(it->second);
}

// The QR code in a 600-pixel square with its quiet zone, written as a PNG file.
void gravarImagem(const std::string& texto, const std::string& arquivo) {
    constexpr int kLado = 600;
    QImage imagem(kLado, kLado, QImage::Format_RGB32);
    // Format_RGB32 memory starts uninitialised, so the background is painted white before the code
    // is drawn.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    boleto::paintQrCode(pintor, QRectF(0, 0, kLado, kLado), texto);
    // Painting is ended before the image is saved, so the drawing is complete when it is written.
    pintor.end();
    if (!imagem.save(QString::fromStdString(arquivo), "PNG"))
        throw std::runtime_error("Não foi possível gravar a imagem em " + arquivo +
                                 ": confira a pasta e a permissão de escrita");
}

} // namespace

int runPixCommand(int argc, char** argv) {
    // No arguments prints the usage on stdout and exits 2; "--help" or "-h" prints it and exits 0.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << kUso;
        return argc < 2 ? kUsoIncorreto : kSucesso;
    }
    try {
        if (std::string(argv[1]) != "qrcode")
            throw ErroDeUso("subcomando desconhecido: " + std::string(argv[1]));
        const auto opcoes = lerOpcoes(argc, argv);
        const auto chave = valor(opcoes, "--chave");
        const auto location = valor(opcoes, "--location");
        // Exactly one of the two is required: giving both or neither is rejected the same way.
        if (chave.has_value() == location.has_value())
            throw ErroDeUso("informe --chave (código estático) ou --location (código dinâmico)");
        if (location && valor(opcoes, "--info"))
            throw ErroDeUso("--info vale só para o código estático (--chave)");

        pix::TPixCDLoc cliente;
        // Absent --nome, --cidade and --cep are passed on as empty strings rather than rejected
        // here.
        cliente.Recebedor.setNome(valor(opcoes, "--nome").value_or(""));
        cliente.Recebedor.setCidade(valor(opcoes, "--cidade").value_or(""));
        cliente.Recebedor.setCEP(valor(opcoes, "--cep").value_or(""));
        // Without --valor the amount is 0; the negative check applies only to what Currency::parse
        // returned.
        const pixkit::Valor quantia =
            valor(opcoes, "--valor") ? boleto::Currency::parse(*valor(opcoes, "--valor")).raw() : 0;
        if (quantia < 0)
            throw ErroDeUso("--valor não pode ser negativo");
        const std::string txId = valor(opcoes, "--txid").value_or("");
        const std::string texto =
            chave ? cliente.GerarQRCodeEstatico(*chave, valor(opcoes, "--info").value_or(""), txId, quantia)
                  : cliente.GerarQRCodeDinamico(*location, txId, quantia);
        // The image is written before the text is printed, so a failed save exits 1 with nothing
        // on stdout.
        if (const auto png = valor(opcoes, "--png"))
            gravarImagem(texto, *png);
        std::cout << texto << "\n";
        return kSucesso;
    } catch (const ErroDeUso& e) {
        std::cerr << "varno-host pix: " << e.what() << "\n" << kUso;
        return kUsoIncorreto;
    } catch (const std::exception& e) {
        std::cerr << "varno-host pix: " << e.what() << "\n";
        return kFalha;
    }
}

} // namespace varno::host
