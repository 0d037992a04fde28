#include "boleto/engine/banks/common_bank.h"

#include "boleto/engine/formatting.h"

namespace boleto::banks {

namespace {

std::string comDigito(const std::string& valor, const std::string& digito) {
    const std::string d = trim(digito);
    return d.empty() ? valor : valor + "-" + d;
}

} // namespace

std::optional<TTextosBoleto> BancoComum::FormatarBoleto(const TBolTitulo& titulo) const {
    const TBolContaBancaria& conta = titulo.Cedente.ContaBancaria;
    TTextosBoleto textos;
    textos.AAgenciaCodigoCedente =
        comDigito(numero(conta.CodigoAgencia, 4), conta.DigitoAgencia) + "/" +
        comDigito(trim(titulo.Cedente.CodigoCedente), titulo.Cedente.DigitoCodigoCedente);
    textos.ANossoNumero = trim(titulo.NossoNumero);
    if (imprimeDigitoNossoNumero(titulo))
        textos.ANossoNumero += "-" + CalcularDigitoNossoNumero(titulo);
    textos.ACarteira = textoCarteira(titulo);
    textos.AEspecieDocumento = especieDocumento();
    textos.AUsoBanco = usoBanco(titulo);
    return textos;
}

std::string BancoComum::textoCarteira(const TBolTitulo& titulo) const {
    return trim(titulo.Carteira);
}

std::string BancoComum::usoBanco(const TBolTitulo& titulo) const {
    return trim(titulo.Cedente.ContaBancaria.UsoBanco);
}

} // namespace boleto::banks
