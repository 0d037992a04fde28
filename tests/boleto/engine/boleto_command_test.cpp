/*
 * Tests the boleto command-line entry point by calling runBoletoCommand in the same process, with
 * stdout and stderr captured. The tests check the exit code and the printed lines (nosso número
 * with its digit, the 44-digit bar code and the digitable line), PDF output, error messages, and
 * that each option's English and Portuguese spellings act as one option. Every run prepends
 * "boleto" as argv[0], and a failed run must print nothing on stdout.
 */
#include "../../../tools/varno-host/commands/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Holds the exit code, captured stdout and captured stderr of one run.
struct Result {
    int codigo;
    std::string saida;
    std::string erros;
};

// The vector is taken by value because argv points into its strings. Those strings live until run
// returns, which covers the call.
Result run(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), "boleto");
    std::vector<char*> argv;
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    // Both streams are captured before the call so that nothing it prints escapes the test output.
    // Each capture is read once, after the call.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int codigo = varno::host::runBoletoCommand(static_cast<int>(argv.size()), argv.data());
    const std::string saida = testing::internal::GetCapturedStdout();
    return {codigo, saida, testing::internal::GetCapturedStderr()};
}

TEST(BoletoCommand, PrintsNossoNumeroBarCodeAndDigitableLine) {
    const Result r = run({"--banco", "341", "--agencia", "1234", "--nosso-numero", "12345678", "--vencimento",
                          "10/03/2026", "--valor", "1234,56"});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    // Three lines: nosso número with its check digit, the bar code, and the digitable line.
    EXPECT_EQ(r.saida, "12345678-6\n"
                       "34197138100001234560091234567861234123451000\n"
                       "34190.09125 34567.861231 41234.510000 7 13810000123456\n");
}

TEST(BoletoCommand, OptionsReachTheirFields) {
    const Result r = run({"--banco", "756", "--agencia", "4321", "--cedente", "000123", "--digito-cedente",
                          "8", "--carteira", "1", "--nosso-numero", "55", "--parcela", "1", "--vencimento",
                          "22/02/2025", "--valor", "10"});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    // The bar code is the second line, starting after the first newline.
    const std::string codigoBarra = r.saida.substr(r.saida.find('\n') + 1, 44);
    // Positions 5 to 18 hold factor 1000 and amount 0000001000, that is R$ 10,00.
    EXPECT_EQ(codigoBarra.substr(5, 14), "10000000001000"); // factor 1000, R$ 10,00
    EXPECT_EQ(codigoBarra.substr(19, 7), "1432101");        // wallet, agency, wallet(2)
    EXPECT_EQ(codigoBarra.substr(41), "100");               // installment 1
}

