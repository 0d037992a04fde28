#pragma once

// A local HTTPS server for tests (https_test_server.py), with its own throw-away test CA.
//
// The server answers from a route table the test sets (and may change between calls) and records every
// request it receives. It listens on 127.0.0.1 only and stops by itself after two minutes at the latest.

#include <QJsonObject>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace testing_https {

// The test PKI, made once per test program in a temporary folder.
struct TestPki {
    std::filesystem::path folder;
    std::string path(const char* file) const { return (folder / file).string(); }
    std::string read(const char* file) const;
};
const TestPki& testPki();

struct Answer {
    Answer(int status = 200, std::string body = {},
           std::vector<std::pair<std::string, std::string>> headers = {}, std::string encoding = {})
        : status(status), body(std::move(body)), headers(std::move(headers)), encoding(std::move(encoding)) {}
    int status;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string encoding; // "gzip", "deflate", "raw-deflate"
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string clientCertificate; // common name of the certificate presented; empty for none
    // The first value of a header (letter case of the name ignored); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class HttpsTestServer {
public:
    explicit HttpsTestServer(bool requireClientCertificate = false);
    ~HttpsTestServer();

    std::string baseUrl() const; // "https://127.0.0.1:<port>"

    // Answers of "METHOD /path", given in turn; the last one repeats.
    void route(const std::string& methodAndPath, std::vector<Answer> answers);
    void clearRoutes();

    std::vector<RecordedRequest> requests() const;
    void clearRequests();

private:
    void writeRoutes() const;

    std::filesystem::path m_folder;
    QJsonObject m_routes;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// A CONNECT proxy on 127.0.0.1 that asks for Basic credentials and tunnels to 127.0.0.1 only
// (connect_proxy.py); stops by itself after two minutes at the latest.
class ConnectProxy {
public:
    ConnectProxy(const std::string& user, const std::string& password);
    ~ConnectProxy();
    int port() const { return m_port; }
    std::vector<std::string> tunnels() const; // "CONNECT 127.0.0.1:<port>" per tunnel opened

private:
    std::filesystem::path m_folder;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

} // namespace testing_https
