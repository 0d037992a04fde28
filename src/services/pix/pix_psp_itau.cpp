/*
 * Gives this provider its URLs, its OAuth client-credentials token and its certificate signing
 * requests. Production uses Hosts.API and Hosts.Token; any other environment, or no TPixCDLoc,
 * uses Hosts.Portal with sandbox paths. Token and certificate calls go straight through
 * TransmitirHttp with a form or text body, so the endpoint hooks do not see them. In production
 * the client certificate and key go with every call except the certificate request.
 */
#include "services/pix/pix_psp_itau.h"
#include "services/pix/trimmed_text.h"

#include "platform/http/key_material.h"
#include "services/pix/pix_exceptions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>

namespace pix {
namespace {

std::string semBarraFinal(std::string url) {
    url = trimmed(url);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

std::string erroHttp(int codigo, const std::string& url, const std::string& erroTransmissao) {
    // POST is written as a fixed word; every caller in this file sends POST.
    std::string mensagem = "Erro HTTP: " + std::to_string(codigo) + ", Metodo: POST, URL: " + url;
    if (!erroTransmissao.empty())
        mensagem += "\r\n" + erroTransmissao;
    return mensagem;
}

struct ReqFree {
    void operator()(X509_REQ* r) const { X509_REQ_free(r); }
};

} // namespace

bool TPixCDPSPItau::producao() const {
    // False when no TPixCDLoc is attached.
    return PixCD() && PixCD()->Ambiente == ambProducao;
}

std::string TPixCDPSPItau::ObterURLAmbiente(TPixAmbiente ambiente) {
    return ambiente == ambProducao ? semBarraFinal(Hosts.API) + "/pix_recebimentos/v2"
                                   : semBarraFinal(Hosts.Portal) + "/sandboxapi/pix_recebimentos_ext_v2/v2";
}

std::string TPixCDPSPItau::URLToken() const {
    return producao() ? semBarraFinal(Hosts.Token) + "/as/token.oauth2"
                      : semBarraFinal(Hosts.Portal) + "/api/jwt";
}

std::string TPixCDPSPItau::URLSolicitacaoCertificado() const {
    return producao() ? semBarraFinal(Hosts.Token) + "/seguranca/v1/certificado/solicitacao"
                      : semBarraFinal(Hosts.Portal) + "/sandboxapi/seguranca/v1/certificado/solicitacao";
}

std::string TPixCDPSPItau::URLRenovacaoCertificado() const {
    return producao() ? semBarraFinal(Hosts.Token) + "/seguranca/v1/certificado/renovacao"
                      : semBarraFinal(Hosts.Portal) + "/sandboxapi/seguranca/v1/certificado/renovacao";
}

void TPixCDPSPItau::Autenticar() {
    // Discards any request being prepared. PrepararHTTP clears it again after
    // VerificarAutenticacao, so the endpoint call starts clean.
    LimparHTTP();
    const std::string url = URLToken();
    HttpRequest().body = http::formEncode(
        {{"grant_type", "client_credentials"}, {"client_id", ClientID()}, {"client_secret", ClientSecret()}});
    HttpRequest().contentType = "application/x-www-form-urlencoded";
    std::string resposta;
    int codigo = 0;
    TransmitirHttp("POST", url, resposta, codigo);
    // Any code other than 200 throws, including 0 from a transport failure, with the transport
    // error added.
    if (codigo != 200)
        lancar<EPixHttpException>(erroHttp(codigo, url, ultimoErroTransmissao()));

    const QJsonDocument documento = QJsonDocument::fromJson(QByteArray::fromStdString(resposta));
    const QJsonObject o = documento.object();
    const std::string token = trimmed(o["access_token"].toString().toStdString());
    if (token.empty())
        lancar<EPixHttpException>("Erro de Autenticação");
    // An expires_in of 3600 gives a validity one hour from now. A missing value gives 0 s, a
    // validity of now, so the next expiry check renews the token.
    const auto vida = std::chrono::seconds(o["expires_in"].toVariant().toLongLong());
    definirToken(token, std::chrono::system_clock::now() + vida, o["refresh_token"].toString().toStdString());
}

void TPixCDPSPItau::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TPixPSPCertificate::ConfigurarHeaders(method, url);
    // A non-blank xCorrelationID is sent as is; otherwise each request gets a new braced UUID.
    std::string correlacao = trimmed(xCorrelationID);
    if (correlacao.empty())
        correlacao = QUuid::createUuid().toString(QUuid::WithBraces).toStdString();
    HttpRequest().headers.set("x-correlationID", correlacao);
    if (PixCD() && PixCD()->Ambiente == ambTeste && !Token().empty())
        HttpRequest().headers.set("x-sandbox-token", Token());
}

void TPixCDPSPItau::ConfigurarQueryParameters(const std::string& method, const std::string& endPoint) {
    TPixPSPCertificate::ConfigurarQueryParameters(method, endPoint);
    // Applies to every endpoint call: "404" appends status_code=404.
    if (!SandboxStatusCode.empty())
        URLQueryParams.emplace_back("status_code", SandboxStatusCode);
}

bool TPixCDPSPItau::UsarCertificado(const std::string& url) const {
    // Presented only in production, and never to a URL containing "/solicitacao".
    return TPixPSPCertificate::UsarCertificado(url) && producao() &&
           url.find("/solicitacao") == std::string::npos;
}

bool TPixCDPSPItau::UsarChavePrivada(const std::string& url) const {
    return TPixPSPCertificate::UsarChavePrivada(url) && producao() &&
           url.find("/solicitacao") == std::string::npos;
}

std::string TPixCDPSPItau::GerarCertificadoCSR() {
    TPixCDLoc& pixCD = exigirPixCD();

    http::PkeyPtr chave;
    // Key sources in order: an existing file, then the content, then the hook asked for
    // crePrivKey. A file name that points to no file falls through to the next source.
    if (!ArquivoChavePrivada().empty() && std::filesystem::exists(ArquivoChavePrivada()))
        chave = http::loadPrivateKey(http::materialBytes({ArquivoChavePrivada(), {}}, "chave privada"),
                                     SenhaPFX());
    else if (!ChavePrivada().empty())
        chave = http::loadPrivateKey(ChavePrivada(), SenhaPFX());
    else if (QuandoNecessitarCredenciais) {
        std::string resposta;
        QuandoNecessitarCredenciais(crePrivKey, resposta);
        if (!trimmed(resposta).empty())
            chave = http::loadPrivateKey(resposta, SenhaPFX());
    }
    if (!chave)
        throw EPSPException("Chave privada não informada: configure ArquivoChavePrivada ou ChavePrivada");

    // The fields are checked only after the key loads, so a missing key is reported first.
    const auto exigir = [](const std::string& valor, const char* propriedade) {
        if (trimmed(valor).empty())
            throw EPSPException(std::string("Propriedade ") + propriedade + " não atribuida");
    };
    exigir(ClientID(), "ClientID");
    exigir(pixCD.Recebedor.Nome(), "PixCD.Recebedor.Nome");
    exigir(pixCD.Recebedor.Cidade(), "PixCD.Recebedor.Cidade");
    exigir(pixCD.Recebedor.UF(), "PixCD.Recebedor.UF");
    exigir(pixCD.DadosAutomacao.NomeAplicacao, "PixCD.DadosAutomacao.NomeAplicacao");

    std::unique_ptr<X509_REQ, ReqFree> requisicao(X509_REQ_new());
    X509_NAME* nome = X509_REQ_get_subject_name(requisicao.get());
    const auto campo = [&](const char* sigla, const std::string& valor) {
        X509_NAME_add_entry_by_txt(nome, sigla, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(valor.c_str()), -1, -1, 0);
    };
    // The subject is CN = client id, O = receiver name, OU = application name, L, ST and C = BR.
    campo("CN", ClientID());
    campo("O", pixCD.Recebedor.Nome());
    campo("OU", pixCD.DadosAutomacao.NomeAplicacao);
    campo("L", pixCD.Recebedor.Cidade());
    campo("ST", pixCD.Recebedor.UF());
    campo("C", "BR");
    // Version 0 is request version 1. The loaded key supplies the public key and signs it with
    // SHA-512.
    if (X509_REQ_set_version(requisicao.get(), 0) != 1 ||
        X509_REQ_set_pubkey(requisicao.get(), chave.get()) != 1 ||
        X509_REQ_sign(requisicao.get(), chave.get(), EVP_sha512()) <= 0)
        throw EPSPException("Não foi possível assinar a requisição de certificado (CSR): " +
                            http::openSslErrors());

    // The PEM is copied into a string before the memory BIO that owns the bytes is freed.
    BIO* saida = BIO_new(BIO_s_mem());
    PEM_write_bio_X509_REQ(saida, requisicao.get());
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(saida, &dados);
    std::string pem(dados, static_cast<std::size_t>(tamanho));
    BIO_free(saida);
    return pem;
}

// Sends the CSR as text/plain and returns the raw body; any code other than 200 throws.
std::string TPixCDPSPItau::enviarCSR(const std::string& url, const std::string& csr) {
    HttpRequest().body = csr;
    HttpRequest().contentType = "text/plain";
    std::string resposta;
    int codigo = 0;
    TransmitirHttp("POST", url, resposta, codigo);
    if (codigo != 200)
        lancar<EPixHttpException>(erroHttp(codigo, url, ultimoErroTransmissao()));
    return resposta;
}

std::string TPixCDPSPItau::SolicitarCertificado(const std::string& TokenTemporario) {
    exigirPixCD();
    // Outside production, a sandbox token is obtained first.
    if (!producao())
        VerificarAutenticacao();
    const std::string url = URLSolicitacaoCertificado();
    const std::string csr = GerarCertificadoCSR();
    LimparHTTP();
    // A non-blank TokenTemporario takes precedence over the stored token. The request is cleared
    // after the CSR is built and before this header, so nothing from earlier calls is sent.
    const std::string portador = trimmed(TokenTemporario).empty() ? Token() : trimmed(TokenTemporario);
    if (!portador.empty())
        HttpRequest().headers.insertFirst("Authorization", "Bearer " + portador);
    return enviarCSR(url, csr);
}

std::string TPixCDPSPItau::RenovarCertificado() {
    exigirPixCD();
    if (!producao())
        VerificarAutenticacao();
    const std::string url = URLRenovacaoCertificado();
    const std::string csr = GerarCertificadoCSR();
    LimparHTTP();
    // Unlike the request, renewal runs the regular flow: PrepararHTTP makes sure a token exists,
    // in production too, and ConfigurarAutenticacao adds it. The URL lacks "/solicitacao", so in
    // production the current certificate and key are presented.
    PrepararHTTP();
    ConfigurarAutenticacao("POST", "/renovacao");
    return enviarCSR(url, csr);
}

} // namespace pix
