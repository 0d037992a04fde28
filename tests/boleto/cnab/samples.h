/*
 * Shared test helpers. One call registers banks and codecs before use, sampleTitle and sampleBatch
 * build titles and batches from fixed values, and recordWith lays texts into a blank record at
 * 1-based positions.
 */
#pragma once

// Titles, batches and record helpers shared by the remittance, return and listing tests.

#include "boleto/cnab/codecs.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace boleto::cnab::test {

inline void registerBanksAndCodecs() {
    registerBanks();
    registerCodecs();
}

// Positions primeira .. primeira + largura - 1 (from 1) of a record.
inline std::string pos(std::string_view registro, std::size_t primeira, std::size_t largura) {
    // substr throws out_of_range when primeira lies past the end; primeira 0 wraps around and
    // throws too. A width running past the end is cut short.
    return std::string(registro.substr(primeira - 1, largura));
}

// numero keeps the titles of a batch apart: 3 gives SeuNumero "SN3", NossoNumero "10003" and
// NumeroDocumento "DOC3".
inline TBolTitulo sampleTitle(std::string_view codigoBanco, int numero = 1) {
    TBolTitulo t;
    TBolCedente& cedente = t.Cedente;
    cedente.TipoInscricao = tiPessoaJuridica;
    cedente.NumeroCPFCGC = "12345678000195";
    cedente.Nome = "Indústria Açúcar Estrela Ltda";
    cedente.CodigoCedente = "123456";
    cedente.DigitoCodigoCedente = "7";
    cedente.ContaBancaria.Banco.SetCodigo(codigoBanco);
    cedente.ContaBancaria.CodigoAgencia = "1234";
    cedente.ContaBancaria.DigitoAgencia = "5";
    cedente.ContaBancaria.NumeroConta = "67890";
    cedente.ContaBancaria.DigitoConta = "1";

    TBolPessoa& sacado = t.Sacado;
    sacado.TipoInscricao = tiPessoaFisica;
    sacado.NumeroCPFCGC = "12345678909";
    sacado.Nome = "José da Conceição";
    sacado.Endereco = {"Rua das Flores", "100", "Apto 12", "Centro", "São Paulo", "", "SP", "01310100"};

    t.SeuNumero = "SN" + std::to_string(numero);
    t.NossoNumero = std::to_string(10000 + numero);
    t.NumeroDocumento = "DOC" + std::to_string(numero);
    t.Carteira = codigoBanco == "104" ? "14" : "109"; // bank 104 writes wallets of two digits
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataDocumento = DateTime::fromDate(2025, 3, 1);
    t.DataVencimento = DateTime::fromDate(2025, 3, 31);
    t.ValorDocumento = Currency::fromCents(123456);
    return t;
}

// Titles are numbered from 1 to quantidade, and a quantity of 0 or less gives an empty batch.
inline TBolCobranca sampleBatch(std::string_view codigoBanco, int quantidade) {
    TBolCobranca cobranca;
    cobranca.NumeroArquivo = 27;
    cobranca.DataArquivo = DateTime::fromDateTime(2025, 3, 5, 14, 30, 15);
    for (int i = 1; i <= quantidade; ++i)
        cobranca.Titulos.push_back(sampleTitle(codigoBanco, i));
    return cobranca;
}

// A record of the given width filled with blanks, then with the given texts at their positions.
struct Piece {
    std::size_t posicao;
    std::string texto;
};

// Pieces are applied in order, so where two overlap the later one wins, column by column.
inline std::string recordWith(std::size_t largura, std::initializer_list<Piece> trechos) {
    std::string linha(largura, ' ');
    for (const Piece& t : trechos)
        linha.replace(t.posicao - 1, t.texto.size(), t.texto);
    return linha;
}

} // namespace boleto::cnab::test
