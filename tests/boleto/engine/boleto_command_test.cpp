#include "../../../tools/varno-host/commands/commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

struct Resultado {
    int codigo;
    std::string saida;
    std::string erros;
};

Resultado executar(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), "boleto");
    std::vector<char*> argv;
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int codigo = varno::host::runBoletoCommand(static_cast<int>(argv.size()), argv.data());
    const std::string saida = testing::internal::GetCapturedStdout();
    return {codigo, saida, testing::internal::GetCapturedStderr()};
}

TEST(BoletoCommand, PrintsNossoNumeroBarCodeAndDigitableLine) {
    const Resultado r = executar({"--banco", "341", "--vencimento", "10/03/2026", "--valor", "1234,56"});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    EXPECT_EQ(r.saida, "12345678-6\n"
                       "34197138100001234560091234567861234123451000\n"
                       "34190.09125 34567.861231 41234.510000 7 13810000123456\n");
}

TEST(BoletoCommand, OptionsReachTheirFields) {
    const Resultado r = executar({"--banco", "756", "--agencia", "4321", "--cedente", "000123",
                                  "--digito-cedente", "8", "--carteira", "1", "--nosso-numero", "55",
                                  "--parcela", "1", "--vencimento", "22/02/2025", "--valor", "10"});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    const std::string codigoBarra = r.saida.substr(r.saida.find('\n') + 1, 44);
    EXPECT_EQ(codigoBarra.substr(5, 14), "10000000001000"); // factor 1000, R$ 10,00
    EXPECT_EQ(codigoBarra.substr(19, 7), "1432101");        // wallet, agency, wallet(2)
    EXPECT_EQ(codigoBarra.substr(41), "100");               // installment 1
}

TEST(BoletoCommand, WritesThePdfWhenAsked) {
    QTemporaryDir pasta;
    const std::string pdf = pasta.filePath("boleto.pdf").toStdString();
    const Resultado r = executar({"--banco", "104", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    QFile arquivo(QString::fromStdString(pdf));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(5).startsWith("%PDF-"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf + ".part")));
}

TEST(BoletoCommand, BadInputGivesTheMessageAndNoFile) {
    QTemporaryDir pasta;
    const std::string pdf = pasta.filePath("boleto.pdf").toStdString();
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
    };
    for (const auto& [argumentos, mensagem] : casos) {
        const Resultado r = executar(argumentos);
        EXPECT_EQ(r.codigo, 1) << mensagem;
        EXPECT_NE(r.erros.find(mensagem), std::string::npos) << r.erros;
        EXPECT_EQ(r.saida, "");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    }
}

TEST(BoletoCommand, HelpListsEveryOption) {
    const Resultado r = executar({"--help"});
    EXPECT_EQ(r.codigo, 0);
    for (const char* opcao : {"--banco",
                              "--agencia",
                              "--digito-agencia",
                              "--posto",
                              "--conta",
                              "--digito-conta",
                              "--cedente",
                              "--digito-cedente",
                              "--cedente-7",
                              "--convenio",
                              "--empresa-banco",
                              "--carteira",
                              "--nosso-numero",
                              "--parcela",
                              "--correspondente",
                              "--agencia-correspondente",
                              "--tipo-contrato",
                              "--numero-contrato",
                              "--digito-contrato",
                              "--data-juliana",
                              "--nao-registrada",
                              "--tipo-impressao",
                              "--imprimir-digito",
                              "--documento",
                              "--valor",
                              "--vencimento",
                              "--chave-asbace",
                              "--pdf",
                              "--help"})
        EXPECT_NE(r.saida.find(opcao), std::string::npos) << opcao;
}

} // namespace
