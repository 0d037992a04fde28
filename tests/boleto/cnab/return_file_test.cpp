/*
 * Tests reading bank return files into a TBolCobranca: CNAB400 returns of banks 341 and 104, and
 * CNAB240 returns of bank 104. They check the header and detail fields each reader maps, the
 * occurrence and document-kind code tables, and how reading stops on a bad, short or missing
 * record. Records are built blank-filled at fixed 1-based positions: header400, detail341,
 * detail104, header240, segmentT and segmentU lay down a valid default, and Piece overrides patch
 * it. errorOf runs one reading and returns the FileError it threw, so a test can check the
 * message, the line and the titles kept in the fixture's cobranca. A later reading on the same
 * cobranca leaves only its own titles: the list drops from two to one in the trailer test.
 */
#include "samples.h"

#include "boleto/cnab/codec_caixa.h"
#include "boleto/cnab/codec_cnab400_itau.h"
#include "boleto/cnab/file_error.h"

#include <gmock/gmock.h>

#include <functional>

namespace boleto::cnab::test {
namespace {

using ::testing::SizeIs;

// Used for the runs of zeros that keep every amount field of the default details numeric, so they
// read as zero.
std::string zeros(std::size_t n) {
    return std::string(n, '0');
}

// The text at position 1 is what the readers check to tell a collection return from other files; a
// test swaps in the remittance text to get a refusal. The bank code goes at 77 and the six-digit
// DDMMYY file date at 95. The file number goes at 109, where the default "00042" reads as
// NumeroArquivo 42. The same number is also written at 390.
std::string header400(const char* banco, const char* data = "050325", const char* numero = "00042") {
    return recordWith(400, {{1, "02RETORNO01COBRANCA"},
                            {47, "Empresa Retorno"},
                            {77, banco},
                            {95, data},
                            {109, numero},
                            {390, numero}});
}

// A bank 341 return detail with every amount and date zero, then the given texts.
std::string detail341(std::initializer_list<Piece> trechos) {
    // Default fields as the bank 341 test reads them. The inscription code "02" at 2 gives a legal
    // person and the 14-digit document sits at 4. Agency is at 18, account at 24 with its digit at
    // 29, SeuNumero at 38, NossoNumero at 63, wallet at 83, occurrence at 109 and payer name at
    // 325.
    std::string linha = recordWith(400, {{1, "1"},
                                         {2, "02"},
                                         {4, "12345678000195"},
                                         {18, "1234"},
                                         {24, "67890"},
                                         {29, "1"},
                                         {38, "SN1"},
                                         {63, "00010001"},
                                         {83, "109"},
                                         {109, "06"},
                                         {153, zeros(13)},
                                         {176, zeros(13)},
                                         {215, zeros(13 * 3)},
                                         {267, zeros(26)},
                                         {296, zeros(6)},
                                         {325, "Jose da Silva"}});
    // Each Piece overwrites exactly its own length from its 1-based position, so {{109, "06"}}
    // replaces columns 109 and 110 only. A text that runs past column 400 makes the record longer.
    for (const Piece& t : trechos)
        linha.replace(t.posicao - 1, t.texto.size(), t.texto);
    return linha;
}

// Bank 104 detail as its tests read it. The inscription code "01" at 2 gives a natural person,
// with the document at 4. Agency is at 18, the 11-digit account at 22 with its digit at 33,
// NossoNumero at 63, the three-digit occurrence code at 80, wallet at 107, credit date at 294 and
// payer name at 325.
std::string detail104(std::initializer_list<Piece> trechos) {
    std::string linha = recordWith(400, {{1, "1"},
                                         {2, "01"},
                                         {4, "00012345678909"},
                                         {18, "1234"},
                                         {22, "00000067890"},
                                         {33, "1"},
                                         {38, "SN7"},
                                         {63, "0000010007"},
                                         {80, "001"},
                                         {107, "14"},
                                         {153, zeros(13)},
                                         {176, zeros(13)},
                                         {215, zeros(13 * 3)},
                                         {267, zeros(26)},
                                         {294, zeros(6)},
                                         {325, "Maria"}});
    // Same patching as detail341: later pieces overwrite the defaults column by column.
    for (const Piece& t : trechos)
        linha.replace(t.posicao - 1, t.texto.size(), t.texto);
    return linha;
}

// Trailer of type 9 with its record count at 395 left blank; a blank count is accepted, while a
// filled one must equal the number of lines.
const std::string kTrailer400 = recordWith(400, {{1, "9"}});

// Runs funcao and returns the FileError it throws; any other exception type propagates out of the
// test. When nothing is thrown it returns a FileError built from "no error" and 0, so the caller's
// message or line check fails instead of reading an unset error.
template <class Funcao> FileError errorOf(Funcao&& funcao) {
    try {
        funcao();
    } catch (const FileError& erro) {
        return erro;
    }
    return FileError("no error", 0);
}

// Each test gets a fresh cobranca, and banks and codecs are registered once for the suite before
// its first test.
class ReturnFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerBanksAndCodecs(); }

