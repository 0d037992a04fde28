// varno-host boleto: fills a title from the command line, prints its nosso número with the check digit,
// its 44-digit bar code and its digitable line, and writes the slip to a PDF file when asked.
//
// Options are English (--bank, --our-number, ...); the Portuguese spellings the command first had
// (--banco, --nosso-numero, ...) stay as aliases. Each option is given once, under either spelling.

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
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace varno::host {

namespace {

using boleto::TBolTitulo;

// One entry of the option table: the English spelling, the older alias, a placeholder shown in the
// help (nullptr marks a switch that takes no value), the help text, and the setter that writes the
// value into the title. parseArguments matches either spelling against this table, and showHelp
// lists it in table order.
struct TitleOption {
    const char* name;
    const char* alias;    // the older Portuguese spelling, still understood
    const char* argument; // nullptr for a switch
    const char* help;
    // Called once for each option given, with the text after it; switches receive an empty string
    // and ignore it. A NotAWholeNumber thrown here is turned by parseArguments into an error
    // naming the option.
    std::function<void(TBolTitulo&, const std::string&)> apply;
};

// Raised by wholeNumber; the parser reports it naming the option as the user spelled it.
struct NotAWholeNumber {};

// Accepts only text that std::stoi consumes completely: "12" gives 12, while "12a" stops after two
// characters, and an empty value or one beyond int's range makes stoi throw; each of these raises
// NotAWholeNumber.
int wholeNumber(const std::string& text) {
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(text, &used);
    } catch (const std::exception&) {
        // A failed conversion counts as nothing consumed, so the single check below rejects it.
        used = 0;
    }
    if (used == 0 || used != text.size())
        throw NotAWholeNumber{};
    return number;
}

// Shorthand for the beneficiary's bank account, which most setters and the demonstration title
// write into.
boleto::TBolContaBancaria& account(TBolTitulo& t) {
    return t.Cedente.ContaBancaria;
}

// The table is built once on first use and kept for the program's life, so parseArguments can key
// its repeat check on the address of an entry.
const std::vector<TitleOption>& titleOptions() {
    static const std::vector<TitleOption> options = {
        {"--bank", "--banco", "NNN", "código do banco (obrigatório)",
         [](TBolTitulo& t, const std::string& v) { account(t).Banco.SetCodigo(v); }},
        {"--agency", "--agencia", "N", "código da agência",
         [](TBolTitulo& t, const std::string& v) { account(t).CodigoAgencia = v; }},
        {"--agency-digit", "--digito-agencia", "D", "dígito da agência",
         [](TBolTitulo& t, const std::string& v) { account(t).DigitoAgencia = v; }},
        {"--agency-post", "--posto", "N", "posto da agência",
         [](TBolTitulo& t, const std::string& v) { account(t).PostoAgencia = v; }},
        {"--account", "--conta", "N", "número da conta",
         [](TBolTitulo& t, const std::string& v) { account(t).NumeroConta = v; }},
        {"--account-digit", "--digito-conta", "D", "dígito da conta",
         [](TBolTitulo& t, const std::string& v) { account(t).DigitoConta = v; }},
        {"--beneficiary-code", "--cedente", "N", "código do cedente (CodigoCedente)",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.CodigoCedente = v; }},
        {"--beneficiary-digit", "--digito-cedente", "D", "dígito do código do cedente",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.DigitoCodigoCedente = v; }},
        {"--seven-digit-beneficiary", "--cedente-7", nullptr,
         "o código do cedente tem sete posições (Cedente7posicoes)",
         [](TBolTitulo& t, const std::string&) { t.Cedente.Cedente7posicoes = true; }},
        {"--agreement", "--convenio", "N", "código do convênio (CodigoConvenio)",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.CodigoConvenio = v; }},
        {"--company-code", "--empresa-banco", "N", "código da empresa no banco (CodigoEmpresaBanco)",
         [](TBolTitulo& t, const std::string& v) { t.Cedente.CodigoEmpresaBanco = v; }},
        {"--wallet", "--carteira", "N", "carteira",
         [](TBolTitulo& t, const std::string& v) { t.Carteira = v; }},
        {"--our-number", "--nosso-numero", "N", "nosso número",
         [](TBolTitulo& t, const std::string& v) { t.NossoNumero = v; }},
        {"--installment", "--parcela", "N", "parcela",
         [](TBolTitulo& t, const std::string& v) { t.Parcela = v; }},
        {"--correspondent-bank", "--correspondente", "NNN", "banco correspondente (BancoCorrespondente)",
         [](TBolTitulo& t, const std::string& v) { account(t).BancoCorrespondente = v; }},
        {"--correspondent-agency", "--agencia-correspondente", "N", "agência do banco correspondente",
         [](TBolTitulo& t, const std::string& v) { account(t).CodigoAgenciaCorrespondente = v; }},
        {"--contract-type", "--tipo-contrato", "N", "tipo do contrato",
         [](TBolTitulo& t, const std::string& v) { account(t).TipoContrato = v; }},
        {"--contract-number", "--numero-contrato", "N", "número do contrato",
         [](TBolTitulo& t, const std::string& v) { account(t).NumeroContrato = v; }},
        {"--contract-digit", "--digito-contrato", "D", "dígito do contrato",
         [](TBolTitulo& t, const std::string& v) { account(t).DigitoContrato = v; }},
        {"--julian-date", "--data-juliana", "DDDA", "data juliana da cobrança não registrada",
         [](TBolTitulo& t, const std::string& v) { t.DataJuliana = v; }},
        {"--unregistered", "--nao-registrada", nullptr, "cobrança não registrada (CobrancaRegistrada 0)",
         [](TBolTitulo& t, const std::string&) { t.CobrancaRegistrada = 0; }},
        {"--print-type", "--tipo-impressao", "N", "tipo de impressão do boleto",
         [](TBolTitulo& t, const std::string& v) { t.TipoImpressaoBoleto = wholeNumber(v); }},
        {"--print-digit", "--imprimir-digito", nullptr,
         "imprime o dígito do nosso número (ImprimirDigitoBoleto 1)",
         [](TBolTitulo& t, const std::string&) { account(t).ImprimirDigitoBoleto = 1; }},
        {"--document", "--documento", "TEXTO", "número do documento",
         [](TBolTitulo& t, const std::string& v) { t.NumeroDocumento = v; }},
        {"--amount", "--valor", "1234,56", "valor do documento",
         [](TBolTitulo& t, const std::string& v) { t.ValorDocumento = boleto::Currency::parse(v); }},
        {"--due-date", "--vencimento", "DD/MM/AAAA", "data de vencimento",
         [](TBolTitulo& t, const std::string& v) { t.DataVencimento = boleto::DateTime::parse(v); }},
        {"--asbace-key", "--chave-asbace", "N",
         "chave ASBACE (o boleto do banco 021 imprime a chave calculada do título)",
         [](TBolTitulo& t, const std::string& v) { t.ChaveASBACE = v; }},
    };
    return options;
}

