/*
 * Reads TLS client keys and certificates with OpenSSL, whatever form they arrive in.
 * loadCredentials is the entry point. It gets bytes through materialBytes, then either opens a PFX
 * bundle with parsePkcs12, or reads the certificate with loadCertificates and the key with
 * loadPrivateKey, and finally checks that the key belongs to the certificate. Non-PEM input always
 * passes through derBytes, which tries base64 before raw DER. Failures throw a credentials Error
 * that carries the drained OpenSSL error queue. Because of that, each expected failed probe clears
 * the queue, so its entries never show up in a later message.
 */
#include "platform/http/key_material.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace http {
namespace {

// Deleter that frees a BIO when its BioPtr leaves scope, including during unwinding from a throw.
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

// BIO_new_mem_buf reads the string's buffer in place, so the string must outlive the BIO; every
// caller here keeps it in scope.
BioPtr memoryBio(const std::string& bytes) {
    return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

// Only builds the Error; the caller throws it. It drains the OpenSSL queue and gives "message
// (detail)", or just the message when the queue was empty.
Error credentialsError(const std::string& message) {
    const std::string detail = openSslErrors();
    return Error(Error::Kind::credentials, detail.empty() ? message : message + " (" + detail + ")");
}

// A "-----BEGIN " marker anywhere counts, so PEM text with leading lines still takes the PEM path.
bool isPem(const std::string& bytes) {
    return bytes.find("-----BEGIN ") != std::string::npos;
}

// Whitespace is allowed so that wrapped base64 lines qualify. Empty input is false, so it goes
// down the raw-DER path.
bool looksLikeBase64(const std::string& bytes) {
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '/' || c == '=' || std::isspace(c);
    });
}

std::string decodeBase64(const std::string& text) {
    std::string compact;
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](unsigned char c) { return !std::isspace(c); });
    // Every 4 base64 characters yield at most 3 bytes, plus slack: 8 characters give a 9-byte
    // buffer for at most 6 decoded bytes.
    std::string out(compact.size() / 4 * 3 + 3, '\0');
    EVP_ENCODE_CTX* ctx = EVP_ENCODE_CTX_new();
    EVP_DecodeInit(ctx);
    int written = 0;
    int tail = 0;
    const int ok = EVP_DecodeUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                                    reinterpret_cast<const unsigned char*>(compact.data()),
                                    static_cast<int>(compact.size()));
    const int finalOk = EVP_DecodeFinal(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail);
    EVP_ENCODE_CTX_free(ctx);
    // A decoding failure returns empty, which derBytes reads as "not base64".
    if (ok < 0 || finalOk < 0)
        return {};
    // Shrinks to the bytes actually decoded; "=" padding makes this less than the buffer's
    // estimate.
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

// DER bytes of a non-PEM material: base64 text decoded, anything else taken as raw DER.
std::string derBytes(const std::string& bytes) {
    // Raw DER that happens to contain only base64 characters is decoded first. If decoding yields
    // nothing, the bytes are kept as they were.
    if (looksLikeBase64(bytes)) {
        std::string decoded = decodeBase64(bytes);
        if (!decoded.empty())
            return decoded;
    }
    return bytes;
}

// Copies at most size bytes with no terminator and returns the count; userdata must point to a
// std::string.
int passwordCallback(char* buffer, int size, int, void* userdata) {
    const auto* password = static_cast<const std::string*>(userdata);
    const int length = std::min(size, static_cast<int>(password->size()));
    std::copy_n(password->data(), length, buffer);
    return length;
}

// Each field owns its OpenSSL object, so a throw after parsing leaks nothing.
struct Pkcs12Contents {
    PkeyPtr key;
    X509Ptr certificate;
    std::vector<X509Ptr> chain;
};