    TBolCobranca cobranca;

    // A new bank 341 codec is built on each call and its boolean result is dropped, so failures
    // show only as exceptions.
    void readItau(const std::vector<std::string>& linhas) {
        CodecCnab400Itau("341").LerRetorno(cobranca, linhas);
    }
};

// Every amount is an integer count of cents: "0000000123456" at 153 becomes fromCents(123456). The
// three 13-digit values from 215 fill IOF, rebate and discount at 215, 228 and 241. The two values
// from 267 fill interest at 267 and other credits at 280. The leading blank in " 000000000005"
// still reads as 5.
TEST_F(ReturnFile, Bank341HeaderAndDetailFields) {
    // Zeroed first so the 42 checked afterwards can only come from the header's "00042".
    cobranca.NumeroArquivo = 0;
    readItau({header400("341"),
              detail341({{109, "06"},
                         {153, "0000000123456"},
                         {174, "13"},
                         {176, "0000000000250"},
                         {215, "0000000000001"
                               "0000000000002"
                               "0000000000003"},
                         {267, "0000000000004"
                               " 000000000005"},
                         {296, "010425"}}),
              kTrailer400});

    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    EXPECT_EQ(cobranca.DataArquivo, DateTime::fromDate(2025, 3, 5));
    ASSERT_THAT(cobranca.Titulos, SizeIs(1));
    const TBolTitulo& t = cobranca.Titulos[0];
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "341");
    EXPECT_EQ(t.Cedente.Nome, "Empresa Retorno");
    // The inscription code "02" at position 2 of the detail is what gives the legal person here.
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "67890");
    // Account and cedente code both come from the same five digits at 24, and the cedente digit
    // from column 29.
    EXPECT_EQ(t.Cedente.CodigoCedente, "67890");
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "1");
    EXPECT_EQ(t.SeuNumero, "SN1");
    EXPECT_EQ(t.NossoNumero, "00010001");
    EXPECT_EQ(t.Carteira, "109");
    // Occurrence "06" at 109 maps to liquidated; the code-table test shows "08" maps there too.
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    // Document kind "13" at 174 maps to a debit note.
    EXPECT_EQ(t.EspecieDocumento, edNotaDebito);
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.ValorIOF, Currency::fromCents(1));
    EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(2));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(3));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(4));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(5));
    EXPECT_EQ(t.DataCredito, DateTime::fromDate(2025, 4, 1));
    EXPECT_EQ(t.Sacado.Nome, "Jose da Silva");
    // The record sets no payer inscription, and the title is left with tiOutro.
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
}

// The file date is DDMMYY with a two-digit year: 70 is read into the 1900s and 69 into the 2000s,
// so the century pivot lies between them. The second reading on the same fixture also shows
// DataArquivo is set anew by each reading.
TEST_F(ReturnFile, TwoDigitYearsAbove69AreTheTwentiethCentury) {
    readItau({header400("341", "150370"), kTrailer400});
    EXPECT_EQ(cobranca.DataArquivo, DateTime::fromDate(1970, 3, 15));
    readItau({header400("341", "150369"), kTrailer400});
    EXPECT_EQ(cobranca.DataArquivo, DateTime::fromDate(2069, 3, 15));
}

