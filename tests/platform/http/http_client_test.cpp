// Real HTTPS exchanges with the local test server: trust, client credentials in every form, redirects,
// compressed bodies and transport failures.

#include "https_test_server.h"
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

using namespace testing_https;

namespace {

// Options shared by most tests: trust only the test CA file, with a 10 s limit to connect and a 20
// s limit for the whole exchange.
http::Options trustingTestCa() {
    http::Options options;
    options.authorities.file = testPki().path("ca.pem");
    options.timeouts.connect = std::chrono::seconds(10);
    options.timeouts.total = std::chrono::seconds(20);
    return options;
}

// A GET with no headers, body or content type; Request's fields go by position as method, URL,
// headers, body and content type.
http::Request get(const std::string& url) {
    return {"GET", url, {}, {}, {}};
}

// Each test starts its own server. The client is declared after it, so it is built once the server
// runs and destroyed before the server.
class HttpClientTest : public ::testing::Test {
protected:
    HttpsTestServer server;
    http::Client client{trustingTestCa()};
};

TEST_F(HttpClientTest, SendsHeadersAndBodyAndReadsTheAnswer) {
    // The answer's header value has spaces around it, which the client must trim.
    server.route("POST /echo", {{201, R"({"ok":true})", {{"X-Answer", " 42 "}}}});
    http::Request request{"POST",
                          server.baseUrl() + "/echo?a=1",
                          {{"Authorization", "Bearer abc"}},
                          "{\"x\":1}",
                          "application/json"};
    const http::Response response = client.send(request);

    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.statusText, "Created");
    EXPECT_EQ(response.body, R"({"ok":true})");
    // Header lookup ignores case: the server sent X-Answer.
    EXPECT_EQ(response.headers.value("x-answer"), "42");
    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest seen = server.requests()[0];
    EXPECT_EQ(seen.query, "a=1");
    EXPECT_EQ(seen.body, "{\"x\":1}");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(seen.header("Authorization"), "Bearer abc");
    // No Expect header goes out along with the body.
    EXPECT_FALSE(seen.hasHeader("Expect"));
    // Empty because this client presented no certificate.
    EXPECT_EQ(seen.clientCertificate, "");
}

// A 404 comes back as an ordinary Response with its body; only transport and protocol problems
// throw.
TEST_F(HttpClientTest, ErrorStatusesAreAnswersNotFailures) {
    server.route("GET /missing", {{404, R"({"title":"Não encontrado"})"}});
    const http::Response response = client.send(get(server.baseUrl() + "/missing"));
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, R"({"title":"Não encontrado"})");
}

TEST_F(HttpClientTest, ServerCertificateIsVerified) {
    server.route("GET /", {{200, "ok"}});
    struct Case {
        const char* name;
        http::CertificateAuthorities authorities;
    };
    // No case trusts the test CA: the system store alone, another CA by file, and another CA by
    // content. Each must fail the handshake with a tls error.
    const Case cases[] = {
        {"system authorities only", {}},
        {"another CA", {testPki().path("other-ca.pem"), ""}},
        {"another CA as content", {"", testPki().read("other-ca.pem")}},
    };
    for (const Case& c : cases) {
        client.options().authorities = c.authorities;
        try {
            client.send(get(server.baseUrl() + "/"));
            ADD_FAILURE() << c.name << ": an unknown server was trusted";
        } catch (const http::Error& e) {
            EXPECT_EQ(e.kind(), http::Error::Kind::tls) << c.name << ": " << e.what();
        }
    }
    // The right CA, given as content instead of a path, is accepted.
    client.options().authorities = {"", testPki().read("ca.pem")};
    EXPECT_EQ(client.send(get(server.baseUrl() + "/")).status, 200);
    // Only this last exchange reached the server, which shows that none of the failed handshakes
    // let a request through.
    EXPECT_EQ(server.requests().size(), 1u) << "no request may reach an unverified server";
}

