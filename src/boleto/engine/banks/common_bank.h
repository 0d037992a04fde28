#pragma once

// Internal to the bank rules; callers reach a bank through BancoRegistry (bank_plugin.h).
//
// The base of the bank plug-ins: a fixed name and the common printed texts, which a bank adjusts through
// the hooks below.

#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/banks/bank_fields.h"

#include <string>

namespace boleto::banks {

class BancoComum : public BancoPlugin, protected CamposDoBanco {
public:
    BancoComum(std::string codigo, std::string nome)
        : BancoPlugin(std::move(codigo)), CamposDoBanco(BancoPlugin::codigo()), nome_(std::move(nome)) {}
    BancoComum(const BancoComum&) = delete;
    BancoComum& operator=(const BancoComum&) = delete;

    std::string GetNomeBanco() const override { return nome_; }

    // Agency-digit/beneficiary code-digit, nosso número-check digit, wallet, "DM", the account's bank use.
    std::optional<TTextosBoleto> FormatarBoleto(const TBolTitulo& titulo) const override;

protected:
    virtual bool imprimeDigitoNossoNumero(const TBolTitulo&) const { return true; }
    virtual std::string textoCarteira(const TBolTitulo& titulo) const;
    virtual std::string especieDocumento() const { return "DM"; }
    virtual std::string usoBanco(const TBolTitulo& titulo) const;

private:
    std::string nome_;
};

// Registers the plug-in class "TBolBanco" + code of a bank built by its default constructor.
template <typename Banco> void registrarBanco(const std::string& codigo) {
    BancoRegistry::registrar(BancoRegistry::nomeClasse(codigo), [] { return std::make_unique<Banco>(); });
}

} // namespace boleto::banks
