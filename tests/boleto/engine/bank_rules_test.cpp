/*
 * Tests the bank plugins through TBolTitulo and BankRegistry. For each kVectors row, a title of
 * the row's bank, optionally adjusted, must give the expected nosso número digit, free field, bar
 * code and digitable line. Other tests check that fields too long or not numeric are refused with
 * a message instead of cut, and that bank codes are validated. They also check that names and
 * printed texts come from each bank's plugin, and that missing plugins, missing operations and
 * CNAB codecs report their own messages. Tests that add a plugin or codec remove it again by the
 * end.
 */
#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/cnab_codec.h"
#include "boleto/engine/errors.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace boleto {
namespace {

using test::sampleTitle;
using test::titleOfBank;

// One expected row: the first three characters of caso select the bank, ajuste changes the example
// title first, and the four strings are the exact results required.
struct BankVector {
    const char* caso; // bank code, then the variation of the example title
    std::function<void(TBolTitulo&)> ajuste;
    const char* digito;
    const char* campoLivre;
    const char* codigoBarra;
    const char* linhaDigitavel;
};

void noAdjustment(TBolTitulo&) {}

// Vectors worked out from the banks' rules over the example title (due 10/03/2026, R$ 1.234,56).
const BankVector kVectors[] = {
    {"001", noAdjustment, "9", "0001234567812340765432109", "00191138100001234560001234567812340765432109",
     "00190.00124 34567.812341 07654.321095 1 13810000123456"},
    {"004", noAdjustment, "7", "1234001234562345678709000", "00494138100001234561234001234562345678709000",
     "00491.23409 01234.562344 56787.090002 4 13810000123456"},
    {"021", noAdjustment, "90", "1234567800000123456402158", "02191138100001234561234567800000123456402158",
     "02191.23452 67800.000126 34564.021581 1 13810000123456"},
    {"033", noAdjustment, "9", "9765432100001234567890009", "03393138100001234569765432100001234567890009",
     "03399.76540 32100.001232 45678.900098 3 13810000123456"},
    {"094", noAdjustment, "6", "0000076543210012345678093", "09495138100001234560000076543210012345678093",
     "09490.00004 76543.210017 23456.780933 5 13810000123456"},
    {"104", noAdjustment, "9", "6543218000000000123456787", "10498138100001234566543218000000000123456787",
     "10496.54328 18000.000002 01234.567871 8 13810000123456"},
    {"133", noAdjustment, "8", "1234090001234567800123450", "13399138100001234561234090001234567800123450",
     "13391.23406 90001.234567 78001.234505 9 13810000123456"},
    {"212", noAdjustment, "9", "1234009012345600123456789", "21298138100001234561234009012345600123456789",
     "21291.23408 09012.345600 01234.567897 8 13810000123456"},
    {"224", noAdjustment, "9", "1234009012345600123456789", "22491138100001234561234009012345600123456789",
     "22491.23403 09012.345600 01234.567897 1 13810000123456"},
    {"237", noAdjustment, "8", "1234090001234567800123450", "23798138100001234561234090001234567800123450",
     "23791.23405 90001.234567 78001.234505 8 13810000123456"},
    {"246", noAdjustment, "9", "1234009012345600123456789", "24692138100001234561234009012345600123456789",
     "24691.23406 09012.345600 01234.567897 2 13810000123456"},
    {"274", noAdjustment, "8", "1234090001234567800123450", "27492138100001234561234090001234567800123450",
     "27491.23408 90001.234567 78001.234505 2 13810000123456"},
    {"275", noAdjustment, "7", "1234001234560000012345678", "27599138100001234561234001234560000012345678",
     "27591.23405 01234.560009 00123.456782 9 13810000123456"},
    {"329", noAdjustment, "8", "1234090001234567800123450", "32993138100001234561234090001234567800123450",
     "32991.23400 90001.234567 78001.234505 3 13810000123456"},
    {"336", noAdjustment, "6", "0000076543210012345678093", "33697138100001234560000076543210012345678093",
     "33690.00009 76543.210017 23456.780933 7 13810000123456"},
    {"341", noAdjustment, "6", "0091234567861234123451000", "34197138100001234560091234567861234123451000",
     "34190.09125 34567.861231 41234.510000 7 13810000123456"},
    {"347", noAdjustment, "6", "1234765432160000012345678", "34791138100001234561234765432160000012345678",
     "34791.23477 65432.160003 00123.456782 1 13810000123456"},
    {"356", noAdjustment, "7", "1234001234570000012345678", "35692138100001234561234001234570000012345678",
     "35691.23403 01234.570008 00123.456782 2 13810000123456"},
    {"399", noAdjustment, "5", "0012345678512341234506001", "39991138100001234560012345678512341234506001",
     "39990.01237 45678.512349 12345.060011 1 13810000123456"},
    {"409", noAdjustment, "9", "0426031012345001234567892", "40993138100001234560426031012345001234567892",
     "40990.42600 31012.345000 12345.678929 3 13810000123456"},
    {"422", noAdjustment, "9", "7012340001234581234567892", "42293138100001234567012340001234581234567892",
     "42297.01232 40001.234588 12345.678929 3 13810000123456"},
    {"453", noAdjustment, "8", "0234017654321323456788000", "45392138100001234560234017654321323456788000",
     "45390.23400 17654.321326 34567.880009 2 13810000123456"},
    {"457", noAdjustment, "8", "1234090001234567800123450", "45795138100001234561234090001234567800123450",
     "45791.23409 90001.234567 78001.234505 5 13810000123456"},
    {"479", noAdjustment, "9", "0076543210000001234567898", "47996138100001234560076543210000001234567898",
     "47990.07655 43210.000006 12345.678986 6 13810000123456"},
    {"594", noAdjustment, "9", "1234009012345600123456789", "59491138100001234561234009012345600123456789",
     "59491.23409 09012.345600 01234.567897 1 13810000123456"},
    {"604", noAdjustment, "9", "1234009012345600123456789", "60492138100001234561234009012345600123456789",
     "60491.23406 09012.345600 01234.567897 2 13810000123456"},
    {"643", noAdjustment, "9", "1234009012345600123456789", "64393138100001234561234009012345600123456789",
     "64391.23404 09012.345600 01234.567897 3 13810000123456"},
    {"653", noAdjustment, "2", "3000012345678876543210000", "65397138100001234563000012345678876543210000",
     "65393.00001 12345.678879 65432.100009 7 13810000123456"},
    {"707", noAdjustment, "9", "1234009012345600123456789", "70793138100001234561234009012345600123456789",
     "70791.23407 09012.345600 01234.567897 3 13810000123456"},
    {"745", noAdjustment, "9", "3009000123456000123456789", "74597138100001234563009000123456000123456789",
     "74593.00906 00123.456006 01234.567897 7 13810000123456"},
    {"748", noAdjustment, "3", "1912345678312340754321105", "74892138100001234561912345678312340754321105",
     "74891.91234 45678.312344 07543.211051 2 13810000123456"},
    {"756", noAdjustment, "7", "9123409654321823456787100", "75695138100001234569123409654321823456787100",
     "75699.12343 09654.321828 34567.871008 5 13810000123456"},
    {"001 convênio de 7", [](TBolTitulo& t) { t.Cedente.CodigoConvenio = "1234567"; }, "9",
     "0000000000000001234567809", "00191138100001234560000000000000001234567809",
     "00190.00009 00000.000000 12345.678093 1 13810000123456"},
    {"033 nosso número de 7", [](TBolTitulo& t) { t.NossoNumero = "1234567"; }, "9",
     "9765432100000123456790009", "03393138100001234569765432100000123456790009",
     "03399.76540 32100.000127 34567.900096 3 13810000123456"},
    {"104 cedente de 7 posições",
     [](TBolTitulo& t) {
         // The seven-digit cedente code is accepted here with Cedente7posicoes set, while the
         // field test below refuses the same code for bank 104 without the flag.
         t.Cedente.CodigoCedente = "7654321";
         t.Cedente.Cedente7posicoes = true;
     },
     "9", "7654321000000000123456780", "10492138100001234567654321000000000123456780",
     "10497.65439 21000.000006 01234.567806 2 13810000123456"},
    {"237 correspondente 320", [](TBolTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; },
     "7", "1234090001234567800123450", "23798138100001234561234090001234567800123450",
     "23791.23405 90001.234567 78001.234505 8 13810000123456"},
    {"237 correspondente 229", [](TBolTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "229"; },
     "8", "1234090001234567876543210", "23799138100001234561234090001234567876543210",
     "23791.23405 90001.234567 78765.432105 9 13810000123456"},
    {"237 correspondente 707", [](TBolTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "707"; },
     "8", "1234090001234567876543210", "23799138100001234561234090001234567876543210",
     "23791.23405 90001.234567 78765.432105 9 13810000123456"},
    {"336 tipo de impressão 1", [](TBolTitulo& t) { t.TipoImpressaoBoleto = 1; }, "6",
     "0000076543210012345678094", "33695138100001234560000076543210012345678094",
     "33690.00009 76543.210017 23456.780941 5 13810000123456"},
    {"399 cobrança não registrada",
     [](TBolTitulo& t) {
         // Unregistered collection paired with a 13-digit NossoNumero changes both the digit and
         // the free field of bank 399.
         t.CobrancaRegistrada = 0;
         t.NossoNumero = "1234567890123";
     },
     "0", "7654321000123456789006262", "39991138100001234567654321000123456789006262",
     "39997.65435 21000.123451 67890.062622 1 13810000123456"},
    {"399 correspondente 637", [](TBolTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "637"; },
     "5", "0012345678512340123456001", "39991138100001234560012345678512340123456001",
     "39990.01237 45678.512349 01234.560017 1 13810000123456"},
    {"748 sem código de cedente, não registrada",
     [](TBolTitulo& t) {
         // A cedente code of "0" together with unregistered collection is the variation checked
         // for bank 748.
         t.Cedente.CodigoCedente = "0";
         t.CobrancaRegistrada = 0;
     },
     "1", "3912345678112340712345100", "74891138100001234563912345678112340712345100",
     "74893.91230 45678.112348 07123.451002 1 13810000123456"},
    {"756 parcela 12, cedente com zeros",
     [](TBolTitulo& t) {
         t.Cedente.CodigoCedente = "000123";
         t.Parcela = "12";
     },
     "3", "9123409000123823456783120", "75691138100001234569123409000123823456783120",
     "75699.12343 09000.123829 34567.831200 1 13810000123456"},
    {"021 primeiro dígito ASBACE acertado", [](TBolTitulo& t) { t.NossoNumero = "3"; }, "53",
     "0000000300000123456402168", "02197138100001234560000000300000123456402168",
     "02190.00007 00300.000122 34564.021680 7 13810000123456"},
};

// Banks are registered once for the whole parameterized suite.
class BoletoBankRulesTest : public ::testing::TestWithParam<BankVector> {
protected:
    static void SetUpTestSuite() { registerBanks(); }
};

// The plugin is found through the class name the registry gives for the title's bank code, so a
// bank with no registered class fails at ASSERT_NE before any value is compared.
TEST_P(BoletoBankRulesTest, CheckDigitFreeFieldBarCodeAndDigitableLine) {
    const BankVector& v = GetParam();
    // Copying only three characters lets rows such as "001 convênio de 7" select bank 001.
    TBolTitulo titulo = titleOfBank(std::string(v.caso, 3));
    // The adjustment runs before the plugin lookup and before every computed value.
    v.ajuste(titulo);
    const auto plugin =
        BankRegistry::create(BankRegistry::className(titulo.Cedente.ContaBancaria.Banco.Codigo()));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(titulo.CalcularDigitoNossoNumero(), v.digito);
    EXPECT_EQ(plugin->GetCampoLivreCodigoBarra(titulo), v.campoLivre);
    EXPECT_EQ(titulo.CodigoBarra(), v.codigoBarra);
    EXPECT_EQ(titulo.LinhaDigitavel(), v.linhaDigitavel);
}

// Test names keep only ASCII digits and lowercase letters of caso, dropping blanks and the bytes
// of accented letters. The index keeps names unique: "001 convênio de 7" is row 32 and becomes
// "001convniode7_32".
INSTANTIATE_TEST_SUITE_P(AllBanks, BoletoBankRulesTest, ::testing::ValuesIn(kVectors),
                         [](const ::testing::TestParamInfo<BankVector>& info) {
                             std::string nome;
                             for (const char* c = info.param.caso; *c; ++c)
                                 if ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z'))
                                     nome += *c;
                             return nome + "_" + std::to_string(info.index);
                         });

// A field that enters the bar code is refused, naming the field, the bank and the width, when it holds
// more digits than the bank's field or anything but digits: cutting it would give two titles one bar code.
TEST(BoletoBankFields, ValuesThatDoNotFitTheBankAreRefusedNotCut) {
    // Plain TEST has no suite setup, so the banks are registered here.
    registerBanks();
    struct Case {
        const char* banco;
        std::function<void(TBolTitulo&)> ajuste;
        const char* mensagem;
    };
    const Case casos[] = {
        {"341", [](TBolTitulo& t) { t.NossoNumero = "9912345678"; },
         "Nosso número \"9912345678\" tem 10 dígitos: o banco 341 aceita até 8"},
        {"104", [](TBolTitulo& t) { t.Cedente.CodigoCedente = "7654321"; },
         "Código do cedente \"7654321\" tem 7 dígitos: o banco 104 aceita até 6"},
        {"104", [](TBolTitulo& t) { t.NossoNumero = "123456789012345678"; },
         "Nosso número \"123456789012345678\" tem 18 dígitos: o banco 104 aceita até 17"},
        {"748", [](TBolTitulo& t) { t.Cedente.CodigoCedente = "654321"; },
         "Código do cedente \"654321\" tem 6 dígitos: o banco 748 aceita até 5"},
        {"021",
         [](TBolTitulo& t) {
             t.Cedente.ContaBancaria.NumeroConta = "1234567890";
             t.Cedente.ContaBancaria.DigitoConta = "12";
         },
         "Conta com dígito \"123456789012\" tem 12 dígitos: o banco 021 aceita até 11"},
        {"341", [](TBolTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12A4"; },
         "Agência \"12A4\" tem o que não é dígito: o banco 341 aceita até 4 dígitos, sem letras, espaços ou "
         "sinais"},
        {"341", [](TBolTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "XYZ"; },
         "Conta \"XYZ\" tem o que não é dígito: o banco 341 aceita até 5 dígitos, sem letras, espaços ou "
         "sinais"},
        {"212", [](TBolTitulo& t) { t.Cedente.CodigoConvenio = "12 456"; },
         "Convênio \"12 456\" tem o que não é dígito: o banco 212 aceita até 7 dígitos, sem letras, espaços "
         "ou sinais"},
        {"453", [](TBolTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "1234"; },
         "Agência \"1234\" tem 4 dígitos: o banco 453 aceita até 3"},
        {"756", [](TBolTitulo& t) { t.Parcela = "1234"; },
         "Parcela \"1234\" inválida para o banco 756: informe até 3 dígitos"},
    };
    // Every case must throw Error from CodigoBarra. Only the start of the message is compared, so
    // text may follow it.
    for (const Case& caso : casos) {
        TBolTitulo titulo = titleOfBank(caso.banco);
        caso.ajuste(titulo);
        try {
            titulo.CodigoBarra();
            ADD_FAILURE() << "no error for " << caso.mensagem;
        } catch (const Error& erro) {
            EXPECT_EQ(std::string(erro.what()).substr(0, std::strlen(caso.mensagem)), caso.mensagem);
        }
    }
}

// A NossoNumero with two leading zeros past bank 341's width, and an agency wrapped in blanks with
// extra zeros, give the same bar code as the untouched sample. Such zeros and blanks are dropped,
// not refused.
TEST(BoletoBankFields, ZerosOnTheLeftBeyondTheWidthAreNoDigitsLost) {
    registerBanks();
    TBolTitulo curto = sampleTitle("341");
    TBolTitulo comZeros = sampleTitle("341");
    comZeros.NossoNumero = "0012345678";
    comZeros.Cedente.ContaBancaria.CodigoAgencia = " 001234 ";
    EXPECT_EQ(comZeros.CodigoBarra(), curto.CodigoBarra());
}

// SetCodigo refuses four significant digits or a letter but drops a leading zero, "0341" reading
// back as "341".
TEST(BoletoBankFields, ABankCodeOfMoreThanThreeDigitsOrWithLettersIsRefused) {
    TBolBanco banco;
    for (const char* invalido : {"1341", "34A"}) {
        EXPECT_THROW(banco.SetCodigo(invalido), Error) << invalido;
    }
    banco.SetCodigo("0341");
    EXPECT_EQ(banco.Codigo(), "341");
}

class BoletoBankPluginsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerBanks(); }
};

