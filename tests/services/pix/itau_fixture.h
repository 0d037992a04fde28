/*
 * Sets up a TPixCDLoc client whose Itaú provider sends every host to the local HTTPS test server.
 * The client uses the test PKI's CA and client certificate and key, and both token endpoints
 * answer with tokenAnswer(). Each process logs at level 4 to its own temp file, which is removed
 * both before and after the test; log() reads the whole file back. apiRequests() and
 * tokenRequests() split the server's recorded requests by the two token paths.
 */
#pragma once

// A location client with the Itaú provider pointed at the local HTTPS test server, logging everything
// (level 4) to a file the test can read.

#include "https_test_server.h"
#include "services/pix/pix_cd_loc.h"
#include "services/pix/pix_endpoints.h"
#include "services/pix/pix_psp_itau.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pix::test {

// Path prefixes that tests compare against the recorded request paths.
inline constexpr const char* kSandboxBase = "/sandboxapi/pix_recebimentos_ext_v2/v2";
inline constexpr const char* kProductionBase = "/pix_recebimentos/v2";
inline constexpr const char* kClientSecret = "s3gr3d0-do-cliente";
inline constexpr const char* kToken = "tok-0123456789abcdef";

// For example, tokenAnswer("t", 60) gives a Bearer token "t" that expires in 60 seconds, plus a
// fixed refresh token.
inline std::string tokenAnswer(const std::string& token = kToken, int expiresIn = 300) {
    return R"({"access_token":")" + token + R"(","token_type":"Bearer","expires_in":)" +
           std::to_string(expiresIn) + R"(,"refresh_token":"refresh-secret"})";
}

class ItauFixture : public ::testing::Test {
protected:
    ItauFixture() {
        logFile =
            (std::filesystem::temp_directory_path() / ("pix-test-" + std::to_string(::getpid()) + ".log"))
                .string();
        // Removes any log left by an earlier run with the same process id, so that log() only
        // shows this test.
        std::filesystem::remove(logFile);
        cliente.ArqLOG = logFile;
        cliente.NivelLog = 4;
        cliente.TimeOut = 20000;
        cliente.ArqCertificadosCA = testing_https::testPki().path("ca.pem");
        cliente.Recebedor.setNome("Comércio Varno");
        cliente.Recebedor.setCidade("São Paulo");
        cliente.Recebedor.setUF("SP");
        cliente.setPSP(&psp);
        // All three host entries point to the same server, so whichever one the provider uses
        // reaches it.
        psp.Hosts = {server.baseUrl(), server.baseUrl(), server.baseUrl()};
        psp.setChavePIX("11222333000181");
        psp.setClientID("client-id-1");
        psp.setClientSecret(kClientSecret);
        psp.setArquivoCertificado(testing_https::testPki().path("client.pem"));
        psp.setArquivoChavePrivada(testing_https::testPki().path("client.key"));
        // The token is answered on both paths, since either one may be asked for.
        server.route("POST /api/jwt", {{200, tokenAnswer()}});
        server.route("POST /as/token.oauth2", {{200, tokenAnswer()}});
    }
    ~ItauFixture() override { std::filesystem::remove(logFile); }

    std::string log() const {
        std::ifstream in(logFile);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Requests other than the token's.
    std::vector<testing_https::RecordedRequest> apiRequests() const {
        std::vector<testing_https::RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path != "/api/jwt" && r.path != "/as/token.oauth2")
                out.push_back(r);
        return out;
    }

    // Each request to either token path adds one, through the bool-to-int conversion.
    int tokenRequests() const {
        int n = 0;
        for (auto& r : server.requests())
            n += r.path == "/api/jwt" || r.path == "/as/token.oauth2";
        return n;
    }

    testing_https::HttpsTestServer server;
    std::string logFile;
    TPixCDLoc cliente;
    TPixCDPSPItau psp;
};

} // namespace pix::test