// Unknown codes fall to the catch-all values instead of raising: the non-numeric occurrence "A1"
// and the unknown kind "77" both map quietly. A blank kind also gives edOutros.
TEST_F(ReturnFile, Bank341OccurrenceAndDocumentKindCodes) {
    const std::pair<const char*, TTipoOcorrencia> ocorrencias[] = {
        {"02", toRetornoRegistroConfirmado}, {"17", toRetornoComandoRecusado},
        {"08", toRetornoLiquidado},          {"30", toRetornoDebitoTarifas},
        {"45", toRetornoDespesasProtesto},   {"46", toRetornoDespesasSustacaoProtesto},
        {"99", toRetornoOutrasOcorrencias},  {"A1", toRetornoOutrasOcorrencias}};
    const std::pair<const char*, TEspecieDocumento> especies[] = {
        {"  ", edOutros}, {"01", edDuplicataMercantil}, {"09", edLetraCambio}, {"77", edOutros}};
    // Each code is read in a fresh three-line file on the same fixture, so Titulos.at(0) is always
    // this reading's only title. The code is streamed into the failure message to tell the cases
    // apart.
    for (const auto& [codigo, ocorrencia] : ocorrencias) {
        readItau({header400("341"), detail341({{109, codigo}}), kTrailer400});
        EXPECT_EQ(cobranca.Titulos.at(0).TipoOcorrencia, ocorrencia) << codigo;
    }
    for (const auto& [codigo, especie] : especies) {
        readItau({header400("341"), detail341({{174, codigo}}), kTrailer400});
        EXPECT_EQ(cobranca.Titulos.at(0).EspecieDocumento, especie) << codigo;
    }
}

// A type 4 record between the details makes no title, nor do an empty line and a blank line after
// the trailer. SeuNumero comes back with trailing blanks trimmed, "A  " giving "A".
TEST_F(ReturnFile, OnlyDetailRecordsBetweenTheHeaderAndTheTrailerMakeTitles) {
    readItau({header400("341"), detail341({{38, "A  "}}), recordWith(400, {{1, "4"}}),
              detail341({{38, "B  "}}), kTrailer400, "", "   "});
    ASSERT_THAT(cobranca.Titulos, SizeIs(2));
    EXPECT_EQ(cobranca.Titulos[0].SeuNumero, "A");
    EXPECT_EQ(cobranca.Titulos[1].SeuNumero, "B");
}

// A return cut short loses no title silently: every detail is read, and the reading fails at the line the
// file ends at. A trailer's record count, when filled, must match the file.
TEST_F(ReturnFile, ACnab400ReturnWithoutItsTrailerIsRefusedAtItsLastLineWithItsTitlesKept) {
    using Reader = std::function<void(TBolCobranca&, const std::vector<std::string>&)>;
    // Both readers must enforce the same ending rules: bank 341 through its codec class and bank
    // 104 through readCaixaReturn400.
    const std::pair<const char*, Reader> leitores[] = {
        {"341", [](TBolCobranca& c, const auto& l) { CodecCnab400Itau("341").LerRetorno(c, l); }},
        {"104", [](TBolCobranca& c, const auto& l) { readCaixaReturn400(c, l); }},
    };
    // Named fields rather than a structured binding: Clang 14 does not let lambdas capture bindings.
    for (const auto& leitor : leitores) {
        const char* banco = leitor.first;
        const Reader& ler = leitor.second;
        SCOPED_TRACE(banco);
        // Picks the detail builder of the bank under test; both builders have the same signature,
        // so the conditional yields one function pointer type.
        const auto detalhe = std::string_view(banco) == "341" ? detail341 : detail104;
        const FileError semTrailer = errorOf([&] {
            ler(cobranca, {header400(banco), detalhe({{38, "A  "}}), detalhe({{38, "B  "}})});
        });
        EXPECT_EQ(semTrailer.linha(), 3);
        EXPECT_STREQ(semTrailer.what(),
                     "O arquivo termina na linha 3 sem o registro trailer (tipo 9): o arquivo "
                     "está incompleto; peça ao banco o arquivo inteiro");
        ASSERT_THAT(cobranca.Titulos, SizeIs(2));
        EXPECT_EQ(cobranca.Titulos[1].SeuNumero, "B");

        const FileError contagem = errorOf([&] {
            ler(cobranca, {header400(banco), detalhe({}), recordWith(400, {{1, "9"}, {395, "000004"}})});
        });
        EXPECT_EQ(contagem.linha(), 3);
        EXPECT_STREQ(contagem.what(), "O trailer informa \"000004\" como número de registros (posições 395 a "
                                      "400); o arquivo tem 3");
        // A count of 000003 matches. The list now holds only this reading's single title, after
        // the two kept from the failed reading above.
        ler(cobranca, {header400(banco), detalhe({}), recordWith(400, {{1, "9"}, {395, "000003"}})});
        EXPECT_THAT(cobranca.Titulos, SizeIs(1));
    }
}