// Names are returned as each plugin holds them, including the leading blank of bank 212.
TEST_F(BoletoBankPluginsTest, NamesOfTheBanks) {
    const std::pair<const char*, const char*> nomes[] = {
        {"001", "Banco do Brasil SA"},
        {"104", "Caixa Econ. Federal"},
        {"212", " Banco Original S/A"},
        {"237", "BRADESCO S.A."},
        {"341", "Banco Itaú S.A."},
        {"653", "Banco Indusval S. A. - Voiter"},
        {"756", "SICOOB"},
    };
    for (const auto& [codigo, nome] : nomes) {
        TBolBanco banco;
        banco.SetCodigo(codigo);
        EXPECT_EQ(banco.Nome(), nome) << codigo;
    }
}

// Class names are built as "TBolBanco" plus the code, so each row's bank must be registered under
// that name. It must also give a nonempty name and formatted texts for the adjusted title.
TEST_F(BoletoBankPluginsTest, EveryBankIsRegisteredWithNameAndPrintedTexts) {
    for (const BankVector& v : kVectors) {
        TBolTitulo titulo = titleOfBank(std::string(v.caso, 3));
        v.ajuste(titulo);
        const auto plugin = BankRegistry::create("TBolBanco" + std::string(v.caso, 3));
        ASSERT_NE(plugin, nullptr) << v.caso;
        EXPECT_FALSE(plugin->GetNomeBanco().empty());
        ASSERT_TRUE(plugin->FormatarBoleto(titulo).has_value());
    }
}

