/*
 * Tests the CNAB 240 remittance writer for bank 104, both called directly through
 * writeCaixaRemittance240 and reached through CodecCaixa, by comparing field slices of its
 * 240-character records with expected text. pos takes 1-based positions and a length, so each
 * check reads as a field of the layout. The fixture registers banks and codecs once per suite;
 * write expects the writer to succeed and returns its lines, while messageOf returns the message
 * of the Error it raises, or "no error". Expected values are built from the data that sampleBatch
 * puts in its titles, payer and issuer.
 */
#include "samples.h"

#include "boleto/cnab/codec_caixa.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/errors.h"

#include <gmock/gmock.h>

namespace boleto::cnab::test {
namespace {

using ::testing::Each;
using ::testing::SizeIs;

class RemittanceCnab240 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerBanksAndCodecs(); }

    static std::vector<std::string> write(const TBolCobranca& cobranca) {
        std::vector<std::string> linhas;
        // EXPECT rather than ASSERT, so a false return is reported but the lines are still
        // returned for the field checks.
        EXPECT_TRUE(writeCaixaRemittance240(cobranca, linhas));
        return linhas;
    }

    static std::string messageOf(const TBolCobranca& cobranca) {
        std::vector<std::string> linhas;
        try {
            writeCaixaRemittance240(cobranca, linhas);
        } catch (const Error& erro) {
            return erro.what();
        }
        return "no error";
    }
};

