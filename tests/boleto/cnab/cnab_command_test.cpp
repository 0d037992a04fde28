/*
 * Runs the host's cnab subcommand in-process through runCnabCommand, with stdout and stderr
 * captured, against a file written to a temporary path for each process. "read" prints the batch
 * listing to stdout and reports the first fault to stderr as path:line: message, with exit 1.
 * "check" writes every problem found to stdout, one per line, and also exits 1 when there are any.
 * Usage errors exit 2. Records are built with recordWith from pairs of a 1-based position and
 * text, at 240 or 400 characters.
 */
#include "samples.h"

#include "commands.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace boleto::cnab::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

struct Output {
    int codigo;
    std::string out;
    std::string err;
};

class CnabCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps concurrent runs of the suite apart; TearDown removes
        // the file after each test.
        arquivo =
            (fs::temp_directory_path() / ("varno_cnab_cmd_" + std::to_string(::getpid()) + ".txt")).string();
    }
    void TearDown() override { fs::remove(arquivo); }

    void writeFile(const std::vector<std::string>& linhas) const {
        // Binary mode keeps the CR LF ends exactly as written, so the reader sees the same bytes
        // on every platform.
        std::ofstream out(arquivo, std::ios::binary);
        for (const std::string& linha : linhas)
            out << linha << "\r\n";
    }

    static Output run(std::vector<std::string> argumentos) {
        // argv points into argumentos, held by value here, so that vector must stay alive until
        // the command returns; argv[0] is "cnab".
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

// A 400-character detail: type 1 at position 1, seu número at 38, occurrence 06 at 109, a 13-digit
// amount at 153, and zero-filled amount fields. 06 lists as "O título foi liquidado", and
// 0000000012345 lists as 123,45.
std::string detail341(const char* seuNumero, const char* valor) {
    return recordWith(400, {{1, "1"},
                            {38, seuNumero},
                            {109, "06"},
                            {153, valor},
                            {176, std::string(13, '0')},
                            {215, std::string(13 * 3, '0')},
                            {267, std::string(26, '0')},
                            {296, "020425"}});
}

// Header with bank 341 at position 77; the trailer is only type 9 at position 1.
const std::string kHeader341 =
    recordWith(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}, {95, "050325"}, {109, "00042"}});
const std::string kTrailer400 = recordWith(400, {{1, "9"}});

TEST_F(CnabCommand, ReadListsTheReturnAsTheBatchListing) {
    writeFile({kHeader341, detail341("TITULO-A", "0000000012345"), kTrailer400});
    const Output saida = run({"cnab", "read", arquivo});

    EXPECT_EQ(saida.codigo, 0) << saida.err;
    EXPECT_THAT(saida.out, HasSubstr("Nome do arquivo  : " + arquivo + "\n"));
    EXPECT_THAT(saida.out, HasSubstr("Layout do arquivo: CNAB400\nTipo de movimento: Retorno\n"));
    EXPECT_THAT(saida.out,
                HasSubstr("Tipo ocorrência  : O título foi liquidado\nSeu número       : TITULO-A\n"));
    EXPECT_THAT(saida.out, HasSubstr("Valor documento  : 123,45\n"));
}

TEST_F(CnabCommand, ReadShowsWhatWasReadAndWhereItStopped) {
    writeFile({kHeader341, detail341("TITULO-A", "0000000012345"), detail341("TITULO-B", "00000000123X5"),
               kTrailer400});
    const Output saida = run({"cnab", "read", arquivo});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_THAT(saida.out, HasSubstr("TITULO-A"));
    EXPECT_THAT(saida.out, Not(HasSubstr("TITULO-B")));
    EXPECT_EQ(saida.err,
              arquivo + ":3: \"00000000123X5\" não é um valor válido na linha 3, posições 153 a 165\n");
}