// Banks 133 and 336 both give the letter P as the digit, and bank 133 prints it after a hyphen.
TEST_F(BoletoBankPluginsTest, ThePRuleGivesTheLetterP) {
    TBolTitulo titulo = sampleTitle("133");
    titulo.NossoNumero = "2"; // Cart 09 + NN 00000000002: remainder 1
    EXPECT_EQ(titulo.CalcularDigitoNossoNumero(), "P");
    const auto textos = BankRegistry::create("TBolBanco133")->FormatarBoleto(titulo);
    EXPECT_EQ(textos->ANossoNumero, "2-P");

    TBolTitulo c6 = sampleTitle("336");
    c6.NossoNumero = "1";
    EXPECT_EQ(c6.CalcularDigitoNossoNumero(), "P");
}

// With correspondent 422 the free field of bank 237 carries the last two digits of the current
// year. The expected text is therefore built from today's date at run time.
TEST_F(BoletoBankPluginsTest, BradescoForSafraCarriesTheCurrentYear) {
    TBolTitulo titulo = sampleTitle("237");
    titulo.Cedente.ContaBancaria.BancoCorrespondente = "422";
    const std::string ano = std::to_string(DateTime::today().year()).substr(2);
    const std::string safra = ano + "12345678" + "9"; // NN(8) 12345678 has the Safra digit 9
    EXPECT_EQ(BankRegistry::create("TBolBanco237")->GetCampoLivreCodigoBarra(titulo),
              "123409" + safra + "0012345" + "0");
    // The nosso número digit is ruleP over "09" followed by the same year-prefixed number used in
    // the free field.
    EXPECT_EQ(titulo.CalcularDigitoNossoNumero(), ruleP("09" + safra));
    EXPECT_EQ(BankRegistry::create("TBolBanco237")->FormatarBoleto(titulo)->AUsoBanco, "CIP130");
}

