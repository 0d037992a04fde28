#pragma once

// Reading keys and certificates with OpenSSL, whatever form they come in: PEM text, base64 of DER, raw
// DER or a PKCS#12 (PFX) bundle, from a file or from memory. Used for TLS client credentials and by
// anything that signs with the same key (certificate requests).

#include "platform/http/http_client.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace http {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// A certificate with its private key and the chain that goes with it.
struct LoadedCredentials {
    X509Ptr certificate;
    PkeyPtr privateKey;
    std::vector<X509Ptr> chain;
};

// The bytes of the material: the file's content or the content given. Throws http::Error (credentials)
// when the file cannot be read.
std::string materialBytes(const Material& material, const char* what);

// Loads what the credentials name; a PFX wins over the certificate and key pair. Throws http::Error
// (credentials) naming what could not be read, or when the key does not belong to the certificate.
LoadedCredentials loadCredentials(const ClientCredentials& credentials);

// A private key from PEM, base64 or raw DER (PKCS#8, encrypted or not, or the traditional forms), or the
// key of a PFX bundle. Throws http::Error (credentials).
PkeyPtr loadPrivateKey(const std::string& bytes, const std::string& password);

// The text of the last OpenSSL errors of this thread, joined by "; ", and the queue cleared.
std::string openSslErrors();

} // namespace http