// Room for the titles is made by the detail records a return holds, not by its lines.
TEST_F(ReturnFile, RoomIsMadeForTheDetailRecordsOnly) {
    // Of 2000 lines only one is a detail and 1997 are type 4. A capacity under 10 fails if the
    // reader reserves one slot per line instead of per detail.
    std::vector<std::string> linhas(2000, recordWith(400, {{1, "4"}}));
    linhas.front() = header400("341");
    linhas[1] = detail341({});
    linhas.back() = kTrailer400;
    readItau(linhas);
    EXPECT_THAT(cobranca.Titulos, SizeIs(1));
    EXPECT_LT(cobranca.Titulos.capacity(), 10u);
}

// Three refusals. A remittance header is named through NomeArquivo. A header of another bank names
// the bank the reader expects. An empty list throws the base Error.
TEST_F(ReturnFile, Bank341RefusesForeignFiles) {
    cobranca.NomeArquivo = "retorno.ret";
    EXPECT_STREQ(errorOf([&] {
                     readItau({recordWith(400, {{1, "01REMESSA01COBRANCA"}}), kTrailer400});
                 }).what(),
                 "retorno.ret não é um arquivo de retorno de cobrança");
    EXPECT_STREQ(errorOf([&] {
                     readItau({header400("237"), kTrailer400});
                 }).what(),
                 "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A.");
    // An empty input throws Error rather than FileError, so EXPECT_THROW is used here in place of
    // errorOf.
    EXPECT_THROW(readItau({}), Error);
}

TEST_F(ReturnFile, ABadRecordStopsTheReadingAtItsLineAndKeepsTheTitlesBeforeIt) {
    const std::vector<std::string> comLetras = {header400("341"), detail341({}),
                                                detail341({{153, "00000001234X6"}}), kTrailer400};
    const FileError letras = errorOf([&] { readItau(comLetras); });
    EXPECT_EQ(letras.linha(), 3);
    EXPECT_STREQ(letras.what(), "\"00000001234X6\" não é um valor válido na linha 3, posições 153 a 165");
    EXPECT_THAT(cobranca.Titulos, SizeIs(1));

    // The third record is cut to 300 columns and refused for its length, again keeping the one
    // title before it.
    const std::vector<std::string> truncado = {header400("341"), detail341({}), detail341({}).substr(0, 300),
                                               kTrailer400};
    const FileError curto = errorOf([&] { readItau(truncado); });
    EXPECT_EQ(curto.linha(), 3);
    EXPECT_STREQ(curto.what(), "O registro da linha 3 tem 300 caracteres; o layout pede 400");
    EXPECT_THAT(cobranca.Titulos, SizeIs(1));

    const FileError data = errorOf([&] {
        readItau({header400("341"), detail341({{296, "310225"}}), kTrailer400});
    });
    EXPECT_EQ(data.linha(), 2);
    EXPECT_STREQ(data.what(), "\"310225\" não é uma data válida na linha 2, posições 296 a 301");
}

// Credit dates of all zeros and of all blanks both read as the zero DateTime, not as invalid
// dates.
TEST_F(ReturnFile, ACreditDateOfZerosOrBlanksMeansNoCreditYet) {
    readItau({header400("341"), detail341({{296, "000000"}}), detail341({{296, "      "}}), kTrailer400});
    ASSERT_THAT(cobranca.Titulos, SizeIs(2));
    EXPECT_TRUE(cobranca.Titulos[0].DataCredito.isZero());
    EXPECT_TRUE(cobranca.Titulos[1].DataCredito.isZero());
}

