// BR Code payloads, Pix keys and the Pix API objects.

#include "platform/pixkit/br_code.h"
#include "platform/pixkit/pix_key.h"
#include "platform/pixkit/pix_objects.h"

#include <gtest/gtest.h>

#include <map>

using namespace pixkit;

namespace {

// Splits a payload into its top-level fields (ID -> value); fails the test on a malformed length.
std::map<std::string, std::string> campos(const std::string& payload) {
    // Each field is a two-digit ID, a two-digit length and that many characters of value, so
    // "000201" gives ID "00" and value "01" and moves on by 6; the loop ends once fewer than four
    // characters remain.
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i + 4 <= payload.size();) {
        const std::string id = payload.substr(i, 2);
        const std::size_t tamanho = std::stoul(payload.substr(i + 2, 2));
        // This check does not stop the loop: substr then keeps only what is left, and i still
        // moves past the end, so a bad length cannot make the loop run forever.
        EXPECT_LE(i + 4 + tamanho, payload.size()) << "field " << id;
        out[id] = payload.substr(i + 4, tamanho);
        i += 4 + tamanho;
    }
    return out;
}

TEST(BrCode, CrcOfTheStandardCheckValue) {
    // CRC-16/CCITT-FALSE of "123456789" is 29B1.
    EXPECT_EQ(crc16("123456789"), "29B1");
    // The checksum is taken over text that already ends in "6304", the ID and length of field 63.
    // Appending that CRC therefore gives a payload that crcConfere accepts, while four zeros in
    // its place are refused.
    EXPECT_TRUE(crcConfere("ABC6304" + crc16("ABC6304")));
    EXPECT_FALSE(crcConfere("ABC63040000"));
}

