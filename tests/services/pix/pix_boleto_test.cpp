// The Pix side of bank-slip titles against the local HTTPS server standing in for Itaú.

#include "https_test_server.h"
#include "platform/pixkit/br_code.h"
#include "services/pix/pix_boleto.h"
#include "services/pix/pix_exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <regex>

namespace pix {
namespace {

using testing_https::Answer;
using testing_https::HttpsTestServer;

// Sandbox prefix of the charge, location and due-date charge paths that the tests route.
const std::string kBase = "/sandboxapi/pix_recebimentos_ext_v2/v2";

// Text that does not parse gives an empty object, so field checks on it fail instead of throwing.
QJsonObject json(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

class TitlePix : public ::testing::Test {
protected:
    TitlePix() {
        // The Itaú connection is global, so the destructor clears it to keep it from leaking into
        // the next test.
        itauConnection() = {{server.baseUrl(), server.baseUrl(), server.baseUrl()},
                            testing_https::testPki().path("ca.pem")};
        server.route("POST /api/jwt", {{200, R"({"access_token":"tk","expires_in":300})"}});
        boleto::TEmissaoQrCode& e = titulo.EmissaoQrCode.edit();
        e.Gerar = 1;
        e.CodigoBanco = 341;
        e.ChavePIX = "11222333000181";
        e.RecebedorNome = "Comércio Varno";
        e.RecebedorCidade = "São Paulo";
        e.RecebedorUF = "SP";
        e.RecebedorCEP = "01415-002";
        e.ClientID = "id";
        e.ClientSecret = "secret";
        e.TimeOut = 20000;
        e.Vencimento = boleto::DateTime::fromDate(2026, 3, 10);
        // 123456 cents is the "1234.56" that the tests expect in request bodies.
        e.ValorOriginal = boleto::Currency::fromCents(123456);
    }
    ~TitlePix() override { itauConnection() = {}; }

    // Leaves out only the /api/jwt token requests.
    std::vector<testing_https::RecordedRequest> apiRequests() const {
        std::vector<testing_https::RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path != "/api/jwt")
                out.push_back(r);
        return out;
    }

    HttpsTestServer server;
    boleto::TBolTitulo titulo;
};

TEST_F(TitlePix, NothingIsMadeWhenTheTitleAsksForNoPixOrTheBankIsNotItau) {
    // Gerar 0 and 2 with bank 341, and Gerar 1 with bank 1, are each expected to produce no Pix; a
    // stale QR set before each call must come back empty.
    for (const auto& [gerar, banco] : {std::pair{0, 341}, std::pair{2, 341}, std::pair{1, 1}}) {
        titulo.EmissaoQrCode.edit().Gerar = gerar;
        titulo.EmissaoQrCode.edit().CodigoBanco = banco;
        titulo.QrCodePIX.edit() = {"1", "old.example.com/1", "OLD QR", "OLDTX"};
        EXPECT_EQ(GerarLocationPix(titulo).QrCode, "") << gerar << "/" << banco;
        // The stale QR is set again because the previous call cleared it.
        titulo.QrCodePIX.edit().QrCode = "OLD QR";
        EXPECT_EQ(GerarCobrancaImediataPix(titulo).QrCode, "");
        titulo.QrCodePIX.edit().QrCode = "OLD QR";
        EXPECT_EQ(GerarCobrancaPix(titulo).QrCode, "");
        EXPECT_EQ(ConsultarCobrancaImediataTXId(titulo)->QrCodePIX.QrCode, "");
    }
    // None of these cases may reach the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TitlePix, StoredLocationIsRebuiltWithoutTheNetwork) {
    // Port 1 makes any network use fail, so a good result proves the QR was built only from the
    // stored location and txid.
    itauConnection().Hosts = {"https://127.0.0.1:1", "https://127.0.0.1:1", "https://127.0.0.1:1"};
    boleto::TEmissaoQrCode& e = titulo.EmissaoQrCode.edit();
    e.idLocation = "55";
    e.Location = "pix.example.com/qr/v2/55";
    e.IdTX = "TXSTORED";
    const boleto::TQrCodePIX& qr = GerarLocationPix(titulo);
    EXPECT_EQ(qr.idLocation, "55");
    EXPECT_EQ(qr.IdTX, "TXSTORED");
    EXPECT_TRUE(pixkit::crcConfere(qr.QrCode));
    EXPECT_NE(qr.QrCode.find("pix.example.com/qr/v2/55"), std::string::npos);
    // The QR must carry the postal code as digits, without the hyphen.
    EXPECT_NE(qr.QrCode.find("6108"
                             "01415002"),
              std::string::npos);
}

TEST_F(TitlePix, NewLocationIsCreated) {
    server.route(
        "POST " + kBase + "/loc",
        {{201, R"({"id":91,"location":"pix.example.com/qr/v2/91","tipoCob":"cob","txid":"LOCTX"})"}});
    // The answer to the 201 maps id, location and txid onto the result.
    const boleto::TQrCodePIX& qr = GerarLocationPix(titulo);
    EXPECT_EQ(qr.idLocation, "91");
    EXPECT_EQ(qr.Location, "pix.example.com/qr/v2/91");
    EXPECT_EQ(qr.IdTX, "LOCTX");
    EXPECT_TRUE(pixkit::crcConfere(qr.QrCode));
}

TEST_F(TitlePix, ActiveImmediateChargeIsReused) {
    boleto::TEmissaoQrCode& e = titulo.EmissaoQrCode.edit();
    e.IdTX = "OLDTX";
    e.idLocation = "12";
    e.Location = "pix.example.com/qr/v2/12";
    server.route("GET " + kBase + "/cob/OLDTX",
                 {{200, R"({"txid":"OLDTX","status":"ATIVA","valor":{"original":"1234.56"}})"}});
    // Only GET requests may occur. The reused charge keeps its txid and stored location, and the
    // title's stored IdTX comes back empty.
    const boleto::TQrCodePIX& qr = GerarCobrancaImediataPix(titulo);
    EXPECT_EQ(qr.IdTX, "OLDTX");
    EXPECT_NE(qr.QrCode.find("pix.example.com/qr/v2/12"), std::string::npos);
    EXPECT_NE(qr.QrCode.find("0505OLDTX"), std::string::npos);
    for (const auto& r : apiRequests())
        EXPECT_EQ(r.method, "GET") << "nothing is created: " << r.path;
    EXPECT_EQ(titulo.EmissaoQrCode->IdTX, "");
}

TEST_F(TitlePix, ConcludedImmediateChargeGivesWayToANewOne) {
    titulo.EmissaoQrCode.edit().IdTX = "OLDTX";
    titulo.EmissaoQrCode.edit().Location = "pix.example.com/qr/v2/12";
    titulo.EmissaoQrCode.edit().TempoExpiracao = 3600;
    server.route("GET " + kBase + "/cob/OLDTX", {{200, R"({"txid":"OLDTX","status":"CONCLUIDA"})"}});
    server.route(
        "PUT " + kBase + "/cob/*",
        {{201,
          R"({"status":"ATIVA","loc":{"id":13,"location":"pix.example.com/qr/v2/13"},"pixCopiaECola":" 000201COPIA "})"}});
    // A concluded charge leads to a PUT under a new txid of 32 uppercase hex characters. The
    // returned copy-and-paste code is trimmed and used as the QR.
    const boleto::TQrCodePIX& qr = GerarCobrancaImediataPix(titulo);
    EXPECT_EQ(qr.QrCode, "000201COPIA");
    EXPECT_EQ(qr.idLocation, "13");
    EXPECT_TRUE(std::regex_match(qr.IdTX, std::regex("[0-9A-F]{32}"))) << qr.IdTX;
    const auto put = apiRequests().back();
    EXPECT_EQ(put.path, kBase + "/cob/" + qr.IdTX);
    const QJsonObject body = json(put.body);
    // The body carries the title's 3600-second expiry, its value of 1234.56 and the receiver key.
    EXPECT_EQ(body["calendario"].toObject()["expiracao"].toInt(), 3600);
    EXPECT_EQ(body["valor"].toObject()["original"].toString(), "1234.56");
    EXPECT_EQ(body["chave"].toString(), "11222333000181");
}

TEST_F(TitlePix, DebtorDocumentDecidesCpfOrCnpj) {
    server.route("PUT " + kBase + "/cob/*", {{201, R"({"location":"pix.example.com/qr/v2/1"})"}});
    struct Case {
        const char* documento;
        const char* campo;
        const char* valor;
    };
    // The punctuated CPF is sent as cpf digits and the CNPJ as cnpj digits. The name is trimmed,
    // and the debtor has exactly these two fields.
    const Case cases[] = {{"529.982.247-25", "cpf", "52998224725"},
                          {"11.222.333/0001-81", "cnpj", "11222333000181"}};
    for (const Case& c : cases) {
        titulo.EmissaoQrCode.edit().CompradorNome = " Fulano ";
        titulo.EmissaoQrCode.edit().CompradorDocumento = c.documento;
        GerarCobrancaImediataPix(titulo);
        const QJsonObject devedor = json(apiRequests().back().body)["devedor"].toObject();
        EXPECT_EQ(devedor[c.campo].toString(), c.valor);
        EXPECT_EQ(devedor["nome"].toString(), "Fulano");
        EXPECT_EQ(devedor.size(), 2);
    }
    // A document with no digits is refused when a debtor name is set.
    titulo.EmissaoQrCode.edit().CompradorDocumento = "sem número";
    try {
        GerarCobrancaImediataPix(titulo);
        ADD_FAILURE();
    } catch (const EPixException& e) {
        EXPECT_STREQ(e.what(), "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
    }
}

TEST_F(TitlePix, DueDateChargeRevisesTheOldOneEvenIfThatFailsAndCreatesANewOne) {
    boleto::TEmissaoQrCode& e = titulo.EmissaoQrCode.edit();
    e.IdTX = "OLDV";
    e.DiasPagarAposVenc = 30;
    e.MultaModaliade = 2;
    e.MultaValorPerc = boleto::Currency::fromUnits(2);
    e.DescontoModaliade = 2;
    e.DescontoValorPerc = boleto::Currency::fromCents(500);
    // The PATCH that removes the old charge fails with 500, yet the new due-date charge is still
    // created.
    server.route("PATCH " + kBase + "/cobv/OLDV", {{500, "indisponível"}});
    server.route("PUT " + kBase + "/cobv/*",
                 {{201, R"({"status":"ATIVA","loc":{"id":44,"location":"pix.example.com/qr/v2/44"}})"}});

    const boleto::TQrCodePIX& qr = GerarCobrancaPix(titulo);

    const auto requests = apiRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PATCH");
    EXPECT_EQ(json(requests[0].body)["status"].toString(), "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_NE(qr.IdTX, "OLDV");
    EXPECT_EQ(requests[1].path, kBase + "/cobv/" + qr.IdTX);
    const QJsonObject body = json(requests[1].body);
    EXPECT_EQ(body["calendario"].toObject()["dataDeVencimento"].toString(), "2026-03-10");
    EXPECT_EQ(body["calendario"].toObject()["validadeAposVencimento"].toInt(), 30);
    const QJsonObject desconto = body["valor"].toObject()["desconto"].toObject();
    EXPECT_EQ(desconto["modalidade"].toInt(), 2);
    // The discount date is the due date, 500 cents becomes "5.00", and the fine of 2 units becomes
    // "2.00".
    EXPECT_EQ(QJsonDocument(desconto["descontoDataFixa"].toArray()).toJson(QJsonDocument::Compact),
              R"([{"data":"2026-03-10","valorPerc":"5.00"}])");
    EXPECT_EQ(body["valor"].toObject()["multa"].toObject()["valorPerc"].toString(), "2.00");
    EXPECT_EQ(qr.idLocation, "44");
    EXPECT_TRUE(pixkit::crcConfere(qr.QrCode));
}

TEST_F(TitlePix, ImmediateChargeQueryReadsLocationChargeAndPayment) {
    titulo.EmissaoQrCode.edit().idLocation = "77";
    server.route("GET " + kBase + "/loc/77",
                 {{200, R"({"id":77,"location":"pix.example.com/qr/v2/77","txid":"PAIDTX"})"}});
    server.route(
        "GET " + kBase + "/cob/PAIDTX",
        {{200,
          R"({"txid":"PAIDTX","status":"CONCLUIDA","valor":{"original":"1234.56"},)"
          R"("pix":[{"endToEndId":"E6074694820260310","valor":"1234.56","horario":"2026-03-10T12:30:00Z"}]})"}});
    // The location query gives txid PAIDTX, which is then used to fetch the charge. The txid is
    // stored on the title and also returned in ConsultaJson.
    const auto consulta = ConsultarCobrancaImediataTXId(titulo);
    EXPECT_EQ(consulta->ConsultaJson, "PAIDTX");
    EXPECT_EQ(titulo.EmissaoQrCode->IdTX, "PAIDTX");
    EXPECT_TRUE(pixkit::crcConfere(consulta->QrCodePIX.QrCode));
    EXPECT_EQ(consulta->DadosPagamento.Status, pixkit::StatusCobranca::concluida);
    EXPECT_DOUBLE_EQ(consulta->DadosPagamento.Valor, 1234.56);
    EXPECT_EQ(consulta->DadosPagamento.endToEndId, "E6074694820260310");
    EXPECT_EQ(consulta->DadosPagamento.DataHora.year(), 2026);
    EXPECT_EQ(consulta->CobCompleta.txId, "PAIDTX");
    EXPECT_NE(consulta->RetornoJson.find("E6074694820260310"), std::string::npos);
}

TEST_F(TitlePix, UnreadableLocationIdLeavesAnEmptyResult) {
    // A location id that is not a number gives empty results without any request.
    titulo.EmissaoQrCode.edit().idLocation = "abc";
    EXPECT_EQ(ConsultarLocation(titulo).QrCode, "");
    EXPECT_EQ(ConsultarCobrancaImediataTXId(titulo)->ConsultaJson, "");
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace pix
