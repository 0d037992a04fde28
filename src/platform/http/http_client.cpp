/*
 * Sends HTTP requests through libcurl, one easy handle per exchange, and follows redirects itself.
 * Client::send calls exchangeOnce and loops while the status is a followed redirect under
 * maxRedirects, rewriting method, body and Authorization for each hop; only the final response is
 * decompressed. exchangeOnce configures the handle from the client's options, gathers body and
 * headers through the two callbacks into a Received, and turns a libcurl failure into an Error
 * whose kind kindOf picks and whose text adviceFor completes.
 */
#include "platform/http/http_client.h"

#include "platform/http/key_material.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace http {
namespace {

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using CurlPtr = std::unique_ptr<CURL, CurlFree>;
using SlistPtr = std::unique_ptr<curl_slist, SlistFree>;
using UrlPtr = std::unique_ptr<CURLU, UrlFree>;

void initialiseCurlOnce() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once runs it a single time however many threads
    // send.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The prefix must already be lower-case, since only the text side is lowered.
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == prefix;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// What libcurl gathers of one exchange.
struct Received {
    Response response;
};

size_t onBody(char* data, size_t size, size_t count, void* userdata) {
    // Returning a count other than size * count would make libcurl abort the transfer.
    static_cast<Received*>(userdata)->response.body.append(data, size * count);
    return size * count;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* userdata) {
    auto* received = static_cast<Received*>(userdata);
    const std::string_view line(data, size * count);
    // E.g. "HTTP/1.1 404 Not Found\r\n" gives the reason "Not Found"; "HTTP/2 200\r\n" has no
    // second space, so the reason stays empty and exchangeOnce later takes it from statusText.
    if (line.starts_with("HTTP/")) {
        // A new status line (after "100 Continue" or a proxy's CONNECT answer) starts the headers over.
        received->response.headers.clear();
        const auto codeStart = line.find(' ');
        const auto reasonStart =
            codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
        received->response.statusText =
            reasonStart == std::string_view::npos ? std::string() : trimmed(line.substr(reasonStart + 1));
        return line.size();
    }
    const auto colon = line.find(':');
    // Lines without a colon, such as the blank line ending the headers, are skipped.
    if (colon != std::string_view::npos)
        received->response.headers.add(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return line.size();
}

// Installs the loaded client certificate, key and chain in the TLS context of the connection.
CURLcode onSslContext(CURL*, void* sslContext, void* userdata) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    const auto* credentials = static_cast<const LoadedCredentials*>(userdata);
    // Any failed installation returns CURLE_SSL_CERTPROBLEM, which fails the transfer and kindOf
    // reports as a credentials error.
    if (credentials->certificate && SSL_CTX_use_certificate(context, credentials->certificate.get()) != 1)
        return CURLE_SSL_CERTPROBLEM;
    if (credentials->privateKey && SSL_CTX_use_PrivateKey(context, credentials->privateKey.get()) != 1)
        return CURLE_SSL_CERTPROBLEM;
    for (const auto& certificate : credentials->chain)
        if (SSL_CTX_add1_chain_cert(context, certificate.get()) != 1)
            return CURLE_SSL_CERTPROBLEM;
    return CURLE_OK;
}

// Sorts libcurl failures into the error kinds the caller sees; any code not listed counts as a
// connection failure.
Error::Kind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return Error::Kind::timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
        return Error::Kind::tls;
    case CURLE_SSL_CERTPROBLEM:
        return Error::Kind::credentials;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
        return Error::Kind::protocol;
    default:
        return Error::Kind::connection;
    }
}

std::string adviceFor(Error::Kind kind) {
    switch (kind) {
    case Error::Kind::timeout:
        return "O servidor não respondeu a tempo: tente de novo ou aumente o tempo limite.";
    case Error::Kind::tls:
        return "Confira se o certificado do servidor é emitido por uma autoridade confiável (ou a AC "
               "configurada) e se o certificado do cliente é o esperado pelo servidor.";
    case Error::Kind::credentials:
        return "Confira o certificado, a chave privada e a senha configurados.";
    case Error::Kind::protocol:
        return "Confira o endereço do serviço.";
    case Error::Kind::connection:
        return "Confira o endereço, a rede e o proxy.";
    }
    return {};
}

