/*
 * Implements the provider endpoints. Each operation clears its previous result, sends one request
 * through the shared provider psp_ and parses the JSON answer into the endpoint's result object.
 * executar returns the answer body only when the status is the one the operation expects;
 * otherwise the provider fills Problema from the error answer. An answer that fails to parse also
 * ends in Problema, with the HTTP status and the raw text.
 */
#include "services/pix/pix_endpoints.h"
#include "services/pix/trimmed_text.h"

#include "services/pix/pix_psp.h"

namespace pix {

std::optional<std::string> TPixEndPoint::executar(const std::string& method, const std::string& parametro,
                                                  const std::string& body, int codigoEsperado) {
    psp_.PrepararHTTP();
    // The single path parameter (an id or a txid) goes after PrepararHTTP. The content type is set
    // only if a body remains after ConfigurarBody, so GET requests send none.
    if (!parametro.empty())
        psp_.URLPathParams.push_back(parametro);
    std::string corpo = body;
    psp_.ConfigurarBody(method, endPoint_, corpo);
    if (!corpo.empty()) {
        psp_.HttpRequest().body = corpo;
        psp_.HttpRequest().contentType = "application/json";
    }
    std::string resposta;
    int codigo = 0;
    psp_.AcessarEndPoint(method, endPoint_, resposta, codigo);
    if (codigo == codigoEsperado)
        return resposta;
    psp_.TratarRetornoComErro(codigo, resposta, Problema);
    return std::nullopt;
}

template <typename Objeto> bool TPixEndPoint::ler(Objeto& objeto, const std::string& resposta) {
    try {
        objeto.lerJson(resposta);
        return true;
    } catch (const pixkit::JsonError& e) {
        // Parse errors are logged at level 2. Problema is rebuilt from scratch so that no field
        // from an earlier problem remains.
        psp_.RegistrarLog(std::string("  ") + e.what(), 2);
        Problema = {};
        Problema.status = psp_.HttpResponse().status;
        Problema.title = "Resposta inválida do PSP";
        Problema.detail = std::string(e.what()) + ": " + resposta;
        return false;
    }
}

bool TPixEndPointLoc::CriarLocation(const std::string& TxId) {
    psp_.RegistrarLog("CriarLocation( " + TxId + " )", 2);
    std::string corpo = trimmed(LocationSolicitada.json());
    // If the requested location serializes to an empty object such as "{}", the text between its
    // braces is blank. In that case a minimal body asking for an immediate-charge location is
    // sent.
    if (trimmed(corpo.substr(corpo.empty() ? 0 : 1, corpo.size() < 2 ? 0 : corpo.size() - 2)).empty())
        corpo = "{\"tipoCob\" : \"cob\"}";
    // Clearing happens after the body is built and before the request, so a failed call leaves no
    // stale location or copy-and-paste text.
    Clear();
    const auto resposta = executar("POST", "", corpo, 201);
    if (!resposta || !ler(LocationCompleta, *resposta))
        return false;
    TPixCDLoc* pixCD = psp_.PixCD();
    // The code is built only when the payee's name and city are set, so GerarQRCodeDinamico won't
    // throw for missing fields; any other failure is swallowed.
    if (CopiaECola.empty() && pixCD && !LocationCompleta.location.empty() &&
        !pixCD->Recebedor.Nome().empty() && !pixCD->Recebedor.Cidade().empty()) {
        try {
            CopiaECola = pixCD->GerarQRCodeDinamico(LocationCompleta.location);
        } catch (const std::exception&) {
            // The location exists at the provider; a QR code can still be built from it later.
        }
    }
    return true;
}

bool TPixEndPointLoc::ConsultarLocation(const std::string& idLocation) {
    // An empty id returns false without a request and without clearing the previous result.
    if (idLocation.empty())
        return false;
    psp_.RegistrarLog("ConsultarLocation( " + idLocation + " )", 2);
    Clear();
    const auto resposta = executar("GET", idLocation, "", 200);
    return resposta && ler(LocationCompleta, *resposta);
}

void TPixEndPointLoc::Clear() {
    TPixEndPoint::Clear();
    LocationCompleta = {};
    CopiaECola.clear();
}

bool TPixEndPointCob::CriarCobranca(const std::string& TxId) {
    psp_.RegistrarLog("CriarCobranca( " + TxId + " )", 2);
    Clear();
    // Without a txid, a POST lets the provider assign one; with a txid, a PUT creates the charge
    // under it. Both expect 201.
    const auto resposta = executar(TxId.empty() ? "POST" : "PUT", TxId, CobSolicitada.json(), 201);
    return resposta && ler(CobCompleta, *resposta);
}

bool TPixEndPointCob::ConsultarCobranca(const std::string& TxId) {
    psp_.RegistrarLog("ConsultarCobranca( " + TxId + " )", 2);
    Clear();
    const auto resposta = executar("GET", TxId, "", 200);
    return resposta && ler(CobCompleta, *resposta);
}

void TPixEndPointCob::Clear() {
    TPixEndPoint::Clear();
    CobCompleta = {};
}

bool TPixEndPointCobV::CriarCobranca(const std::string& TxId) {
    psp_.RegistrarLog("CriarCobranca( " + TxId + " )", 2);
    Clear();
    // A due-date charge is always created by PUT under the caller's txid.
    const auto resposta = executar("PUT", TxId, CobVSolicitada.json(), 201);
    return resposta && ler(CobVCompleta, *resposta);
}

bool TPixEndPointCobV::RevisarCobranca(const std::string& TxId) {
    psp_.RegistrarLog("RevisarCobranca( " + TxId + " )", 2);
    Clear();
    // A revision sends only CobVRevisada as a PATCH and expects 200, not the 201 of creation.
    const auto resposta = executar("PATCH", TxId, CobVRevisada.json(), 200);
    return resposta && ler(CobVCompleta, *resposta);
}

void TPixEndPointCobV::Clear() {
    TPixEndPoint::Clear();
    CobVCompleta = {};
}

} // namespace pix
