#pragma once

// The Pix API resources a provider reaches: payload locations (/loc), immediate charges (/cob) and
// due-date charges (/cobv). Each call clears the endpoint's previous results; a failed call returns
// false and leaves the provider's problem description in Problema.

#include "platform/pixkit/pix_objects.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pix {

class TPixCDPSP;

class TPixEndPoint {
public:
    TPixEndPoint(TPixCDPSP& psp, std::string endPoint) : psp_(psp), endPoint_(std::move(endPoint)) {}
    virtual ~TPixEndPoint() = default;

    const std::string& EndPoint() const { return endPoint_; }
    pixkit::Problema Problema;
    virtual void Clear() { Problema = {}; }

protected:
    // Prepares the provider (authentication, a clean request), adds the path parameter when given and
    // the body when given, calls the endpoint and maps a code other than the expected one to Problema.
    // Returns the response when the expected code came, nullopt otherwise.
    std::optional<std::string> executar(const std::string& method, const std::string& parametro,
                                        const std::string& body, int codigoEsperado);
    // A success whose body cannot be read is a failure with the reason in Problema.
    template <typename Objeto> bool ler(Objeto& objeto, const std::string& resposta);

    TPixCDPSP& psp_;

private:
    std::string endPoint_;
};

class TPixEndPointLoc : public TPixEndPoint {
public:
    explicit TPixEndPointLoc(TPixCDPSP& psp) : TPixEndPoint(psp, "/loc") {}

    pixkit::LocationCobSolicitada LocationSolicitada;
    pixkit::LocationCompleta LocationCompleta;
    std::string CopiaECola;

    bool CriarLocation(const std::string& TxId);           // true on 201
    bool ConsultarLocation(const std::string& idLocation); // true on 200
    void Clear() override;
};

class TPixEndPointCob : public TPixEndPoint {
public:
    explicit TPixEndPointCob(TPixCDPSP& psp) : TPixEndPoint(psp, "/cob") {}

    pixkit::CobSolicitada CobSolicitada;
    pixkit::CobCompleta CobCompleta;

    bool CriarCobranca(const std::string& TxId);     // PUT /cob/{txid}, true on 201
    bool ConsultarCobranca(const std::string& TxId); // GET /cob/{txid}, true on 200
    void Clear() override;
};

class TPixEndPointCobV : public TPixEndPoint {
public:
    explicit TPixEndPointCobV(TPixCDPSP& psp) : TPixEndPoint(psp, "/cobv") {}

    pixkit::CobVSolicitada CobVSolicitada;
    pixkit::CobVRevisada CobVRevisada;
    pixkit::CobVCompleta CobVCompleta;

    bool CriarCobranca(const std::string& TxId);   // PUT /cobv/{txid}, true on 201
    bool RevisarCobranca(const std::string& TxId); // PATCH /cobv/{txid}, true on 200
    void Clear() override;
};

} // namespace pix