// CNAB 240 records of bank 104 with every amount zero, enough for the reader.
const std::string kHeader104 = recordWith(240, {{1, "104"}, {8, "0"}, {143, "2"}, {184, "00000001"}});
const std::string kLot104 = recordWith(240, {{1, "1040001"}, {8, "1"}, {9, "T01"}, {184, "00000001"}});
// Segment T carries the nosso número at position 47; the cases below show that each T must be
// followed by a U for the same title.
std::string segmentT104(const char* nossoNumero) {
    return recordWith(240, {{1, "1040001"},
                            {8, "3"},
                            {14, "T"},
                            {16, "06"},
                            {47, nossoNumero},
                            {82, std::string(15, '0')},
                            {199, std::string(15, '0')}});
}
const std::string kSegmentU104 = recordWith(
    240, {{1, "1040001"}, {8, "3"}, {14, "U"}, {18, std::string(60, '0')}, {108, std::string(30, '0')}});
const std::string kLotTrailer104 = recordWith(240, {{1, "1040001"}, {8, "5"}});
const std::string kFileTrailer104 = recordWith(240, {{1, "10499999"}});

// Damaged returns: the reading fails (exit 1) at the line where the damage is, naming it, and every title
// read before it is listed, so that nothing is lost silently.
TEST_F(CnabCommand, ReadOfADamagedReturnFailsAtItsLineAndListsEveryTitleBeforeIt) {
    struct Case {
        std::vector<std::string> linhas;
        std::vector<std::string> listados;
        std::vector<std::string> ausentes;
        std::string erro;
    };
    const Case casos[] = {
        {{kHeader341, detail341("TITULO-A", "0000000012345"), detail341("TITULO-B", "0000000054321")},
         {"TITULO-A", "TITULO-B"},
         {},
         ":3: O arquivo termina na linha 3 sem o registro trailer (tipo 9): o arquivo está incompleto; peça "
         "ao "
         "banco o arquivo inteiro"},
        {{kHeader104, kLot104, segmentT104("0000000011"), kSegmentU104, kSegmentU104,
          segmentT104("0000000033"), kSegmentU104, kLotTrailer104, kFileTrailer104},
         {"Nosso número     : 0000000011"},
         {"0000000033"},
         ":5: Segmento U da linha 5 sem o segmento T do seu título na linha anterior"},
        {{kHeader104, kLot104, segmentT104("0000000011"), kSegmentU104, kLotTrailer104},
         {"Nosso número     : 0000000011"},
         {},
         ":5: O arquivo termina na linha 5 sem o trailer de arquivo (registro tipo 9): o arquivo está "
         "incompleto; "
         "peça ao banco o arquivo inteiro"},
    };
    for (const Case& caso : casos) {
        writeFile(caso.linhas);
        const Output saida = run({"cnab", "read", arquivo});
        EXPECT_EQ(saida.codigo, 1) << caso.erro;
        EXPECT_EQ(saida.err, arquivo + caso.erro + "\n");
        for (const std::string& listado : caso.listados)
            EXPECT_THAT(saida.out, HasSubstr(listado));
        for (const std::string& ausente : caso.ausentes)
            EXPECT_THAT(saida.out, Not(HasSubstr(ausente)));
    }
}

TEST_F(CnabCommand, CheckReportsMissingTrailersWrongCountsAndUnpairedSegments) {
    struct Case {
        std::vector<std::string> linhas;
        std::string problemas;
    };
    const Case casos[] = {
        {{kHeader341, detail341("A", "0")},
         ":2: O arquivo termina na linha 2 sem o registro trailer (tipo 9): o arquivo está incompleto; peça "
         "ao "
         "banco o arquivo inteiro\n"},
        {{kHeader341, detail341("A", "0"), recordWith(400, {{1, "9"}, {395, "000002"}})},
         ":3: O trailer informa \"000002\" como número de registros (posições 395 a 400); o arquivo tem 3\n"},
        {{kHeader104, kLot104, kSegmentU104, segmentT104("1"), kLotTrailer104,
          recordWith(240, {{1, "10499999"}, {18, "000002"}})},
         ":3: Segmento U sem o segmento T do seu título na linha anterior\n"
         ":4: Segmento T sem o segmento U do mesmo título na linha seguinte\n"
         ":6: O trailer informa \"000002\" como número de lotes (posições 18 a 23); o arquivo tem 1\n"},
    };
    for (const Case& caso : casos) {
        writeFile(caso.linhas);
        const Output saida = run({"cnab", "check", arquivo});
        EXPECT_EQ(saida.codigo, 1) << caso.problemas;
        std::string esperado;
        // Each line of problemas gets the file path as a prefix, matching check's path:line: form.
        // Every entry must end with a newline, or find returns npos and npos + 1 wraps to 0.
        for (std::size_t inicio = 0; inicio < caso.problemas.size();) {
            const std::size_t fim = caso.problemas.find('\n', inicio) + 1;
            esperado += arquivo + caso.problemas.substr(inicio, fim - inicio);
            inicio = fim;
        }
        EXPECT_EQ(saida.out, esperado);
    }
}