// Bank 001 prints the digit only after ImprimirDigitoBoleto is set, while banks 275 and 399 print
// an empty document kind.
TEST_F(BoletoBankPluginsTest, PrintedTextsFollowEachBank) {
    TBolTitulo bb = sampleTitle("001");
    EXPECT_EQ(BankRegistry::create("TBolBanco001")->FormatarBoleto(bb)->ANossoNumero, "12345678");
    bb.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    const auto textos = BankRegistry::create("TBolBanco001")->FormatarBoleto(bb);
    EXPECT_EQ(textos->ANossoNumero, "12345678-9");
    EXPECT_EQ(textos->AAgenciaCodigoCedente, "1234-5/7654321-8");
    EXPECT_EQ(textos->ACarteira, "09");
    EXPECT_EQ(textos->AEspecieDocumento, "DM");

    EXPECT_EQ(BankRegistry::create("TBolBanco453")->FormatarBoleto(titleOfBank("453"))->ACarteira, "CV");
    EXPECT_EQ(BankRegistry::create("TBolBanco275")->FormatarBoleto(sampleTitle("275"))->AEspecieDocumento,
              "");
    EXPECT_EQ(BankRegistry::create("TBolBanco399")->FormatarBoleto(sampleTitle("399"))->AEspecieDocumento,
              "");
}