TEST(BrCode, StaticPayloadFields) {
    // Amounts are in ten-thousandths: 123450 is 12.345, which the payload writes with two decimals
    // as 12.35.
    const std::string payload = gerarBrCode(BrCodeEstatico{{"FULANO DE TAL", "BRASILIA", "70000000", 0},
                                                           "123e4567-e12b-12d1-a456-426655440000",
                                                           "Pedido 42",
                                                           "TX123",
                                                           123450});
    EXPECT_TRUE(crcConfere(payload));
    auto f = campos(payload);
    EXPECT_EQ(f["00"], "01");
    // Field 26 holds subfield 00 (14 characters), subfield 01 with the 36-character key and
    // subfield 02 with the 9-character description.
    EXPECT_EQ(f["26"], "0014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                       "0209Pedido 42");
    EXPECT_EQ(f["52"], "0000");
    EXPECT_EQ(f["53"], "986");
    EXPECT_EQ(f["54"], "12.35") << "half a cent rounds up";
    EXPECT_EQ(f["58"], "BR");
    EXPECT_EQ(f["59"], "FULANO DE TAL");
    EXPECT_EQ(f["60"], "BRASILIA");
    EXPECT_EQ(f["61"], "70000000");
    EXPECT_EQ(f["62"], "0505TX123");
    EXPECT_EQ(f.count("01"), 0u);
}

TEST(BrCode, DynamicPayloadCarriesTheLocationWithoutScheme) {
    const std::string payload = gerarBrCode(
        BrCodeDinamico{{"LOJA", "SAO PAULO", "", 5411}, "https://pix.example.com/qr/v2/abc", "", 0});
    EXPECT_TRUE(crcConfere(payload));
    auto f = campos(payload);
    EXPECT_EQ(f["01"], "12");
    EXPECT_EQ(f["26"], "0014br.gov.bcb.pix2525pix.example.com/qr/v2/abc");
    EXPECT_EQ(f["52"], "5411");
    EXPECT_EQ(f["62"], "0503***");
    EXPECT_EQ(f.count("54"), 0u);
    EXPECT_EQ(f.count("61"), 0u);
}

TEST(BrCode, OversizedFieldIsRefused) {
    // With a 90-character description, field 26 would need 18 + 11 + 94 = 123 characters, more
    // than two length digits can state.
    EXPECT_THROW(gerarBrCode(BrCodeEstatico{{"N", "C", "", 0}, "a@b.com", std::string(90, 'x'), "", 0}),
                 BrCodeError);
}

TEST(PixKey, DetectsEachKind) {
    // CPF and CNPJ must pass their check digits and not be one repeated digit. A phone is "+55"
    // plus 11 digits (14 characters). A random key must keep the hyphens of a UUID.
    const std::pair<const char*, TipoChave> casos[] = {
        {"52998224725", TipoChave::cpf},
        {"52998224724", TipoChave::nenhum}, // wrong check digit
        {"11111111111", TipoChave::nenhum}, // repeated digits
        {"11222333000181", TipoChave::cnpj},
        {"11222333000180", TipoChave::nenhum},
        {"+5511987654321", TipoChave::celular},
        {"+551198765432", TipoChave::nenhum}, // 13 characters
        {"fulano@example.com.br", TipoChave::email},
        {"fulano@", TipoChave::nenhum},
        {"a b@example.com", TipoChave::nenhum},
        {"123e4567-e12b-12d1-a456-426655440000", TipoChave::aleatoria},
        {"123e4567e12b12d1a456426655440000", TipoChave::nenhum},
        {"", TipoChave::nenhum},
    };
    for (const auto& [chave, tipo] : casos)
        EXPECT_EQ(detectarTipoChave(chave), tipo) << chave;
}

TEST(PixObjects, ChargeRoundTripAndAmounts) {
    CobCompleta cob;
    // The reader turns "10.5" and "10.50" into the same 105000 ten-thousandths. Status text maps
    // to the enum, and loc.id is read as a number.
    cob.lerJson(
        R"({"txid":"ABC","revisao":1,"status":"CONCLUIDA","calendario":{"criacao":"2024-01-02T10:00:00Z","expiracao":3600},
        "loc":{"id":77,"location":"pix.example.com/qr/v2/77","tipoCob":"cob"},"valor":{"original":"10.5"},
        "devedor":{"cnpj":"11222333000181","nome":"Empresa"},"pixCopiaECola":"000201...",
        "pix":[{"endToEndId":"E123","valor":"10.50","horario":"2024-01-02T10:05:00Z"}]})");
    EXPECT_EQ(cob.status, StatusCobranca::concluida);
    EXPECT_EQ(cob.loc.id, 77);
    EXPECT_EQ(cob.valorOriginal, 105000);
    ASSERT_EQ(cob.pix.size(), 1u);
    EXPECT_EQ(cob.pix[0].valor, 105000);
    // The second json() is compared with the first, not with the input text, so this checks that
    // one write-read-write cycle is stable.
    CobCompleta relida;
    relida.lerJson(cob.json());
    EXPECT_EQ(relida.json(), cob.json());
    // A comma as decimal separator is refused, as is text that is not JSON at all.
    EXPECT_THROW(lerValor("10,50"), JsonError);
    EXPECT_THROW(cob.lerJson("{not json"), JsonError);
}

TEST(PixObjects, DueDateChargeWithFixedDateDiscount) {
    CobVSolicitada cobv;
    cobv.dataDeVencimento = "2024-03-10";
    // 1000000 ten-thousandths is written "100.00"; the penalty 20000 and the fixed-date discount
    // 50000 are written as percentages "2.00" and "5.00". In the expected text, keys come in
    // alphabetical order at every level.
    cobv.valorOriginal = 1000000;
    cobv.multa = {2, 20000};
    cobv.desconto = {2, 0, {{"2024-03-10", 50000}}};
    cobv.devedor.cpf = "52998224725";
    cobv.devedor.nome = "Fulano";
    EXPECT_EQ(
        cobv.json(),
        R"({"calendario":{"dataDeVencimento":"2024-03-10"},"devedor":{"cpf":"52998224725","nome":"Fulano"},)"
        R"("valor":{"desconto":{"descontoDataFixa":[{"data":"2024-03-10","valorPerc":"5.00"}],"modalidade":2},)"
        R"("multa":{"modalidade":2,"valorPerc":"2.00"},"original":"100.00"}})");
}

} // namespace
