// The location client without a network: payee data, QR code texts and their refusals, the link with the
// provider, URL composition and the secrets held.

#include "platform/pixkit/br_code.h"
#include "services/pix/pix_cd_loc.h"
#include "services/pix/pix_exceptions.h"
#include "services/pix/pix_psp_itau.h"

#include <gtest/gtest.h>

#include <vector>

namespace pix {
namespace {

// Exercises the location client and the Itaú provider with no server. Payee fields are normalised
// and range-checked, and static and dynamic BR Code texts are built or refused with the client's
// messages. The client and the provider keep a two-way link that each side clears when it is
// destroyed. The LocationClient fixture routes every log line into linhas and marks it handled, so
// tests can assert on the lines written. URL composition and the credential setters are checked on
// providers directly.
TEST(PixRecebedor, NameAndCityAreCutBeforeAccentsGo) {
    TPixRecebedor r;
    r.setNome("  Açúcar & Café Comércio Ltda Filial Centro  ");
    r.setCidade(" São José dos Campos ");
    EXPECT_EQ(r.Nome(), "Acucar & Cafe Comercio Lt"); // 25 characters, not 25 bytes
    // The city is trimmed, stripped of accents and cut to 15 characters, so "São José dos Campos"
    // becomes "Sao Jose dos Ca".
    EXPECT_EQ(r.Cidade(), "Sao Jose dos Ca");
    r.setCEP("01415-002");
    // Only the digits of the CEP are kept.
    EXPECT_EQ(r.CEP(), "01415002");
}

TEST(PixRecebedor, MerchantCategoryAndStateAreChecked) {
    TPixRecebedor r;
    // 0 is accepted besides 100 to 9999, while 99, 10000 and -1 throw the range message.
    for (int aceito : {0, 100, 9999})
        EXPECT_NO_THROW(r.setCodCategoriaComerciante(aceito)) << aceito;
    for (int recusado : {99, 10000, -1}) {
        try {
            r.setCodCategoriaComerciante(recusado);
            ADD_FAILURE() << recusado;
        } catch (const EPixException& e) {
            EXPECT_STREQ(e.what(), "MCC fora da Faixa, 0100-9999");
        }
    }
    r.setUF("sp");
    EXPECT_EQ(r.UF(), "SP");
    // An unknown state throws, and the previous value SP stays, as the next line checks.
    EXPECT_THROW(r.setUF("XX"), EPixException);
    EXPECT_EQ(r.UF(), "SP");
}

class LocationClient : public ::testing::Test {
protected:
    LocationClient() {
        // Every line is collected and tratado is set, so the test owns the log output.
        cliente.QuandoGravarLog = [this](const std::string& linha, bool& tratado) {
            linhas.push_back(linha);
            tratado = true;
        };
    }
    std::vector<std::string> linhas;
    TPixCDLoc cliente;
};

TEST_F(LocationClient, StaticCodeCollectsEveryMissingItem) {
    try {
        // With name, city and key all empty, one exception lists all three missing items joined by
        // CRLF.
        cliente.GerarQRCodeEstatico("", "info", "", 0);
        ADD_FAILURE();
    } catch (const EPixException& e) {
        EXPECT_STREQ(e.what(), "Nome do Recebedor não informado\r\nCidade do Recebedor não informada\r\n"
                               "Chave Pix não informada");
    }
    cliente.Recebedor.setNome("Loja");
    cliente.Recebedor.setCidade("Recife");
    // A key that matches no Pix key format is refused, and the error is logged with its type name.
    EXPECT_THROW(cliente.GerarQRCodeEstatico("not-a-key", "", "", 0), EPixException);
    EXPECT_EQ(linhas.back(), "EPixException: Chave Pix inválida")
        << "validation errors are logged at level 1";

    // The amount is scaled by 10000: 1234500 appears in the log as 123.45.
    const std::string texto = cliente.GerarQRCodeEstatico("fulano@example.com", "Pedido 1", "T1", 1234500);
    EXPECT_TRUE(pixkit::crcConfere(texto));
    EXPECT_NE(linhas.end(), std::find(linhas.begin(), linhas.end(),
                                      "GerarQRCodeEstatico( 123.45, fulano@example.com, Pedido 1, T1 )"));
    // The last log line is the generated text, indented by three spaces.
    EXPECT_EQ(linhas.back(), "   " + texto);
}

TEST_F(LocationClient, StaticCodeWithTheProvidersKeyNeedsAProvider) {
    cliente.Recebedor.setNome("Loja");
    cliente.Recebedor.setCidade("Recife");
    try {
        // The overload without a key takes the key from the provider, so with no provider set it
        // throws.
        cliente.GerarQRCodeEstatico("", "", 0);
        ADD_FAILURE();
    } catch (const EPixException& e) {
        EXPECT_STREQ(e.what(), "Componente PSP não atribuido");
    }
    TPixCDPSPItau psp;
    // The key is trimmed and classified as a phone number.
    psp.setChavePIX(" +5511987654321 ");
    EXPECT_EQ(psp.TipoChave(), pixkit::TipoChave::celular);
    cliente.setPSP(&psp);
    EXPECT_NE(cliente.GerarQRCodeEstatico().find("+5511987654321"), std::string::npos);
    try {
        // A key of any unrecognised form is refused by the provider with the key in the message.
        psp.setChavePIX("12345");
        ADD_FAILURE();
    } catch (const EPixException& e) {
        EXPECT_STREQ(e.what(), "Chave Inválida: 12345");
    }
}

TEST_F(LocationClient, DynamicCodeNeedsNameAndCity) {
    // Name and city are unset here, so even a valid location is refused.
    EXPECT_THROW(cliente.GerarQRCodeDinamico("pix.example.com/qr/1"), EPixException);
    cliente.Recebedor.setNome("Loja");
    cliente.Recebedor.setCidade("Recife");
    // The location may carry a scheme, and the checks only need the text to contain the location
    // without its scheme. 500000 scales to 50.00.
    const std::string texto = cliente.GerarQRCodeDinamico("https://pix.example.com/qr/1", "TX9", 500000);
    EXPECT_TRUE(pixkit::crcConfere(texto));
    EXPECT_NE(texto.find("pix.example.com/qr/1"), std::string::npos);
    // The call line is second to last, because the line after it is written by the same call.
    EXPECT_EQ(linhas[linhas.size() - 2], "GerarQRCodeDinamico( https://pix.example.com/qr/1, TX9, 50.00 )");
}

TEST_F(LocationClient, LinkIsMutualAndForgottenOnDestruction) {
    {
        // Constructed with a name, which the link and unlink log lines quote.
        TPixCDPSPItau psp("MeuPSP");
        // Linking from the provider side also sets the client's PSP.
        psp.setPixCD(&cliente);
        EXPECT_EQ(cliente.PSP(), &psp);
        EXPECT_EQ(linhas.back(), "Atribuindo PSP: TPixCDPSPItau, Nome: MeuPSP");
    }
    // Destroying the provider removed it from the client and logged the removal.
    EXPECT_EQ(cliente.PSP(), nullptr);
    EXPECT_EQ(linhas.back(), "Removendo PSP: TPixCDPSPItau, Nome: MeuPSP");

    TPixCDPSPItau psp;
    {
        TPixCDLoc outro;
        outro.setPSP(&psp);
        EXPECT_EQ(psp.PixCD(), &outro);
    }
    // Destroying the client likewise clears the provider's PixCD.
    EXPECT_EQ(psp.PixCD(), nullptr);
}

TEST_F(LocationClient, UrlCompositionKeepsOneSeparatorAndEncodesParameters) {
    TPixCDPSPItau psp;
    psp.Hosts.Portal = "https://portal.example.com/";
    cliente.setPSP(&psp);
    // The host's trailing slash, the spaces around the path and the parameter's trailing slash
    // each collapse, so only single separators remain.
    psp.URLPathParams = {"123/"};
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", " /loc "),
              "https://portal.example.com/sandboxapi/pix_recebimentos_ext_v2/v2/loc/123");
    psp.URLPathParams = {"a b", "c"};
    // Path and query values are percent-encoded, with space, colon and ampersand escaped, and a
    // query parameter with an empty name is dropped.
    psp.URLQueryParams = {{"inicio", "2024-01-01T00:00:00Z"}, {"", "skipped"}, {"x", "1&2"}};
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", "/cob"),
              "https://portal.example.com/sandboxapi/pix_recebimentos_ext_v2/v2/cob/a%20b/c"
              "?inicio=2024-01-01T00%3A00%3A00Z&x=1%262");
    psp.URLPathParams.clear();
    psp.URLQueryParams.clear();
    // SandboxStatusCode adds a status_code query parameter.
    psp.SandboxStatusCode = "422";
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", "/loc"),
              "https://portal.example.com/sandboxapi/pix_recebimentos_ext_v2/v2/loc?status_code=422");
}

