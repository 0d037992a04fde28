#pragma once

// TPixCDPSP: a Pix payment-service provider. Runs every HTTP exchange with the provider: URL
// composition, headers, the OAuth token's life, redirects and inflated bodies (through http::Client),
// hooks for the application, error mapping and the log. A concrete provider supplies its base URL and
// its authentication. TPixPSPCertificate adds the client id and secret and the TLS client credentials.

#include "platform/http/http_client.h"
#include "platform/pixkit/pix_key.h"
#include "platform/pixkit/pix_objects.h"
#include "services/pix/pix_cd_loc.h"
#include "services/pix/scrambled_text.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pix {

class TPixEndPointLoc;
class TPixEndPointCob;
class TPixEndPointCobV;

enum TPixAPIVersion { ver262 };

enum TPixScope {
    scCobWrite,
    scCobRead,
    scCobVWrite,
    scCobVRead,
    scLoteCobVWrite,
    scLoteCobVRead,
    scPixWrite,
    scPixRead,
    scWebhookWrite,
    scWebhookRead,
    scPayloadLocationWrite,
    scPayloadLocationRead,
};

using TPixDataHora = std::chrono::system_clock::time_point; // the epoch: not set

class TPixCDPSP {
public:
    using TQuandoTransmitirHttp = std::function<void(std::string& url, std::string& method,
                                                     http::Headers& reqHeaders, const std::string& reqBody)>;
    using TQuandoReceberRespostaHttp =
        std::function<void(const std::string& url, const std::string& method,
                           const http::Headers& respHeaders, int& resultCode, std::string& respostaHttp)>;
    using TQuandoAcessarEndPoint =
        std::function<void(const std::string& endPoint, std::string& url, std::string& method)>;
    using TQuandoReceberRespostaEndPoint =
        std::function<void(const std::string& endPoint, const std::string& url, const std::string& method,
                           int& resultCode, std::string& respostaHttp)>;
    using TOnAntesAutenticar = std::function<void(std::string& token, TPixDataHora& validadeToken)>;
    using TOnDepoisAutenticar = std::function<void(const std::string& token, TPixDataHora validadeToken)>;

    explicit TPixCDPSP(std::string nome);
    virtual ~TPixCDPSP();
    TPixCDPSP(const TPixCDPSP&) = delete;
    TPixCDPSP& operator=(const TPixCDPSP&) = delete;

    virtual const char* ClassName() const { return "TPixCDPSP"; }
    const std::string& Name() const { return nome_; }

    TPixAPIVersion APIVersion = ver262;
    std::vector<TPixScope> Scopes{scCobWrite, scCobRead, scPixWrite, scPixRead};
    std::vector<std::string> URLPathParams;
    std::vector<std::pair<std::string, std::string>> URLQueryParams;
    bool isBacen = true; // the provider speaks the central bank's standard API

    const std::string& ChavePIX() const { return chavePix_; }
    void
    setChavePIX(const std::string& chave); // throws EPixException "Chave Inválida: ..." for an unknown kind
    pixkit::TipoChave TipoChave() const { return tipoChave_; }

    TPixCDLoc* PixCD() const { return pixCD_; }
    void setPixCD(TPixCDLoc* pixCD);

    bool Autenticado() const { return autenticado_; }
    const std::string& Token() const { return token_; }
    const std::string& RefreshToken() const { return refreshToken_; }
    TPixDataHora ValidadeToken() const { return validadeToken_; }

    TPixEndPointLoc& epLoc() { return *epLoc_; }
    TPixEndPointCob& epCob() { return *epCob_; }
    TPixEndPointCobV& epCobV() { return *epCobV_; }

    // The request being prepared (headers, body, content type) and the last answer.
    http::Request& HttpRequest() { return request_; }
    const http::Response& HttpResponse() const { return response_; }

    TQuandoTransmitirHttp QuandoTransmitirHttp;
    TQuandoReceberRespostaHttp QuandoReceberRespostaHttp;
    TQuandoAcessarEndPoint QuandoAcessarEndPoint;
    TQuandoReceberRespostaEndPoint QuandoReceberRespostaEndPoint;
    TOnAntesAutenticar OnAntesAutenticar;
    TOnDepoisAutenticar OnDepoisAutenticar;

    // The base URL of the Pix API in that environment; the base class has none.
    virtual std::string ObterURLAmbiente(TPixAmbiente ambiente);
    virtual void ConfigurarHTTP();
    virtual void ConfigurarProxy();
    virtual void ConfigurarTimeOut();
    virtual void ConfigurarHeaders(const std::string& method, const std::string& url);
    virtual void ConfigurarAutenticacao(const std::string& method, const std::string& endPoint);
    virtual void ConfigurarPathParameters(const std::string& method, const std::string& endPoint) {}
    virtual void ConfigurarQueryParameters(const std::string& method, const std::string& endPoint) {}
    virtual void ConfigurarBody(const std::string& method, const std::string& endPoint, std::string& body) {}
    virtual void LimparHTTP();
    virtual void PrepararHTTP();
    // Calls the endpoint; true when the transmission worked (any HTTP status).
    virtual bool AcessarEndPoint(const std::string& method, const std::string& endPoint,
                                 std::string& respostaHttp, int& resultCode);
    virtual std::string CalcularURLEndPoint(const std::string& method, const std::string& endPoint);
    virtual std::string CalcularEndPointPath(const std::string& method, const std::string& endPoint);
    virtual std::string ScopeToString(TPixScope scope) const;
    // Sends the prepared request; true when an answer came (any HTTP status), false on a transport failure.
    virtual bool TransmitirHttp(const std::string& method, const std::string& url, std::string& respostaHttp,
                                int& resultCode);
    virtual void TratarRetornoComErro(int resultCode, const std::string& respostaHttp,
                                      pixkit::Problema& problema);
    virtual void AtribuirErroHTTPProblema(pixkit::Problema& problema);
    virtual void Clear();
    virtual void Autenticar();
    virtual void VerificarValidadeToken();
    virtual void RenovarToken();
    virtual void VerificarAutenticacao();

