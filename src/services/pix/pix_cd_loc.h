#pragma once

// TPixCDLoc: the Pix client component. Holds the payee printed into QR codes, the connection settings
// used by its provider (TPixCDPSP), the environment and the log; builds static and dynamic BR Codes.
//
// The client and its provider know each other: setting either side's link sets the other, and when one
// is destroyed the other forgets it. Neither owns the other.

#include "platform/pixkit/br_code.h"

#include <functional>
#include <string>

namespace pix {

class TPixCDPSP;

enum TPixAmbiente { ambTeste, ambProducao, ambPreProducao };

// The payee. Setters trim; name and city are cut to their BR Code sizes and lose their accents.
class TPixRecebedor {
public:
    const std::string& Nome() const { return nome_; }
    const std::string& Cidade() const { return cidade_; }
    const std::string& UF() const { return uf_; }
    const std::string& CEP() const { return cep_; }
    int CodCategoriaComerciante() const { return categoria_; }

    void setNome(const std::string& nome);       // at most 25 characters
    void setCidade(const std::string& cidade);   // at most 15 characters
    void setUF(const std::string& uf);           // a Brazilian state or blank; throws EPixException otherwise
    void setCEP(const std::string& cep);         // keeps the digits
    void setCodCategoriaComerciante(int codigo); // 0 or 100..9999; throws EPixException otherwise

private:
    std::string nome_;
    std::string cidade_;
    std::string uf_;
    std::string cep_;
    int categoria_ = 0;
};

struct TPixDadosAutomacao {
    std::string NomeSoftwareHouse;
    std::string CNPJSoftwareHouse;
    std::string NomeAplicacao;
    std::string VersaoAplicacao;
};

struct TPixProxy {
    std::string Host;
    std::string Port;
    std::string User;
    std::string Pass;
};

class TPixCDLoc {
public:
    // The application may take over a log line by setting tratado.
    using TQuandoGravarLog = std::function<void(const std::string& linha, bool& tratado)>;

    explicit TPixCDLoc(std::string nome = "PixCDLoc");
    ~TPixCDLoc();
    TPixCDLoc(const TPixCDLoc&) = delete;
    TPixCDLoc& operator=(const TPixCDLoc&) = delete;

    const std::string& Name() const { return nome_; }

    TPixRecebedor Recebedor;
    TPixDadosAutomacao DadosAutomacao;
    TPixProxy Proxy;
    int TimeOut = 90000; // milliseconds, for connecting and for each wait of an answer
    TPixAmbiente Ambiente = ambTeste;
    // Authorities that vouch for the provider's server certificate (PEM file); empty: the system's.
    std::string ArqCertificadosCA;
    std::string ArqLOG; // empty: no log file
    int NivelLog = 1;   // highest detail level written
    TQuandoGravarLog QuandoGravarLog;

    TPixCDPSP* PSP() const { return psp_; }
    void setPSP(TPixCDPSP* psp);

    // Static code with the provider's key; throws EPixException when no provider is linked.
    std::string GerarQRCodeEstatico(const std::string& infoAdicional = "", const std::string& TxId = "",
                                    pixkit::Valor Valor = 0);
    std::string GerarQRCodeEstatico(const std::string& ChavePix, const std::string& infoAdicional,
                                    const std::string& TxId, pixkit::Valor Valor);
    std::string GerarQRCodeDinamico(const std::string& Location, const std::string& TxID = "",
                                    pixkit::Valor Valor = 0);

    void RegistrarLog(const std::string& linha, int nivel = 1);

    // Logs the exception at level 1 (class name, ": ", message) and throws it.
    template <typename E> [[noreturn]] void lancar(const std::string& mensagem) {
        E erro(mensagem);
        RegistrarLog(std::string(erro.className()) + ": " + mensagem, 1);
        throw erro;
    }

private:
    friend class TPixCDPSP;
    void esquecerPSP(); // the provider is being destroyed

    pixkit::Recebedor recebedorBrCode() const;
    void exigirRecebedor(std::string& mensagens) const;

    std::string nome_;
    TPixCDPSP* psp_ = nullptr;
    std::string descricaoPSP_; // "class, Nome: name", taken when linked: a provider being destroyed has lost
                               // its class
};

} // namespace pix
