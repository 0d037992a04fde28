/*
 * Tests the boleto engine's pure routines: text normalization and field padding, check digits, the
 * due-date factor, bar code and digitable line assembly, bank code normalization, money and date
 * parsing, and title defaults. Most tests pass literal inputs to free functions and compare the
 * results with fixed strings. The title tests call registerBanks first, then build titles with
 * test::sampleTitle and call CodigoBarra.
 */
#include "boleto/engine/banks.h"
#include "boleto/engine/bar_code.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

namespace boleto {
namespace {

TEST(BoletoFieldFormatting, UpperCasePlainLettersAndBlanks) {
    // Accented letters lose their marks and are upper-cased, and '?' becomes a blank (hence two
    // blanks before CAO). The outer blanks of the input are trimmed.
    EXPECT_EQ(normalizeText("  São João? ção "), "SAO JOAO  CAO");
    // Letters with no plain form (Å, Ø) become blanks. Those blanks stay at the end, so trimming
    // happens before the replacement.
    EXPECT_EQ(normalizeText("àéíõü ñ Ç ÅØ"), "AEIOU N C   ");
    // Common punctuation survives normalization unchanged.
    EXPECT_EQ(normalizeText("a-b/c@d{e}"), "A-B/C@D{E}");
}

TEST(BoletoFieldFormatting, AlignmentCutsAndPads) {
    EXPECT_EQ(zeroPadded("123", 5), "00123");
    EXPECT_EQ(zeroPadded("123456789", 8), "23456789"); // keeps the rightmost characters
    // blankPadded normalizes first, then pads on the right with blanks.
    EXPECT_EQ(blankPadded("Peças", 8), "PECAS   ");
    // Unlike zeroPadded, over-long text keeps its leftmost characters.
    EXPECT_EQ(blankPadded("Comércio de Peças", 8), "COMERCIO");
    // Left alignment puts the pad characters after the text.
    EXPECT_EQ(formatField("7", 3, Alignment::Left, '0'), "700");
    EXPECT_EQ(formatField("7", 3, Alignment::Right, '*'), "  7"); // a pad that is not alphanumeric
}

TEST(BoletoCheckDigits, Routines) {
    // Weights alternate 2,1 from the right, and products above 9 add their digits: 5+3+5+3+9+1 =
    // 26, and 30-26 = 4.
    EXPECT_EQ(mod10("0019373700"), 4);
    // A sum of 0 gives digit 0, not 10.
    EXPECT_EQ(mod10("0"), 0);
    EXPECT_EQ(mod10Luhn("7992739871"), 3);
    EXPECT_EQ(mod11Remainder("261533", 9), 2); // 3*2 + 3*3 + 5*4 + 1*5 + 6*6 + 2*7 = 90
    // The digit is 11 minus the remainder of 2: 11-2 = 9.
    EXPECT_EQ(mod11("261533", 9), 9);
    EXPECT_EQ(mod11Remainder("1000000000", 9), 3); // weights restart after 9: the tenth digit weighs 3
    EXPECT_EQ(mod11("6", 9), 0);                   // remainder 1
    // Remainder 0 gives 1, remainder 1 gives 0, and otherwise the digit is 11 minus the remainder:
    // "5" weighs 10, giving 1; "4" weighs 8, giving 3.
    const std::pair<const char*, int> zeroDaUm[] = {{"0", 1}, {"6", 0}, {"5", 1}, {"4", 3}};
    for (const auto& [digitos, esperado] : zeroDaUm)
        EXPECT_EQ(mod11ZeroGivesOne(digitos, 9), esperado) << digitos;
    EXPECT_EQ(fixedWeights("1111"), 7); // 0 + 1 + 9 + 7
    EXPECT_EQ(ruleP("2"), "7");
    EXPECT_EQ(ruleP("0"), "0");
}

TEST(BoletoDueDateFactor, BothEpochs) {
    // 21/02/2025 ends the first count at 9999, and from the next day the factor restarts at 1000.
    EXPECT_EQ(dueDateFactor(DateTime::fromDate(2025, 2, 21)), "9999");
    EXPECT_EQ(dueDateFactor(DateTime::fromDate(2025, 2, 22)), "1000");
    EXPECT_EQ(dueDateFactor(DateTime::fromDate(2025, 2, 23)), "1001");
    // The first count reaches 1000 here, since 08/10/1997 is day 0001.
    EXPECT_EQ(dueDateFactor(DateTime::fromDate(2000, 7, 3)), "1000");
    EXPECT_EQ(dueDateFactor(DateTime::fromDate(1997, 10, 8)), "0001");
    // The zero DateTime maps to 0000, which means no due date.
    EXPECT_EQ(dueDateFactor(DateTime()), "0000");
    // Dates before the first count are refused.
    EXPECT_THROW(dueDateFactor(DateTime::fromDate(1990, 1, 1)), Error);
}

// Factor 0000 means "no due date": a date whose factor would be 0000, or would need five digits, is refused
// rather than printed as a slip without a due date.
TEST(BoletoDueDateFactor, DatesTheFactorCannotCarryAreRefused) {
    // 13/10/2049 is the last day the second count can carry.
    EXPECT_EQ(dueDateFactor(DateTime::fromDate(2049, 10, 13)), "9999");
    // These are the day before factor 0001 and the day after the second count's 9999.
    for (const DateTime& data : {DateTime::fromDate(1997, 10, 7), DateTime::fromDate(2049, 10, 14)}) {
        try {
            dueDateFactor(data);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << data.formatDate();
        } catch (const Error& erro) {
            // The message names the refused date and the accepted range.
            EXPECT_EQ(std::string(erro.what()), "Data de vencimento " + data.formatDate() +
                                                    " fora do intervalo do código de barras: informe uma "
                                                    "data de 08/10/1997 a 13/10/2049");
        }
    }
}

TEST(BoletoBarCode, AmountInCentsAndGeneralDigit) {
    // Arguments are the bank, due date, amount and a 25-character free field.
    const std::string codigo = buildBarCode("001", DateTime::fromDate(2025, 2, 22),
                                            Currency::parse("1.234,56"), std::string(25, '0'));
    // Characters 9 to 18 carry the amount in cents, zero-padded to ten digits.
    EXPECT_EQ(codigo.substr(9, 10), "0000123456");
    EXPECT_EQ(codigo.size(), 44u);

    // A remainder of 0 (11 - 0 = 11) and one of 1 (11 - 1 = 10) both give the general digit 1.
    const DateTime fator1000 = DateTime::fromDate(2025, 2, 22);
    // Layout: bank 001, currency 9, general digit 1, factor 1000, amount 0000000100, then the free
    // field.
    EXPECT_EQ(buildBarCode("001", fator1000, Currency::fromCents(100), "0000000000000000000000007"),
              "00191100000000001000000000000000000000000007");
    EXPECT_EQ(buildBarCode("001", fator1000, Currency::fromCents(100), "0000000000000000000000002"),
              "00191100000000001000000000000000000000000002");
    // The digit is computed over the 43 characters that leave out the general digit.
    EXPECT_EQ(barCodeCheckDigit("0019100000000001000000000000000000000000007"), 1);

    // 100,000,000 units is 10,000,000,000 cents, which is eleven digits and does not fit the
    // ten-digit amount.
    EXPECT_THROW(buildBarCode("001", fator1000, Currency::fromUnits(100'000'000), std::string(25, '0')),
                 Error);
    // Negative amounts are refused.
    EXPECT_THROW(buildBarCode("001", fator1000, Currency::fromCents(-1), std::string(25, '0')), Error);
}

TEST(BoletoBarCode, DigitableLineOfAPublishedSlip) {
    // Fields one to three each carry a slice of the bar code plus a mod-10 digit: 0019 and 05009
    // give digit 5. They are followed by the general digit 3 and by factor 3737 with amount
    // 0000000100.
    EXPECT_EQ(digitableLineOf("00193373700000001000500940144816060680935031"),
              "00190.50095 40144.816069 06809.350314 3 37370000000100");
    // Input too short for a bar code is refused.
    EXPECT_THROW(digitableLineOf("0019"), Error);
}

TEST(BoletoBankCode, ThreeDigitsAndCheckDigit) {
    TBolBanco banco;
    // The code is zero-padded to three digits.
    banco.SetCodigo("1");
    EXPECT_EQ(banco.Codigo(), "001");
    EXPECT_EQ(banco.Digito(), "9");
    banco.SetCodigo("341");
    EXPECT_EQ(banco.Digito(), "7");
    banco.SetCodigo("237");
    EXPECT_EQ(banco.Digito(), "2");
    // A code of "0" leaves Codigo empty rather than "000".
    banco.SetCodigo("0");
    EXPECT_EQ(banco.Codigo(), "");
}

// Money text has one reading: a comma before at most two decimals, dots only between groups of three.
TEST(BoletoCurrency, ParseAndFormat) {
    // Each pair gives a text and its expected cents: "1.234" is 1234 units, "1234,5" carries 50
    // cents, and surrounding blanks are ignored.
    const std::pair<const char*, std::int64_t> lidos[] = {
        {"1234,56", 123456}, {"1.234,56", 123456}, {"1.234", 123400},          {"1234,5", 123450},
        {"0,05", 5},         {"-12,34", -1234},    {"1.234.567,8", 123456780}, {" 10 ", 1000},
    };
    for (const auto& [texto, centavos] : lidos) {
        EXPECT_EQ(Currency::parse(texto).cents(), centavos) << texto;
        // For every accepted text, raw() is a multiple of 100.
        EXPECT_EQ(Currency::parse(texto).raw() % 100, 0) << texto;
    }
    // Formatting groups thousands with dots and always shows two decimals.
    EXPECT_EQ(Currency::parse("1234567,8").format(), "1.234.567,80");
    // Small negative amounts keep the leading zero after the sign.
    EXPECT_EQ(Currency::fromCents(-5).format(), "-0,05");
    // Refused: three or more decimals, a dot used as a decimal point, groups of other than three,
    // dangling separators, and a doubled sign.
    for (const char* invalido : {"", "12a", "1,2,3", "12,345", "0,0050", "1.23", "1234.56", "1.2345,00",
                                 "12.34.567", ".123", "1,", ",50", "1.234.", "--1"}) {
        try {
            Currency::parse(invalido);
            ADD_FAILURE() << "accepted " << invalido;
        } catch (const Error& erro) {
            // Each refusal message includes the example "como 1.234,56".
            EXPECT_NE(std::string(erro.what()).find("como 1.234,56"), std::string::npos) << erro.what();
        }
    }
}

TEST(BoletoDateTimeText, ParseAndFormat) {
    // A leap day, with time, round-trips through parse and format.
    const DateTime d = DateTime::parse("29/02/2024 13:45:07");
    EXPECT_EQ(d.formatDateTime(), "29/02/2024 13:45:07");
    // formatTime gives HHMMSS without separators.
    EXPECT_EQ(d.formatTime(), "134507");
    EXPECT_TRUE(DateTime().isZero());
    // The zero DateTime formats as 30/12/1899.
    EXPECT_EQ(DateTime().formatDate(), "30/12/1899");
    // Refused: 29 February in a non-leap year, missing leading zeros, 31 April, letters, and hour
    // 25.
    for (const char* invalida : {"29/02/2023", "1/1/2024", "31/04/2024", "aa/bb/cccc", "01/01/2024 25:00"})
        EXPECT_THROW(DateTime::parse(invalida), Error) << invalida;
}

TEST(BoletoTitle, Bank021KeepsItsAsbaceKey) {
    registerBanks();
    TBolTitulo banestes = test::sampleTitle("021");
    banestes.CodigoBarra();
    // For bank 021, CodigoBarra leaves the 25-digit ASBACE key filled in.
    EXPECT_EQ(banestes.ChaveASBACE, "1234567800000123456402158");

    TBolTitulo itau = test::sampleTitle("341");
    // For other banks, CodigoBarra clears a preset key.
    itau.ChaveASBACE = "123";
    itau.CodigoBarra();
    EXPECT_EQ(itau.ChaveASBACE, "");
}

TEST(BoletoTitle, DefaultsAndCopies) {
    TBolTitulo titulo;
    EXPECT_EQ(titulo.LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(titulo.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(titulo.EspecieDocumento, edRecibo);
    EXPECT_EQ(titulo.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(titulo.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(titulo.CobrancaRegistrada, 1);
    // The document species values from edAluguel to edWarrant are 31 consecutive enumerators.
    EXPECT_EQ(edWarrant - edAluguel + 1, 31);

    TBolCobranca cobranca;
    titulo.Sacado.Nome = "Original";
    // Titulos stores a copy, so the later change to titulo leaves the stored name as it was.
    cobranca.Titulos.push_back(titulo);
    titulo.Sacado.Nome = "Alterado";
    EXPECT_EQ(cobranca.Titulos.front().Sacado.Nome, "Original");
}

} // namespace
} // namespace boleto