// Prints the usage, then one line for each table entry with its placeholder, then the aliases
// mapped to their English spellings, so the help follows the same table the parser uses.
void showHelp(std::ostream& out) {
    const auto line = [&out](std::string usage, const std::string& help) {
        // The usage column is padded to 34 characters, or to one space past a longer usage:
        // "--bank NNN" (10 characters) gets 24 spaces, while a 40-character usage gets one.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 34), ' ');
        out << "  " << usage << help << "\n";
    };
    out << "Uso: varno-host boleto --bank NNN [opções] [--pdf ARQUIVO]\n\n"
           "Preenche um título e mostra o nosso número com o dígito, o código de barras de 44 dígitos e a\n"
           "linha digitável, um por linha. Campos não informados recebem valores de demonstração.\n\n";
    for (const TitleOption& o : titleOptions())
        line(std::string(o.name) + (o.argument ? std::string(" ") + o.argument : ""), o.help);
    line("--pdf ARQUIVO", "grava o boleto em PDF no arquivo");
    line("--help", "mostra esta ajuda");
    out << "\nAs grafias antigas das opções continuam aceitas:\n";
    for (const TitleOption& o : titleOptions())
        line(o.alias, std::string("= ") + o.name);
}

// A title with believable demonstration data, due in 30 days, whose numbers fit the narrowest field of
// every bank (agency of three digits, beneficiary code of five, nosso número of six).
TBolTitulo demonstrationTitle() {
    // Every field starts from demonstration data, so the command works with --bank alone;
    // parseArguments then overwrites the fields the user names.
    TBolTitulo t;
    boleto::TBolContaBancaria& c = account(t);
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
    // The issue date is today and the due date 30 days later, so the output depends on the day the
    // command runs.
    const QDate today = QDate::currentDate();
    const QDate due = today.addDays(30);
    t.DataDocumento = boleto::DateTime::fromDate(today.year(), today.month(), today.day());
    t.DataVencimento = boleto::DateTime::fromDate(due.year(), due.month(), due.day());
    // 123456 cents, that is 1234,56 in the format --amount takes.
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
void moveTo(const QString& source, const QString& target) {
    // A leftover side file is removed first because QFile::copy does not overwrite an existing
    // file.
    const QString partial = target + ".part";
    QFile::remove(partial);
    const bool copied = QFile::copy(source, partial);
    // The generated file is removed whether or not the copy worked, so it never stays behind.
    QFile::remove(source);
    if (!copied)
        throw boleto::Error("Não foi possível gravar o arquivo " + target.toStdString());
    // QFile::rename does not replace an existing file, so the old target is removed just before
    // it.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw boleto::Error("Não foi possível gravar o arquivo " + target.toStdString());
    }
}

