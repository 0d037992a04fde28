/*
 * Tests the text listing that GerarRelatorio makes of a batch. A nine-line heading framed by rules
 * of 80 equals signs comes first, then a block of labelled lines for each title. Which lines a
 * block holds depends on which fields are filled and on the dates that go with the amounts. The
 * fixture registers banks and codecs once per suite. titleLines cuts off the heading, so each test
 * compares only one title's block, which ends with a blank line and a dashed rule.
 */
#include "samples.h"

#include <gmock/gmock.h>

namespace boleto::cnab::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using ::testing::StartsWith;

const std::string kDoubleRules(80, '=');
const std::string simples(80, '-');

class BatchListing : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test sees the banks and codecs registered.
    static void SetUpTestSuite() { registerBanksAndCodecs(); }

    static TBolCobranca batchOfOne(const TBolTitulo& titulo) {
        TBolCobranca cobranca;
        cobranca.Titulos.push_back(titulo);
        return cobranca;
    }

    // Skips the nine heading lines (rule, blank, five labelled lines, blank, rule), so index 0 is
    // the blank line that opens the title and index 1 is its occurrence line.
    static std::vector<std::string> titleLines(const TBolTitulo& titulo) {
        const auto linhas = batchOfOne(titulo).GerarRelatorio();
        return {linhas.begin() + 9, linhas.end()};
    }
};

TEST_F(BatchListing, AnEmptyBatchGivesTheHeadingAlone) {
    TBolCobranca cobranca;
    cobranca.NomeArquivo = "/tmp/cobranca.ret";
    cobranca.NumeroArquivo = 42;
    // The seconds do not show: the heading prints this date as 05/03/2025 14:30.
    cobranca.DataArquivo = DateTime::fromDateTime(2025, 3, 5, 14, 30, 15);
    cobranca.LayoutArquivo = laCNAB400;
    cobranca.TipoMovimento = tmRetornoTeste;

    EXPECT_THAT(cobranca.GerarRelatorio(),
                ElementsAre(kDoubleRules, "", "Nome do arquivo  : /tmp/cobranca.ret", "Número do arquivo: 42",
                            "Data do arquivo  : 05/03/2025 14:30", "Layout do arquivo: CNAB400",
                            "Tipo de movimento: Retorno - Teste", "", kDoubleRules));
}

TEST_F(BatchListing, LayoutAndMovementTexts) {
    const std::pair<TLayoutArquivo, const char*> layouts[] = {{laCNAB240, "Layout do arquivo: CNAB240"},
                                                              {laOutro, "Layout do arquivo: Outro"}};
    const std::pair<TTipoMovimento, const char*> movimentos[] = {
        {tmRemessa, "Tipo de movimento: Remessa"},
        {tmRetorno, "Tipo de movimento: Retorno"},
        {tmRemessaTeste, "Tipo de movimento: Remessa - Teste"},
        {tmOutro, "Tipo de movimento: Outro"}};
    TBolCobranca cobranca;
    for (const auto& [layout, texto] : layouts) {
        cobranca.LayoutArquivo = layout;
        // Counting from the opening rule at 0, index 5 is the layout line and index 6 the movement
        // line of the heading.
        EXPECT_EQ(cobranca.GerarRelatorio()[5], texto);
    }
    for (const auto& [movimento, texto] : movimentos) {
        cobranca.TipoMovimento = movimento;
        EXPECT_EQ(cobranca.GerarRelatorio()[6], texto);
    }
}

TEST_F(BatchListing, ATitleWithEveryEntry) {
    TBolTitulo t = sampleTitle("341");
    t.TipoOcorrencia = toRetornoLiquidado;
    // A reason made only of blanks prints no rejection line in the block below.
    t.MotivoRejeicaoComando = "  ";
    t.DataOcorrencia = DateTime::fromDate(2025, 4, 2);
    t.DataCredito = DateTime::fromDate(2025, 4, 3);
    t.ValorDespesaCobranca = Currency::fromCents(250);
    t.DataAbatimento = DateTime::fromDate(2025, 3, 10);
    t.ValorAbatimento = Currency::fromCents(1000);
    t.DataDesconto = DateTime::fromDate(2025, 3, 20);
    t.ValorDesconto = Currency::fromCents(500);
    t.ValorMoraJuros = Currency::fromCents(33);
    t.ValorOutrosCreditos = Currency::fromCents(100);
    t.ValorOutrasDespesas = Currency::fromCents(1);
    t.ValorIOF = Currency::fromCents(12);
    t.DataProtesto = DateTime::fromDate(2025, 4, 30);
    t.Instrucoes = {"Não receber após o vencimento", "Multa de 2%"};

    // The credit line matches 1.234,56 − 2,50 − 10,00 − 5,00 + 0,33 + 1,00 − 0,01 = 1.218,38,
    // which leaves the IOF of 0,12 out of the sum.
    const std::vector<std::string> esperado = {
        "",
        "Tipo ocorrência  : O título foi liquidado",
        "Seu número       : SN1",
        "Nosso número     : 10001",
        "Carteira         : 109",
        "Número documento : DOC1",
        "Data documento   : 01/03/2025",
        "Data vencimento  : 31/03/2025",
        "Data ocorrência  : 02/04/2025",
        "Data crédito     : 03/04/2025",
        "Valor documento  : 1.234,56",
        "Despesa cobrança : 2,50",
        "Abatimento até   : 10/03/2025",
        "Valor abatimento : 10,00",
        "Desconto até     : 20/03/2025",
        "Vr. desconto/dia : 5,00",
        "Valor mora/juros : 0,33",
        "Outros acréscimos: 1,00",
        "Valor IOF        : 0,12",
        "Valor do crédito : 1.218,38",
        "Protestar em     : 30/04/2025",
        "CEDENTE",
        " Nome / CNPJ     : Indústria Açúcar Estrela Ltda / 12.345.678/0001-95",
        " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 67890-1",
        " Código cedente  : 123456-7",
        "SACADO",
        " Nome / CPF      : José da Conceição /    .123.456.789-09",
        " Endereço        : Rua das Flores 100 Apto 12 - Centro - São Paulo - SP - 01310-100",
        "<INSTRUÇÕES>     :",
        "Não receber após o vencimento\nMulta de 2%",
        "",
        simples,
    };
    EXPECT_THAT(titleLines(t), ElementsAreArray(esperado));
}

