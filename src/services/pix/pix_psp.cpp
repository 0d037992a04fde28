/*
 * Runs every exchange with the provider in a fixed order. PrepararHTTP requires an attached
 * TPixCDLoc, makes sure a token exists and empties the previous request. AcessarEndPoint then adds
 * the bearer header, builds the URL from the environment base, the endpoint path, URLPathParams
 * and URLQueryParams, and passes it to TransmitirHttp, which applies the proxy, timeout and TLS
 * options before sending through client_. Hooks may rewrite the URL, method, headers, status and
 * body at both the endpoint level and the HTTP level, and each change is logged;
 * TratarRetornoComErro turns failures into a pixkit::Problema. The provider and its TPixCDLoc
 * point at each other, and setPixCD and the destructor keep the two pointers in step.
 */
#include "services/pix/pix_psp.h"
#include "services/pix/trimmed_text.h"

#include "services/pix/pix_endpoints.h"
#include "services/pix/pix_exceptions.h"
#include "services/pix/secret_mask.h"

#include <QDateTime>

namespace pix {
namespace {

// Builds the text through Qt from milliseconds since the epoch; here it serves only the log line
// for a manual authentication.
std::string formatarDataHora(TPixDataHora momento) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(momento.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString("dd/MM/yyyy hh:mm:ss").toStdString();
}

} // namespace

// Each endpoint keeps a reference to this provider; owning the endpoints through unique_ptr makes
// them die with it.
TPixCDPSP::TPixCDPSP(std::string nome)
    : nome_(std::move(nome)), epLoc_(std::make_unique<TPixEndPointLoc>(*this)),
      epCob_(std::make_unique<TPixEndPointCob>(*this)), epCobV_(std::make_unique<TPixEndPointCobV>(*this)) {}

// Calls esquecerPSP on the attached TPixCDLoc so it no longer holds a pointer to this provider.
TPixCDPSP::~TPixCDPSP() {
    if (pixCD_)
        pixCD_->esquecerPSP();
}

// Because pixCD_ is assigned before the calls below, a call back into setPixCD with the same
// pointer returns at the equality check.
void TPixCDPSP::setPixCD(TPixCDLoc* pixCD) {
    if (pixCD == pixCD_)
        return;
    TPixCDLoc* anterior = pixCD_;
    pixCD_ = pixCD;
    // The old TPixCDLoc is detached only if it still points here, and the new one is told only if
    // it does not, so each side is updated at most once.
    if (anterior && anterior->PSP() == this)
        anterior->setPSP(nullptr);
    if (pixCD && pixCD->PSP() != this)
        pixCD->setPSP(this);
}

// The comparison is made against the untrimmed argument: " k " differs from a stored "k", runs
// again and ends with the same value.
void TPixCDPSP::setChavePIX(const std::string& chave) {
    if (chave == chavePix_)
        return;
    const std::string limpa = trimmed(chave);
    const pixkit::TipoChave tipo = pixkit::detectarTipoChave(limpa);
    // The throw happens before any field changes, so the previous key and its kind are kept.
    if (tipo == pixkit::TipoChave::nenhum)
        throw EPixException("Chave Inválida: " + chave);
    chavePix_ = limpa;
    tipoChave_ = tipo;
}

void TPixCDPSP::registrarAlteracoesDaResposta(int codigoAntes, const std::string& respostaAntes,
                                              int resultCode, const std::string& respostaHttp) {
    if (resultCode != codigoAntes)
        RegistrarLog("  ResultCode modificado: " + std::to_string(codigoAntes) + " -> " +
                         std::to_string(resultCode),
                     3);
    if (respostaHttp != respostaAntes) {
        RegistrarLog("  RespostaHttp Modificada:", 3);
        // Only the previous body is written here, masked, at the more detailed level 4.
        RegistrarLog(mascararSegredos(respostaAntes), 4);
    }
}

void TPixCDPSP::RegistrarLog(const std::string& linha, int nivel) {
    // With no TPixCDLoc attached, the line is dropped.
    if (pixCD_)
        pixCD_->RegistrarLog(linha, nivel);
}

TPixCDLoc& TPixCDPSP::exigirPixCD() {
    if (!pixCD_)
        throw EPixException("Componente PSP não atribuido");
    return *pixCD_;
}

std::string TPixCDPSP::ObterURLAmbiente(TPixAmbiente) {
    // lancar is noreturn, so this always throws; the message names the runtime class through the
    // virtual ClassName().
    lancar<EPixException>(std::string("Método ObterURLAmbiente não implementado na Classe ") + ClassName());
}

void TPixCDPSP::ConfigurarHTTP() {
    // Runs before every transmission, so proxy and timeout changes on the TPixCDLoc apply to the
    // next request.
    RegistrarLog("ConfigurarHTTP", 3);
    ConfigurarProxy();
    ConfigurarTimeOut();
    // The provider's server is checked against the configured authorities, or the system's.
    client_.options().authorities = {pixCD_ ? pixCD_->ArqCertificadosCA : std::string(), {}};
    // TPixPSPCertificate::ConfigurarHeaders runs after this in TransmitirHttp and fills the
    // credentials again.
    client_.options().clientCredentials = {};
}

void TPixCDPSP::ConfigurarProxy() {
    const TPixProxy& proxy = exigirPixCD().Proxy;
    RegistrarLog("ConfigurarProxy( " + proxy.Host + ":" + proxy.Port + " )", 4);
    int porta = 0;
    try {
        // An empty port means 0. std::stoi reads leading digits, so "3128x" gives 3128; text with
        // no number, or a number out of range, throws and is reported below.
        porta = proxy.Port.empty() ? 0 : std::stoi(proxy.Port);
    } catch (const std::exception&) {
        lancar<EPixException>("Porta do proxy inválida: " + proxy.Port + ". Informe um número, como 3128");
    }
    client_.options().proxy = {trimmed(proxy.Host), porta, proxy.User, proxy.Pass};
}

void TPixCDPSP::ConfigurarTimeOut() {
    const int timeOut = exigirPixCD().TimeOut;
    RegistrarLog("ConfigurarTimeOut( " + std::to_string(timeOut) + " )", 4);
    // A zero or negative TimeOut becomes 0 ms. For example, 30000 sets 30 s in both of the first
    // two slots.
    const std::chrono::milliseconds limite(timeOut > 0 ? timeOut : 0);
    client_.options().timeouts = {limite, limite, {}};
}

void TPixCDPSP::ConfigurarHeaders(const std::string& method, const std::string& url) {
    RegistrarLog("ConfigurarHeaders( " + method + ", " + url + " )", 3);
    // "compress" (LZW) is not offered: zlib cannot inflate it.
    request_.headers.set("Accept-Encoding", "gzip, deflate");
}

void TPixCDPSP::ConfigurarAutenticacao(const std::string& method, const std::string& endPoint) {
    RegistrarLog("ConfigurarAutenticacao( " + method + ", " + endPoint + " )", 3);
    // With no token, no Authorization header is added. With a token, any earlier Authorization
    // header is removed and the bearer header goes first.
    if (!token_.empty()) {
        request_.headers.remove("Authorization");
        request_.headers.insertFirst("Authorization", "Bearer " + token_);
    }
}

void TPixCDPSP::LimparHTTP() {
    RegistrarLog("LimparHTTP", 3);
    // response_ is kept, so HttpResponse() still shows the last answer.
    request_ = {};
    URLPathParams.clear();
    URLQueryParams.clear();
}

void TPixCDPSP::PrepararHTTP() {
    RegistrarLog("PrepararHTTP", 3);
    exigirPixCD();
    // A provider's Autenticar may send its own token request through request_. LimparHTTP
    // therefore runs after this, so the endpoint call starts from an empty request.
    VerificarAutenticacao();
    LimparHTTP();
}

std::string TPixCDPSP::CalcularEndPointPath(const std::string&, const std::string& endPoint) {
    // By default the path is the endpoint itself, e.g. "/cob".
    return trimmed(endPoint);
}

std::string TPixCDPSP::CalcularURLEndPoint(const std::string& method, const std::string& endPoint) {
    RegistrarLog("CalcularURLEndPoint( " + method + ", " + endPoint + " )", 4);
    std::string url = trimmed(ObterURLAmbiente(exigirPixCD().Ambiente));
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += CalcularEndPointPath(method, endPoint);
    // Providers may add parameters here; they follow those the caller already put in the lists.
    ConfigurarPathParameters(method, endPoint);
    ConfigurarQueryParameters(method, endPoint);
    // Trailing slashes are trimmed from each parameter and from the URL so segments join with one
    // slash. An empty parameter still leaves a trailing "/".
    for (std::string parametro : URLPathParams) {
        while (!parametro.empty() && parametro.back() == '/')
            parametro.pop_back();
        while (!url.empty() && url.back() == '/')
            url.pop_back();
        url += "/" + http::percentEncode(parametro);
    }
    std::string query;
    // Pairs with an empty name are skipped; an empty value still gives "name=".
    for (const auto& [nome, valor] : URLQueryParams)
        if (!nome.empty())
            query +=
                (query.empty() ? "" : "&") + http::percentEncode(nome) + "=" + http::percentEncode(valor);
    if (!query.empty())
        url += "?" + query;
    RegistrarLog("  URL: " + url, 4);
    return url;
}

std::string TPixCDPSP::ScopeToString(TPixScope scope) const {
    static const char* const kNomes[] = {"cob.write",
                                         "cob.read",
                                         "cobv.write",
                                         "cobv.read",
                                         "lotecobv.write",
                                         "lotecobv.read",
                                         "pix.write",
                                         "pix.read",
                                         "webhook.write",
                                         "webhook.read",
                                         "payloadlocation.write",
                                         "payloadlocation.read"};
    // The enumerator is the index, so this list must follow the TPixScope declaration order.
    return kNomes[scope];
}

// Hook order: the endpoint hook may change the URL and method, then TransmitirHttp offers its own
// request hook. After the answer, the HTTP-level response hook runs first and the endpoint-level
// one last. The result reports only transport success, so a 404 still returns true.
bool TPixCDPSP::AcessarEndPoint(const std::string& method, const std::string& endPoint,
                                std::string& respostaHttp, int& resultCode) {
    RegistrarLog("AcessarEndPoint( " + method + ", " + endPoint + " )", 2);
    // The bearer header is set before ConfigurarHeaders, which here only sets Accept-Encoding, so
    // the bearer header reaches the request.
    ConfigurarAutenticacao(method, endPoint);
    std::string url = CalcularURLEndPoint(method, endPoint);
    std::string metodo = method;
    if (QuandoAcessarEndPoint) {
        const std::string urlAntes = url;
        const std::string metodoAntes = metodo;
        QuandoAcessarEndPoint(endPoint, url, metodo);
        if (url != urlAntes)
            RegistrarLog("  URL modificada: " + urlAntes + " -> " + url, 3);
        if (metodo != metodoAntes)
            RegistrarLog("  Method modificado: " + metodoAntes + " -> " + metodo, 3);
    }
    const bool ok = TransmitirHttp(metodo, url, respostaHttp, resultCode);
    // This also runs after a transport failure, when the code is 0 and the body is empty.
    if (QuandoReceberRespostaEndPoint) {
        const int codigoAntes = resultCode;
        const std::string respostaAntes = respostaHttp;
        QuandoReceberRespostaEndPoint(endPoint, url, metodo, resultCode, respostaHttp);
        registrarAlteracoesDaResposta(codigoAntes, respostaAntes, resultCode, respostaHttp);
    }
    RegistrarLog("  ResultCode: " + std::to_string(resultCode) + " - " + http::statusText(resultCode), 2);
    RegistrarLog(mascararSegredos(respostaHttp), 3);
    return ok;
}

bool TPixCDPSP::TransmitirHttp(const std::string& method, const std::string& url, std::string& respostaHttp,
                               int& resultCode) {
    // A detached provider throws here, before any client option is touched.
    exigirPixCD();
    RegistrarLog("TransmitirHttp( " + method + ", " + url + " )", 2);
    ConfigurarHTTP();
    ConfigurarHeaders(method, url);
    request_.method = method;
    request_.url = url;
    // The hook receives request_'s own fields, so its changes to the URL, method and headers are
    // what is sent; the body is read-only to it.
    if (QuandoTransmitirHttp) {
        QuandoTransmitirHttp(request_.url, request_.method, request_.headers, request_.body);
        if (request_.url != url)
            RegistrarLog("  URL modificada: " + url + " -> " + request_.url, 3);
        if (request_.method != method)
            RegistrarLog("  Method modificado: " + method + " -> " + request_.method, 3);
    }
    RegistrarLog("  Req.Headers:", 3);
    for (const http::Header& h : request_.headers)
        RegistrarLog("    " + h.name + ": " + mascararCabecalho(h.name, h.value), 3);
    if (!request_.body.empty()) {
        RegistrarLog("  Req.Body:", 3);
        RegistrarLog(mascararSegredos(request_.body), 3);
    }

    // The observer is replaced on each send. It captures this, and client_ is a member, so the two
    // live together.
    client_.setRedirectObserver([this](const http::RedirectStep& passo) {
        RegistrarLog("  Redirect: " + std::to_string(passo.count) + ", " + passo.toUrl, 3);
    });
    // Both are reset so that AtribuirErroHTTPProblema never mixes this attempt with the previous
    // one.
    response_ = {};
    ultimoErro_.clear();
    try {
        response_ = client_.send(request_);
    } catch (const http::Error& e) {
        ultimoErro_ = e.what();
        RegistrarLog("  Erro: " + ultimoErro_, 4);
        respostaHttp.clear();
        resultCode = 0;
        return false;
    }
    resultCode = response_.status;
    respostaHttp = response_.body;
    RegistrarLog("  Resp.Headers:", 4);
    for (const http::Header& h : response_.headers)
        RegistrarLog("    " + h.name + ": " + mascararCabecalho(h.name, h.value), 4);
    // http::Client has already inflated the body; this line only notes that it arrived encoded.
    if (!response_.contentEncoding.empty())
        RegistrarLog("    Decompress Content", 3);
    if (QuandoReceberRespostaHttp) {
        const int codigoAntes = resultCode;
        const std::string respostaAntes = respostaHttp;
        QuandoReceberRespostaHttp(request_.url, request_.method, response_.headers, resultCode, respostaHttp);
        registrarAlteracoesDaResposta(codigoAntes, respostaAntes, resultCode, respostaHttp);
    }
    return true;
}

void TPixCDPSP::TratarRetornoComErro(int resultCode, const std::string& respostaHttp,
                                     pixkit::Problema& problema) {
    RegistrarLog("TratarRetornoComErro( " + std::to_string(resultCode) + " )", 3);
    // Clearing the flag makes the next PrepararHTTP authenticate again.
    if (resultCode == 401)
        autenticado_ = false;
    problema = {};
    if (!trimmed(respostaHttp).empty()) {
        try {
            problema.lerJson(respostaHttp);
        } catch (const pixkit::JsonError&) {
            problema = {}; // not a problem object: the exchange itself describes the failure
        }
    }
    // Runs when the body is empty, not JSON, or a problem without detail.
    if (problema.detail.empty())
        AtribuirErroHTTPProblema(problema);
}

// Fills only empty fields. After a transport error "timeout": status stays 0 because response_ was
// reset, title is "Falha na comunicação", detail is "timeout". A 404 "Not Found" with body "x"
// gives 404, "Not Found", "x".
void TPixCDPSP::AtribuirErroHTTPProblema(pixkit::Problema& problema) {
    if (problema.status == 0)
        problema.status = response_.status;
    if (problema.title.empty())
        problema.title = !response_.statusText.empty() ? response_.statusText
                         : !ultimoErro_.empty()        ? std::string("Falha na comunicação")
                                                       : std::string();
    if (problema.detail.empty())
        problema.detail = !response_.body.empty() ? response_.body : ultimoErro_;
}

// The token and the authentication state survive.
void TPixCDPSP::Clear() {
    LimparHTTP();
    epLoc_->Clear();
    epCob_->Clear();
    epCobV_->Clear();
}

// The base provider has no token service: it only marks itself authenticated, so requests carry no
// Authorization unless definirToken was used.
void TPixCDPSP::Autenticar() {
    autenticado_ = true;
}

void TPixCDPSP::VerificarValidadeToken() {
    // A validity at the epoch means no expiry is known, so the token is never renewed by time.
    if (validadeToken_ != TPixDataHora{} && std::chrono::system_clock::now() > validadeToken_) {
        RegistrarLog("RenovarToken", 3);
        RenovarToken();
    }
}

void TPixCDPSP::RenovarToken() {
    Autenticar();
    informarDepoisAutenticar();
}

// OnAntesAutenticar can supply a stored token, which is used only when both the token and its
// validity are set. That path does not call OnDepoisAutenticar. The expiry check still runs after
// it, so a supplied token that has already expired is renewed at once.
void TPixCDPSP::VerificarAutenticacao() {
    if (!autenticado_) {
        std::string token;
        TPixDataHora validade{};
        if (OnAntesAutenticar)
            OnAntesAutenticar(token, validade);
        if (!trimmed(token).empty() && validade != TPixDataHora{}) {
            definirToken(token, validade);
            RegistrarLog("Autenticação manual, Validade: " + formatarDataHora(validade), 3);
        } else {
            RegistrarLog("Autenticar", 3);
            Autenticar();
            informarDepoisAutenticar();
        }
    }
    VerificarValidadeToken();
}

void TPixCDPSP::definirToken(const std::string& token, TPixDataHora validade,
                             const std::string& refreshToken) {
    token_ = token;
    refreshToken_ = refreshToken;
    validadeToken_ = validade;
    autenticado_ = true;
}

void TPixCDPSP::informarDepoisAutenticar() {
    if (OnDepoisAutenticar)
        OnDepoisAutenticar(token_, validadeToken_);
}

void TPixPSPCertificate::setClientID(const std::string& valor) {
    // Setting the same value keeps the current token.
    if (valor != clientId_.get())
        desautenticar();
    clientId_.set(valor);
}

void TPixPSPCertificate::setClientSecret(const std::string& valor) {
    if (valor != clientSecret_.get())
        desautenticar();
    clientSecret_.set(valor);
}

void TPixPSPCertificate::definirArquivo(http::Material& material, const std::string& arquivo) {
    // The file name is trimmed and clears the content; definirConteudo keeps the content verbatim
    // and clears the file.
    material.file = trimmed(arquivo);
    material.content.clear();
}

void TPixPSPCertificate::definirConteudo(http::Material& material, const std::string& conteudo) {
    material.content = conteudo;
    material.file.clear();
}

// ConfigurarHTTP has already emptied the credentials. A PFX in use excludes the separate
// certificate and key; the password goes with the PFX or with the private key. The log states
// which items are set, never their values.
void TPixPSPCertificate::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TPixCDPSP::ConfigurarHeaders(method, url);
    http::ClientCredentials& credenciais = cliente().options().clientCredentials;
    credenciais = {};
    const auto definido = [](bool d) { return std::string(d ? "definido" : "não definido"); };
    if (UsarPFX(url)) {
        credenciais.pfx = pfx_;
        credenciais.password = senhaPfx_.get();
    } else {
        if (UsarCertificado(url))
            credenciais.certificate = certificado_;
        if (UsarChavePrivada(url)) {
            credenciais.privateKey = chavePrivada_;
            credenciais.password = senhaPfx_.get();
        }
    }
    RegistrarLog("  PFX: " + definido(credenciais.pfx.isSet()) +
                     ", Certificado: " + definido(credenciais.certificate.isSet()) + ", Chave Privada: " +
                     definido(credenciais.privateKey.isSet()) + ", Senha: " + definido(!senhaPfx_.empty()),
                 4);
}

} // namespace pix