// Files that are no bank files are refused before they are held in memory: a line far longer than a
// record, a great many short lines, or a size above the setting VARNO_CNAB_LIMITE_MB.
TEST_F(CnabCommand, FilesFarFromABankFileAreRefusedWithAMessageThatSaysSo) {
    struct Case {
        std::string conteudo;
        std::string erro;
    };
    const Case casos[] = {
        {kHeader341 + "\r\n" + std::string(5000, '1') + "\r\n",
         ":2: A linha 2 passa de 1024 caracteres: registros CNAB têm 240 ou 400, e este não é um arquivo de "
         "banco"},
        {std::string(5000, '\n'), ":1001: Mais de 1000 linhas com menos de 240 caracteres: registros CNAB "
                                  "têm 240 ou 400, e este não é um "
                                  "arquivo de banco"},
    };
    for (const char* acao : {"read", "check"}) {
        for (const Case& caso : casos) {
            std::ofstream(arquivo, std::ios::binary) << caso.conteudo;
            const Output saida = run({"cnab", acao, arquivo});
            EXPECT_EQ(saida.codigo, 1) << acao;
            EXPECT_EQ(saida.err, arquivo + caso.erro + "\n") << acao;
            EXPECT_EQ(saida.out.find("Valor documento"), std::string::npos);
        }
    }

    // The file is 1 MiB plus one byte against a limit of 1. The size refusal comes before any line
    // check, so its message has no path:line: prefix, even though this single line also passes
    // 1024.
    std::ofstream(arquivo, std::ios::binary) << std::string((1 << 20) + 1, '9');
    ::setenv("VARNO_CNAB_LIMITE_MB", "1", 1);
    const Output grande = run({"cnab", "check", arquivo});
    ::setenv("VARNO_CNAB_LIMITE_MB", "x", 1);
    const Output ajusteInvalido = run({"cnab", "check", arquivo});
    ::unsetenv("VARNO_CNAB_LIMITE_MB");
    EXPECT_EQ(grande.codigo, 1);
    EXPECT_EQ(grande.err, "O arquivo " + arquivo +
                              " passa de 1 MB, muito mais do que um banco envia; se for mesmo um arquivo de "
                              "banco, aumente o limite em VARNO_CNAB_LIMITE_MB\n");
    EXPECT_EQ(ajusteInvalido.codigo, 1);
    EXPECT_EQ(ajusteInvalido.err, "VARNO_CNAB_LIMITE_MB=\"x\" não é um tamanho válido: informe o limite dos "
                                  "arquivos de banco em megabytes, como 256\n");

    // The setting's English name works alike and is the one named; setting both spellings is refused.
    ::setenv("VARNO_CNAB_LIMIT_MB", "1", 1);
    const Output pelaGrafiaNova = run({"cnab", "check", arquivo});
    ::setenv("VARNO_CNAB_LIMITE_MB", "1", 1);
    const Output ambas = run({"cnab", "check", arquivo});
    ::unsetenv("VARNO_CNAB_LIMIT_MB");
    ::unsetenv("VARNO_CNAB_LIMITE_MB");
    EXPECT_EQ(pelaGrafiaNova.err,
              "O arquivo " + arquivo +
                  " passa de 1 MB, muito mais do que um banco envia; se for mesmo um arquivo "
                  "de banco, aumente o limite em VARNO_CNAB_LIMIT_MB\n");
    EXPECT_EQ(ambas.codigo, 1);
    EXPECT_EQ(ambas.err,
              "VARNO_CNAB_LIMIT_MB e VARNO_CNAB_LIMITE_MB são o mesmo ajuste: defina só um deles\n");
}

