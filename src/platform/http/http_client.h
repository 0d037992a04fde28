#pragma once

// A synchronous HTTP client (libcurl underneath) for the Pix and SOAP clients.
//
// One request goes out and one response comes back on the caller's thread. The client follows
// redirects and inflates gzip and deflate bodies itself, so that each step can be observed: libcurl only
// carries single exchanges. Server certificates are always verified, against the system's authorities
// or a configured CA; TLS client credentials may come from files or from memory, as PEM, DER (raw or
// base64) or a PFX bundle with its password.
//
// Any HTTP status is a response, 4xx and 5xx included. Failures to exchange at all (unreachable host,
// time-out, TLS, unreadable credentials, an undecodable body) throw http::Error.

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct Header {
    std::string name;
    std::string value;
    bool operator==(const Header&) const = default;
};

// Headers in the order they are sent or were received; names compare without regard to letter case.
class Headers {
public:
    Headers() = default;
    Headers(std::initializer_list<Header> headers) : m_items(headers) {}

    void add(std::string name, std::string value);
    void insertFirst(std::string name, std::string value);
    // Replaces every header of that name by one (appended when there was none).
    void set(std::string name, std::string value);
    void remove(std::string_view name);
    void clear() { m_items.clear(); }

    // The first value of the header, trimmed; nullopt when absent.
    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    bool operator==(const Headers&) const = default;

private:
    std::vector<Header> m_items;
};

struct Request {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;
    std::string contentType; // sent as Content-Type when the request has a body or this is set
};

struct Response {
    int status = 0; // the last exchange's status code
    std::string
        statusText;    // its reason phrase ("OK", "Found"), or the standard text when the server sent none
    Headers headers;   // the last exchange's headers
    std::string body;  // inflated when it came compressed
    std::string url;   // the URL that answered, after redirects
    int redirects = 0; // redirects followed
    std::string contentEncoding; // "gzip" or "deflate" when the body was inflated, else empty
};

struct Proxy {
    std::string host; // empty: no proxy
    int port = 0;     // 0: the scheme's default
    std::string user;
    std::string password;
};

struct Timeouts {
    std::chrono::milliseconds connect{0}; // TCP, proxy tunnel and TLS handshake; 0: libcurl's default
    std::chrono::milliseconds read{0};    // longest wait for the next bytes of an answer; 0: no limit
    std::chrono::milliseconds total{0};   // the whole exchange of one request; 0: no limit
};

// Key material: a file name or the content itself. Content may be PEM text, base64 of DER (the PEM text
// without its markers) or raw DER bytes; a PFX bundle may also be base64 text or raw bytes.
struct Material {
    std::string file;
    std::string content;
    bool isSet() const { return !file.empty() || !content.empty(); }
};

struct ClientCredentials {
    Material pfx;         // certificate, key and chain in one PKCS#12 bundle; wins over the pair below
    Material certificate; // X.509 certificate (a PEM file may carry its chain after it)
    Material privateKey;  // its private key
    std::string password; // the PFX password, or the password of an encrypted private key
    bool isSet() const { return pfx.isSet() || certificate.isSet() || privateKey.isSet(); }
};

// Trust for server certificates: the system's authorities unless a file or PEM content is given.
struct CertificateAuthorities {
    std::string file;    // PEM bundle
    std::string content; // PEM text
};

// One redirect about to be followed.
struct RedirectStep {
    int count = 0; // 1 for the first redirect
    int status = 0;
    std::string fromUrl;
    std::string toUrl;
    std::string method; // the method of the next request
};

struct Options {
    Proxy proxy;
    Timeouts timeouts;
    ClientCredentials clientCredentials;
    CertificateAuthorities authorities;
    int maxRedirects = 11;  // 301, 302, 303 and 307 answers followed at most this many times
    bool decompress = true; // inflate gzip and deflate bodies
};

class Error : public std::runtime_error {
public:
    enum class Kind {
        connection,  // host not found, refused, reset, proxy failure
        timeout,     // a time-out ran out
        tls,         // handshake failed, server certificate refused
        credentials, // client certificate, key or PFX unreadable or not matching
        protocol,    // malformed URL or answer, undecodable body, refused redirect
    };
    Error(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class Client {
public:
    using RedirectObserver = std::function<void(const RedirectStep&)>;

    Client() = default;
    explicit Client(Options options) : m_options(std::move(options)) {}

    Options& options() { return m_options; }
    const Options& options() const { return m_options; }

    // Called before each redirect is followed (for logging).
    void setRedirectObserver(RedirectObserver observer) { m_redirectObserver = std::move(observer); }

    // Sends the request and returns the final answer. Redirects (301, 302, 303, 307) are followed up to
    // options().maxRedirects times; 303, and 301 or 302 after a POST, continue with GET and no body.
    // Authorization headers are not carried to another host. Throws http::Error.
    Response send(const Request& request);

private:
    // One request and its answer, without redirects or inflating; each on a fresh connection, so that
    // credentials chosen per request never ride on a connection made with others.
    Response exchangeOnce(const Request& request) const;

    Options m_options;
    RedirectObserver m_redirectObserver;
};

// Percent-encodes everything but unreserved characters (RFC 3986): letters, digits, "-", ".", "_", "~".
std::string percentEncode(std::string_view text);

// "application/x-www-form-urlencoded" body of name and value pairs, in order.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);

// The standard reason phrase of a status code ("Not Found"); empty when unknown.
std::string statusText(int status);

// Inflates a gzip or zlib-wrapped (or raw) deflate body. Throws http::Error when it is not one.
std::string inflateBody(std::string_view body, std::string_view encoding);

} // namespace http