// Three titles give a file header, a lot header, one P and one Q segment per title (6), a lot
// trailer and a file trailer: 10 records.
TEST_F(RemittanceCnab240, ThreeTitlesMakeTenRecordsAndTheTrailersCountThem) {
    const auto linhas = write(sampleBatch("104", 3));

    ASSERT_THAT(linhas, SizeIs(10));
    EXPECT_THAT(linhas, Each(SizeIs(240)));
    const char* tipos[] = {"0", "1", "3", "3", "3", "3", "3", "3", "5", "9"};
    for (std::size_t i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(pos(linhas[i], 8, 1), tipos[i]) << "linha " << i + 1;
    // Segments are numbered in the lot from 00001, one number per record and not per title, with P
    // always before Q.
    const char* segmentos[] = {"00001P", "00002Q", "00003P", "00004Q", "00005P", "00006Q"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pos(linhas[i + 2], 9, 6), segmentos[i]);
    // The lot trailer counts 8 records in lot 0001: its header, the 6 segments and itself.
    EXPECT_EQ(pos(linhas[8], 1, 23), "1040001"
                                     "5" +
                                         std::string(9, ' ') + "000008");
    // The file trailer counts 1 lot and 10 records, both headers and both trailers included.
    EXPECT_EQ(pos(linhas[9], 1, 29), "1049999"
                                     "9" +
                                         std::string(9, ' ') +
                                         "000001"
                                         "000010");
}

TEST_F(RemittanceCnab240, FileAndLotHeaders) {
    TBolCobranca cobranca = sampleBatch("104", 1);
    // tmRemessaTeste shows up as the "REMESSA-TESTE" text at position 192 of the file header.
    cobranca.TipoMovimento = tmRemessaTeste;
    const auto linhas = write(cobranca);
    // The check digit is computed with mod11 over the two digit runs instead of being written out,
    // so the expected agency and account fields follow that function.
    const std::string digito = std::to_string(mod11("01234"
                                                    "000000067890",
                                                    9));

    const std::string& arquivo = linhas[0];
    EXPECT_EQ(pos(arquivo, 1, 8), "10400000");
    EXPECT_EQ(pos(arquivo, 18, 31), "2"
                                    "12345678000195"
                                    "0000000000123456");
    EXPECT_EQ(pos(arquivo, 53, 20), "01234"
                                    "5"
                                    "000000067890"
                                    "1" +
                                        digito);
    EXPECT_EQ(pos(arquivo, 73, 30), "INDUSTRIA ACUCAR ESTRELA LTDA ");
    EXPECT_EQ(pos(arquivo, 103, 30), "CAIXA ECONOMICA FEDERAL       ");
    EXPECT_EQ(pos(arquivo, 143, 29), "1"
                                     "05032025"
                                     "143015"
                                     "000027"
                                     "030"
                                     "00000");
    EXPECT_EQ(pos(arquivo, 192, 20), "REMESSA-TESTE       ");

    const std::string& lote = linhas[1];
    EXPECT_EQ(pos(lote, 1, 18), "1040001"
                                "1"
                                "R"
                                "01"
                                "00"
                                "020"
                                " "
                                "2");
    // The lot header writes the 14-digit CNPJ in a 15-digit field, one leading zero more than the
    // file header.
    EXPECT_EQ(pos(lote, 19, 15), "012345678000195");
    EXPECT_EQ(pos(lote, 54, 20), "01234"
                                 "5"
                                 "000000067890"
                                 "1" +
                                     digito);
    EXPECT_EQ(pos(lote, 184, 16), "00000027"
                                  "05032025");
}

TEST_F(RemittanceCnab240, SegmentPAndQPositions) {
    TBolCobranca cobranca = sampleBatch("104", 1);
    TBolTitulo& t = cobranca.Titulos[0];
    // EmissaoBoleto, an empty complement, interest with a start date and IOF each change a block
    // of segment P or the address in Q.
    t.EmissaoBoleto = ebBancoReemite;
    t.Sacado.Endereco.Complemento = "";
    t.ValorMoraJuros = Currency::fromCents(123);
    t.DataMoraJuros = DateTime::fromDate(2025, 4, 1);
    t.ValorIOF = Currency::fromCents(7);
    const auto linhas = write(cobranca);

    const std::string& p = linhas[2];
    EXPECT_EQ(pos(p, 16, 2), "01");
    EXPECT_EQ(pos(p, 47, 11), "00000010001");
    EXPECT_EQ(pos(p, 58, 5), "111"
                             "41");
    EXPECT_EQ(pos(p, 63, 11), "00000000SN1"); // a number field pads whatever it is given
    EXPECT_EQ(pos(p, 78, 23), "31032025"
                              "000000000123456");
    EXPECT_EQ(pos(p, 107, 11), "02"
                               "N"
                               "01032025");
    // With interest set, the interest block is "1", the start date 01/04/2025 and 1,23 as 123
    // cents.
    EXPECT_EQ(pos(p, 118, 24), "1"
                               "01042025"
                               "000000000000123");
    EXPECT_EQ(pos(p, 142, 24), "0" + std::string(23, '0'));
    EXPECT_EQ(pos(p, 166, 15), "000000000000007");
    EXPECT_EQ(pos(p, 196, 25), "SN1" + std::string(22, ' '));
    EXPECT_EQ(pos(p, 221, 9), "300"
                              "2000"
                              "09");

    const std::string& q = linhas[3];
    EXPECT_EQ(pos(q, 16, 18), "01"
                              "1"
                              "000012345678909");
    // With an empty complement, the address is only street and number, padded with blanks to 40.
    EXPECT_EQ(pos(q, 74, 40), "RUA DAS FLORES 100" + std::string(22, ' '));
    EXPECT_EQ(pos(q, 129, 26), "01310100"
                               "SAO PAULO      "
                               "SP"
                               "0");
}

TEST_F(RemittanceCnab240, InterestDiscountProtestAndWriteOffBlocks) {
    TBolCobranca cobranca = sampleBatch("104", 1);
    TBolTitulo& t = cobranca.Titulos[0];
    // A discount of 2,50 until 20/03/2025 fills the discount block; the due date is 31/03/2025, as
    // the P segment at position 78 shows.
    t.ValorDesconto = Currency::fromCents(250);
    t.DataDesconto = DateTime::fromDate(2025, 3, 20);
    t.DataProtesto = DateTime::fromDate(2025, 4, 15); // 15 days after the due date
    t.DataBaixa = DateTime::fromDate(2025, 10, 27);   // 210 days after the due date
    const std::string p = write(cobranca)[2];

    // With no interest value, the interest block is "4" followed by zeros, unlike the "1" block of
    // the test above.
    EXPECT_EQ(pos(p, 118, 24), "4" + std::string(23, '0'));
    EXPECT_EQ(pos(p, 142, 24), "1"
                               "20032025"
                               "000000000000250");
    // The day counts follow from the due date: 31/03 to 15/04 is 15 days, and 30+31+30+31+31+30+27
    // = 210 days to 27/10. Each count sits after its one-digit code.
    EXPECT_EQ(pos(p, 221, 7), "115"
                              "1210");
}

TEST_F(RemittanceCnab240, DaysThatDoNotFitTheirFieldAreRefusedNotCut) {
    TBolCobranca cobranca = sampleBatch("104", 1);
    // 31/03 to 28/08 is 30+31+30+31+28 = 150 days, which does not fit the two-digit field, so the
    // remittance stops instead of writing "50".
    cobranca.Titulos[0].DataProtesto = DateTime::fromDate(2025, 8, 28); // 150 days after the due date
    EXPECT_EQ(messageOf(cobranca),
              "Prazo de protesto de 150 dias após o vencimento excede o campo do arquivo remessa"
              " - Nosso número: 10001 / Seu número: SN1");
}

// The movement code goes to position 16 of both P and Q; two different occurrences share "31".
TEST_F(RemittanceCnab240, MovementAndDocumentKindCodes) {
    const std::pair<TTipoOcorrencia, const char*> movimentos[] = {{toRemessaConcederDesconto, "07"},
                                                                  {toRemessaCancelarInstrucaoProtesto, "10"},
                                                                  {toRemessaDispensarJuros, "31"},
                                                                  {toRemessaAlterarNomeEnderecoSacado, "31"}};
    for (const auto& [ocorrencia, codigo] : movimentos) {
        TBolCobranca cobranca = sampleBatch("104", 1);
        cobranca.Titulos[0].TipoOcorrencia = ocorrencia;
        const auto linhas = write(cobranca);
        EXPECT_EQ(pos(linhas[2], 16, 2), codigo);
        EXPECT_EQ(pos(linhas[3], 16, 2), codigo);
    }
    // Species without a code of their own fall back to "99".
    const std::pair<TEspecieDocumento, const char*> especies[] = {
        {edApoliceSeguro, "20"}, {edContrato, "99"}, {edParcelaConsorcio, "22"}, {edAluguel, "99"}};
    for (const auto& [especie, codigo] : especies) {
        TBolCobranca cobranca = sampleBatch("104", 1);
        cobranca.Titulos[0].EspecieDocumento = especie;
        EXPECT_EQ(pos(write(cobranca)[2], 107, 2), codigo);
    }
}

TEST_F(RemittanceCnab240, Refusals) {
    TBolCobranca vazio;
    EXPECT_EQ(messageOf(vazio), "Não há títulos para gerar remessa");

    // Only the second title belongs to another bank, and the message names its nosso número 10002.
    TBolCobranca outroBanco = sampleBatch("104", 2);
    outroBanco.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo("341");
    EXPECT_EQ(messageOf(outroBanco),
              "O título (Nosso Número: 10002) não pertence ao banco 104 (Caixa Econ. Federal)");

    TBolCobranca ocorrencia = sampleBatch("104", 1);
    ocorrencia.Titulos[0].TipoOcorrencia = toRemessaAlterarNumeroControle;
    EXPECT_EQ(messageOf(ocorrencia),
              "Ocorrência inválida em remessa - Nosso número: 10001 / Seu número: SN1");
}

// CodecCaixa writes by LayoutArquivo: CNAB400 gives 400-character records, while laOutro returns
// false and empties the vector that still held the previous call's lines.
TEST_F(RemittanceCnab240, CodecWritesByTheBatchLayout) {
    CodecCaixa codec;
    TBolCobranca cobranca = sampleBatch("104", 1);
    std::vector<std::string> linhas;

    cobranca.LayoutArquivo = laCNAB400;
    ASSERT_TRUE(codec.GerarRemessa(cobranca, linhas));
    EXPECT_THAT(linhas, Each(SizeIs(400)));

    cobranca.LayoutArquivo = laOutro;
    EXPECT_FALSE(codec.GerarRemessa(cobranca, linhas));
    EXPECT_TRUE(linhas.empty());
}

} // namespace
} // namespace boleto::cnab::test
