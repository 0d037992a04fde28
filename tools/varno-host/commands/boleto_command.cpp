// varno-host boleto: fills a title from the command line, prints its nosso número with the check digit,
// its 44-digit bar code and its digitable line, and writes the slip to a PDF file when asked.

#include "commands.h"

#include "boleto/engine/banks.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/model.h"
#include "boleto/engine/slip_data.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

namespace varno::host {

namespace {

using boleto::TBolTitulo;

struct Opcao {
    const char* nome;
    const char* argumento; // nullptr for a switch
    const char* ajuda;
    std::function<void(TBolTitulo&, const std::string&)> aplicar;
};

int inteiro(const std::string& nomeOpcao, const std::string& valor) {
    std::size_t lidos = 0;
    int numero = 0;
    try {
        numero = std::stoi(valor, &lidos);
    } catch (const std::exception&) {
        lidos = 0;
    }
    if (lidos == 0 || lidos != valor.size())
        throw boleto::Erro("Valor inválido para " + nomeOpcao + ": \"" + valor + "\"");
    return numero;
}

boleto::TBolContaBancaria& conta(TBolTitulo& t) {
    return t.Cedente.ContaBancaria;
}

const std::vector<Opcao>& opcoes() {
    static const std::vector<Opcao> lista = {
        {"--banco", "NNN", "código do banco (obrigatório)",
         [](TBolTitulo& t, const std::string& v) { conta(t).Banco.SetCodigo(v); }},
        {"--agencia", "N", "código da agência",
         [](TBolTitulo& t, const std::string& v) { conta(t).CodigoAgencia = v; }},
        {"--digito-agencia", "D", "dígito da agência",
         [](TBolTitulo& t, const std::string& v) { conta(t).DigitoAgencia = v; }},
        {"--posto", "N", "posto da agência",
         [](TBolTitulo& t, const std::string& v) { conta(t).PostoAgencia = v; }},
        {"--conta", "N", "número da conta",
         [](TBolTitulo& t, const std::string& v) { conta(t).NumeroConta = v; }},
        {"--digito-conta", "D", "dígito da conta",
         [](TBolTitulo& t, const std::string& v) { conta(t).DigitoConta = v; }},
        {"--cedente", "N", "código do cedente (CodigoCedente)",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.CodigoCedente = v; }},
        {"--digito-cedente", "D", "dígito do código do cedente",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.DigitoCodigoCedente = v; }},
        {"--cedente-7", nullptr, "o código do cedente tem sete posições (Cedente7posicoes)",
         [](TBolTitulo& t, const std::string&) { t.Cedente.Cedente7posicoes = true; }},
        {"--convenio", "N", "código do convênio (CodigoConvenio)",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.CodigoConvenio = v; }},
        {"--empresa-banco", "N", "código da empresa no banco (CodigoEmpresaBanco)",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.CodigoEmpresaBanco = v; }},
        {"--carteira", "N", "carteira", [](TBolTitulo& t, const std::string& v) { t.Carteira = v; }},
        {"--nosso-numero", "N", "nosso número",
         [](TBolTitulo& t, const std::string& v) { t.NossoNumero = v; }},
        {"--parcela", "N", "parcela", [](TBolTitulo& t, const std::string& v) { t.Parcela = v; }},
        {"--correspondente", "NNN", "banco correspondente (BancoCorrespondente)",
         [](TBolTitulo& t, const std::string& v) { conta(t).BancoCorrespondente = v; }},
        {"--agencia-correspondente", "N", "agência do banco correspondente",
         [](TBolTitulo& t, const std::string& v) { conta(t).CodigoAgenciaCorrespondente = v; }},
        {"--tipo-contrato", "N", "tipo do contrato",
         [](TBolTitulo& t, const std::string& v) { conta(t).TipoContrato = v; }},
        {"--numero-contrato", "N", "número do contrato",
         [](TBolTitulo& t, const std::string& v) { conta(t).NumeroContrato = v; }},
        {"--digito-contrato", "D", "dígito do contrato",
         [](TBolTitulo& t, const std::string& v) { conta(t).DigitoContrato = v; }},
        {"--data-juliana", "DDDA", "data juliana da cobrança não registrada",
         [](TBolTitulo& t, const std::string& v) { t.DataJuliana = v; }},
        {"--nao-registrada", nullptr, "cobrança não registrada (CobrancaRegistrada 0)",
         [](TBolTitulo& t, const std::string&) { t.CobrancaRegistrada = 0; }},
        {"--tipo-impressao", "N", "tipo de impressão do boleto",
         [](TBolTitulo& t, const std::string& v) { t.TipoImpressaoBoleto = inteiro("--tipo-impressao", v); }},
        {"--imprimir-digito", nullptr, "imprime o dígito do nosso número (ImprimirDigitoBoleto 1)",
         [](TBolTitulo& t, const std::string&) { conta(t).ImprimirDigitoBoleto = 1; }},
        {"--documento", "TEXTO", "número do documento",
         [](TBolTitulo& t, const std::string& v) { t.NumeroDocumento = v; }},
        {"--valor", "1234,56", "valor do documento",
         [](TBolTitulo& t, const std::string& v) { t.ValorDocumento = boleto::Currency::parse(v); }},
        {"--vencimento", "DD/MM/AAAA", "data de vencimento",
         [](TBolTitulo& t, const std::string& v) { t.DataVencimento = boleto::DateTime::parse(v); }},
        {"--chave-asbace", "N", "chave ASBACE (o boleto do banco 021 imprime a chave calculada do título)",
         [](TBolTitulo& t, const std::string& v) { t.ChaveASBACE = v; }},
    };
    return lista;
}