TEST(BoletoCommand, WritesThePdfWhenAsked) {
    QTemporaryDir pasta;
    const std::string pdf = pasta.filePath("boleto.pdf").toStdString();
    // Only the bank is given, so the other fields come from the demonstration data.
    const Result r = run({"--banco", "104", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    QFile arquivo(QString::fromStdString(pdf));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // A PDF file starts with the "%PDF-" header.
    EXPECT_TRUE(arquivo.read(5).startsWith("%PDF-"));
    // No ".part" file may remain beside the output.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf + ".part")));
}

TEST(BoletoCommand, BadInputGivesTheMessageAndNoFile) {
    QTemporaryDir pasta;
    const std::string pdf = pasta.filePath("boleto.pdf").toStdString();
    // Each case pairs arguments with a fragment expected on stderr. Cases with --pdf also show
    // that a refused run creates no file.
    const std::pair<std::vector<std::string>, std::string> casos[] = {
        {{"--banco", "999", "--pdf", pdf}, "Os boletos para o banco 999 não estão disponíveis"},
        {{"--banco", "341", "--nosso-numero", "", "--pdf", pdf}, "Nosso Número em branco ou Inválido ()!"},
        {{"--banco", "341", "--nosso-numero", "12X", "--pdf", pdf}, "'12X' não é um valor numérico válido"},
        {{"--banco", "341", "--valor", "12,345678"}, "Valor inválido"},
        {{"--banco", "341", "--vencimento", "31/02/2026"}, "Data inválida"},
        {{"--banco", "341", "--tipo-impressao", "x"}, "Valor inválido para --tipo-impressao"},
        {{"--banco", "341", "--agencia"}, "Falta o valor de --agencia"},
        {{"--banco", "341", "--foo"}, "Opção desconhecida: --foo"},
        {{"--agencia", "1"}, "Informe o código do banco"},
        // Numbers too long for their bank, and letters in numeric fields, are refused, never cut.
        {{"--banco", "341", "--nosso-numero", "9912345678", "--pdf", pdf},
         "Nosso número \"9912345678\" tem 10 dígitos: o banco 341 aceita até 8"},
        {{"--banco", "104", "--cedente", "7654321", "--pdf", pdf},
         "Código do cedente \"7654321\" tem 7 dígitos: o banco 104 aceita até 6"},
        {{"--banco", "341", "--agencia", "12A4", "--pdf", pdf},
         "Agência \"12A4\" tem o que não é dígito: o banco 341 aceita até 4 dígitos"},
        {{"--banco", "341", "--conta", "XYZ"}, "Conta \"XYZ\" tem o que não é dígito: o banco 341"},
        {{"--banco", "224", "--convenio", "12B"}, "Convênio \"12B\" tem o que não é dígito: o banco 224"},
        {{"--banco", "1341"}, "Código do banco \"1341\" inválido: informe os 3 dígitos do banco"},
        // Money text has one reading; a due date must fit the bar code's factor.
        {{"--banco", "341", "--valor", "12,345"}, "Valor inválido: \"12,345\""},
        {{"--banco", "341", "--valor", "1234.56"}, "Valor inválido: \"1234.56\""},
        {{"--banco", "341", "--valor", "1.23"}, "Valor inválido: \"1.23\""},
        {{"--banco", "341", "--vencimento", "07/10/1997", "--pdf", pdf},
         "Data de vencimento 07/10/1997 fora do intervalo do código de barras"},
    };
    for (const auto& [argumentos, mensagem] : casos) {
        const Result r = run(argumentos);
        // Every refusal exits with 1 and prints nothing on stdout.
        EXPECT_EQ(r.codigo, 1) << mensagem;
        EXPECT_NE(r.erros.find(mensagem), std::string::npos) << r.erros;
        EXPECT_EQ(r.saida, "");
        // All cases share one path, so a file left by any of them would show up here.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    }
}

TEST(BoletoCommand, DotsGroupThousandsOnly) {
    // "1.234" reads as 1234 units, not 1,234.
    const Result r = run({"--banco", "341", "--vencimento", "10/03/2026", "--valor", "1.234"});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    // The amount sits at offset 9 of the bar code, which is the second line: 123400 cents.
    EXPECT_EQ(r.saida.substr(r.saida.find('\n') + 1 + 9, 10), "0000123400"); // R$ 1.234,00
}

// The demonstration data fits the narrowest field of every bank, so each bank gives a slip without options.
TEST(BoletoCommand, TheDemonstrationTitleFitsEveryBank) {
    // Each bank is run with only its code, relying on the demonstration data.
    for (const char* banco : {"001", "004", "021", "033", "094", "104", "133", "212", "224", "237", "246",
                              "274", "275", "329", "336", "341", "347", "356", "399", "409", "422", "453",
                              "457", "479", "594", "604", "643", "653", "707", "745", "748", "756"}) {
        const Result r = run({"--banco", banco});
        EXPECT_EQ(r.codigo, 0) << banco << ": " << r.erros;
    }
}

// Each option answers to its English name and to the Portuguese spelling it first had; the help lists both.
TEST(BoletoCommand, HelpListsEveryOptionWithItsOlderSpelling) {
    // --help exits with 0.
    const Result r = run({"--help"});
    EXPECT_EQ(r.codigo, 0);
    // Each pair holds an English name and its older Portuguese spelling.
    const std::pair<const char*, const char*> opcoes[] = {
        {"--bank", "--banco"},
        {"--agency", "--agencia"},
        {"--agency-digit", "--digito-agencia"},
        {"--agency-post", "--posto"},
        {"--account", "--conta"},
        {"--account-digit", "--digito-conta"},
        {"--beneficiary-code", "--cedente"},
        {"--beneficiary-digit", "--digito-cedente"},
        {"--seven-digit-beneficiary", "--cedente-7"},
        {"--agreement", "--convenio"},
        {"--company-code", "--empresa-banco"},
        {"--wallet", "--carteira"},
        {"--our-number", "--nosso-numero"},
        {"--installment", "--parcela"},
        {"--correspondent-bank", "--correspondente"},
        {"--correspondent-agency", "--agencia-correspondente"},
        {"--contract-type", "--tipo-contrato"},
        {"--contract-number", "--numero-contrato"},
        {"--contract-digit", "--digito-contrato"},
        {"--julian-date", "--data-juliana"},
        {"--unregistered", "--nao-registrada"},
        {"--print-type", "--tipo-impressao"},
        {"--print-digit", "--imprimir-digito"},
        {"--document", "--documento"},
        {"--amount", "--valor"},
        {"--due-date", "--vencimento"},
        {"--asbace-key", "--chave-asbace"},
    };
    // The help line that starts with the option, empty when there is none.
    const auto linha = [&r](const std::string& opcao) -> std::string {
        // Option lines start with a newline and two blanks. The trailing blank stops "--agency"
        // from matching "--agency-digit".
        const std::size_t inicio = r.saida.find("\n  " + opcao + " ");
        if (inicio == std::string::npos)
            return "";
        // If the line is the last one, find returns npos, and substr then takes the rest of the
        // output.
        return r.saida.substr(inicio + 1, r.saida.find('\n', inicio + 1) - inicio - 1);
    };
    for (const auto& [nome, grafiaAntiga] : opcoes) {
        EXPECT_NE(linha(nome), "") << nome;
        // The older spelling's line ends with "= " followed by its English name.
        EXPECT_THAT(linha(grafiaAntiga), testing::EndsWith("= " + std::string(nome)));
    }
    EXPECT_NE(linha("--pdf"), "");
    EXPECT_NE(linha("--help"), "");
    EXPECT_NE(r.saida.find("As grafias antigas das opções continuam aceitas"), std::string::npos);
}

TEST(BoletoCommand, EnglishAndPortugueseSpellingsAreOneOption) {
    // The same values are given in each spelling, including the valueless flag --print-digit.
    const Result ingles =
        run({"--bank", "756", "--agency", "4321", "--beneficiary-code", "000123", "--beneficiary-digit", "8",
             "--wallet", "1", "--our-number", "55", "--installment", "1", "--due-date", "22/02/2025",
             "--amount", "10", "--print-digit"});
    const Result portugues =
        run({"--banco", "756", "--agencia", "4321", "--cedente", "000123", "--digito-cedente", "8",
             "--carteira", "1", "--nosso-numero", "55", "--parcela", "1", "--vencimento", "22/02/2025",
             "--valor", "10", "--imprimir-digito"});
    EXPECT_EQ(ingles.codigo, 0) << ingles.erros;
    // Identical output shows that the two spellings fill the same fields.
    EXPECT_EQ(ingles.saida, portugues.saida);

    // One option given twice, under both spellings or one, is refused rather than one value being dropped.
    const std::pair<std::vector<std::string>, std::string> repetidas[] = {
        {{"--bank", "341", "--banco", "341"}, "--bank (ou --banco) informada mais de uma vez"},
        {{"--banco", "341", "--agency", "1", "--agencia", "2"},
         "--agency (ou --agencia) informada mais de uma vez"},
        {{"--bank", "341", "--print-digit", "--imprimir-digito"},
         "--print-digit (ou --imprimir-digito) informada mais de uma vez"},
        {{"--bank", "341", "--amount", "1", "--amount", "2"},
         "--amount (ou --valor) informada mais de uma vez"},
        {{"--bank", "341", "--pdf", "a.pdf", "--pdf", "b.pdf"}, "--pdf informada mais de uma vez"},
    };
    // A repeat exits with 1, and the message names the English option with its older spelling;
    // --pdf has only one name.
    for (const auto& [argumentos, mensagem] : repetidas) {
        const Result r = run(argumentos);
        EXPECT_EQ(r.codigo, 1) << mensagem;
        EXPECT_NE(r.erros.find(mensagem), std::string::npos) << r.erros;
        EXPECT_EQ(r.saida, "");
    }
}

} // namespace
