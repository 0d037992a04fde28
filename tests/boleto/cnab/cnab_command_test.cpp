#include "amostras.h"

#include "commands.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace boleto::cnab::teste {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

struct Saida {
    int codigo;
    std::string out;
    std::string err;
};

class CnabCommand : public ::testing::Test {
protected:
    void SetUp() override {
        arquivo =
            (fs::temp_directory_path() / ("varno_cnab_cmd_" + std::to_string(::getpid()) + ".txt")).string();
    }
    void TearDown() override { fs::remove(arquivo); }

    void gravar(const std::vector<std::string>& linhas) const {
        std::ofstream out(arquivo, std::ios::binary);
        for (const std::string& linha : linhas)
            out << linha << "\r\n";
    }

    static Saida executar(std::vector<std::string> argumentos) {
        std::vector<char*> argv;
        for (std::string& a : argumentos)
            argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int codigo = varno::host::runCnabCommand(static_cast<int>(argv.size()), argv.data());
        std::string out = ::testing::internal::GetCapturedStdout();
        return {codigo, std::move(out), ::testing::internal::GetCapturedStderr()};
    }

    std::string arquivo;
};

std::string detalhe341(const char* seuNumero, const char* valor) {
    return registro(400, {{1, "1"},
                          {38, seuNumero},
                          {109, "06"},
                          {153, valor},
                          {176, std::string(13, '0')},
                          {215, std::string(13 * 3, '0')},
                          {267, std::string(26, '0')},
                          {296, "020425"}});
}

const std::string cabecalho341 =
    registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}, {95, "050325"}, {109, "00042"}});
const std::string trailer400 = registro(400, {{1, "9"}});

TEST_F(CnabCommand, ReadListsTheReturnAsTheBatchListing) {
    gravar({cabecalho341, detalhe341("TITULO-A", "0000000012345"), trailer400});
    const Saida saida = executar({"cnab", "read", arquivo});

    EXPECT_EQ(saida.codigo, 0) << saida.err;
    EXPECT_THAT(saida.out, HasSubstr("Nome do arquivo  : " + arquivo + "\n"));
    EXPECT_THAT(saida.out, HasSubstr("Layout do arquivo: CNAB400\nTipo de movimento: Retorno\n"));
    EXPECT_THAT(saida.out,
                HasSubstr("Tipo ocorrência  : O título foi liquidado\nSeu número       : TITULO-A\n"));
    EXPECT_THAT(saida.out, HasSubstr("Valor documento  : 123,45\n"));
}

TEST_F(CnabCommand, ReadShowsWhatWasReadAndWhereItStopped) {
    gravar({cabecalho341, detalhe341("TITULO-A", "0000000012345"), detalhe341("TITULO-B", "00000000123X5"),
            trailer400});
    const Saida saida = executar({"cnab", "read", arquivo});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_THAT(saida.out, HasSubstr("TITULO-A"));
    EXPECT_THAT(saida.out, Not(HasSubstr("TITULO-B")));
    EXPECT_EQ(saida.err,
              arquivo + ":3: \"00000000123X5\" não é um valor válido na linha 3, posições 153 a 165\n");
}

TEST_F(CnabCommand, ReadRefusesAForeignFile) {
    gravar({std::string(100, 'x'), "", ""});
    const Saida saida = executar({"cnab", "read", arquivo});
    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.err, arquivo + ":1: " + arquivo +
                             " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400\n");
}

TEST_F(CnabCommand, CheckReportsEveryMisSizedOrUnknownRecordWithItsLine) {
    gravar({cabecalho341, detalhe341("A", "0"), std::string(399, '1'), registro(400, {{1, "X"}}), "",
            trailer400});
    const Saida saida = executar({"cnab", "check", arquivo});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.out, arquivo + ":3: Registro de 399 caracteres; o layout pede 400\n" + arquivo +
                             ":4: Tipo de registro desconhecido na posição 1\n" + arquivo +
                             ":5: Registro de 0 caracteres; o layout pede 400\n");
}

TEST_F(CnabCommand, CheckKnowsTheCnab240RecordTypesAndSegments) {
    gravar({registro(240, {{8, "0"}}), registro(240, {{8, "1"}}), registro(240, {{8, "3"}, {14, "T"}}),
            registro(240, {{8, "3"}, {14, "t"}}), registro(240, {{8, "7"}}), registro(240, {{8, "5"}}),
            registro(240, {{8, "9"}})});
    const Saida saida = executar({"cnab", "check", arquivo});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.out, arquivo + ":4: Segmento de detalhe desconhecido na posição 14\n" + arquivo +
                             ":5: Tipo de registro desconhecido na posição 8\n");
}

TEST_F(CnabCommand, CheckOfASoundFileAndOfAnUnknownLayout) {
    gravar({cabecalho341, detalhe341("A", "0"), trailer400});
    EXPECT_EQ(executar({"cnab", "check", arquivo}).out,
              arquivo + ": 3 registros CNAB 400, nenhum problema\n");

    gravar({std::string(100, ' ')});
    const Saida desconhecido = executar({"cnab", "check", arquivo});
    EXPECT_EQ(desconhecido.codigo, 1);
    EXPECT_EQ(desconhecido.out,
              arquivo + ":1: Layout desconhecido: registro de 100 caracteres (CNAB 240 ou 400 esperado)\n");
}

TEST_F(CnabCommand, UsageErrors) {
    EXPECT_EQ(executar({"cnab"}).codigo, 2);
    EXPECT_EQ(executar({"cnab", "list", arquivo}).codigo, 2);
    const Saida semArquivo = executar({"cnab", "check", "/nao/existe.ret"});
    EXPECT_EQ(semArquivo.codigo, 1);
    EXPECT_EQ(semArquivo.err, "Não foi possível abrir o arquivo /nao/existe.ret\n");
}

TEST_F(CnabCommand, CheckOfAFolderSaysItCannotBeRead) {
    const std::string pasta = fs::temp_directory_path().string();
    const Saida saida = executar({"cnab", "check", pasta});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.err, "Não foi possível ler o arquivo " + pasta + "\n");
}

} // namespace
} // namespace boleto::cnab::teste