    void RegistrarLog(const std::string& linha, int nivel = 1);

protected:
    friend class TPixCDLoc;
    void esquecerPixCD() { pixCD_ = nullptr; }

    TPixCDLoc& exigirPixCD(); // throws "Componente PSP não atribuido"
    template <typename E> [[noreturn]] void lancar(const std::string& mensagem) {
        if (pixCD_)
            pixCD_->lancar<E>(mensagem);
        throw E(mensagem);
    }

    // For providers: the token obtained and the moment it expires.
    void definirToken(const std::string& token, TPixDataHora validade, const std::string& refreshToken = "");
    void desautenticar() { autenticado_ = false; }
    void informarDepoisAutenticar();

    http::Client& cliente() { return client_; }
    const std::string& ultimoErroTransmissao() const { return ultimoErro_; }

private:
    // Logs what a response handler changed in the result code and the response.
    void registrarAlteracoesDaResposta(int codigoAntes, const std::string& respostaAntes, int resultCode,
                                       const std::string& respostaHttp);

    std::string nome_;
    TPixCDLoc* pixCD_ = nullptr;
    std::string chavePix_;
    pixkit::TipoChave tipoChave_ = pixkit::TipoChave::nenhum;
    bool autenticado_ = false;
    std::string token_;
    std::string refreshToken_;
    TPixDataHora validadeToken_{};
    http::Client client_;
    http::Request request_;
    http::Response response_;
    std::string ultimoErro_; // the transport failure of the last transmission
    std::unique_ptr<TPixEndPointLoc> epLoc_;
    std::unique_ptr<TPixEndPointCob> epCob_;
    std::unique_ptr<TPixEndPointCobV> epCobV_;
};

// A provider that authenticates with a client id and secret and may present a TLS client certificate.
// Each credential is a file name or content: setting one clears the other.
class TPixPSPCertificate : public TPixCDPSP {
public:
    using TPixCDPSP::TPixCDPSP;
    const char* ClassName() const override { return "TPixPSPCertificate"; }

    std::string ClientID() const { return clientId_.get(); }
    std::string ClientSecret() const { return clientSecret_.get(); }
    void setClientID(const std::string& valor);     // a change asks for a new token
    void setClientSecret(const std::string& valor); // a change asks for a new token

    const std::string& ArquivoCertificado() const { return certificado_.file; }
    const std::string& Certificado() const { return certificado_.content; }
    const std::string& ArquivoChavePrivada() const { return chavePrivada_.file; }
    const std::string& ChavePrivada() const { return chavePrivada_.content; }
    const std::string& ArquivoPFX() const { return pfx_.file; }
    const std::string& PFX() const { return pfx_.content; }
    std::string SenhaPFX() const { return senhaPfx_.get(); }

    void setArquivoCertificado(const std::string& arquivo) { definirArquivo(certificado_, arquivo); }
    void setCertificado(const std::string& conteudo) { definirConteudo(certificado_, conteudo); }
    void setArquivoChavePrivada(const std::string& arquivo) { definirArquivo(chavePrivada_, arquivo); }
    void setChavePrivada(const std::string& conteudo) { definirConteudo(chavePrivada_, conteudo); }
    void setArquivoPFX(const std::string& arquivo) { definirArquivo(pfx_, arquivo); }
    void setPFX(const std::string& conteudo) { definirConteudo(pfx_, conteudo); }
    void setSenhaPFX(const std::string& senha) { senhaPfx_.set(senha); }

    // Whether the request to that URL presents each credential: when it is configured.
    virtual bool UsarPFX(const std::string& url) const { return pfx_.isSet(); }
    virtual bool UsarCertificado(const std::string& url) const { return certificado_.isSet(); }
    virtual bool UsarChavePrivada(const std::string& url) const { return chavePrivada_.isSet(); }

    void ConfigurarHeaders(const std::string& method, const std::string& url) override;

private:
    static void definirArquivo(http::Material& material, const std::string& arquivo);
    static void definirConteudo(http::Material& material, const std::string& conteudo);

    ScrambledText clientId_;
    ScrambledText clientSecret_;
    ScrambledText senhaPfx_;
    http::Material certificado_;
    http::Material chavePrivada_;
    http::Material pfx_;
};

} // namespace pix