// CodecCaixa chooses the layout from the record width, so a 400-column file sets laCNAB400.
// Occurrence "007" at 80 maps to data changed and is also stored as MotivoRejeicaoComando.
TEST_F(ReturnFile, Bank104Cnab400Fields) {
    CodecCaixa().LerRetorno(cobranca,
                            {header400("104"), detail104({{80, "007"}, {294, "020325"}}), kTrailer400});

    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    ASSERT_THAT(cobranca.Titulos, SizeIs(1));
    const TBolTitulo& t = cobranca.Titulos[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    // The account keeps all 11 digits as text, leading zeros included.
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00000067890");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "1");
    EXPECT_EQ(t.NossoNumero, "0000010007");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoDadosAlterados);
    EXPECT_EQ(t.MotivoRejeicaoComando, "007");
    EXPECT_EQ(t.Carteira, "14");
    EXPECT_EQ(t.DataCredito, DateTime::fromDate(2025, 3, 2));
    EXPECT_EQ(t.Sacado.Nome, "Maria");
}

TEST_F(ReturnFile, Bank104Cnab400OccurrenceCodesAreNumbers) {
    const std::pair<const char*, TTipoOcorrencia> casos[] = {{"001", toRetornoRegistroConfirmado},
                                                             {"099", toRetornoRegistroRecusado},
                                                             {"024", toRetornoBaixado},
                                                             {"027", toRetornoProtestoSustado},
                                                             {"032", toRetornoDebitoTarifas},
                                                             {"050", toRetornoOutrasOcorrencias}};
    for (const auto& [codigo, ocorrencia] : casos) {
        readCaixaReturn400(cobranca, {header400("104"), detail104({{80, codigo}}), kTrailer400});
        EXPECT_EQ(cobranca.Titulos.at(0).TipoOcorrencia, ocorrencia) << codigo;
    }
    EXPECT_EQ(errorOf([&] {
                  readCaixaReturn400(cobranca, {header400("104"), detail104({{80, "0A1"}}), kTrailer400});
              }).linha(),
              2);
}