TEST_F(CnabCommand, ReadRefusesAForeignFile) {
    writeFile({std::string(100, 'x'), "", ""});
    const Output saida = run({"cnab", "read", arquivo});
    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.err, arquivo + ":1: " + arquivo +
                             " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400\n");
}

TEST_F(CnabCommand, CheckReportsEveryMisSizedOrUnknownRecordWithItsLine) {
    writeFile({kHeader341, detail341("A", "0"), std::string(399, '1'), recordWith(400, {{1, "X"}}), "",
               kTrailer400});
    const Output saida = run({"cnab", "check", arquivo});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.out, arquivo + ":3: Registro de 399 caracteres; o layout pede 400\n" + arquivo +
                             ":4: Tipo de registro desconhecido na posição 1\n" + arquivo +
                             ":5: Registro de 0 caracteres; o layout pede 400\n");
}

TEST_F(CnabCommand, CheckKnowsTheCnab240RecordTypesAndSegments) {
    writeFile({recordWith(240, {{8, "0"}}), recordWith(240, {{8, "1"}}),
               recordWith(240, {{8, "3"}, {14, "T"}}), recordWith(240, {{8, "3"}, {14, "t"}}),
               recordWith(240, {{8, "7"}}), recordWith(240, {{8, "5"}}), recordWith(240, {{8, "9"}})});
    const Output saida = run({"cnab", "check", arquivo});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.out, arquivo + ":3: Segmento T sem o segmento U do mesmo título na linha seguinte\n" +
                             arquivo + ":4: Segmento de detalhe desconhecido na posição 14\n" + arquivo +
                             ":5: Tipo de registro desconhecido na posição 8\n");
}

TEST_F(CnabCommand, CheckOfASoundFileAndOfAnUnknownLayout) {
    writeFile({kHeader341, detail341("A", "0"), kTrailer400});
    // A sound file gives one summary line with the record count and the layout.
    EXPECT_EQ(run({"cnab", "check", arquivo}).out, arquivo + ": 3 registros CNAB 400, nenhum problema\n");

    writeFile({std::string(100, ' ')});
    const Output desconhecido = run({"cnab", "check", arquivo});
    EXPECT_EQ(desconhecido.codigo, 1);
    EXPECT_EQ(desconhecido.out,
              arquivo + ":1: Layout desconhecido: registro de 100 caracteres (CNAB 240 ou 400 esperado)\n");
}

TEST_F(CnabCommand, UsageErrorsAndHelp) {
    // A missing action, an unknown action and --help with an extra argument are usage errors;
    // --help alone prints the usage to stdout, leaves stderr empty and exits 0.
    EXPECT_EQ(run({"cnab"}).codigo, 2);
    EXPECT_EQ(run({"cnab", "list", arquivo}).codigo, 2);
    EXPECT_EQ(run({"cnab", "--help", arquivo}).codigo, 2);
    const Output ajuda = run({"cnab", "--help"});
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_THAT(ajuda.out, HasSubstr("varno-host cnab check ARQUIVO"));
    EXPECT_EQ(ajuda.err, "");
    // A path that cannot be opened gives exit 1 and a message without a line number.
    const Output semArquivo = run({"cnab", "check", "/nao/existe.ret"});
    EXPECT_EQ(semArquivo.codigo, 1);
    EXPECT_EQ(semArquivo.err, "Não foi possível abrir o arquivo /nao/existe.ret\n");
}

TEST_F(CnabCommand, CheckOfAFolderSaysItCannotBeRead) {
    // A folder gets the message for a file that cannot be read, not the one for a file that cannot
    // be opened.
    const std::string pasta = fs::temp_directory_path().string();
    const Output saida = run({"cnab", "check", pasta});

    EXPECT_EQ(saida.codigo, 1);
    EXPECT_EQ(saida.err, "Não foi possível ler o arquivo " + pasta + "\n");
}

} // namespace
} // namespace boleto::cnab::test
