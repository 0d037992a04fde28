/*
 * Serves canned HTTP replies to tests on the loopback address. The constructor binds a port the
 * system picks and starts a thread that, for each reply in order, waits up to ten seconds for a
 * connection, reads one request, records it, writes the reply and closes the connection. Both
 * received() and the destructor join that thread before anything reads received_ or closes the
 * listener, so until then only the server thread touches the recorded requests. A request is
 * parsed only as far as its request line, its header lines and a Content-Length body.
 */
#include "soap_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace varno::soap::testing {

namespace {

// The same limit applies to waiting for a connection and to waiting for each piece of a request.
constexpr int WaitMs = 10000;

bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    // poll returns 0 on timeout and -1 on error, and both count as nothing to read.
    return ::poll(&entry, 1, WaitMs) > 0;
}

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
bool readRequest(int fd, ReceivedRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t length = 0;
    while (true) {
        // The head is parsed only once, the first time the blank line is in the buffer; after that
        // headEnd is no longer npos.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string head = data.substr(0, headEnd);
            std::size_t lineEnd = head.find("\r\n");
            const std::string first = head.substr(0, lineEnd);
            request.method = first.substr(0, first.find(' '));
            // The target lies between the first and the last space, so "POST /service HTTP/1.1"
            // gives "/service".
            request.target = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
            while (lineEnd != std::string::npos) {
                const std::size_t next = head.find("\r\n", lineEnd + 2);
                const std::string line = head.substr(
                    lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string name = line.substr(0, colon);
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
                    // Names are lower-cased so lookups ignore case, a repeated header keeps its
                    // last value, and leading spaces are dropped from the value.
                    request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
                }
                lineEnd = next;
            }
            // Without Content-Length the body is taken as empty.
            if (const auto found = request.headers.find("content-length"); found != request.headers.end())
                length = std::stoul(found->second);
        }
        // This is checked before waiting, so a request already complete in the buffer returns
        // without another recv.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
            request.body = data.substr(headEnd + 4, length);
            return true;
        }
        if (!readable(fd))
            return false;
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        // A count of 0 means the client closed the connection before the request was complete.
        if (count <= 0)
            return false;
        data.append(buffer, std::size_t(count));
    }
}

void writeReply(int fd, const CannedReply& reply) {
    // Content-Length together with "Connection: close" lets the client find the end of the body;
    // the reason text is always "Canned".
    const std::string message = "HTTP/1.1 " + std::to_string(reply.status) +
                                " Canned\r\nContent-Type: " + reply.contentType +
                                "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL keeps a client that already hung up from raising SIGPIPE, which would end
        // the whole test process.
        const ssize_t count = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += std::size_t(count);
    }
}

} // namespace

SoapTestServer::SoapTestServer(std::vector<CannedReply> replies) : replies_(std::move(replies)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0 from the zero initialisation, so bind takes any free port, and getsockname
    // reads back the one chosen.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread starts last, once port_ is set and the listener is ready.
    thread_ = std::thread([this] { serve(); });
}

SoapTestServer::~SoapTestServer() {
    stop();
}

std::string SoapTestServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/service";
}

const std::vector<ReceivedRequest>& SoapTestServer::received() {
    // stop() blocks until every reply has gone out or a wait has timed out, so the vector is
    // complete and no longer written.
    stop();
    return received_;
}

void SoapTestServer::serve() {
    // Each reply takes one connection; if that request cannot be read, the reply is used up
    // without being sent.
    for (const auto& reply : replies_) {
        if (!readable(listener_))
            return;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        ReceivedRequest request;
        if (readRequest(connection, request)) {
            received_.push_back(std::move(request));
            writeReply(connection, reply);
        }
        ::close(connection);
    }
}

void SoapTestServer::stop() {
    // Joining before closing keeps the server thread from polling a closed descriptor. A second
    // call does nothing, since the thread is no longer joinable and listener_ is -1.
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

} // namespace varno::soap::testing