// Parses a PFX bundle; nullopt when the bytes are not one.
std::optional<Pkcs12Contents> parsePkcs12(const std::string& bytes, const std::string& password) {
    // PEM text is never treated as PKCS#12: an empty buffer makes d2i fail, and the result is
    // nullopt.
    const std::string der = isPem(bytes) ? std::string() : derBytes(bytes);
    BioPtr bio = memoryBio(der);
    PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
    if (!p12) {
        // Not a bundle is an expected outcome, so the probe's errors are cleared and not appended
        // to a later message.
        ERR_clear_error();
        return std::nullopt;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    // It is a bundle at this point, so a failure here ends with a throw rather than nullopt, and
    // callers do not go on to try other forms.
    const int ok = PKCS12_parse(p12, password.c_str(), &key, &certificate, &chain);
    PKCS12_free(p12);
    if (!ok)
        throw credentialsError("Não foi possível abrir o arquivo PFX: confira a senha do certificado");
    Pkcs12Contents contents{PkeyPtr(key), X509Ptr(certificate), {}};
    // Each chain certificate's ownership moves into an X509Ptr. sk_X509_free then frees only the
    // stack. The null check covers a bundle that has no chain.
    for (int i = 0; chain && i < sk_X509_num(chain); ++i)
        contents.chain.emplace_back(sk_X509_value(chain, i));
    sk_X509_free(chain);
    return contents;
}

std::vector<X509Ptr> loadCertificates(const std::string& bytes) {
    std::vector<X509Ptr> certificates;
    if (isPem(bytes)) {
        BioPtr bio = memoryBio(bytes);
        // Reads every PEM certificate in order; the first one is taken as the client's own
        // certificate, and the rest as its chain.
        while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            certificates.emplace_back(certificate);
        ERR_clear_error(); // the end of the text reads as an error
    } else {
        const std::string der = derBytes(bytes);
        const auto* data = reinterpret_cast<const unsigned char*>(der.data());
        // DER form holds exactly one certificate.
        if (X509* certificate = d2i_X509(nullptr, &data, static_cast<long>(der.size())))
            certificates.emplace_back(certificate);
    }
    if (certificates.empty())
        throw credentialsError("O certificado não é um certificado X.509 legível (PEM ou DER)");
    return certificates;
}

} // namespace

std::string openSslErrors() {
    std::string text;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += (text.empty() ? "" : "; ") + std::string(buffer);
    }
    return text;
}

// When a file name is set, it wins over content; otherwise content is returned as is, even when
// empty.
std::string materialBytes(const Material& material, const char* what) {
    if (material.file.empty())
        return material.content;
    std::ifstream file(material.file, std::ios::binary);
    if (!file)
        throw Error(Error::Kind::credentials,
                    std::string("Arquivo de ") + what +
                        " não encontrado ou sem permissão de leitura: " + material.file);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

PkeyPtr loadPrivateKey(const std::string& bytes, const std::string& password) {
    if (isPem(bytes)) {
        BioPtr bio = memoryBio(bytes);
        // A mutable copy is made because the callback receives it as a non-const void pointer.
        std::string pass = password;
        if (EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, passwordCallback, &pass))
            return PkeyPtr(key);
        throw credentialsError("A chave privada não pôde ser lida: confira o arquivo e a senha");
    }
    // Tried in order: PEM, PFX, PKCS#8 DER (encrypted or not), then the traditional DER forms. A
    // PFX without a key falls through to the DER attempts.
    if (auto p12 = parsePkcs12(bytes, password); p12 && p12->key)
        return std::move(p12->key);
    const std::string der = derBytes(bytes);
    {
        BioPtr bio = memoryBio(der);
        std::string pass = password;
        if (EVP_PKEY* key = d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, passwordCallback, &pass))
            return PkeyPtr(key);
    }
    // Clears the failed PKCS#8 attempt's errors so they do not prefix the final message.
    ERR_clear_error();
    const auto* data = reinterpret_cast<const unsigned char*>(der.data());
    if (EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &data, static_cast<long>(der.size())))
        return PkeyPtr(key);
    throw credentialsError("A chave privada não pôde ser lida: use PEM, DER ou PFX e confira a senha");
}

LoadedCredentials loadCredentials(const ClientCredentials& credentials) {
    LoadedCredentials loaded;
    if (credentials.pfx.isSet()) {
        const std::string bytes = materialBytes(credentials.pfx, "certificado PFX");
        auto p12 = parsePkcs12(bytes, credentials.password);
        // A PFX must yield both a certificate and a key, or nothing is returned.
        if (!p12 || !p12->certificate || !p12->key)
            throw credentialsError(
                "O conteúdo informado como PFX não é um arquivo PKCS#12 com certificado e chave");
        loaded.certificate = std::move(p12->certificate);
        loaded.privateKey = std::move(p12->key);
        loaded.chain = std::move(p12->chain);
        return loaded;
    }
    if (credentials.certificate.isSet()) {
        auto certificates = loadCertificates(materialBytes(credentials.certificate, "certificado"));
        // front() cannot be empty here because loadCertificates throws when it finds no
        // certificate; the remaining certificates go to the chain.
        loaded.certificate = std::move(certificates.front());
        std::move(certificates.begin() + 1, certificates.end(), std::back_inserter(loaded.chain));
    }
    if (credentials.privateKey.isSet())
        loaded.privateKey =
            loadPrivateKey(materialBytes(credentials.privateKey, "chave privada"), credentials.password);
    // The match is checked only when both are present; a certificate alone or a key alone is
    // returned unchecked.
    if (loaded.certificate && loaded.privateKey &&
        X509_check_private_key(loaded.certificate.get(), loaded.privateKey.get()) != 1)
        throw credentialsError("A chave privada não pertence ao certificado do cliente");
    return loaded;
}

} // namespace http
