#pragma once

// Internal to the bank rules; callers reach a bank through BankRegistry (bank_plugin.h).
//
// The base of the bank plug-ins: a fixed name and the common printed texts, which a bank adjusts through
// the hooks below.

#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/banks/bank_fields.h"

#include <string>

namespace boleto::banks {

class CommonBank : public BankPlugin, protected BankFields {
public:
    CommonBank(std::string codigo, std::string nome)
        : BankPlugin(std::move(codigo)), BankFields(BankPlugin::code()), m_name(std::move(nome)) {}
    CommonBank(const CommonBank&) = delete;
    CommonBank& operator=(const CommonBank&) = delete;

    std::string GetNomeBanco() const override { return m_name; }

    // Agency-digit/beneficiary code-digit, nosso número-check digit, wallet, "DM", the account's bank use.
    std::optional<TTextosBoleto> FormatarBoleto(const TBolTitulo& titulo) const override;

protected:
    virtual bool printsNossoNumeroDigit(const TBolTitulo&) const { return true; }
    virtual std::string walletText(const TBolTitulo& titulo) const;
    virtual std::string documentKind() const { return "DM"; }
    virtual std::string bankUse(const TBolTitulo& titulo) const;

private:
    std::string m_name;
};

// Registers the plug-in class "TBolBanco" + code of a bank built by its default constructor.
template <typename Banco> void registerBank(const std::string& codigo) {
    BankRegistry::add(BankRegistry::className(codigo), [] { return std::make_unique<Banco>(); });
}

} // namespace boleto::banks