// Without a plugin of its own, bank 229 is refused with a message naming bank 237. With one
// registered, its 25-zero free field is used and the bar code still starts with 237.
TEST_F(BoletoBankPluginsTest, Bank229IsCarriedAs237UnlessItHasItsOwnPlugin) {
    TBolTitulo titulo = sampleTitle("229");
    try {
        titulo.CodigoBarra();
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Os boletos para o banco 237 não estão disponíveis");
    }
    EXPECT_THROW(titulo.CalcularDigitoNossoNumero(), Error);

    BankRegistry::add("TBolBanco229", [] {
        struct Bank229 : BankPlugin {
            Bank229() : BankPlugin("229") {}
            std::string GetCampoLivreCodigoBarra(const TBolTitulo&) const override {
                return std::string(25, '0');
            }
        };
        return std::make_unique<Bank229>();
    });
    const std::string codigo = titulo.CodigoBarra();
    // Removed before the assertion, so a wrong prefix does not leave the plugin registered.
    BankRegistry::remove("TBolBanco229");
    EXPECT_EQ(codigo.substr(0, 3), "237");
}

// Bank 999 gives one message while no plugin exists, then per-operation messages once a bare
// BankPlugin is registered. So the base class raises for each operation it does not override.
TEST_F(BoletoBankPluginsTest, MissingPluginsAndOperationsRaiseTheirMessages) {
    TBolTitulo titulo = sampleTitle("999");
    auto mensagem = [](const std::function<void()>& chamada) {
        try {
            chamada();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(mensagem([&] { titulo.CodigoBarra(); }), "Os boletos para o banco 999 não estão disponíveis");
    EXPECT_EQ(mensagem([&] { titulo.CalcularDigitoNossoNumero(); }),
              "Os boletos para o banco 999 não estão disponíveis");
    EXPECT_EQ(mensagem([&] { titulo.Cedente.ContaBancaria.Banco.Nome(); }),
              "O banco 999 não está disponível");

    BankRegistry::add("TBolBanco999", [] { return std::make_unique<BankPlugin>("999"); });
    EXPECT_EQ(mensagem([&] { titulo.CodigoBarra(); }),
              "A geração de código de barras para títulos do banco 999 não está disponível");
    EXPECT_EQ(mensagem([&] { titulo.CalcularDigitoNossoNumero(); }),
              "O cálculo do dígito do nosso número para o banco 999 não está disponível");
    EXPECT_EQ(mensagem([&] { titulo.Cedente.ContaBancaria.Banco.Nome(); }),
              "O nome do banco 999 não está disponível");
    BankRegistry::remove("TBolBanco999");
}

// Bank 001 returns false for both files. Bank 341 raises once its codec is removed. A TestCodec
// registered for 104 shows the plugin passes both calls to the codec registered under its code.
TEST_F(BoletoBankPluginsTest, FilesGoThroughTheCodecOfTheBank) {
    TBolCobranca cobranca;
    std::vector<std::string> linhas;
    EXPECT_FALSE(BankRegistry::create("TBolBanco001")->GerarRemessa(cobranca, linhas));
    EXPECT_FALSE(BankRegistry::create("TBolBanco001")->LerRetorno(cobranca, linhas));

    CnabCodecRegistry::remove("341");
    try {
        BankRegistry::create("TBolBanco341")->GerarRemessa(cobranca, linhas);
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "A geração de arquivo remessa para o banco 341 não está disponível");
    }

    struct TestCodec : CnabCodec {
        bool GerarRemessa(TBolCobranca&, std::vector<std::string>& l) override {
            l = {"HEADER"};
            return true;
        }
        bool LerRetorno(TBolCobranca& c, const std::vector<std::string>&) override {
            c.NumeroArquivo = 7;
            return true;
        }
    };
    CnabCodecRegistry::add("104", [] { return std::make_unique<TestCodec>(); });
    EXPECT_TRUE(BankRegistry::create("TBolBanco104")->GerarRemessa(cobranca, linhas));
    EXPECT_EQ(linhas, std::vector<std::string>{"HEADER"});
    EXPECT_TRUE(BankRegistry::create("TBolBanco104")->LerRetorno(cobranca, linhas));
    EXPECT_EQ(cobranca.NumeroArquivo, 7);
    // Removed at the end so TestCodec does not answer for bank 104 in later tests.
    CnabCodecRegistry::remove("104");
}

} // namespace
} // namespace boleto
