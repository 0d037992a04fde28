#pragma once

// The Pix side of bank-slip titles: a payload location, an immediate charge or a due-date charge at the
// bank, and the QR code printed on the slip (TBolTitulo::QrCodePIX).
//
// Two layers. The procedural layer (Pix...) takes the settings and the charge by value, creates a fresh
// client and provider for each call, talks to the bank and frees them. The title operations copy the
// title's TEmissaoQrCode into those records and keep the result in the title's TQrCodePIX. Only Itaú
// (bank 341) is served: any other bank gives empty results without contacting anyone.
//
// What the operations reuse (a stored location, an active charge, the charge to revise) is what the
// caller stored in TEmissaoQrCode: copy the returned TQrCodePIX there and keep it with the title.

#include "boleto/engine/model.h"
#include "platform/pixkit/pix_objects.h"
#include "services/pix/pix_psp_itau.h"

#include <memory>
#include <string>

namespace pix {

// Where the bank is reached: its hosts and the authorities that vouch for them (a deployment setting).
struct ItauConnection {
    TPixItauHosts Hosts;
    std::string ArqCertificadosCA; // empty: the system's authorities
};
ItauConnection& itauConnection();

struct TConfiguracaoPix {
    std::string ChavePIX;
    std::string RecebedorNome;
    std::string RecebedorCEP;
    std::string RecebedorCidade;
    std::string RecebedorUF;
    int Ambiente = 0; // TPixAmbiente
    int TimeOut = 0;  // milliseconds; 0: the client's default
    int CodigoBanco = 0;
    std::string ClientID;
    std::string ClientSecret;
    std::string ArqChavePrivada;
    std::string ArqCertificado;
};

struct TCobranca {
    std::string CompradorDocumento;
    std::string CompradorNome;
    boleto::DateTime Vencimento;
    int DiasPagarAposVenc = 0;
    boleto::Currency ValorOriginal;
    int MultaModaliade = 0;
    boleto::Currency MultaValorPerc;
    int JurosModaliade = 0;
    boleto::Currency JurosValorPerc;
    int DescontoModaliade = 0;
    boleto::Currency DescontoValorPerc;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    std::string QR_TXID;
    std::string QR_IDLOCATION;
    std::string QR_LOCATION;
};

struct TDadosQrCode {
    std::string idLocation;
    std::string Location;
    std::string QrCode;
    std::string IdTX;
};

// The payment found for a charge.
struct TPagamentoPix {
    std::string endToEndId;
    double Valor = 0;
    boleto::DateTime DataHora;
    pixkit::StatusCobranca Status = pixkit::StatusCobranca::nenhum;
    std::string Retorno; // the charge as JSON
};
using TDadosPagamento = TPagamentoPix;

// The result of reading an immediate charge of a title.
struct TConsultaImediata {
    boleto::TQrCodePIX QrCodePIX;
    pixkit::CobCompleta CobCompleta;
    TPagamentoPix DadosPagamento;
    std::string ConsultaJson;
    std::string RetornoJson;
};

// A new transaction id: a GUID as 32 upper-case hexadecimal digits.
std::string newTxId();

// Procedural layer.
bool PixConfigurarCliente(const TConfiguracaoPix& cfg, TPixCDLoc& cliente, TPixCDPSPItau& psp);
bool PixConfigurarLocation(const TConfiguracaoPix& cfg, TPixCDLoc& cliente, TPixCDPSPItau& psp);
TDadosQrCode PixCriarLocation(TConfiguracaoPix cfg, TCobranca cob);
TDadosQrCode PixConsultarLocation(TConfiguracaoPix cfg, TCobranca cob);
TDadosQrCode PixQrCodeDaLocation(TConfiguracaoPix cfg, TCobranca cob);
TDadosQrCode PixCriarCobrancaImediata(TConfiguracaoPix cfg, TCobranca cob);
TDadosQrCode PixQrCodeDaCobranca(TConfiguracaoPix cfg, TCobranca cob);
bool PixConsultarCobranca(TConfiguracaoPix cfg, TCobranca cob, TDadosPagamento& pagamento,
                          pixkit::CobCompleta* cobranca = nullptr);
TDadosQrCode PixCriarCobrancaVencimento(TConfiguracaoPix cfg, TCobranca cob);
bool PixCancelarCobrancaVencimento(TConfiguracaoPix cfg, TCobranca cob);

// Title operations; each returns the title's TQrCodePIX (ConsultarCobrancaImediataTXId a new result).
const boleto::TQrCodePIX& GerarLocationPix(boleto::TBolTitulo& titulo);
const boleto::TQrCodePIX& ConsultarLocation(boleto::TBolTitulo& titulo);
const boleto::TQrCodePIX& GerarCobrancaImediataPix(boleto::TBolTitulo& titulo);
const boleto::TQrCodePIX& GerarCobrancaPix(boleto::TBolTitulo& titulo);
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(boleto::TBolTitulo& titulo);

} // namespace pix
