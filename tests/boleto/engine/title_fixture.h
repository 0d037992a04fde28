#pragma once

// The title the bank tests share: every field that a bank rule reads holds a distinct value.

#include "boleto/engine/model.h"

#include <string>

namespace boleto::test {

inline TBolTitulo sampleTitle(const std::string& codigoBanco) {
    TBolTitulo t;
    TBolContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(codigoBanco);
    conta.CodigoAgencia = "1234";
    conta.DigitoAgencia = "5";
    conta.PostoAgencia = "07";
    conta.NumeroConta = "12345";
    conta.DigitoConta = "6";
    conta.CodigoAgenciaCorrespondente = "42";
    conta.TipoContrato = "01";
    conta.NumeroContrato = "7654321";
    conta.DigitoContrato = "3";
    t.Cedente.CodigoCedente = "7654321";
    t.Cedente.DigitoCodigoCedente = "8";
    t.Cedente.CodigoConvenio = "123456";
    t.Cedente.CodigoEmpresaBanco = "87654321";
    t.Cedente.Nome = "Comércio de Peças Varno Ltda";
    t.Cedente.RazaoSocial = "COMÉRCIO DE PEÇAS VARNO LTDA";
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "11222333000181";
    t.Carteira = "09";
    t.NossoNumero = "12345678";
    t.Parcela = "1";
    t.DataJuliana = "0626";
    t.NumeroDocumento = "NF-4471";
    t.DataDocumento = DateTime::fromDate(2026, 2, 20);
    t.DataVencimento = DateTime::fromDate(2026, 3, 10);
    t.ValorDocumento = Currency::fromCents(123456);
    t.Sacado.Nome = "Maria da Conceição Souza";
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.Sacado.Endereco = {"Rua das Acácias", "145", "Apto 32", "Jardim Paulista",
                         "São Paulo",       "",    "SP",      "01415002"};
    return t;
}

// The example title with the fields that a bank takes narrower than the example holds shortened to fit: such
// a bank refuses longer values rather than cutting them.
inline TBolTitulo titleOfBank(const std::string& codigoBanco) {
    TBolTitulo t = sampleTitle(codigoBanco);
    if (codigoBanco == "004" || codigoBanco == "453" || codigoBanco == "756")
        t.NossoNumero = "2345678";
    if (codigoBanco == "104" || codigoBanco == "756")
        t.Cedente.CodigoCedente = "654321";
    if (codigoBanco == "748")
        t.Cedente.CodigoCedente = "54321";
    if (codigoBanco == "453")
        t.Cedente.ContaBancaria.CodigoAgencia = "234";
    return t;
}

} // namespace boleto::test
