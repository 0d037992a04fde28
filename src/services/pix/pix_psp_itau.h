#pragma once

// TPixCDPSPItau: the provider for the bank Itaú (341). OAuth client credentials at the bank's token
// service, a correlation id on every request, the sandbox token header in the test environment, the
// client certificate presented only in production, and the bank's certificate enrolment (CSR signed with
// SHA-512, certificate issue and renewal).

#include "services/pix/pix_psp.h"

#include <functional>
#include <string>

namespace pix {

enum TPixCredencial { crePubKey, crePrivKey, crePFX, creCertX09 };

// The bank's hosts: deployment settings, so that a moved host or a test server needs no new build.
struct TPixItauHosts {
    std::string API = "https://secure.api.itau";          // Pix API in production
    std::string Token = "https://sts.itau.com.br";        // token service and certificates in production
    std::string Portal = "https://devportal.itau.com.br"; // developer portal: the sandbox
};

class TPixCDPSPItau : public TPixPSPCertificate {
public:
    using TQuandoNecessitarCredenciais = std::function<void(TPixCredencial tipo, std::string& resposta)>;

    explicit TPixCDPSPItau(std::string nome = "PSPItau") : TPixPSPCertificate(std::move(nome)) {}
    const char* ClassName() const override { return "TPixCDPSPItau"; }

    TPixItauHosts Hosts;
    std::string xCorrelationID;    // empty: a new one for every request
    std::string SandboxStatusCode; // forces the status of the sandbox's simulated answer
    TQuandoNecessitarCredenciais QuandoNecessitarCredenciais;

    void Autenticar() override;
    std::string SolicitarCertificado(const std::string& TokenTemporario);
    std::string RenovarCertificado();
    std::string GerarCertificadoCSR();

    std::string ObterURLAmbiente(TPixAmbiente ambiente) override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    void ConfigurarQueryParameters(const std::string& method, const std::string& endPoint) override;
    bool UsarCertificado(const std::string& url) const override;
    bool UsarChavePrivada(const std::string& url) const override;

    // The URLs of the environment (token, certificate issue and renewal).
    std::string URLToken() const;
    std::string URLSolicitacaoCertificado() const;
    std::string URLRenovacaoCertificado() const;

private:
    bool producao() const;
    std::string enviarCSR(const std::string& url, const std::string& csr);
};

} // namespace pix
