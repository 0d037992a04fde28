/*
 * Handles Pix charges with the bank for boletos. Each lower-level call opens a SessaoItau
 * configured from a TConfiguracaoPix, works through one endpoint of the provider and returns a
 * TDadosQrCode. When configuration fails, these return empty data or false, and configuration
 * succeeds only for bank code 341. The title-level functions at the end read a title's
 * EmissaoQrCode, convert it with configuracaoDe and cobrancaDe, call the lower functions and copy
 * the result into the title's QrCodePIX, often clearing the stored IdTX first. Hosts and the CA
 * file come from one shared ItauConnection.
 */
#include "services/pix/pix_boleto.h"

#include "services/pix/pix_endpoints.h"
#include "services/pix/pix_exceptions.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pix {
namespace {

// The only bank code for which the provider is configured.
constexpr int kItau = 341;

std::string trimmed(const std::string& texto) {
    // Strips spaces, tabs, CR and LF from both ends; "  ab \n" gives "ab", and an all-blank text
    // gives an empty one.
    const auto inicio = texto.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos)
        return {};
    return texto.substr(inicio, texto.find_last_not_of(" \t\r\n") - inicio + 1);
}

// One exchange with the bank: a fresh client and provider, configured, freed at the end of the call.
struct SessaoItau {
    TPixCDLoc cliente;
    TPixCDPSPItau psp;
    bool configurada;

    explicit SessaoItau(const TConfiguracaoPix& cfg)
        : configurada(PixConfigurarLocation(cfg, cliente, psp)) {}
};

void definirDevedor(const TCobranca& cob, pixkit::Devedor& devedor) {
    // The debtor is reset first, so a charge without a buyer name sends no debtor. A name requires
    // document digits. Up to 11 digits fill the CPF and more fill the CNPJ: "111.222.333-44" keeps
    // 11 digits and goes to the CPF, while 14 digits go to the CNPJ.
    devedor = {};
    const std::string nome = trimmed(cob.CompradorNome);
    if (nome.empty())
        return;
    devedor.nome = nome;
    std::string digitos;
    std::copy_if(cob.CompradorDocumento.begin(), cob.CompradorDocumento.end(), std::back_inserter(digitos),
                 [](unsigned char c) { return std::isdigit(c); });
    if (digitos.empty())
        throw EPixException("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
    (digitos.size() <= 11 ? devedor.cpf : devedor.cnpj) = digitos;
}

std::string dataIso(boleto::DateTime data) {
    // A zero date gives an empty text. Otherwise it is year-month-day with zero padding, in a
    // buffer of 10 characters plus the terminator.
    if (data.isZero())
        return {};
    char texto[11];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", data.year(), data.month(), data.day());
    return texto;
}

boleto::DateTime dataHoraDe(const std::string& horario) {
    // Parses an ISO timestamp and converts it to local time, keeping whole seconds. Text that does
    // not parse gives a default DateTime.
    QDateTime momento = QDateTime::fromString(QString::fromStdString(horario), Qt::ISODateWithMs);
    if (!momento.isValid())
        return {};
    momento = momento.toLocalTime();
    const QDate d = momento.date();
    const QTime t = momento.time();
    return boleto::DateTime::fromDateTime(d.year(), static_cast<unsigned>(d.month()),
                                          static_cast<unsigned>(d.day()), static_cast<unsigned>(t.hour()),
                                          static_cast<unsigned>(t.minute()),
                                          static_cast<unsigned>(t.second()));
}

// The QR data of a created charge or location: its copy-and-paste text, or a dynamic code built from its
// location URL when the bank sent none.
TDadosQrCode dadosDaCriacao(TPixCDLoc& cliente, const std::string& copiaECola,
                            const pixkit::LocationCompleta& loc, const std::string& location,
                            const std::string& txId) {
    // The explicit location wins over the one inside loc. An id of 0 gives an empty idLocation.
    // The QR code falls back to a dynamic code only when the bank sent no copy-and-paste text but
    // a location exists.
    TDadosQrCode dados;
    dados.Location = !location.empty() ? location : loc.location;
    dados.idLocation = loc.id ? std::to_string(loc.id) : std::string();
    dados.IdTX = txId;
    dados.QrCode = trimmed(copiaECola);
    if (dados.QrCode.empty() && !dados.Location.empty())
        dados.QrCode = cliente.GerarQRCodeDinamico(dados.Location);
    return dados;
}

TConfiguracaoPix configuracaoDe(const boleto::TEmissaoQrCode& e) {
    // Positional initialisation, so the order of these fields must match TConfiguracaoPix's
    // declaration.
    return {e.ChavePIX,    e.RecebedorNome, e.RecebedorCEP,    e.RecebedorCidade,
            e.RecebedorUF, e.Ambiente,      e.TimeOut,         e.CodigoBanco,
            e.ClientID,    e.ClientSecret,  e.ArqChavePrivada, e.ArqCertificado};
}

TCobranca cobrancaDe(const boleto::TEmissaoQrCode& e, bool comExpiracao) {
    TCobranca c{e.CompradorDocumento,
                e.CompradorNome,
                e.Vencimento,
                e.DiasPagarAposVenc,
                e.ValorOriginal,
                e.MultaModaliade,
                e.MultaValorPerc,
                e.JurosModaliade,
                e.JurosValorPerc,
                e.DescontoModaliade,
                e.DescontoValorPerc,
                0,
                false,
                e.IdTX,
                e.idLocation,
                e.Location};
    // Without comExpiracao the charge keeps an expiration of 0 and AlterarValor false.
    if (comExpiracao) {
        c.TempoExpiracao = e.TempoExpiracao;
        c.AlterarValor = e.AlterarValor;
    }
    return c;
}

void copiar(const TDadosQrCode& dados, boleto::TQrCodePIX& qr) {
    qr.idLocation = dados.idLocation;
    qr.Location = dados.Location;
    qr.QrCode = dados.QrCode;
    qr.IdTX = dados.IdTX;
}

// idLocation read as a number; throws for text that is not one.
long long idNumerico(const std::string& id) {
    std::size_t lido = 0;
    // stoll throws when the text does not start with a number. The length check rejects trailing
    // text: "12a" reads 2 of 3 characters and throws.
    const long long numero = std::stoll(trimmed(id), &lido);
    if (lido != trimmed(id).size())
        throw EPixException("idLocation não numérico: " + id);
    return numero;
}

bool gerar(const boleto::TBolTitulo& titulo) {
    // Only a Gerar value of 1 asks for Pix on the title.
    return titulo.EmissaoQrCode->Gerar == 1;
}

const boleto::TQrCodePIX& semQrCode(boleto::TBolTitulo& titulo) {
    // Clears the title's QR data and returns the now empty record.
    titulo.QrCodePIX.edit() = {};
    return *titulo.QrCodePIX;
}

} // namespace

