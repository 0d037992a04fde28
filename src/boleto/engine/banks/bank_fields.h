#pragma once

// Internal to the bank rules; callers reach a bank through BankRegistry (bank_plugin.h).
//
// The title fields that enter the banks' rules, each written as a number field of the given width
// (right-aligned, zeros on the left). A field is refused, never cut: a value with anything but digits, or
// with more digits than the width, raises boleto::Error naming the field, the bank and the width, so that no
// two titles share one bar code.

#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"

#include <string>
#include <string_view>

namespace boleto::banks {

inline const TBolContaBancaria& accountOf(const TBolTitulo& t) {
    return t.Cedente.ContaBancaria;
}

inline std::string checkDigitText(int d) {
    return std::string(1, static_cast<char>('0' + d));
}

// The fields of one bank's titles; the bank's code names the bank in the messages.
class BankFields {
public:
    explicit BankFields(std::string_view codigoBanco) : m_bank(codigoBanco) {}

    std::string Ag(const TBolTitulo& t, std::size_t n) const {
        return field(accountOf(t).CodigoAgencia, n, "Agência");
    }
    std::string DAg(const TBolTitulo& t, std::size_t n) const {
        return field(accountOf(t).DigitoAgencia, n, "Dígito da agência");
    }
    std::string Posto(const TBolTitulo& t, std::size_t n) const {
        return field(accountOf(t).PostoAgencia, n, "Posto da agência");
    }
    std::string Conta(const TBolTitulo& t, std::size_t n) const {
        return field(accountOf(t).NumeroConta, n, "Conta");
    }
    std::string DConta(const TBolTitulo& t, std::size_t n) const {
        return field(accountOf(t).DigitoConta, n, "Dígito da conta");
    }
    std::string Ced(const TBolTitulo& t, std::size_t n) const {
        return field(t.Cedente.CodigoCedente, n, "Código do cedente");
    }
    std::string DCed(const TBolTitulo& t, std::size_t n) const {
        return field(t.Cedente.DigitoCodigoCedente, n, "Dígito do código do cedente");
    }
    std::string Conv(const TBolTitulo& t, std::size_t n) const {
        return field(t.Cedente.CodigoConvenio, n, "Convênio");
    }
    std::string Emp(const TBolTitulo& t, std::size_t n) const {
        return field(t.Cedente.CodigoEmpresaBanco, n, "Código da empresa no banco");
    }
    std::string Cart(const TBolTitulo& t, std::size_t n) const { return field(t.Carteira, n, "Carteira"); }
    std::string NN(const TBolTitulo& t, std::size_t n) const {
        return field(t.NossoNumero, n, "Nosso número");
    }

    // Any other value that enters the bank's rules as a number of n digits.
    std::string field(std::string_view valor, std::size_t n, std::string_view nome) const {
        return checkedNumber(valor, n, nome, m_bank);
    }

private:
    std::string_view m_bank;
};

} // namespace boleto::banks
