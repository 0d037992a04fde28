/*
 * Tests the CNAB 400 remittance writers: CodecCnab400Itau for banks 341 and 653,
 * writeCaixaRemittance400 for bank 104, and the codecs looked up through BankRegistry for
 * refusals. Checks read 1-based field slices of 400-character records with pos, and refusals
 * compare the exact Error message. writeItau seeds the output vector with a leftover line, so
 * every test that uses it also checks that the codec replaces what the vector held. Each test
 * builds its batch with sampleBatch and changes only the fields it checks.
 */
#include "samples.h"

#include "boleto/cnab/codec_caixa.h"
#include "boleto/cnab/codec_cnab400_itau.h"
#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/errors.h"

#include <gmock/gmock.h>

namespace boleto::cnab::test {
namespace {

using ::testing::Each;
using ::testing::SizeIs;

class RemittanceCnab400 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerBanksAndCodecs(); }

    // The leftover line would show up as an extra first record if the codec appended instead of
    // replacing; the codec is built per call for the bank code given.
    static std::vector<std::string> writeItau(TBolCobranca& cobranca, const char* banco = "341") {
        std::vector<std::string> linhas{"resto de uma chamada anterior"};
        EXPECT_TRUE(CodecCnab400Itau(banco).GerarRemessa(cobranca, linhas));
        return linhas;
    }
};