void mostrarAjuda(std::ostream& saida) {
    saida << "Uso: varno-host boleto --banco NNN [opções] [--pdf ARQUIVO]\n\n"
             "Preenche um título e mostra o nosso número com o dígito, o código de barras de 44 dígitos e a\n"
             "linha digitável, um por linha. Campos não informados recebem valores de demonstração.\n\n";
    for (const Opcao& o : opcoes()) {
        std::string uso = std::string(o.nome) + (o.argumento ? std::string(" ") + o.argumento : "");
        uso.resize(std::max<std::size_t>(uso.size() + 1, 34), ' ');
        saida << "  " << uso << o.ajuda << "\n";
    }
    saida << "  --pdf ARQUIVO                     grava o boleto em PDF no arquivo\n"
             "  --help                            mostra esta ajuda\n";
}

// A title with believable demonstration data, due in 30 days, whose numbers fit the narrowest field of
// every bank (agency of three digits, beneficiary code of five, nosso número of six).
TBolTitulo tituloDemonstracao() {
    TBolTitulo t;
    boleto::TBolContaBancaria& c = conta(t);
    c.CodigoAgencia = "0123";
    c.DigitoAgencia = "5";
    c.PostoAgencia = "07";
    c.NumeroConta = "12345";
    c.DigitoConta = "6";
    c.CodigoAgenciaCorrespondente = "42";
    c.TipoContrato = "01";
    c.NumeroContrato = "7654321";
    c.DigitoContrato = "3";
    t.Cedente.CodigoCedente = "54321";
    t.Cedente.DigitoCodigoCedente = "8";
    t.Cedente.CodigoConvenio = "123456";
    t.Cedente.CodigoEmpresaBanco = "87654321";
    t.Cedente.TipoInscricao = boleto::tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "11222333000181";
    t.Cedente.Nome = "Distribuidora Varno de Peças Ltda";
    t.Cedente.RazaoSocial = t.Cedente.Nome;
    t.Cedente.Endereco = {"Avenida Paulista", "1578", "Conj. 41", "Bela Vista",
                          "São Paulo",        "",     "SP",       "01310200"};
    t.Carteira = "09";
    t.NossoNumero = "123456";
    t.Parcela = "1";
    t.DataJuliana = "0626";
    t.NumeroDocumento = "NF-4471";
    t.EspecieDocumento = boleto::edDuplicataMercantil;
    const QDate hoje = QDate::currentDate();
    const QDate vencimento = hoje.addDays(30);
    t.DataDocumento = boleto::DateTime::fromDate(hoje.year(), hoje.month(), hoje.day());
    t.DataVencimento = boleto::DateTime::fromDate(vencimento.year(), vencimento.month(), vencimento.day());
    t.ValorDocumento = boleto::Currency::fromCents(123456);
    t.Sacado.TipoInscricao = boleto::tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.Sacado.Nome = "Maria da Conceição Souza";
    t.Sacado.Endereco = {"Rua das Acácias", "145", "Apto 32", "Jardim Paulista",
                         "São Paulo",       "",    "SP",      "01415002"};
    t.Instrucoes = {"Não receber após 30 dias do vencimento.", "Multa de 2% após o vencimento."};
    return t;
}