ItauConnection& itauConnection() {
    // Function-local static: one connection setting shared by every session, created on first use.
    static ItauConnection conexao;
    return conexao;
}

std::string newTxId() {
    // A UUID in its 32-hex-digit form, without braces or hyphens, in upper case.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

// Receiver data is set for any bank. The provider, hosts, CA file and credentials are attached
// only for bank 341, which is what the return value reports. Ambiente is clamped to 0..2, so 5
// becomes 2 and -1 becomes 0. A timeout of 0 or less keeps the client's own value.
bool PixConfigurarLocation(const TConfiguracaoPix& cfg, TPixCDLoc& cliente, TPixCDPSPItau& psp) {
    cliente.Recebedor.setNome(cfg.RecebedorNome);
    cliente.Recebedor.setCEP(cfg.RecebedorCEP);
    cliente.Recebedor.setCidade(cfg.RecebedorCidade);
    cliente.Recebedor.setUF(cfg.RecebedorUF);
    const bool itau = cfg.CodigoBanco == kItau;
    if (itau) {
        cliente.setPSP(&psp);
        psp.Hosts = itauConnection().Hosts;
        cliente.ArqCertificadosCA = itauConnection().ArqCertificadosCA;
        if (!trimmed(cfg.ChavePIX).empty())
            psp.setChavePIX(cfg.ChavePIX);
        psp.setClientID(cfg.ClientID);
        psp.setClientSecret(cfg.ClientSecret);
        psp.setArquivoChavePrivada(cfg.ArqChavePrivada);
        psp.setArquivoCertificado(cfg.ArqCertificado);
    }
    cliente.Ambiente = static_cast<TPixAmbiente>(std::clamp(cfg.Ambiente, 0, 2));
    if (cfg.TimeOut > 0)
        cliente.TimeOut = cfg.TimeOut;
    return itau;
}

bool PixConfigurarCliente(const TConfiguracaoPix& cfg, TPixCDLoc& cliente, TPixCDPSPItau& psp) {
    return PixConfigurarLocation(cfg, cliente, psp);
}

// The charge argument is unused; each location is created under a fresh transaction id.
TDadosQrCode PixCriarLocation(TConfiguracaoPix cfg, TCobranca) {
    SessaoItau s(cfg);
    if (!s.configurada)
        return {};
    TPixEndPointLoc& loc = s.psp.epLoc();
    loc.LocationSolicitada = {};
    if (!loc.CriarLocation(newTxId()))
        return {};
    return dadosDaCriacao(s.cliente, loc.CopiaECola, loc.LocationCompleta, loc.LocationCompleta.location,
                          loc.LocationCompleta.txId);
}

TDadosQrCode PixConsultarLocation(TConfiguracaoPix cfg, TCobranca cob) {
    SessaoItau s(cfg);
    if (!s.configurada)
        return {};
    TPixEndPointLoc& loc = s.psp.epLoc();
    loc.LocationSolicitada = {};
    // Reads the location by its stored id and builds the dynamic QR code from its URL.
    if (!loc.ConsultarLocation(cob.QR_IDLOCATION))
        return {};
    const pixkit::LocationCompleta& l = loc.LocationCompleta;
    return {std::to_string(l.id), l.location, s.cliente.GerarQRCodeDinamico(l.location), l.txId};
}

// Rebuilds the QR code from the stored location and transaction id with a bare client, with no
// provider attached. It needs bank 341 and both a stored location id and URL.
TDadosQrCode PixQrCodeDaLocation(TConfiguracaoPix cfg, TCobranca cob) {
    if (cfg.CodigoBanco != kItau || cob.QR_IDLOCATION.empty() || cob.QR_LOCATION.empty())
        return {};
    TPixCDLoc cliente;
    cliente.Recebedor.setNome(cfg.RecebedorNome);
    cliente.Recebedor.setCidade(cfg.RecebedorCidade);
    cliente.Recebedor.setCEP(cfg.RecebedorCEP);
    const std::string txId = trimmed(cob.QR_TXID);
    return {cob.QR_IDLOCATION, cob.QR_LOCATION, cliente.GerarQRCodeDinamico(cob.QR_LOCATION, txId),
            cob.QR_TXID};
}

TDadosQrCode PixQrCodeDaCobranca(TConfiguracaoPix cfg, TCobranca cob) {
    if (cob.QR_TXID.empty() || cob.QR_LOCATION.empty())
        return {};
    SessaoItau s(cfg);
    if (!s.configurada)
        return {};
    // The ids are returned even when building the QR code throws. The code is then left empty,
    // which PixCriarCobrancaImediata takes as a reason to create a new charge.
    TDadosQrCode dados{cob.QR_IDLOCATION, cob.QR_LOCATION, {}, cob.QR_TXID};
    try {
        dados.QrCode = s.cliente.GerarQRCodeDinamico(cob.QR_LOCATION, cob.QR_TXID);
    } catch (const std::exception&) {
        dados.QrCode.clear();
    }
    return dados;
}

// Fills the request first, then reuses the stored transaction id while the bank reports that
// charge as active. Otherwise, including when the reused QR code comes back empty, it creates a
// new charge under a fresh id.
TDadosQrCode PixCriarCobrancaImediata(TConfiguracaoPix cfg, TCobranca cob) {
    SessaoItau s(cfg);
    if (!s.configurada)
        return {};
    TPixEndPointCob& ep = s.psp.epCob();
    ep.CobSolicitada = {};
    ep.CobSolicitada.chave = s.psp.ChavePIX();
    ep.CobSolicitada.expiracao = cob.TempoExpiracao;
    ep.CobSolicitada.solicitacaoPagador.clear();
    definirDevedor(cob, ep.CobSolicitada.devedor);
    ep.CobSolicitada.valorOriginal = cob.ValorOriginal.raw();
    ep.CobSolicitada.modalidadeAlteracao = cob.AlterarValor;

    TDadosQrCode dados;
    if (!cob.QR_TXID.empty() && ep.ConsultarCobranca(cob.QR_TXID) &&
        ep.CobCompleta.status == pixkit::StatusCobranca::ativa)
        dados = PixQrCodeDaCobranca(cfg, cob);
    if (dados.QrCode.empty()) {
        const std::string txId = newTxId();
        if (!ep.CriarCobranca(txId))
            return {};
        dados = dadosDaCriacao(s.cliente, ep.CobCompleta.pixCopiaECola, ep.CobCompleta.loc,
                               ep.CobCompleta.location, txId);
    }
    return dados;
}

TDadosQrCode PixCriarCobrancaVencimento(TConfiguracaoPix cfg, TCobranca cob) {
    SessaoItau s(cfg);
    if (!s.configurada)
        return {};
    TPixEndPointCobV& ep = s.psp.epCobV();
    pixkit::CobVSolicitada& pedido = ep.CobVSolicitada;
    pedido = {};
    pedido.chave = s.psp.ChavePIX();
    pedido.dataDeVencimento = dataIso(cob.Vencimento);
    pedido.validadeAposVencimento = cob.DiasPagarAposVenc;
    definirDevedor(cob, pedido.devedor);
    pedido.valorOriginal = cob.ValorOriginal.raw();
    pedido.multa = {cob.MultaModaliade, cob.MultaValorPerc.raw()};
    pedido.juros = {cob.JurosModaliade, cob.JurosValorPerc.raw()};
    pedido.desconto.modalidade = cob.DescontoModaliade;
    // Discount modes 1 and 2 are sent as one fixed-date entry on the due date; any other mode
    // sends the value or percentage alone.
    if (cob.DescontoModaliade == 1 || cob.DescontoModaliade == 2)
        pedido.desconto.descontoDataFixa.push_back({dataIso(cob.Vencimento), cob.DescontoValorPerc.raw()});
    else
        pedido.desconto.valorPerc = cob.DescontoValorPerc.raw();
    const std::string txId = newTxId();
    if (!ep.CriarCobranca(txId))
        return {};
    return dadosDaCriacao(s.cliente, ep.CobVCompleta.pixCopiaECola, ep.CobVCompleta.loc,
                          ep.CobVCompleta.location, txId);
}

bool PixCancelarCobrancaVencimento(TConfiguracaoPix cfg, TCobranca cob) {
    // With no stored transaction id there is nothing to cancel, which counts as success.
    if (cob.QR_TXID.empty())
        return true;
    SessaoItau s(cfg);
    if (!s.configurada)
        return false;
    TPixEndPointCobV& ep = s.psp.epCobV();
    ep.CobVRevisada = {};
    // Cancelling is a revision that sets the status to removed by the receiver.
    ep.CobVRevisada.status = pixkit::StatusCobranca::removidaPeloUsuarioRecebedor;
    return ep.RevisarCobranca(cob.QR_TXID);
}

bool PixConsultarCobranca(TConfiguracaoPix cfg, TCobranca cob, TDadosPagamento& pagamento,
                          pixkit::CobCompleta* cobranca) {
    // Reset first, so an empty transaction id returns true with no payment data.
    pagamento = {};
    if (cob.QR_TXID.empty())
        return true;
    SessaoItau s(cfg);
    if (!s.configurada)
        return false;
    TPixEndPointCob& ep = s.psp.epCob();
    const bool lida = ep.ConsultarCobranca(cob.QR_TXID);
    const pixkit::CobCompleta& c = ep.CobCompleta;
    pagamento.Status = c.status;
    pagamento.Retorno = c.json();
    // Status and JSON are copied whatever the read returned. Payment details come from the first
    // Pix of a concluded charge. The value is divided by 10000, so 1234500 becomes 123.45.
    if (c.status == pixkit::StatusCobranca::concluida && !c.pix.empty()) {
        pagamento.Valor = static_cast<double>(c.pix.front().valor) / 10000.0;
        pagamento.endToEndId = c.pix.front().endToEndId;
        pagamento.DataHora = dataHoraDe(c.pix.front().horario);
    }
    if (cobranca)
        *cobranca = c;
    return lida;
}

const boleto::TQrCodePIX& GerarLocationPix(boleto::TBolTitulo& titulo) {
    // When the stored location id is not blank, the QR code is rebuilt from it and the old IdTX is
    // kept if the rebuild yields none. Otherwise the stored IdTX is cleared and a new location is
    // created.
    if (!gerar(titulo))
        return semQrCode(titulo);
    boleto::TQrCodePIX& qr = titulo.QrCodePIX.edit();
    const boleto::TEmissaoQrCode& emissao = *titulo.EmissaoQrCode;
    qr.IdTX = emissao.IdTX;
    if (!trimmed(emissao.idLocation).empty()) {
        const TDadosQrCode dados = PixQrCodeDaLocation(configuracaoDe(emissao), cobrancaDe(emissao, true));
        const std::string idTx = qr.IdTX;
        copiar(dados, qr);
        qr.IdTX = trimmed(dados.IdTX).empty() ? idTx : dados.IdTX;
    } else {
        titulo.EmissaoQrCode.edit().IdTX.clear();
        copiar(
            PixCriarLocation(configuracaoDe(*titulo.EmissaoQrCode), cobrancaDe(*titulo.EmissaoQrCode, true)),
            qr);
    }
    return qr;
}

const boleto::TQrCodePIX& ConsultarLocation(boleto::TBolTitulo& titulo) {
    // Unlike the other title functions, a title without Pix is returned unchanged rather than
    // cleared.
    if (!gerar(titulo))
        return *titulo.QrCodePIX;
    boleto::TQrCodePIX& qr = titulo.QrCodePIX.edit();
    qr.QrCode.clear();
    try {
        // A location id of 0 or less leaves the QR code empty; a non-numeric id throws and lands
        // in the handler below.
        if (idNumerico(titulo.EmissaoQrCode->idLocation) > 0) {
            titulo.EmissaoQrCode.edit().IdTX.clear();
            copiar(PixConsultarLocation(configuracaoDe(*titulo.EmissaoQrCode),
                                        cobrancaDe(*titulo.EmissaoQrCode, false)),
                   qr);
        }
    } catch (const std::exception&) {
        // A location that cannot be read leaves the slip without a QR code.
    }
    return qr;
}

const boleto::TQrCodePIX& GerarCobrancaImediataPix(boleto::TBolTitulo& titulo) {
    if (!gerar(titulo))
        return semQrCode(titulo);
    boleto::TQrCodePIX& qr = titulo.QrCodePIX.edit();
    qr.QrCode.clear();
    const TCobranca cobranca =
        cobrancaDe(*titulo.EmissaoQrCode, true); // keeps the stored id: an active charge is reused
    titulo.EmissaoQrCode.edit().IdTX.clear();
    copiar(PixCriarCobrancaImediata(configuracaoDe(*titulo.EmissaoQrCode), cobranca), qr);
    return qr;
}

// An existing charge is cancelled before a new one is created. Both the result of the cancellation
// and any exception from it are ignored.
const boleto::TQrCodePIX& GerarCobrancaPix(boleto::TBolTitulo& titulo) {
    if (!gerar(titulo))
        return semQrCode(titulo);
    boleto::TQrCodePIX& qr = titulo.QrCodePIX.edit();
    const TConfiguracaoPix cfg = configuracaoDe(*titulo.EmissaoQrCode);
    if (!titulo.EmissaoQrCode->IdTX.empty()) {
        try {
            PixCancelarCobrancaVencimento(cfg, cobrancaDe(*titulo.EmissaoQrCode, false));
        } catch (const std::exception&) {
            // The old charge stays as the bank has it; the new one is created all the same.
        }
    }
    titulo.EmissaoQrCode.edit().IdTX.clear();
    copiar(PixCriarCobrancaVencimento(cfg, cobrancaDe(*titulo.EmissaoQrCode, false)), qr);
    return qr;
}

std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(boleto::TBolTitulo& titulo) {
    // The result is created up front, so it is returned even for titles without Pix or after a
    // failure.
    auto resultado = std::make_unique<TConsultaImediata>();
    if (!gerar(titulo))
        return resultado;
    boleto::TQrCodePIX& qr = titulo.QrCodePIX.edit();
    qr.QrCode.clear();
    try {
        if (idNumerico(titulo.EmissaoQrCode->idLocation) > 0) {
            titulo.EmissaoQrCode.edit().IdTX.clear();
            copiar(PixConsultarLocation(configuracaoDe(*titulo.EmissaoQrCode),
                                        cobrancaDe(*titulo.EmissaoQrCode, false)),
                   qr);
        }
        resultado->QrCodePIX = qr;
        // ConsultaJson receives the transaction id read from the location, not a JSON reply.
        resultado->ConsultaJson = qr.IdTX;
        if (!qr.IdTX.empty()) {
            // The location's transaction id is stored on the title before the payment is queried
            // with it.
            titulo.EmissaoQrCode.edit().IdTX = qr.IdTX;
            PixConsultarCobranca(configuracaoDe(*titulo.EmissaoQrCode),
                                 cobrancaDe(*titulo.EmissaoQrCode, false), resultado->DadosPagamento,
                                 &resultado->CobCompleta);
            resultado->RetornoJson = resultado->DadosPagamento.Retorno;
        }
    } catch (const std::exception&) {
        // The result keeps what was read before the failure.
    }
    return resultado;
}

} // namespace pix
