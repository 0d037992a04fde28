/*
 * Builds the printed texts shared by the bank plug-ins: agency and beneficiary code, each with its
 * check digit when one is set, the nosso número with its computed digit, the wallet, the document
 * kind and the bank-use field. Each piece except the agency and beneficiary line comes from a
 * virtual hook, so a bank can override it.
 */
#include "boleto/engine/banks/common_bank.h"

#include "boleto/engine/formatting.h"

namespace boleto::banks {

namespace {

std::string withCheckDigit(const std::string& valor, const std::string& digito) {
    // A blank digit leaves the value bare. Value "0012" with digit " 3 " gives "0012-3"; with
    // digit " " it stays "0012".
    const std::string d = trim(digito);
    return d.empty() ? valor : valor + "-" + d;
}

} // namespace

std::optional<TTextosBoleto> CommonBank::FormatarBoleto(const TBolTitulo& titulo) const {
    const TBolContaBancaria& conta = titulo.Cedente.ContaBancaria;
    TTextosBoleto textos;
    textos.AAgenciaCodigoCedente =
        withCheckDigit(zeroPadded(conta.CodigoAgencia, 4), conta.DigitoAgencia) + "/" +
        withCheckDigit(trim(titulo.Cedente.CodigoCedente), titulo.Cedente.DigitoCodigoCedente);
    textos.ANossoNumero = trim(titulo.NossoNumero);
    // CalcularDigitoNossoNumero is only consulted when the hook allows it, and by default it does.
    if (printsNossoNumeroDigit(titulo))
        textos.ANossoNumero += "-" + CalcularDigitoNossoNumero(titulo);
    textos.ACarteira = walletText(titulo);
    textos.AEspecieDocumento = documentKind();
    textos.AUsoBanco = bankUse(titulo);
    return textos;
}

std::string CommonBank::walletText(const TBolTitulo& titulo) const {
    return trim(titulo.Carteira);
}

std::string CommonBank::bankUse(const TBolTitulo& titulo) const {
    return trim(titulo.Cedente.ContaBancaria.UsoBanco);
}

} // namespace boleto::banks