std::string hostOf(const std::string& url) {
    // Lower-cases the host so comparisons ignore case; a URL libcurl cannot parse, even with a
    // guessed scheme, yields an empty host.
    UrlPtr handle(curl_url());
    char* host = nullptr;
    if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return {};
    std::string out = lower(host);
    curl_free(host);
    return out;
}

std::string schemeOf(const std::string& url) {
    const auto colon = url.find("://");
    return colon == std::string::npos ? std::string("https") : lower(url.substr(0, colon));
}

// The URL a Location header leads to from the current URL. Absolute locations ("http://", "https://",
// "//host", "www.host") replace it; others resolve against it as a browser does.
std::string redirectTarget(const std::string& currentUrl, std::string location) {
    // Anything from the first ';' on is dropped before trimming.
    location = trimmed(location.substr(0, location.find(';')));
    if (startsWithNoCase(location, "http://") || startsWithNoCase(location, "https://"))
        return location;
    if (location.starts_with("//"))
        return schemeOf(currentUrl) + ":" + location;
    if (startsWithNoCase(location, "www."))
        return schemeOf(currentUrl) + "://" + location;
    if (location.find("://") != std::string::npos)
        throw Error(Error::Kind::protocol,
                    "Redirecionamento recusado para um endereço que não é HTTP nem HTTPS: " + location);
    UrlPtr handle(curl_url());
    char* resolved = nullptr;
    if (curl_url_set(handle.get(), CURLUPART_URL, currentUrl.c_str(), 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK)
        throw Error(Error::Kind::protocol, "Endereço de redirecionamento inválido: " + location);
    std::string out = resolved;
    curl_free(resolved);
    return out;
}

bool isFollowedRedirect(int status) {
    // 308 is not followed: its response is returned to the caller as it is.
    return status == 301 || status == 302 || status == 303 || status == 307;
}

long milliseconds(std::chrono::milliseconds value) {
    return static_cast<long>(value.count());
}

} // namespace

Response Client::send(const Request& request) {
    Request current = request;
    // The copy is rewritten hop by hop, so the caller's request stays as it was.
    Response response = exchangeOnce(current);
    int followed = 0;
    // With maxRedirects at 3 the loop makes at most three further exchanges; a redirect beyond
    // that, or one without a Location, is returned as the response.
    while (isFollowedRedirect(response.status) && followed < m_options.maxRedirects) {
        const auto location = response.headers.value("Location");
        if (!location || location->empty())
            break;
        RedirectStep step{++followed, response.status, current.url, redirectTarget(current.url, *location),
                          current.method};
        // 303 always turns into GET; 301 and 302 do so only from POST, and 307 keeps method and
        // body, so a PUT answered by 302 is sent again as PUT with its body.
        if (response.status == 303 ||
            ((response.status == 301 || response.status == 302) && current.method == "POST"))
            step.method = "GET";
        // Dropping the body and content type keeps the new GET from carrying them.
        if (step.method == "GET" && current.method != "GET") {
            current.body.clear();
            current.contentType.clear();
        }
        // A bearer token or password is meant for the host that asked for it, not for where it points.
        if (hostOf(step.toUrl) != hostOf(current.url))
            current.headers.remove("Authorization");
        current.url = step.toUrl;
        current.method = step.method;
        // The observer sees each hop before its exchange, so an exception it throws stops the
        // chain.
        if (m_redirectObserver)
            m_redirectObserver(step);
        response = exchangeOnce(current);
    }
    // redirects counts the hops actually followed, and url is the last one requested.
    response.redirects = followed;
    response.url = current.url;
    // Only the final response is decompressed; a Content-Encoding other than gzip, x-gzip, deflate
    // or identity throws.
    if (m_options.decompress) {
        const std::string encoding = lower(response.headers.value("Content-Encoding").value_or(""));
        if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
            response.body = inflateBody(response.body, encoding);
            response.contentEncoding = encoding == "deflate" ? "deflate" : "gzip";
        } else if (!encoding.empty() && encoding != "identity") {
            throw Error(Error::Kind::protocol, "O servidor respondeu com a codificação de conteúdo \"" +
                                                   encoding + "\", que este cliente não sabe descompactar");
        }
    }
    return response;
}