TEST_F(BatchListing, DiscountAndInterestLinesDependOnTheirDates) {
    // With no DataDesconto the discount prints as "Valor desconto" with no "Desconto até" line.
    // With DataMoraJuros set, the interest prints as "Juros a partir de" plus "Valor juros/dia"
    // instead of "Valor mora/juros".
    TBolTitulo t = sampleTitle("341");
    t.ValorDesconto = Currency::fromCents(500);
    t.ValorMoraJuros = Currency::fromCents(33);
    t.DataMoraJuros = DateTime::fromDate(2025, 4, 1);
    const auto linhas = titleLines(t);

    EXPECT_THAT(linhas, Contains("Valor desconto   : 5,00"));
    EXPECT_THAT(linhas, Not(Contains(StartsWith("Desconto até"))));
    EXPECT_THAT(linhas, Contains("Juros a partir de: 01/04/2025"));
    EXPECT_THAT(linhas, Contains("Valor juros/dia  : 0,33"));
    EXPECT_THAT(linhas, Not(Contains(StartsWith("Valor mora/juros"))));
}

// Amounts received alone do not bring the credit line; in ATitleWithEveryEntry it came with
// DataCredito set.
TEST_F(BatchListing, NoCreditDateNoCreditLineEvenWithAmountsReceived) {
    TBolTitulo t = sampleTitle("341");
    t.ValorMoraJuros = Currency::fromCents(33);
    t.ValorOutrosCreditos = Currency::fromCents(100);
    EXPECT_THAT(titleLines(t), Not(Contains(StartsWith("Valor do crédito"))));
}

// An inscription kind other than CPF or CNPJ labels the number "Inscrição". A blank code, an empty
// nosso número and instructions of blanks drop their lines. With no address and no bank code, the
// SACADO block holds only the name line.
TEST_F(BatchListing, PartyBlocksFollowTheKindAndWhatIsFilled) {
    TBolTitulo t = sampleTitle("341");
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = "12.345-X";
    t.Sacado.Endereco = {};
    t.Sacado.ContaBancaria.Banco.SetCodigo("");
    t.Cedente.CodigoCedente = " ";
    t.Cedente.DigitoCodigoCedente = "";
    t.NossoNumero = "";
    t.Instrucoes = {" "};
    const auto linhas = titleLines(t);

    EXPECT_THAT(linhas, Contains(" Nome / Inscrição: José da Conceição / 12.345-X"));
    EXPECT_THAT(linhas, Not(Contains(StartsWith(" Código cedente"))));
    EXPECT_THAT(linhas, Not(Contains(StartsWith("Nosso número"))));
    EXPECT_THAT(linhas, Not(Contains(StartsWith("<INSTRU"))));
    const auto sacado = std::find(linhas.begin(), linhas.end(), "SACADO");
    ASSERT_NE(sacado, linhas.end());
    EXPECT_THAT(std::vector<std::string>(sacado + 1, linhas.end()),
                ElementsAre(" Nome / Inscrição: José da Conceição / 12.345-X", "", simples));
}

TEST_F(BatchListing, NossoNumeroCarriesItsDigitWhenTheAccountAsksForIt) {
    TBolTitulo t = sampleTitle("341");
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    EXPECT_THAT(titleLines(t), Contains("Nosso número     : 10001-" + t.CalcularDigitoNossoNumero()));
}

TEST_F(BatchListing, OccurrenceTexts) {
    const std::pair<TTipoOcorrencia, const char*> casos[] = {
        {toRemessaRegistrar, "Registrar o título no banco"},
        {toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
        {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
         "Recebimento instrução para alterar endereço do sacado"},
        {toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
        {toRemessaAlterarNumeroControle, "Outra ocorrência não identificada"},
        {toRetornoAcertoDepositaria, "Outra ocorrência não identificada"},
    };
    for (const auto& [ocorrencia, texto] : casos) {
        TBolTitulo t = sampleTitle("341");
        t.TipoOcorrencia = ocorrencia;
        // After the blank at 0, index 1 of the title block is the occurrence line.
        EXPECT_EQ(titleLines(t)[1], std::string("Tipo ocorrência  : ") + texto);
    }
}

} // namespace
} // namespace boleto::cnab::test