TEST_F(RemittanceCnab400, HeaderDetailsAndTrailerCarryTheirSequenceNumbers) {
    TBolCobranca cobranca = sampleBatch("341", 3);
    // Three titles give a header, three details and a trailer; positions 395–400 number them 1 to
    // 5.
    const auto linhas = writeItau(cobranca);

    ASSERT_THAT(linhas, SizeIs(5));
    EXPECT_THAT(linhas, Each(SizeIs(400)));
    const char* sequencias[] = {"000001", "000002", "000003", "000004", "000005"};
    for (std::size_t i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(pos(linhas[i], 395, 6), sequencias[i]) << "linha " << i + 1;
    // The trailer holds only its type "9" and its sequence number, blanks between them.
    EXPECT_EQ(linhas[4], std::string("9") + std::string(393, ' ') + "000005");
}

TEST_F(RemittanceCnab400, Bank341HeaderPositions) {
    TBolCobranca cobranca = sampleBatch("341", 1);
    const std::string cabecalho = writeItau(cobranca).front();

    EXPECT_EQ(pos(cabecalho, 1, 26), "01REMESSA01COBRANCA       ");
    EXPECT_EQ(pos(cabecalho, 27, 12), "123400678901");
    EXPECT_EQ(pos(cabecalho, 39, 8), std::string(8, ' '));
    EXPECT_EQ(pos(cabecalho, 47, 30), "INDUSTRIA ACUCAR ESTRELA LTDA ");
    EXPECT_EQ(pos(cabecalho, 77, 3), "341");
    EXPECT_EQ(pos(cabecalho, 80, 15), "BANCO ITAU S.A.");
    // The header date is the short day-month-year form.
    EXPECT_EQ(pos(cabecalho, 95, 6), "050325");
}

TEST_F(RemittanceCnab400, Bank341DetailPositions) {
    TBolCobranca cobranca = sampleBatch("341", 1);
    TBolTitulo& t = cobranca.Titulos[0];
    t.NossoNumero = "023456789"; // nine characters, eight digits: the zero on the left is no digit lost
    t.Sacado.Nome = "Maria Aparecida dos Santos Oliveira Pereira"; // 43 characters
    t.Sacado.Endereco.Complemento = "";
    t.AceiteDocumento = adSim;
    t.ValorMoraJuros = Currency::fromCents(50);
    t.ValorAbatimento = Currency::fromCents(1000);
    const std::string d = writeItau(cobranca)[1];

    // Position 1 is the record type, followed by what the header does not have: the issuer's
    // document.
    EXPECT_EQ(pos(d, 1, 17), "10212345678000195");
    EXPECT_EQ(pos(d, 18, 12), "123400678901");
    EXPECT_EQ(pos(d, 38, 25), "SN1" + std::string(22, ' '));
    // The eight-digit field holds the digits of a nine-character nosso número because its leading
    // zero carries no value.
    EXPECT_EQ(pos(d, 63, 8), "23456789");
    EXPECT_EQ(pos(d, 71, 16), "0000000000000109");
    // Position 108 holds the "I" next to the occurrence code "01".
    EXPECT_EQ(pos(d, 108, 3), "I01");
    EXPECT_EQ(pos(d, 111, 10), "DOC1      ");
    EXPECT_EQ(pos(d, 121, 6), "310325");
    EXPECT_EQ(pos(d, 127, 13), "0000000123456");
    // The bank code, zeros, the species code and the acceptance flag "A" set by adSim.
    EXPECT_EQ(pos(d, 140, 11), "34100000"
                               "01"
                               "A");
    EXPECT_EQ(pos(d, 151, 6), "010325");
    EXPECT_EQ(pos(d, 161, 13), "0000000000050");
    // No discount date, so the date field is zeros, not blanks.
    EXPECT_EQ(pos(d, 174, 6), "000000") << "no discount date";
    EXPECT_EQ(pos(d, 206, 13), "0000000001000");
    EXPECT_EQ(pos(d, 219, 16), "0100012345678909");
    // The 43-character name is cut to 30; text fields are cut, while numbers that do not fit are
    // refused, as the next test shows.
    EXPECT_EQ(pos(d, 235, 30), "MARIA APARECIDA DOS SANTOS OLI");
    EXPECT_EQ(pos(d, 275, 40), "RUA DAS FLORES 100" + std::string(22, ' '));
    EXPECT_EQ(pos(d, 315, 12), "CENTRO      ");
    EXPECT_EQ(pos(d, 327, 8), "01310100");
    EXPECT_EQ(pos(d, 335, 17), "SAO PAULO      SP");
}

// A number that does not fit its field, or a numeric field with letters, stops the remittance with a
// message naming the field, the bank, the width and the title; nothing is cut.
TEST_F(RemittanceCnab400, NumbersThatDoNotFitTheirFieldAreRefused) {
    // ajuste is a lambda without captures, so it converts to a plain function pointer stored in
    // the array.
    struct Case {
        const char* banco;
        void (*ajuste)(TBolTitulo&);
        const char* mensagem;
    };
    const Case casos[] = {
        {"341", [](TBolTitulo& t) { t.NossoNumero = "123456789"; },
         "Nosso número \"123456789\" tem 9 dígitos: o banco 341 aceita até 8 - Nosso número: 123456789 / Seu "
         "número: SN2"},
        {"341", [](TBolTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12A4"; },
         "Agência \"12A4\" tem o que não é dígito: o banco 341 aceita até 4 dígitos, sem letras, espaços ou "
         "sinais - "
         "Nosso número: 10002 / Seu número: SN2"},
        {"341", [](TBolTitulo& t) { t.Sacado.NumeroCPFCGC = "123.456.789-09"; },
         "CPF/CNPJ do sacado \"123.456.789-09\" tem o que não é dígito: o banco 341 aceita até 14 dígitos, "
         "sem letras, "
         "espaços ou sinais - Nosso número: 10002 / Seu número: SN2"},
        {"104", [](TBolTitulo& t) { t.NossoNumero = "12345678901"; },
         "Nosso número \"12345678901\" tem 11 dígitos: o banco 104 aceita até 10 - Nosso número: 12345678901 "
         "/ "
         "Seu número: SN2"},
    };
    // The second title is changed, so messages name 10002 / SN2 unless the nosso número itself is
    // the changed field.
    for (const Case& caso : casos) {
        TBolCobranca cobranca = sampleBatch(caso.banco, 2);
        caso.ajuste(cobranca.Titulos[1]);
        if (std::string_view(caso.banco) == "104")
            cobranca.LayoutArquivo = laCNAB400;
        std::vector<std::string> linhas;
        try {
            // Each codec is looked up by bank code through BankRegistry, so each bank applies its
            // own field widths.
            BankRegistry::create(BankRegistry::className(caso.banco))->GerarRemessa(cobranca, linhas);
            // Reached only when no Error was thrown.
            ADD_FAILURE() << "no error: " << caso.mensagem;
        } catch (const Error& erro) {
            EXPECT_STREQ(erro.what(), caso.mensagem);
        }
    }
}

TEST_F(RemittanceCnab400, ShortCepAndStateArePaddedTheirOwnWay) {
    TBolCobranca cobranca = sampleBatch("341", 1);
    cobranca.Titulos[0].Sacado.Endereco.CEP = "0131";
    cobranca.Titulos[0].Sacado.Endereco.Estado = "P";
    const std::string d = writeItau(cobranca)[1];
    // A short CEP gets zeros on the right, "0131" to "01310000", while a short state gets a blank
    // on the left.
    EXPECT_EQ(pos(d, 327, 8), "01310000");
    EXPECT_EQ(pos(d, 350, 2), " P");
}

TEST_F(RemittanceCnab400, Bank341OccurrenceAndDocumentKindCodes) {
    // The occurrence code goes to position 109.
    const std::pair<TTipoOcorrencia, const char*> ocorrencias[] = {{toRemessaBaixar, "02"},
                                                                   {toRemessaAlterarNumeroControle, "08"},
                                                                   {toRemessaCancelarInstrucaoProtesto, "18"},
                                                                   {toRemessaDispensarJuros, "47"}};
    for (const auto& [ocorrencia, codigo] : ocorrencias) {
        TBolCobranca cobranca = sampleBatch("341", 1);
        cobranca.Titulos[0].TipoOcorrencia = ocorrencia;
        EXPECT_EQ(pos(writeItau(cobranca)[1], 109, 2), codigo);
    }
    // The species code sits at 148; species with no code of their own become "99".
    const std::pair<TEspecieDocumento, const char*> especies[] = {
        {edRecibo, "05"}, {edNotaDebito, "13"}, {edCheque, "99"}, {edWarrant, "99"}};
    for (const auto& [especie, codigo] : especies) {
        TBolCobranca cobranca = sampleBatch("341", 1);
        cobranca.Titulos[0].EspecieDocumento = especie;
        EXPECT_EQ(pos(writeItau(cobranca)[1], 148, 2), codigo);
    }
}

TEST_F(RemittanceCnab400, Bank653WritesItsOwnCodeAndName) {
    TBolCobranca cobranca = sampleBatch("653", 1);
    const auto linhas = writeItau(cobranca, "653");
    // The 653 codec writes its own bank code and name in the header and its code at position 140
    // of the detail.
    EXPECT_EQ(pos(linhas[0], 77, 18), "653BANCO INDUSVAL ");
    EXPECT_EQ(pos(linhas[1], 140, 3), "653");
}

TEST_F(RemittanceCnab400, RefusalsNameTheBankOrTheTitle) {
    struct Case {
        const char* nome;
        void (*preparar)(TBolCobranca&);
        const char* mensagem;
    };
    // The other-bank refusal names bank and name only, while the others name the title.
    const Case casos[] = {
        {"other bank", [](TBolCobranca& c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo("237"); },
         "Titulo não pertence ao banco 341 - Banco Itaú S.A."},
        {"occurrence", [](TBolCobranca& c) { c.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 10002 / Seu número: SN2"},
        {"negative amount", [](TBolCobranca& c) { c.Titulos[1].ValorDocumento = Currency::fromCents(-1); },
         "Valor -0,01 não cabe no arquivo remessa - Nosso número: 10002 / Seu número: SN2"},
        {"amount too large",
         [](TBolCobranca& c) { c.Titulos[1].ValorAbatimento = Currency::fromUnits(100'000'000'000); },
         "Valor 100.000.000.000,00 não cabe no arquivo remessa - Nosso número: 10002 / Seu número: SN2"},
        {"empty batch", [](TBolCobranca& c) { c.Titulos.clear(); },
         "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"},
    };
    for (const Case& caso : casos) {
        // SCOPED_TRACE labels each failure with its case name, since all cases share one loop.
        SCOPED_TRACE(caso.nome);
        TBolCobranca cobranca = sampleBatch("341", 2);
        caso.preparar(cobranca);
        std::vector<std::string> linhas;
        try {
            CodecCnab400Itau("341").GerarRemessa(cobranca, linhas);
            ADD_FAILURE() << "no error";
        } catch (const Error& erro) {
            EXPECT_STREQ(erro.what(), caso.mensagem);
        }
    }
}

TEST_F(RemittanceCnab400, LargestAmountThatFitsIsWritten) {
    TBolCobranca cobranca = sampleBatch("341", 1);
    cobranca.Titulos[0].ValorDocumento = Currency::fromCents(9'999'999'999'999);
    EXPECT_EQ(pos(writeItau(cobranca)[1], 127, 13), "9999999999999");
}

TEST_F(RemittanceCnab400, Bank104HeaderAndDetailPositions) {
    TBolCobranca cobranca = sampleBatch("104", 2);
    TBolTitulo& t = cobranca.Titulos[1];
    t.Carteira = "14";
    // The two instructions are joined with a space, upper-cased, stripped of accents and padded to
    // 30.
    t.Instrucoes = {"Não receber após", "o vencimento"};
    t.TipoOcorrencia = toRemessaBaixar; // the bank 104 CNAB 400 detail always sends "01"
    std::vector<std::string> linhas;
    ASSERT_TRUE(writeCaixaRemittance400(cobranca, linhas));

    // Two titles give a header, two details and a trailer: 4 records.
    ASSERT_THAT(linhas, SizeIs(4));
    EXPECT_THAT(linhas, Each(SizeIs(400)));
    const std::string& h = linhas[0];
    EXPECT_EQ(pos(h, 27, 16), "1234000000678901");
    EXPECT_EQ(pos(h, 77, 18), "104C ECON FEDERAL ");
    EXPECT_EQ(pos(h, 390, 11), "00027000001");

    const std::string& d = linhas[2];
    EXPECT_EQ(pos(d, 18, 20), "1234000000678901  00");
    // The nosso número 10002 is padded to 10 digits, and position 73 holds the last character of
    // CalcularDigitoNossoNumero.
    EXPECT_EQ(pos(d, 63, 10), "0000010002");
    EXPECT_EQ(pos(d, 73, 1), t.CalcularDigitoNossoNumero().substr(t.CalcularDigitoNossoNumero().size() - 1));
    EXPECT_EQ(pos(d, 77, 30), "NAO RECEBER APOS O VENCIMENTO ");
    // Carteira "14", the fixed occurrence "01" and the seu número follow each other.
    EXPECT_EQ(pos(d, 107, 14), "1401SN2       ");
    EXPECT_EQ(pos(d, 148, 3), "09N");
    EXPECT_EQ(pos(d, 161, 58), std::string(58, '0'));
    EXPECT_EQ(pos(d, 235, 40), "JOSE DA CONCEICAO" + std::string(23, ' '));
    EXPECT_EQ(pos(d, 352, 49), std::string(16, '0') + std::string(22, ' ') +
                                   "00001"
                                   "000003");
    // The trailer's sequence number counts itself as record 4.
    EXPECT_EQ(pos(linhas[3], 395, 6), "000004");
}

TEST_F(RemittanceCnab400, Bank104RefusesTitlesOfAnotherBank) {
    TBolCobranca cobranca = sampleBatch("104", 1);
    cobranca.Titulos[0].Cedente.ContaBancaria.Banco.SetCodigo("341");
    std::vector<std::string> linhas;
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the Error; a
    // missing throw fails EXPECT_THROW instead.
    EXPECT_THROW(
        {
            try {
                writeCaixaRemittance400(cobranca, linhas);
            } catch (const Error& erro) {
                EXPECT_STREQ(erro.what(), "Titulo não pertence ao banco 104 - Caixa Econ. Federal");
                throw;
            }
        },
        Error);
}

} // namespace
} // namespace boleto::cnab::test
