/*
 * Implements the payee setters, which normalize input before storing it, and the client component
 * TPixCDLoc: its two-way link with a provider, its log, and static and dynamic BR Codes built from
 * the payee. Both QR builders first collect every missing-field message, joined by CRLF, and raise
 * them together through lancar, which logs before throwing. A pixkit BrCodeError is rethrown as
 * EPixException the same way. The static overload without a key takes the key from the linked
 * provider, so a provider must be linked before calling it.
 */
#include "services/pix/pix_cd_loc.h"
#include "services/pix/trimmed_text.h"

#include "platform/pixkit/pix_key.h"
#include "services/pix/pix_exceptions.h"
#include "services/pix/pix_psp.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace pix {
namespace {

// Trimmed, cut to the size (in characters), then without accents: BR Code readers expect plain ASCII.
std::string cortadoSemAcentos(const std::string& texto, int tamanho) {
    // The text is cut before accents are removed. NFD then splits a letter such as "ã" into "a"
    // plus a non-spacing mark, and the loop drops the mark, so accents don't count against the
    // size.
    const QString cortado = QString::fromStdString(trimmed(texto)).left(tamanho);
    QString semAcentos;
    for (const QChar c : cortado.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            semAcentos += c;
    return semAcentos.toStdString();
}

// Valor carries four implied decimals, as the division by 10000 shows. 123450 gives "12" and
// fraction "3450", which is trimmed to "12.345". 100000 gives "10" and "0", padded to "0000" and
// cut back to two digits: "10.00". -5 gives "-0.0005". The result is used in log lines.
std::string valorComPonto(pixkit::Valor valor) {
    const auto absoluto = valor < 0 ? -valor : valor;
    std::string fracao = std::to_string(absoluto % 10000);
    fracao.insert(0, 4 - fracao.size(), '0');
    while (fracao.size() > 2 && fracao.back() == '0')
        fracao.pop_back();
    return (valor < 0 ? "-" : "") + std::to_string(absoluto / 10000) + "." + fracao;
}

// The 27 abbreviations (26 states plus DF) that setUF accepts.
constexpr std::array<const char*, 27> kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                              "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                              "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

} // namespace

void TPixRecebedor::setNome(const std::string& nome) {
    nome_ = cortadoSemAcentos(nome, 25);
}

void TPixRecebedor::setCidade(const std::string& cidade) {
    cidade_ = cortadoSemAcentos(cidade, 15);
}

void TPixRecebedor::setUF(const std::string& uf) {
    // The value is trimmed and upper-cased before the comparison, so " sp" becomes "SP". An
    // unchanged value returns early, and a blank one clears the field. An invalid value throws and
    // leaves the previous uf_ in place.
    std::string sigla = trimmed(uf);
    std::transform(sigla.begin(), sigla.end(), sigla.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (sigla == uf_)
        return;
    if (!sigla.empty() && std::find(kUFs.begin(), kUFs.end(), sigla) == kUFs.end())
        throw EPixException("UF inválida: " + uf +
                            ". Informe a sigla de um estado brasileiro, como SP ou RJ");
    uf_ = sigla;
}

void TPixRecebedor::setCEP(const std::string& cep) {
    // Keeps only the digits, so "01310-100" becomes "01310100". The length is not checked.
    std::string digitos;
    std::copy_if(cep.begin(), cep.end(), std::back_inserter(digitos),
                 [](unsigned char c) { return std::isdigit(c); });
    cep_ = digitos;
}

void TPixRecebedor::setCodCategoriaComerciante(int codigo) {
    // Zero means no category. Any other value must lie in 100..9999, and a rejected value leaves
    // the old one in place.
    if (codigo == categoria_)
        return;
    if (codigo != 0 && (codigo < 100 || codigo > 9999))
        throw EPixException("MCC fora da Faixa, 0100-9999");
    categoria_ = codigo;
}

TPixCDLoc::TPixCDLoc(std::string nome) : nome_(std::move(nome)) {}

TPixCDLoc::~TPixCDLoc() {
    // Unlinks the provider so that it does not keep a pointer to a destroyed client.
    if (psp_)
        psp_->esquecerPixCD();
}

void TPixCDLoc::setPSP(TPixCDPSP* psp) {
    if (psp == psp_)
        return;
    // The description is taken while the provider is still whole, because esquecerPSP uses it
    // later during the provider's destruction.
    descricaoPSP_ = psp ? std::string(psp->ClassName()) + ", Nome: " + psp->Name() : std::string("Nil");
    RegistrarLog("Atribuindo PSP: " + descricaoPSP_);
    TPixCDPSP* anterior = psp_;
    psp_ = psp;
    // Each side is told only when its link doesn't already point here. A call from the provider
    // back into setPSP with the same provider returns at the first check, because psp_ is already
    // set.
    if (anterior && anterior->PixCD() == this)
        anterior->setPixCD(nullptr);
    if (psp && psp->PixCD() != this)
        psp->setPixCD(this);
}

void TPixCDLoc::esquecerPSP() {
    // Clears the pointer without calling back into the provider, which is being destroyed.
    if (psp_)
        RegistrarLog("Removendo PSP: " + descricaoPSP_);
    psp_ = nullptr;
}

void TPixCDLoc::RegistrarLog(const std::string& linha, int nivel) {
    bool tratado = false;
    // The handler sees every line at any level. A line reaches the file only when the handler
    // leaves tratado false, its level is at most NivelLog and ArqLOG is set. With NivelLog 1, the
    // endpoints' level-2 lines reach the handler but not the file. The file is opened for
    // appending on each call.
    if (QuandoGravarLog)
        QuandoGravarLog(linha, tratado);
    if (tratado || NivelLog < nivel || ArqLOG.empty())
        return;
    std::ofstream arquivo(ArqLOG, std::ios::app | std::ios::binary);
    arquivo << QDateTime::currentDateTime().toString("dd/MM/yy hh:mm:ss:zzz").toStdString() << " - " << linha
            << "\n";
}

pixkit::Recebedor TPixCDLoc::recebedorBrCode() const {
    return {Recebedor.Nome(), Recebedor.Cidade(), Recebedor.CEP(), Recebedor.CodCategoriaComerciante()};
}

void TPixCDLoc::exigirRecebedor(std::string& mensagens) const {
    // Appends to messages already collected, separated by CRLF, so callers can add their own and
    // throw once.
    const auto acrescentar = [&](const char* m) {
        mensagens += (mensagens.empty() ? "" : "\r\n") + std::string(m);
    };
    if (Recebedor.Nome().empty())
        acrescentar("Nome do Recebedor não informado");
    if (Recebedor.Cidade().empty())
        acrescentar("Cidade do Recebedor não informada");
}

std::string TPixCDLoc::GerarQRCodeEstatico(const std::string& infoAdicional, const std::string& TxId,
                                           pixkit::Valor Valor) {
    if (!psp_)
        lancar<EPixException>("Componente PSP não atribuido");
    return GerarQRCodeEstatico(psp_->ChavePIX(), infoAdicional, TxId, Valor);
}

std::string TPixCDLoc::GerarQRCodeEstatico(const std::string& ChavePix, const std::string& infoAdicional,
                                           const std::string& TxId, pixkit::Valor Valor) {
    RegistrarLog("GerarQRCodeEstatico( " + valorComPonto(Valor) + ", " + ChavePix + ", " + infoAdicional +
                 ", " + TxId + " )");
    std::string mensagens;
    exigirRecebedor(mensagens);
    // The key is trimmed and its type must be detected; each failure adds its own message to the
    // payee messages.
    const std::string chave = trimmed(ChavePix);
    if (chave.empty())
        mensagens += (mensagens.empty() ? "" : "\r\n") + std::string("Chave Pix não informada");
    else if (pixkit::detectarTipoChave(chave) == pixkit::TipoChave::nenhum)
        mensagens += (mensagens.empty() ? "" : "\r\n") + std::string("Chave Pix inválida");
    if (!mensagens.empty())
        lancar<EPixException>(mensagens);
    try {
        const std::string texto =
            pixkit::gerarBrCode(pixkit::BrCodeEstatico{recebedorBrCode(), chave, infoAdicional, TxId, Valor});
        RegistrarLog("   " + texto);
        return texto;
    } catch (const pixkit::BrCodeError& e) {
        lancar<EPixException>(e.what());
    }
}

std::string TPixCDLoc::GerarQRCodeDinamico(const std::string& Location, const std::string& TxID,
                                           pixkit::Valor Valor) {
    // TxID and Valor appear in the log only when given. A dynamic code needs no key, only the
    // payee and the provider's location.
    RegistrarLog("GerarQRCodeDinamico( " + Location + (TxID.empty() ? "" : ", " + TxID) +
                 (Valor > 0 ? ", " + valorComPonto(Valor) : "") + " )");
    std::string mensagens;
    exigirRecebedor(mensagens);
    if (!mensagens.empty())
        lancar<EPixException>(mensagens);
    try {
        const std::string texto =
            pixkit::gerarBrCode(pixkit::BrCodeDinamico{recebedorBrCode(), Location, TxID, Valor});
        RegistrarLog("   " + texto);
        return texto;
    } catch (const pixkit::BrCodeError& e) {
        lancar<EPixException>(e.what());
    }
}

} // namespace pix