// A 300-column record matches neither 240 nor 400, so CodecCaixa throws a plain Error and leaves
// LayoutArquivo at laOutro. Each per-layout reader refuses the other layout's width with its own
// message, and the 400 reader refuses a bank 341 header by bank.
TEST_F(ReturnFile, Bank104RefusesRecordsOfTheWrongSize) {
    try {
        CodecCaixa().LerRetorno(cobranca, {std::string(300, ' '), kTrailer400});
        ADD_FAILURE() << "no error";
    } catch (const Error& erro) {
        EXPECT_STREQ(erro.what(), "Tamanho de registro inválido: 300");
    }
    EXPECT_EQ(cobranca.LayoutArquivo, laOutro);

    EXPECT_STREQ(errorOf([&] { readCaixaReturn400(cobranca, {std::string(240, ' ')}); }).what(),
                 "Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes");
    EXPECT_STREQ(errorOf([&] { readCaixaReturn240(cobranca, {std::string(400, ' ')}); }).what(),
                 "Tamanho de registro diferente de 240 bytes. Tamanho = 400 bytes");
    EXPECT_STREQ(errorOf([&] { readCaixaReturn400(cobranca, {header400("341")}); }).what(),
                 "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
}

// Default CNAB240 header of bank 104. Code 2 at 18 gives a legal person, the document sits at 19,
// the cedente code at 33, the agency at 53 with its digit at 58, the account at 59 and the name at
// 73. Column 143 holds "2"; the header-order test sets it to "1" to make the file no return.
std::string header240(std::initializer_list<Piece> trechos = {}) {
    std::string linha = recordWith(240, {{1, "104"},
                                         {4, "0000"},
                                         {8, "0"},
                                         {18, "2"},
                                         {19, "12345678000195"},
                                         {33, "0000000000123456"},
                                         {53, "01234"},
                                         {58, "5"},
                                         {59, "000000067890"},
                                         {71, "1"},
                                         {73, "Empresa Caixa"},
                                         {143, "2"}});
    for (const Piece& t : trechos)
        linha.replace(t.posicao - 1, t.texto.size(), t.texto);
    return linha;
}

// Lot header of lot 0001 with record type 1 at 8 and "T01" at 9; putting "R01" there makes it no
// return lot. The reader takes NumeroArquivo 27 from 184 and DataArquivo from the eight-digit date
// at 192, not from the file header.
const std::string kLot240 =
    recordWith(240, {{1, "1040001"}, {8, "1"}, {9, "T01"}, {184, "00000027"}, {192, "05032025"}});

// Segment T of a type 3 detail. Occurrence is at 16, NossoNumero at 47, SeuNumero at 59, due date
// at 74 and amount in cents at 82. Payer kind 1 and number are at 133-134, payer name at 149, fee
// at 199 and rejection reason at 214.
std::string segmentT(const char* nossoNumero, const char* ocorrencia = "06") {
    return recordWith(240, {{1, "1040001"},
                            {8, "3"},
                            {14, "T"},
                            {16, ocorrencia},
                            {47, nossoNumero},
                            {59, "SN1"},
                            {74, "31032025"},
                            {82, "000000000123456"},
                            {133, "1"},
                            {134, "000012345678909"},
                            {149, "Jose"},
                            {199, "000000000000250"},
                            {214, "A1"}});
}

// Segment U carries the interest amount at 18 and the credit date at 146; the zero runs keep the
// amount fields between them numeric.
std::string segmentU(const char* juros) {
    return recordWith(240, {{1, "1040001"},
                            {8, "3"},
                            {14, "U"},
                            {18, juros},
                            {33, zeros(45)},
                            {108, zeros(30)},
                            {146, "01042025"}});
}

// Lot trailer (type 5 at 8) and file trailer (9999 in the lot field, then type 9), both with blank
// counts, which the reader accepts.
const std::string kTrailers240[] = {recordWith(240, {{1, "1040001"}, {8, "5"}}),
                                    recordWith(240, {{1, "10499999"}})};

// The segment Y record between the details adds no title, so only the two T segments make titles.
TEST_F(ReturnFile, Bank104Cnab240ReadsSegmentsTAndU) {
    CodecCaixa().LerRetorno(cobranca, {header240(), kLot240, segmentT("0000010001"),
                                       segmentU("000000000000321"), recordWith(240, {{8, "3"}, {14, "Y"}}),
                                       segmentT("0000010002", "17"), kTrailers240[0], kTrailers240[1]});

    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB240);
    // The file number and date asserted here come from the lot header's columns 184 and 192.
    EXPECT_EQ(cobranca.NumeroArquivo, 27);
    EXPECT_EQ(cobranca.DataArquivo, DateTime::fromDate(2025, 3, 5));
    ASSERT_THAT(cobranca.Titulos, SizeIs(2));
    const TBolTitulo& t = cobranca.Titulos[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.CodigoCedente, "0000000000123456");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, "5");
    EXPECT_EQ(t.Cedente.Nome, "Empresa Caixa");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "0000010001");
    EXPECT_EQ(t.SeuNumero, "SN1");
    EXPECT_EQ(t.DataVencimento, DateTime::fromDate(2025, 3, 31));
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "000012345678909");
    EXPECT_EQ(t.Sacado.Nome, "Jose");
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.MotivoRejeicaoComando, "A1");
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(321));
    EXPECT_EQ(t.DataCredito, DateTime::fromDate(2025, 4, 1));

    // The second title has no segment U: it keeps what the first one's U carried.
    EXPECT_EQ(cobranca.Titulos[1].NossoNumero, "0000010002");
    EXPECT_EQ(cobranca.Titulos[1].TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(cobranca.Titulos[1].ValorMoraJuros, Currency::fromCents(321));
}