// Moves the written slip to the file asked for, through a side file so that the target is either the
// whole slip or untouched.
void moverPara(const QString& origem, const QString& destino) {
    const QString parcial = destino + ".part";
    QFile::remove(parcial);
    const bool copiado = QFile::copy(origem, parcial);
    QFile::remove(origem);
    if (!copiado)
        throw boleto::Erro("Não foi possível gravar o arquivo " + destino.toStdString());
    QFile::remove(destino);
    if (!QFile::rename(parcial, destino)) {
        QFile::remove(parcial);
        throw boleto::Erro("Não foi possível gravar o arquivo " + destino.toStdString());
    }
}

struct Pedido {
    TBolTitulo titulo;
    std::optional<std::string> pdf;
    bool ajuda = false;
    bool bancoInformado = false;
};

Pedido lerArgumentos(int argc, char** argv) {
    Pedido pedido{tituloDemonstracao(), std::nullopt};
    for (int i = 1; i < argc; ++i) {
        const std::string nome = argv[i];
        if (nome == "--help" || nome == "-h") {
            pedido.ajuda = true;
            return pedido;
        }
        auto valor = [&]() -> std::string {
            if (i + 1 >= argc)
                throw boleto::Erro("Falta o valor de " + nome);
            return argv[++i];
        };
        if (nome == "--pdf") {
            pedido.pdf = valor();
            continue;
        }
        const auto& lista = opcoes();
        const auto opcao =
            std::find_if(lista.begin(), lista.end(), [&](const Opcao& o) { return nome == o.nome; });
        if (opcao == lista.end())
            throw boleto::Erro("Opção desconhecida: " + nome + " (veja --help)");
        opcao->aplicar(pedido.titulo, opcao->argumento ? valor() : std::string());
        pedido.bancoInformado = pedido.bancoInformado || nome == "--banco";
    }
    return pedido;
}

} // namespace

int runBoletoCommand(int argc, char** argv) {
    try {
        Pedido pedido = lerArgumentos(argc, argv);
        if (pedido.ajuda) {
            mostrarAjuda(std::cout);
            return 0;
        }
        if (!pedido.bancoInformado || pedido.titulo.Cedente.ContaBancaria.Banco.Codigo().empty())
            throw boleto::Erro("Informe o código do banco com --banco NNN (veja --help)");
        boleto::registerBanks();
        TBolTitulo& titulo = pedido.titulo;
        boleto::validarNossoNumero(titulo.NossoNumero);
        const std::string digito = titulo.CalcularDigitoNossoNumero();
        const std::string codigoBarra = titulo.CodigoBarra();
        const std::string linha = titulo.LinhaDigitavel();
        if (pedido.pdf) {
            const QString destino = QFileInfo(QString::fromStdString(*pedido.pdf)).absoluteFilePath();
            if (!QFileInfo(destino).dir().exists())
                throw boleto::Erro("A pasta do arquivo " + *pedido.pdf + " não existe");
            moverPara(QString::fromStdString(titulo.GerarPDF("", "A", "")), destino);
        }
        std::cout << titulo.NossoNumero << "-" << digito << "\n" << codigoBarra << "\n" << linha << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "varno-host boleto: " << e.what() << "\n";
        return 1;
    }
}

} // namespace varno::host
