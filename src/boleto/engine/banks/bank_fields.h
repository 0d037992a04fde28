#pragma once

// Internal to the bank rules; callers reach a bank through BancoRegistry (bank_plugin.h).
//
// The title fields that enter the banks' rules, each written as a number field of the given width
// (right-aligned, zeros on the left). A field is refused, never cut: a value with anything but digits, or
// with more digits than the width, raises boleto::Erro naming the field, the bank and the width, so that no
// two titles share one bar code.

#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"

#include <string>
#include <string_view>

namespace boleto::banks {

inline const TBolContaBancaria& conta(const TBolTitulo& t) {
    return t.Cedente.ContaBancaria;
}

inline std::string digito(int d) {
    return std::string(1, static_cast<char>('0' + d));
}

// The fields of one bank's titles; the bank's code names the bank in the messages.
class CamposDoBanco {
public:
    explicit CamposDoBanco(std::string_view codigoBanco) : banco_(codigoBanco) {}

    std::string Ag(const TBolTitulo& t, std::size_t n) const {
        return campo(conta(t).CodigoAgencia, n, "Agência");
    }
    std::string DAg(const TBolTitulo& t, std::size_t n) const {
        return campo(conta(t).DigitoAgencia, n, "Dígito da agência");
    }
    std::string Posto(const TBolTitulo& t, std::size_t n) const {
        return campo(conta(t).PostoAgencia, n, "Posto da agência");
    }
    std::string Conta(const TBolTitulo& t, std::size_t n) const {
        return campo(conta(t).NumeroConta, n, "Conta");
    }
    std::string DConta(const TBolTitulo& t, std::size_t n) const {
        return campo(conta(t).DigitoConta, n, "Dígito da conta");
    }
    std::string Ced(const TBolTitulo& t, std::size_t n) const {
        return campo(t.Cedente.CodigoCedente, n, "Código do cedente");
    }
    std::string DCed(const TBolTitulo& t, std::size_t n) const {
        return campo(t.Cedente.DigitoCodigoCedente, n, "Dígito do código do cedente");
    }
    std::string Conv(const TBolTitulo& t, std::size_t n) const {
        return campo(t.Cedente.CodigoConvenio, n, "Convênio");
    }
    std::string Emp(const TBolTitulo& t, std::size_t n) const {
        return campo(t.Cedente.CodigoEmpresaBanco, n, "Código da empresa no banco");
    }
    std::string Cart(const TBolTitulo& t, std::size_t n) const { return campo(t.Carteira, n, "Carteira"); }
    std::string NN(const TBolTitulo& t, std::size_t n) const {
        return campo(t.NossoNumero, n, "Nosso número");
    }

    // Any other value that enters the bank's rules as a number of n digits.
    std::string campo(std::string_view valor, std::size_t n, std::string_view nome) const {
        return numeroConferido(valor, n, nome, banco_);
    }

private:
    std::string_view banco_;
};

} // namespace boleto::banks