// A segment U without its segment T before it would take the fields of the title before: the reading stops
// at its line, with the titles before it kept.
TEST_F(ReturnFile, Bank104Cnab240RefusesASegmentUWithoutItsT) {
    const FileError erro = errorOf([&] {
        readCaixaReturn240(cobranca,
                           {header240(), kLot240, segmentT("0000010001"), segmentU("000000000000321"),
                            segmentU("000000000000999"), segmentT("0000010003"), segmentU("000000000000001"),
                            kTrailers240[0], kTrailers240[1]});
    });
    EXPECT_EQ(erro.linha(), 5);
    EXPECT_STREQ(erro.what(), "Segmento U da linha 5 sem o segmento T do seu título na linha anterior");
    ASSERT_THAT(cobranca.Titulos, SizeIs(1));
    EXPECT_EQ(cobranca.Titulos[0].NossoNumero, "0000010001");
    EXPECT_EQ(cobranca.Titulos[0].ValorMoraJuros, Currency::fromCents(321));
}

// The lot trailer's count at 18 covers lot header, details and itself: 4 here. The file trailer's
// count at 24 covers every line: 6 here. Each failing case must still keep the one title read
// before the failure.
TEST_F(ReturnFile, Bank104Cnab240RequiresItsTrailersAndTheirCounts) {
    const std::string t = segmentT("0000010001");
    const std::string u = segmentU("000000000000321");
    const std::string loteDe4 = recordWith(240, {{1, "1040001"}, {8, "5"}, {18, "000004"}});
    const std::string arquivoDe6 = recordWith(240, {{1, "10499999"}, {18, "000001"}, {24, "000006"}});
    // linha is the line the FileError must report, and mensagem the full expected text, also
    // streamed on failure.
    struct Case {
        std::vector<std::string> linhas;
        int linha;
        const char* mensagem;
    };
    const Case casos[] = {
        {{header240(), kLot240, t, u},
         4,
         "O arquivo termina na linha 4 sem o trailer de arquivo (registro tipo 9): o arquivo está "
         "incompleto; "
         "peça ao banco o arquivo inteiro"},
        {{header240(), kLot240, t, u, arquivoDe6},
         4,
         "Falta o trailer de lote (registro tipo 5) antes do trailer de arquivo: o arquivo está incompleto; "
         "peça ao banco o arquivo inteiro"},
        {{header240(), kLot240, t, u, recordWith(240, {{1, "1040001"}, {8, "5"}, {18, "000003"}}),
          arquivoDe6},
         5,
         "O trailer informa \"000003\" como número de registros do lote (posições 18 a 23); o lote tem 4"},
        {{header240(), kLot240, t, u, loteDe4, recordWith(240, {{1, "10499999"}, {24, "000060"}})},
         6,
         "O trailer informa \"000060\" como número de registros (posições 24 a 29); o arquivo tem 6"},
    };
    for (const Case& caso : casos) {
        const FileError erro = errorOf([&] { readCaixaReturn240(cobranca, caso.linhas); });
        EXPECT_EQ(erro.linha(), caso.linha) << caso.mensagem;
        EXPECT_STREQ(erro.what(), caso.mensagem);
        EXPECT_THAT(cobranca.Titulos, SizeIs(1)) << "the title before the end is kept";
    }
    // With both counts right and both trailers present the same lines read without error.
    readCaixaReturn240(cobranca, {header240(), kLot240, t, u, loteDe4, arquivoDe6});
    EXPECT_THAT(cobranca.Titulos, SizeIs(1));
}