Response Client::exchangeOnce(const Request& request) const {
    initialiseCurlOnce();
    CurlPtr curl(curl_easy_init());
    if (!curl)
        throw Error(Error::Kind::connection, "Não foi possível iniciar o cliente HTTP (libcurl)");
    CURL* c = curl.get();

    // Loaded before anything is sent, so that a bad certificate or password is reported as such.
    LoadedCredentials credentials;
    if (m_options.clientCredentials.isSet())
        credentials = loadCredentials(m_options.clientCredentials);

    Received received;
    // libcurl writes its detailed message here; when it stays empty the failure text falls back to
    // curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Stops libcurl from installing signal handlers or raising signals, as a multithreaded process
    // needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay off here because send follows them itself, rewriting method, body and
    // Authorization per hop.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &received);

    // Method and body.
    const bool sendsBody = !request.body.empty() || request.method == "POST" || request.method == "PUT" ||
                           request.method == "PATCH";
    // POST, PUT and PATCH send a body even when it is empty, with size 0, and any method with a
    // non-empty body sends it; setting the size keeps libcurl from measuring the bytes with
    // strlen.
    if (sendsBody) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    }
    // HEAD asks for no body, GET without a body is a plain GET, POST is libcurl's default once
    // POSTFIELDS is set, and every other method, GET with a body included, goes out as a custom
    // request.
    if (request.method == "HEAD")
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    else if (request.method == "GET" && !sendsBody)
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    else if (request.method != "POST")
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());

    // Headers: the caller's, the content type, and no "Expect: 100-continue" pause.
    SlistPtr headerList;
    // curl_slist_append returns the new head, which the unique_ptr takes back so the list is freed
    // on every exit.
    const auto append = [&](const std::string& line) {
        headerList.reset(curl_slist_append(headerList.release(), line.c_str()));
    };
    for (const Header& header : request.headers)
        append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    // An explicit Content-Type header wins over contentType; a body without any content type gets
    // "Content-Type:", which removes the form type libcurl adds for POSTFIELDS.
    if (!request.contentType.empty() && !request.headers.contains("Content-Type"))
        append("Content-Type: " + request.contentType);
    else if (sendsBody && request.contentType.empty() && !request.headers.contains("Content-Type"))
        append("Content-Type:");
    // An empty Expect header keeps libcurl from waiting for 100 Continue before sending a large
    // body.
    append("Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    // Proxy.
    const Proxy& proxy = m_options.proxy;
    if (!proxy.host.empty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.host.c_str());
        if (proxy.port > 0)
            curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
        if (!proxy.user.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy from the environment either
    }

    // Time-outs.
    const Timeouts& timeouts = m_options.timeouts;
    // Each limit of zero or less leaves libcurl's own setting.
    if (timeouts.connect.count() > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(timeouts.connect));
    if (timeouts.total.count() > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, milliseconds(timeouts.total));
    if (timeouts.read.count() > 0) {
        // libcurl counts stalls in whole seconds: less than one byte a second for that long aborts.
        const long seconds = std::max<long>(1, static_cast<long>((timeouts.read.count() + 999) / 1000));
        // E.g. a read limit of 2500 ms rounds up to 3 seconds, and 1 ms to 1 second.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds);
    }

    // TLS: the server is always verified; the client presents its credentials when it has them.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const CertificateAuthorities& authorities = m_options.authorities;
    // caBlob lives until perform returns; with NOCOPY libcurl reads the authorities' content in
    // place, so that content must not change during the exchange.
    curl_blob caBlob{};
    // Authorities given as content take precedence over a file; with neither, libcurl's default
    // store is used.
    if (!authorities.content.empty()) {
        caBlob = {const_cast<char*>(authorities.content.data()), authorities.content.size(),
                  CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &caBlob);
    } else if (!authorities.file.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, authorities.file.c_str());
    }
    // The context callback is installed only when there is a certificate or key; credentials is a
    // local that outlives perform.
    if (credentials.certificate || credentials.privateKey) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, onSslContext);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &credentials);
    }

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        const Error::Kind kind = kindOf(code);
        const std::string detail = errorText[0] ? std::string(errorText) : curl_easy_strerror(code);
        throw Error(kind, "Falha na comunicação com " + request.url + ": " + detail + ". " + adviceFor(kind));
    }
    long status = 0;
    // A redirect, 4xx or 5xx status is not an error here; the caller reads it from the response.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    received.response.status = static_cast<int>(status);
    // Filled from the table when the status line carried no reason, as HTTP/2 lines do.
    if (received.response.statusText.empty())
        received.response.statusText = statusText(received.response.status);
    received.response.url = request.url;
    return std::move(received.response);
}

} // namespace http