TEST(PixProvider, BaseProviderHasNoUrl) {
    TPixCDLoc cliente;
    TPixCDPSP psp("Generico");
    cliente.setPSP(&psp);
    try {
        // The base provider knows no environment URL and throws, naming the method and class.
        psp.ObterURLAmbiente(ambTeste);
        ADD_FAILURE();
    } catch (const EPixException& e) {
        EXPECT_STREQ(e.what(), "Método ObterURLAmbiente não implementado na Classe TPixCDPSP");
    }
}

TEST(PixProvider, CredentialsReplaceEachOtherAndSecretsReadBack) {
    TPixCDPSPItau psp;
    psp.setArquivoCertificado("  /etc/cert.pem ");
    EXPECT_EQ(psp.ArquivoCertificado(), "/etc/cert.pem");
    // Setting certificate content clears the certificate file path, and PFX content likewise
    // clears the PFX path.
    psp.setCertificado("-----BEGIN CERTIFICATE-----");
    EXPECT_EQ(psp.ArquivoCertificado(), "");
    psp.setArquivoPFX("/etc/a.pfx");
    psp.setPFX("bytes");
    EXPECT_EQ(psp.ArquivoPFX(), "");
    psp.setClientSecret("segredo");
    psp.setSenhaPFX("senha");
    EXPECT_EQ(psp.ClientSecret(), "segredo");
    EXPECT_EQ(psp.SenhaPFX(), "senha");
}

} // namespace
} // namespace pix