// Header checks run in a fixed order: the flag at 143 before the bank code, and the bank code
// before the record type at 8. Each case breaks one more check than the next, so the message shows
// which check runs first.
TEST_F(ReturnFile, Bank104Cnab240HeaderChecksInOrder) {
    cobranca.NomeArquivo = "ret.240";
    const std::pair<std::string, const char*> casos[] = {
        {header240({{143, "1"}, {1, "341"}}),
         "ret.240 não é um arquivo de retorno de cobrança com layout CNAB240"},
        {header240({{1, "341"}, {8, "1"}}),
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {header240({{8, "1"}}),
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
    };
    for (const auto& caso : casos)
        EXPECT_STREQ(errorOf([&] {
                         readCaixaReturn240(cobranca, {caso.first, kLot240, kTrailers240[0]});
                     }).what(),
                     caso.second);

    const FileError lote = errorOf([&] {
        readCaixaReturn240(cobranca, {header240(), recordWith(240, {{9, "R01"}}), kTrailers240[0]});
    });
    EXPECT_STREQ(lote.what(), "Este não é um lote de retorno de cobrança");
    EXPECT_EQ(lote.linha(), 2);
    EXPECT_STREQ(errorOf([&] { readCaixaReturn240(cobranca, {header240()}); }).what(),
                 "Este não é um lote de retorno de cobrança");
}

TEST_F(ReturnFile, ReadingBackAWrittenRemittanceGivesTheSameTitles) {
    // The return layouts share the identity fields of the remittance detail (positions 1 to 70 for banks
    // 341 and 653, 1 to 72 for bank 104); the other fields sit elsewhere, so they are not compared.
    struct Case {
        // Number of leading columns copied from each remittance detail into the return detail.
        const char* banco;
        std::size_t identificacao;
        bool (*gerar)(TBolCobranca&, std::vector<std::string>&);
        bool (*ler)(TBolCobranca&, const std::vector<std::string>&);
        std::string (*detalheVazio)(std::initializer_list<Piece>);
    };
    // Captureless lambdas convert to the function pointers in Case, so a lambda and
    // readCaixaReturn400 fit the same field.
    const Case casos[] = {
        {"341", 70, [](TBolCobranca& c, auto& l) { return CodecCnab400Itau("341").GerarRemessa(c, l); },
         [](TBolCobranca& c, const auto& l) { return CodecCnab400Itau("341").LerRetorno(c, l); }, detail341},
        {"104", 72, [](TBolCobranca& c, auto& l) { return writeCaixaRemittance400(c, l); },
         readCaixaReturn400, detail104},
    };
    for (const Case& caso : casos) {
        SCOPED_TRACE(caso.banco);
        // Three sample titles of the bank are written as a remittance, and the same titles are
        // checked after reading back.
        TBolCobranca enviado = sampleBatch(caso.banco, 3);
        std::vector<std::string> remessa;
        ASSERT_TRUE(caso.gerar(enviado, remessa));

        std::vector<std::string> retorno = {header400(caso.banco)};
        // Every remittance line but the first and last is taken as a detail. Its identity columns
        // are kept and the rest comes from a default return detail, so the line parses as a return
        // while carrying the sent identity.
        for (std::size_t i = 1; i + 1 < remessa.size(); ++i)
            retorno.push_back(remessa[i].substr(0, caso.identificacao) +
                              caso.detalheVazio({}).substr(caso.identificacao));
        // The remittance's last line is reused as the return's trailer.
        retorno.push_back(remessa.back());
        ASSERT_TRUE(caso.ler(cobranca, retorno));

        ASSERT_THAT(cobranca.Titulos, SizeIs(3));
        for (std::size_t i = 0; i < 3; ++i) {
            const TBolTitulo& lido = cobranca.Titulos[i];
            const TBolTitulo& original = enviado.Titulos[i];
            EXPECT_EQ(lido.SeuNumero, original.SeuNumero);
            // NossoNumero and account are compared as numbers, so zero-padding on either side does
            // not count as a difference.
            EXPECT_EQ(std::stoll(lido.NossoNumero), std::stoll(original.NossoNumero));
            EXPECT_EQ(lido.Cedente.NumeroCPFCGC, original.Cedente.NumeroCPFCGC);
            EXPECT_EQ(lido.Cedente.TipoInscricao, original.Cedente.TipoInscricao);
            EXPECT_EQ(lido.Cedente.ContaBancaria.CodigoAgencia, original.Cedente.ContaBancaria.CodigoAgencia);
            EXPECT_EQ(std::stoll(lido.Cedente.ContaBancaria.NumeroConta),
                      std::stoll(original.Cedente.ContaBancaria.NumeroConta));
            EXPECT_EQ(lido.Cedente.ContaBancaria.DigitoConta, original.Cedente.ContaBancaria.DigitoConta);
        }
    }
}

} // namespace
} // namespace boleto::cnab::test