// The server demands a client certificate and records its name; every form of credentials must
// present the same one.
TEST(HttpClientCredentials, PresentsTheClientCertificateInEveryForm) {
    HttpsTestServer server(/*requireClientCertificate=*/true);
    server.route("GET /", {{200, "ok"}});
    const TestPki& pki = testPki();
    const std::string pem = pki.read("client.pem");
    // Takes the text between the end of the first line and the END marker, which is the bare
    // base64 body. For example, with the first newline at 27 and the marker at 100, it starts at
    // 28 with length 100 - 27 - 1 = 72 and stops just before the marker.
    const std::string base64Body = pem.substr(pem.find('\n') + 1, pem.find("-----END") - pem.find('\n') - 1);
    struct Case {
        const char* name;
        http::ClientCredentials credentials;
    };
    // Fields go by position: PFX, then certificate, then key, each as a file path or as content,
    // then the password for an encrypted key or PFX.
    const Case cases[] = {
        {"PEM files", {{}, {pki.path("client.pem"), ""}, {pki.path("client.key"), ""}, ""}},
        {"PEM contents", {{}, {"", pem}, {"", pki.read("client.key")}, ""}},
        {"base64 and raw DER", {{}, {"", base64Body}, {"", pki.read("client-key.der")}, ""}},
        {"DER file, encrypted key",
         {{}, {pki.path("client.der"), ""}, {pki.path("client-key-enc.pem"), ""}, "segredo"}},
        {"PFX file", {{pki.path("client.pfx"), ""}, {}, {}, "segredo"}},
        {"PFX content", {{"", pki.read("client.pfx")}, {}, {}, "segredo"}},
    };
    for (const Case& c : cases) {
        http::Options options = trustingTestCa();
        options.clientCredentials = c.credentials;
        // A new client per case, built with only that case's credentials.
        http::Client client(options);
        // Cleared so that the one-request check counts only this case.
        server.clearRequests();
        try {
            EXPECT_EQ(client.send(get(server.baseUrl() + "/")).status, 200) << c.name;
            ASSERT_EQ(server.requests().size(), 1u) << c.name;
            EXPECT_EQ(server.requests()[0].clientCertificate, "varno-client") << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

// Each wrong credential must fail, and the message must contain a fragment that points at the
// cause, such as the missing file's path.
TEST(HttpClientCredentials, RefusalsSayWhatIsWrong) {
    HttpsTestServer server(/*requireClientCertificate=*/true);
    server.route("GET /", {{200, "ok"}});
    const TestPki& pki = testPki();
    struct Case {
        const char* name;
        http::ClientCredentials credentials;
        http::Error::Kind kind;
        const char* message;
    };
    const Case cases[] = {
        {"no certificate", {}, http::Error::Kind::tls, "Falha na comunicação"},
        {"wrong PFX password",
         {{pki.path("client.pfx"), ""}, {}, {}, "errada"},
         http::Error::Kind::credentials,
         "senha"},
        {"missing file",
         {{}, {"/nonexistent/client.pem", ""}, {}, ""},
         http::Error::Kind::credentials,
         "/nonexistent/client.pem"},
        {"key of another certificate",
         {{}, {pki.path("client.pem"), ""}, {pki.path("server.key"), ""}, ""},
         http::Error::Kind::credentials,
         "não pertence"},
    };
    for (const Case& c : cases) {
        http::Options options = trustingTestCa();
        options.clientCredentials = c.credentials;
        http::Client client(options);
        try {
            client.send(get(server.baseUrl() + "/"));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const http::Error& e) {
            // A missing client certificate shows up as a handshake or a reset, depending on timing.
            if (c.kind != http::Error::Kind::tls) {
                EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
            }
            // The message check applies to every case, the tls one included.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Method rules: 301 and 302 turn POST into GET, 303 turns PUT into GET, 307 keeps POST and 302
// keeps PATCH. Locations resolve against /a/from, so "to" becomes /a/to, "../to" becomes /to, and
// "/to; x=y" must land on /to.
TEST_F(HttpClientTest, RedirectsChangeMethodByStatusAndResolveLocations) {
    struct Case {
        int status;
        std::string method;
        std::string location;
        std::string expectedMethod;
        std::string expectedPath;
    };
    const Case cases[] = {
        {301, "POST", "/to", "GET", "/to"},      {302, "POST", "to", "GET", "/a/to"},
        {303, "PUT", "/to; x=y", "GET", "/to"},  {307, "POST", "/to", "POST", "/to"},
        {302, "PATCH", "../to", "PATCH", "/to"}, {301, "GET", "%BASE%/to", "GET", "/to"},
    };
    for (const Case& c : cases) {
        std::string location = c.location;
        // %BASE% is 6 characters, replaced by the server's base URL to test an absolute Location.
        if (location.starts_with("%BASE%"))
            location = server.baseUrl() + location.substr(6);
        server.clearRoutes();
        server.clearRequests();
        // The target route exists only under the expected method and path, so a wrong method or a
        // wrong resolution would not get "arrived".
        server.route(c.method + " /a/from", {{c.status, "", {{"Location", location}}}});
        server.route(c.expectedMethod + " " + c.expectedPath, {{200, "arrived"}});
        std::vector<http::RedirectStep> steps;
        // Replaced in every case, so the observer always pushes into this case's vector.
        client.setRedirectObserver([&](const http::RedirectStep& s) { steps.push_back(s); });

        http::Request request{c.method,
                              server.baseUrl() + "/a/from",
                              {{"Authorization", "Bearer t"}},
                              c.method == "GET" ? "" : "payload",
                              "text/plain"};
        const http::Response response = client.send(request);

        const std::string label = std::to_string(c.status) + " " + c.method + " -> " + c.location;
        EXPECT_EQ(response.status, 200) << label;
        EXPECT_EQ(response.body, "arrived") << label;
        EXPECT_EQ(response.redirects, 1) << label;
        EXPECT_EQ(response.url, server.baseUrl() + c.expectedPath) << label;
        ASSERT_EQ(steps.size(), 1u) << label;
        EXPECT_EQ(steps[0].method, c.expectedMethod) << label;
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), 2u) << label;
        EXPECT_EQ(seen[1].body, c.expectedMethod == "GET" ? "" : "payload") << label;
        EXPECT_EQ(seen[1].header("Authorization"), "Bearer t") << label << ": same host keeps the token";
    }
}

// Thirteen routes, /r0 to /r12, each redirect to the next. The client follows 11 redirects and
// returns /r11's own 302 instead of throwing, so 12 requests (r0 to r11) reach the server.
TEST_F(HttpClientTest, FollowsElevenRedirectsAndReturnsTheTwelfth) {
    for (int i = 0; i < 13; ++i)
        server.route("GET /r" + std::to_string(i),
                     {{302, "hop", {{"Location", "/r" + std::to_string(i + 1)}}}});
    const http::Response response = client.send(get(server.baseUrl() + "/r0"));
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(response.redirects, 11);
    EXPECT_EQ(response.url, server.baseUrl() + "/r11");
    EXPECT_EQ(server.requests().size(), 12u);
}

TEST_F(HttpClientTest, RedirectToAnotherHostDropsTheAuthorization) {
    server.route("GET /from",
                 {{302, "", {{"Location", "https://localhost:" + server.baseUrl().substr(18) + "/to"}}}});
    server.route("GET /to", {{200, "ok"}});
    client.send({"GET", server.baseUrl() + "/from", {{"Authorization", "Bearer t"}}, {}, {}});
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].hasHeader("Authorization"));
}

TEST_F(HttpClientTest, InflatesCompressedBodies) {
    const std::string text(5000, 'x');
    // The body ends with the encoding name so each round can be told apart; raw-deflate is
    // expected to be reported as deflate.
    for (const char* encoding : {"gzip", "deflate", "raw-deflate"}) {
        server.route("GET /z", {{200, text + encoding, {}, encoding}});
        const http::Response response = client.send(get(server.baseUrl() + "/z"));
        EXPECT_EQ(response.body, text + encoding) << encoding;
        EXPECT_EQ(response.contentEncoding, std::string(encoding) == "gzip" ? "gzip" : "deflate");
    }
}

// An encoding the client does not decode and a gzip header over plain text both end as protocol
// errors, not as raw bodies.
TEST_F(HttpClientTest, UndecodableBodiesAreErrors) {
    server.route("GET /br", {{200, "abc", {{"Content-Encoding", "br"}}}});
    server.route("GET /bad", {{200, "not gzip at all", {{"Content-Encoding", "gzip"}}}});
    for (const char* path : {"/br", "/bad"}) {
        try {
            client.send(get(server.baseUrl() + path));
            ADD_FAILURE() << path;
        } catch (const http::Error& e) {
            EXPECT_EQ(e.kind(), http::Error::Kind::protocol) << e.what();
        }
    }
}

TEST(HttpClientFailures, UnreachableHostAndRefusedRedirectAreErrorsWithAdvice) {
    http::Client client(trustingTestCa());
    try {
        // Nothing is expected to listen on port 1, so the attempt must be a connection error whose
        // message carries advice.
        client.send(get("https://127.0.0.1:1/"));
        ADD_FAILURE();
    } catch (const http::Error& e) {
        EXPECT_EQ(e.kind(), http::Error::Kind::connection);
        EXPECT_NE(std::string(e.what()).find("Confira o endereço"), std::string::npos) << e.what();
    }
    HttpsTestServer server;
    // A redirect to a file URL raises an error instead of being followed.
    server.route("GET /", {{302, "", {{"Location", "file:///etc/passwd"}}}});
    EXPECT_THROW(client.send(get(server.baseUrl() + "/")), http::Error);
}

TEST(HttpClientProxy, TunnelsThroughAProxyWithCredentials) {
    HttpsTestServer server;
    server.route("GET /via-proxy", {{200, "tunnelled"}});
    // The proxy accepts only this user and password and logs each tunnel it opens.
    ConnectProxy proxy("varno", "s3nha");
    http::Options options = trustingTestCa();
    options.proxy = {"127.0.0.1", proxy.port(), "varno", "s3nha"};
    http::Client client(options);
    EXPECT_EQ(client.send(get(server.baseUrl() + "/via-proxy")).body, "tunnelled");
    EXPECT_EQ(proxy.tunnels(), std::vector<std::string>{"CONNECT " + server.baseUrl().substr(8)});

    client.options().proxy.password = "errada";
    try {
        client.send(get(server.baseUrl() + "/via-proxy"));
        ADD_FAILURE() << "a refused proxy login went through";
    } catch (const http::Error& e) {
        EXPECT_NE(std::string(e.what()).find("407"), std::string::npos) << e.what();
    }
    // Still one, because the refused login opened no tunnel.
    EXPECT_EQ(proxy.tunnels().size(), 1u);
}

TEST(HttpHelpers, PercentAndFormEncoding) {
    // Space, '/' and the UTF-8 bytes of 'ç' are escaped, while '~' is left as is.
    EXPECT_EQ(http::percentEncode("a b/ç~"), "a%20b%2F%C3%A7~");
    EXPECT_EQ(http::formEncode({{"grant_type", "client_credentials"}, {"client_secret", "a&b=c"}}),
              "grant_type=client_credentials&client_secret=a%26b%3Dc");
}

} // namespace