// What the command line asked for: the filled title, the optional PDF path, whether help was asked
// for, and whether --bank or --banco appeared at all.
struct Request {
    TBolTitulo title;
    std::optional<std::string> pdf;
    bool help = false;
    bool bankGiven = false;
};

Request parseArguments(int argc, char** argv) {
    // help and bankGiven start false, and pdf stays empty until --pdf is seen.
    Request request{demonstrationTitle(), std::nullopt};
    std::set<const TitleOption*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string spelling = argv[i];
        // Help ends parsing at once, so arguments after it are never checked, while an error in an
        // argument before it is still reported instead of the help.
        if (spelling == "--help" || spelling == "-h") {
            request.help = true;
            return request;
        }
        // Takes the next argument as the value and moves i past it, so a value such as "--5" is
        // never read as an option; at the end of the line it raises an error naming the option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw boleto::Error("Falta o valor de " + spelling);
            return argv[++i];
        };
        // --pdf is kept outside the table because it does not touch the title; it too may be given
        // only once.
        if (spelling == "--pdf") {
            if (request.pdf)
                throw boleto::Error("--pdf informada mais de uma vez: informe-a uma só vez");
            request.pdf = value();
            continue;
        }
        const auto& options = titleOptions();
        const auto option = std::find_if(options.begin(), options.end(), [&](const TitleOption& o) {
            return spelling == o.name || spelling == o.alias;
        });
        if (option == options.end())
            throw boleto::Error("Opção desconhecida: " + spelling + " (veja --help)");
        // The set holds table entries, not spellings, so "--bank 1 --banco 2" is refused just as
        // "--bank 1 --bank 2" is.
        if (!given.insert(&*option).second)
            throw boleto::Error(std::string(option->name) + " (ou " + option->alias +
                                ") informada mais de uma vez: informe-a uma só vez");
        // Switches take no value, so the argument after one is read as an option of its own.
        const std::string text = option->argument ? value() : std::string();
        try {
            option->apply(request.title, text);
        } catch (const NotAWholeNumber&) {
            // The message uses the spelling that was typed, for example "--tipo-impressao" when
            // that alias was given.
            throw boleto::Error("Valor inválido para " + spelling + ": \"" + text +
                                "\" não é um número inteiro");
        }
        // The check uses the entry's English name, so --banco sets it too.
        request.bankGiven = request.bankGiven || std::string_view(option->name) == "--bank";
    }
    return request;
}

} // namespace

int runBoletoCommand(int argc, char** argv) {
    try {
        Request request = parseArguments(argc, argv);
        if (request.help) {
            showHelp(std::cout);
            return 0;
        }
        // Both checks are needed: without --bank the demonstration title's bank is never set, and
        // a --bank whose value leaves Codigo() empty is refused in the same way.
        if (!request.bankGiven || request.title.Cedente.ContaBancaria.Banco.Codigo().empty())
            throw boleto::Error("Informe o código do banco com --bank NNN (veja --help)");
        // Banks are registered only once the arguments are valid, and before any of the title's
        // calculations.
        boleto::registerBanks();
        TBolTitulo& title = request.title;
        // The nosso número is validated before the check digit, the bar code and the digitable
        // line are derived from it.
        boleto::validateNossoNumero(title.NossoNumero);
        const std::string digit = title.CalcularDigitoNossoNumero();
        const std::string barCode = title.CodigoBarra();
        const std::string digitableLine = title.LinhaDigitavel();
        if (request.pdf) {
            // The path is made absolute and its folder checked before the PDF is generated, so a
            // missing folder fails without producing a slip.
            const QString target = QFileInfo(QString::fromStdString(*request.pdf)).absoluteFilePath();
            if (!QFileInfo(target).dir().exists())
                throw boleto::Error("A pasta do arquivo " + *request.pdf + " não existe");
            moveTo(QString::fromStdString(title.GerarPDF("", "A", "")), target);
        }
        // The three lines are printed only after the PDF, if one was asked for, has been written;
        // any failure before this point prints nothing to standard output.
        std::cout << title.NossoNumero << "-" << digit << "\n" << barCode << "\n" << digitableLine << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "varno-host boleto: " << e.what() << "\n";
        return 1;
    }
}

} // namespace varno::host
