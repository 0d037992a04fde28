#pragma once

// A small HTTP server on 127.0.0.1 for SOAP exchanges in tests: it answers each request with the next
// canned reply, records what it received, and stops after the last reply or after ten seconds without a
// request, whichever comes first.

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace varno::soap::testing {

struct CannedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml; charset=utf-8";
};

struct ReceivedRequest {
    std::string method;
    std::string target;                         // path and query
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

class SoapTestServer {
public:
    explicit SoapTestServer(std::vector<CannedReply> replies);
    ~SoapTestServer();
    SoapTestServer(const SoapTestServer&) = delete;
    SoapTestServer& operator=(const SoapTestServer&) = delete;

    std::string url() const; // "http://127.0.0.1:PORT/service"
    // What arrived, once every reply went out (or the server gave up waiting).
    const std::vector<ReceivedRequest>& received();

private:
    void serve();
    void stop();

    std::vector<CannedReply> replies_;
    std::vector<ReceivedRequest> received_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

} // namespace varno::soap::testing
