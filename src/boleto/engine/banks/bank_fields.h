#pragma once

// The title fields that enter the banks' rules, each formatted as a number field of the given width
// (right-aligned, zeros on the left).

#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"

#include <string>

namespace boleto::banks {

inline const TBolContaBancaria& conta(const TBolTitulo& t) {
    return t.Cedente.ContaBancaria;
}

inline std::string Ag(const TBolTitulo& t, std::size_t n) {
    return numero(conta(t).CodigoAgencia, n);
}
inline std::string DAg(const TBolTitulo& t, std::size_t n) {
    return numero(conta(t).DigitoAgencia, n);
}
inline std::string Posto(const TBolTitulo& t, std::size_t n) {
    return numero(conta(t).PostoAgencia, n);
}
inline std::string Conta(const TBolTitulo& t, std::size_t n) {
    return numero(conta(t).NumeroConta, n);
}
inline std::string DConta(const TBolTitulo& t, std::size_t n) {
    return numero(conta(t).DigitoConta, n);
}
inline std::string Ced(const TBolTitulo& t, std::size_t n) {
    return numero(t.Cedente.CodigoCedente, n);
}
inline std::string DCed(const TBolTitulo& t, std::size_t n) {
    return numero(t.Cedente.DigitoCodigoCedente, n);
}
inline std::string Conv(const TBolTitulo& t, std::size_t n) {
    return numero(t.Cedente.CodigoConvenio, n);
}
inline std::string Emp(const TBolTitulo& t, std::size_t n) {
    return numero(t.Cedente.CodigoEmpresaBanco, n);
}
inline std::string Cart(const TBolTitulo& t, std::size_t n) {
    return numero(t.Carteira, n);
}
inline std::string NN(const TBolTitulo& t, std::size_t n) {
    return numero(t.NossoNumero, n);
}

inline std::string digito(int d) {
    return std::string(1, static_cast<char>('0' + d));
}

} // namespace boleto::banks
