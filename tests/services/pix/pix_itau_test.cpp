// The Itaú provider against the local HTTPS server: token, locations, headers per environment, the
// client certificate rule, re-authentication, problems, certificate enrolment and what the log keeps.

#include "itau_fixture.h"
#include "services/pix/pix_exceptions.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

namespace pix::test {
namespace {

// Drives the fixture's Itaú provider, psp, against a local HTTPS server, then checks the requests
// that server recorded and the text that log() returns. Each test sets the replies for a route
// with server.route before the call they answer, and a list of several replies is consumed in
// order by successive calls. psp and cliente are shared within a test. Changing Ambiente or the
// client id between calls makes the provider fetch a new token, which keeps the cases in one test
// apart. kLocationAnswer is the location body used as the successful answer for both creation and
// reads.
const std::string kLocationAnswer =
    R"({"id":123,"location":"pix.example.com/qr/v2/9d36b84f","tipoCob":"cob","criacao":"2024-01-02T10:00:00Z"})";

TEST_F(ItauFixture, CreatesALocationInTheSandbox) {
    // The route key is the HTTP method, a space and the full path under kSandboxBase, and its
    // single reply is a 201 with the location body.
    server.route(std::string("POST ") + kSandboxBase + "/loc", {{201, kLocationAnswer}});
    TPixEndPointLoc& loc = psp.epLoc();
    // Problema.detail is streamed into the failure message so that a refused call shows the
    // provider's reason.
    ASSERT_TRUE(loc.CriarLocation("TX1")) << loc.Problema.detail;

    EXPECT_EQ(loc.LocationCompleta.id, 123);
    EXPECT_EQ(loc.LocationCompleta.location, "pix.example.com/qr/v2/9d36b84f");
    // CopiaECola is built from the returned location, so its CRC must check and the text must
    // contain the location URL.
    EXPECT_TRUE(pixkit::crcConfere(loc.CopiaECola));
    EXPECT_NE(loc.CopiaECola.find("pix.example.com/qr/v2/9d36b84f"), std::string::npos);

    const auto all = server.requests();
    // Exactly two requests are expected: one token fetch, then the POST to /loc.
    ASSERT_EQ(all.size(), 2u);
    const auto& token = all[0];
    EXPECT_EQ(token.path, "/api/jwt");
    EXPECT_EQ(token.header("Content-Type"), "application/x-www-form-urlencoded");
    // The token request sends the client id and secret as a form body and carries no bearer
    // header.
    EXPECT_EQ(token.body,
              "grant_type=client_credentials&client_id=client-id-1&client_secret=s3gr3d0-do-cliente");
    EXPECT_FALSE(token.hasHeader("Authorization"));

    const auto& create = all[1];
    // A creation given only a txid posts a body that names only the charge type.
    EXPECT_EQ(create.body, "{\"tipoCob\" : \"cob\"}") << "an empty requested location";
    EXPECT_EQ(create.header("Authorization"), std::string("Bearer ") + kToken);
    // In the sandbox the token also goes in x-sandbox-token, next to the bearer header.
    EXPECT_EQ(create.header("x-sandbox-token"), kToken);
    EXPECT_EQ(create.header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(create.clientCertificate, "") << "the sandbox never sees the client certificate";
    // Each request gets its own correlation id, and the id starts with a brace.
    EXPECT_NE(token.header("x-correlationID"), create.header("x-correlationID"));
    EXPECT_EQ(create.header("x-correlationID").front(), '{');

    // The log must hold none of the listed secrets. It masks the Authorization value and still
    // records the status line and the call with its txid.
    const std::string text = log();
    for (const char* secret : {kToken, kClientSecret, "refresh-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " leaked into the log";
    EXPECT_NE(text.find("Authorization: ********"), std::string::npos);
    EXPECT_NE(text.find("  ResultCode: 201 - Created"), std::string::npos);
    EXPECT_NE(text.find(" - CriarLocation( TX1 )"), std::string::npos);
}

TEST_F(ItauFixture, ReadsALocationByIdFromACompressedAnswer) {
    // The last field of the reply names gzip as the body's encoding, so the provider must
    // decompress it before parsing the JSON.
    server.route(std::string("GET ") + kSandboxBase + "/loc/123", {{200, kLocationAnswer, {}, "gzip"}});
    // An empty id makes the read fail, and the routed path is only reached by the next call.
    EXPECT_FALSE(psp.epLoc().ConsultarLocation(""));
    ASSERT_TRUE(psp.epLoc().ConsultarLocation("123")) << psp.epLoc().Problema.detail;
    EXPECT_EQ(psp.epLoc().LocationCompleta.location, "pix.example.com/qr/v2/9d36b84f");
    // Reading fills LocationCompleta only; building the QR code text is left to creation.
    EXPECT_EQ(psp.epLoc().CopiaECola, "") << "a read does not build the QR code";
    EXPECT_NE(log().find("    Decompress Content"), std::string::npos);
}

TEST_F(ItauFixture, EnvironmentDecidesUrlsSandboxHeaderAndCertificate) {
    struct Case {
        TPixAmbiente ambiente;
        const char* base;
        const char* token;
        bool sandboxHeader;
        const char* clientCertificate;
    };
    // Test and pre-production share the sandbox base and the /api/jwt token path, and only test
    // adds x-sandbox-token. Production changes both the base and the token path. It is also the
    // only case in which the server sees a client certificate, on both the token request and the
    // API request.
    const Case cases[] = {
        {ambTeste, kSandboxBase, "/api/jwt", true, ""},
        {ambPreProducao, kSandboxBase, "/api/jwt", false, ""},
        {ambProducao, kProductionBase, "/as/token.oauth2", false, "varno-client"},
    };
    for (const Case& c : cases) {
        // Cleared on each pass so that all[0] and all[1] are this environment's token and API
        // requests.
        server.clearRequests();
        server.route(std::string("POST ") + c.base + "/loc", {{201, kLocationAnswer}});
        cliente.Ambiente = c.ambiente;
        // std::to_string of the enum value gives each environment a distinct client id, so every
        // pass starts from a fresh token request.
        psp.setClientID("id-" + std::to_string(c.ambiente)); // a new client id asks for a new token
        ASSERT_TRUE(psp.epLoc().CriarLocation("")) << c.base << ": " << psp.epLoc().Problema.detail;
        const auto all = server.requests();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].path, c.token);
        EXPECT_EQ(all[1].path, std::string(c.base) + "/loc");
        EXPECT_EQ(all[1].hasHeader("x-sandbox-token"), c.sandboxHeader) << c.ambiente;
        EXPECT_EQ(all[0].clientCertificate, c.clientCertificate) << c.ambiente;
        EXPECT_EQ(all[1].clientCertificate, c.clientCertificate) << c.ambiente;
    }
}

TEST_F(ItauFixture, UnauthorizedAnswerMakesTheNextCallAuthenticateAgain) {
    const std::string path = std::string(kSandboxBase) + "/loc/7";
    // The replies are served in order: the first read gets the 401 problem and the second gets the
    // location.
    server.route("GET " + path,
                 {{401, R"({"title":"Não autorizado","status":401,"detail":"token expirado"})"},
                  {200, kLocationAnswer}});
    EXPECT_FALSE(psp.epLoc().ConsultarLocation("7"));
    EXPECT_EQ(psp.epLoc().Problema.detail, "token expirado");
    // A 401 leaves the provider unauthenticated. The retry on the next line therefore fetches a
    // second token, and tokenRequests() counts two.
    EXPECT_FALSE(psp.Autenticado());
    EXPECT_TRUE(psp.epLoc().ConsultarLocation("7"));
    EXPECT_EQ(tokenRequests(), 2);
}

TEST_F(ItauFixture, ProblemIsFilledFromTheBodyOrFromTheExchange) {
    struct Case {
        int status;
        std::string body;
        int problemStatus;
        std::string title;
        std::string detail;
    };
    // A JSON problem body supplies title and detail. A non-JSON or empty body falls back to the
    // HTTP reason phrase as title and the raw body as detail. A JSON body without detail keeps its
    // title but puts the whole body in detail.
    const Case cases[] = {
        {400,
         R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida","title":"Cobrança inválida.","status":400,)"
         R"("detail":"A requisição não respeita o schema.","violacoes":[{"razao":"valor","propriedade":"valor.original"}]})",
         400, "Cobrança inválida.", "A requisição não respeita o schema."},
        {500, "<html>Internal error</html>", 500, "Internal Server Error", "<html>Internal error</html>"},
        {404, "", 404, "Not Found", ""},
        {403, R"({"title":"Proibido"})", 403, "Proibido", R"({"title":"Proibido"})"},
    };
    for (const Case& c : cases) {
        // Each case routes the same path again with its own reply before reading.
        server.route(std::string("GET ") + kSandboxBase + "/loc/9", {{c.status, c.body}});
        EXPECT_FALSE(psp.epLoc().ConsultarLocation("9"));
        const pixkit::Problema& p = psp.epLoc().Problema;
        EXPECT_EQ(p.status, c.problemStatus) << c.status;
        EXPECT_EQ(p.title, c.title) << c.status;
        EXPECT_EQ(p.detail, c.detail) << c.status;
    }
    // The last case's body has no violacoes, so the violations of the 400 case must not carry over
    // into a later Problema.
    EXPECT_EQ(psp.epLoc().Problema.violacoes.size(), 0u);
}

TEST_F(ItauFixture, MalformedSuccessIsAFailureWithAProblem) {
    // A truncated JSON body under a success status must not count as success.
    server.route(std::string("POST ") + kSandboxBase + "/loc", {{201, "{\"id\": 12,"}});
    EXPECT_FALSE(psp.epLoc().CriarLocation(""));
    // Problema keeps the HTTP status 201 while detail reports the JSON that could not be parsed.
    EXPECT_EQ(psp.epLoc().Problema.status, 201);
    EXPECT_NE(psp.epLoc().Problema.detail.find("Resposta JSON inválida"), std::string::npos);
}

TEST_F(ItauFixture, TokenFailuresRaiseAndAreLogged) {
    struct Case {
        int status;
        std::string body;
        std::string message;
    };
    // Token failures do not fill Problema; they throw EPixHttpException. A 200 answer with a blank
    // token and a non-JSON body both give the authentication message, and a 500 gives a message
    // naming the status, method and token URL.
    const Case cases[] = {
        {200, tokenAnswer("   "), "Erro de Autenticação"},
        {200, "not json", "Erro de Autenticação"},
        {500, "{}", "Erro HTTP: 500, Metodo: POST, URL: " + server.baseUrl() + "/api/jwt"},
    };
    for (const Case& c : cases) {
        server.route("POST /api/jwt", {{c.status, c.body}});
        // &c - cases is the index of the case, so each case sets a new client id and the read must
        // request a token again.
        psp.setClientID("novo-" + std::to_string(&c - cases));
        try {
            psp.epLoc().ConsultarLocation("1");
            // Reached only when the read does not throw.
            ADD_FAILURE() << c.message;
        } catch (const EPixHttpException& e) {
            EXPECT_EQ(e.what(), c.message);
            // The exception is also written to the log, prefixed with its type name.
            EXPECT_NE(log().find("EPixHttpException: " + c.message), std::string::npos);
        }
    }
}

TEST_F(ItauFixture, ManualTokenIsUsedAndOnlyItsValidityLogged) {
    // OnAntesAutenticar supplies a token with a validity five minutes ahead, so the provider uses
    // it and makes no token request.
    psp.OnAntesAutenticar = [](std::string& token, TPixDataHora& validade) {
        token = "manual-token-xyz";
        validade = std::chrono::system_clock::now() + std::chrono::minutes(5);
    };
    server.route(std::string("GET ") + kSandboxBase + "/loc/5", {{200, kLocationAnswer}});
    EXPECT_TRUE(psp.epLoc().ConsultarLocation("5"));
    EXPECT_EQ(tokenRequests(), 0);
    EXPECT_EQ(apiRequests().at(0).header("Authorization"), "Bearer manual-token-xyz");
    // The manual token itself never reaches the log; only the fact of manual authentication and
    // its validity do.
    EXPECT_EQ(log().find("manual-token-xyz"), std::string::npos);
    EXPECT_NE(log().find("Autenticação manual, Validade: "), std::string::npos);
}

TEST_F(ItauFixture, ExpiredTokenIsRenewedBeforeTheCall) {
    psp.OnAntesAutenticar = [](std::string& token, TPixDataHora& validade) {
        token = "old-token";
        // A validity one second in the past makes the supplied token expired, so the provider
        // fetches a real one before the call.
        validade = std::chrono::system_clock::now() - std::chrono::seconds(1);
    };
    std::vector<std::string> reported;
    psp.OnDepoisAutenticar = [&](const std::string& token, TPixDataHora) { reported.push_back(token); };
    server.route(std::string("GET ") + kSandboxBase + "/loc/5", {{200, kLocationAnswer}});
    EXPECT_TRUE(psp.epLoc().ConsultarLocation("5"));
    EXPECT_EQ(tokenRequests(), 1);
    // OnDepoisAutenticar receives the fetched token once, and that token, not old-token, goes in
    // the API request's bearer header.
    EXPECT_EQ(reported, std::vector<std::string>{kToken});
    EXPECT_EQ(apiRequests().at(0).header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_NE(log().find("RenovarToken"), std::string::npos);
}

TEST_F(ItauFixture, UnreachableBankGivesAProblemNotACrash) {
    psp.OnAntesAutenticar = [](std::string& token, TPixDataHora& validade) {
        token = "t";
        validade = std::chrono::system_clock::now() + std::chrono::minutes(5);
    };
    // With a valid manual token, only the API call is attempted, against a loopback port the test
    // expects nothing to be listening on.
    psp.Hosts.Portal = "https://127.0.0.1:1";
    EXPECT_FALSE(psp.epLoc().CriarLocation(""));
    // A connection failure gives status 0 with a communication title, and the detail names the
    // host and port.
    EXPECT_EQ(psp.epLoc().Problema.status, 0);
    EXPECT_EQ(psp.epLoc().Problema.title, "Falha na comunicação");
    EXPECT_NE(psp.epLoc().Problema.detail.find("127.0.0.1:1"), std::string::npos);

    // Without the callback and with a new client id, the provider must fetch a token from the same
    // unreachable host. That failure throws, with status 0, instead of filling Problema.
    psp.OnAntesAutenticar = nullptr;
    psp.setClientID("outro");
    try {
        psp.epLoc().CriarLocation("");
        ADD_FAILURE();
    } catch (const EPixHttpException& e) {
        EXPECT_NE(std::string(e.what()).find("Erro HTTP: 0, Metodo: POST, URL: https://127.0.0.1:1/api/jwt"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ItauFixture, UntrustedBankCertificateIsRefused) {
    // A CA file that did not sign the server's certificate makes the TLS handshake fail before any
    // request is recorded, and the failure surfaces as EPixHttpException.
    cliente.ArqCertificadosCA = testing_https::testPki().path("other-ca.pem");
    EXPECT_THROW(psp.epLoc().ConsultarLocation("1"), EPixHttpException);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ItauFixture, CertificateRequestIsSignedWithSha512) {
    cliente.DadosAutomacao.NomeAplicacao = "Varno";
    // GerarCertificadoCSR returns a PEM certificate request, which is parsed back with OpenSSL
    // here.
    const std::string pem = psp.GerarCertificadoCSR();
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509_REQ* req = PEM_read_bio_X509_REQ(bio, nullptr, nullptr, nullptr);
    // The BIO is freed right after parsing because req is a separate structure.
    BIO_free(bio);
    ASSERT_NE(req, nullptr) << pem;
    // The get0 accessor returns a key owned by req, so only req is freed at the end.
    EVP_PKEY* key = X509_REQ_get0_pubkey(req);
    // Verifying with the request's own public key shows it was signed by the matching private key.
    EXPECT_EQ(X509_REQ_verify(req, key), 1);
    EXPECT_EQ(X509_REQ_get_signature_nid(req), NID_ecdsa_with_SHA512);
    char subject[256];
    X509_NAME_oneline(X509_REQ_get_subject_name(req), subject, sizeof subject);
    // The CN is the fixture's client id, the O, L, ST and C come from the fixture's payee data,
    // and NomeAplicacao becomes the OU.
    EXPECT_STREQ(subject, "/CN=client-id-1/O=Comercio Varno/OU=Varno/L=Sao Paulo/ST=SP/C=BR");
    X509_REQ_free(req);
}

TEST_F(ItauFixture, CertificateRequestNamesTheMissingProperty) {
    try {
        // NomeAplicacao is left unset here, so the request cannot be built, and the message names
        // the full property path.
        psp.GerarCertificadoCSR();
        ADD_FAILURE();
    } catch (const EPSPException& e) {
        EXPECT_STREQ(e.what(), "Propriedade PixCD.DadosAutomacao.NomeAplicacao não atribuida");
    }
}

TEST_F(ItauFixture, CertificateIssueUsesTheRightBearerAndNoClientCertificate) {
    cliente.DadosAutomacao.NomeAplicacao = "Varno";
    const std::string issue = "/seguranca/v1/certificado/solicitacao";
    server.route("POST " + issue,
                 {{200, "-----BEGIN CERTIFICATE-----\nissued\n-----END CERTIFICATE-----\n"}});
    cliente.Ambiente = ambProducao;

    // Surrounding spaces are trimmed from the temporary token before it becomes the bearer value.
    EXPECT_NE(psp.SolicitarCertificado("  temp-123 ").find("issued"), std::string::npos);
    // back() is the last request recorded, which is the issue POST.
    const auto first = server.requests().back();
    EXPECT_EQ(first.path, issue);
    EXPECT_EQ(first.header("Authorization"), "Bearer temp-123");
    EXPECT_EQ(first.header("Content-Type"), "text/plain");
    EXPECT_NE(first.body.find("BEGIN CERTIFICATE REQUEST"), std::string::npos);
    // The issue request goes without a client certificate even in production.
    EXPECT_EQ(first.clientCertificate, "") << "the issue request goes without a client certificate";

    // A token made only of spaces, with no token held yet, sends no Authorization header at all.
    psp.SolicitarCertificado("   ");
    EXPECT_FALSE(server.requests().back().hasHeader("Authorization")) << "no token at all: no header";

    // The production path has no sandbox prefix. A successful read here leaves the provider
    // holding kToken.
    server.route("GET /pix_recebimentos/v2/loc/1", {{200, kLocationAnswer}});
    ASSERT_TRUE(psp.epLoc().ConsultarLocation("1"));
    psp.SolicitarCertificado("");
    EXPECT_EQ(server.requests().back().header("Authorization"), std::string("Bearer ") + kToken)
        << "a blank temporary token falls back to the held one";
    // The held token used for the issue must still stay out of the log.
    EXPECT_EQ(log().find(kToken), std::string::npos);
}

TEST_F(ItauFixture, CertificateRenewalInTheSandboxAuthenticatesFirst) {
    cliente.DadosAutomacao.NomeAplicacao = "Varno";
    // The renewal route answers 200 first and 500 on the second call.
    server.route("POST /sandboxapi/seguranca/v1/certificado/renovacao",
                 {{200, "renewed"}, {500, "fora do ar"}});
    EXPECT_EQ(psp.RenovarCertificado(), "renewed");
    const auto last = server.requests().back();
    EXPECT_EQ(last.header("Authorization"), std::string("Bearer ") + kToken);
    // The first renewal fetched one token and used it as the bearer.
    EXPECT_EQ(tokenRequests(), 1);
    try {
        // The second renewal gets the 500 and throws with the method and full renewal URL.
        psp.RenovarCertificado();
        ADD_FAILURE();
    } catch (const EPixHttpException& e) {
        EXPECT_EQ(std::string(e.what()), "Erro HTTP: 500, Metodo: POST, URL: " + server.baseUrl() +
                                             "/sandboxapi/seguranca/v1/certificado/renovacao");
    }
}

} // namespace
} // namespace pix::test
