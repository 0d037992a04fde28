#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// Remittance records described position for position: each record layout is a table of fields (first
// position, width, kind, source), and one routine turns a table into a fixed-width record.

#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"

#include <span>
#include <string>
#include <string_view>

namespace boleto::cnab {

// What a record is written from: the batch, the title of a detail record (the batch's first title for
// headers and trailers), its index in the batch and the writer's bank.
struct ContextoRemessa {
    const TBolCobranca& cobranca;
    const TBolTitulo& titulo;
    int indice;
    std::string_view codigoBanco;
    std::string_view nomeBanco;
};

enum class TipoCampo {
    Constante, // fixed text of exactly the field's width
    Numero,    // right-aligned, zeros on the left; a value too long for the field is refused, never cut
    Texto,     // left-aligned, blanks on the right, cut to the width
    Valor,     // amount in whole cents, zeros on the left
    Data,      // ddmmyy (width 6) or ddmmyyyy (width 8); zeros when the date is not set
    Hora,      // hhmmss
    Formatado, // already formatted by its source to exactly the field's width
    Brancos,
    Zeros,
};

struct CampoRemessa {
    int posicao;
    int largura;
    TipoCampo tipo;
    std::string_view constante;
    std::string (*texto)(const ContextoRemessa&) = nullptr;
    Currency (*valor)(const ContextoRemessa&) = nullptr;
    DateTime (*data)(const ContextoRemessa&) = nullptr;
    std::string_view nome = {}; // a number field's name in the messages that refuse its value
    ConteudoCampo conteudo = ConteudoCampo::Digitos;
};

using FonteTexto = std::string (*)(const ContextoRemessa&);
using FonteValor = Currency (*)(const ContextoRemessa&);
using FonteData = DateTime (*)(const ContextoRemessa&);

constexpr CampoRemessa campoConstante(int posicao, std::string_view valor) {
    return {posicao, static_cast<int>(valor.size()), TipoCampo::Constante, valor};
}
constexpr CampoRemessa campoBrancos(int posicao, int largura) {
    return {posicao, largura, TipoCampo::Brancos, {}};
}
constexpr CampoRemessa campoZeros(int posicao, int largura) {
    return {posicao, largura, TipoCampo::Zeros, {}};
}
constexpr CampoRemessa campoNumero(int posicao, int largura, std::string_view nome, FonteTexto fonte,
                                   ConteudoCampo conteudo = ConteudoCampo::Digitos) {
    return {posicao, largura, TipoCampo::Numero, {}, fonte, nullptr, nullptr, nome, conteudo};
}
constexpr CampoRemessa campoTexto(int posicao, int largura, FonteTexto fonte) {
    return {posicao, largura, TipoCampo::Texto, {}, fonte};
}
constexpr CampoRemessa campoFormatado(int posicao, int largura, FonteTexto fonte) {
    return {posicao, largura, TipoCampo::Formatado, {}, fonte};
}
constexpr CampoRemessa campoValor(int posicao, int largura, FonteValor fonte) {
    return {posicao, largura, TipoCampo::Valor, {}, nullptr, fonte};
}
constexpr CampoRemessa campoData(int posicao, int largura, FonteData fonte) {
    return {posicao, largura, TipoCampo::Data, {}, nullptr, nullptr, fonte};
}
constexpr CampoRemessa campoHora(int posicao, FonteData fonte) {
    return {posicao, 6, TipoCampo::Hora, {}, nullptr, nullptr, fonte};
}

// The record of a layout whose fields must follow one another from position 1 to the record width.
// Throws boleto::Erro, naming the title, when an amount does not fit its field or is negative and when a
// number field's value does not fit its field or holds what the field cannot.
std::string montarRegistro(std::span<const CampoRemessa> layout, std::size_t largura,
                           const ContextoRemessa& ctx);

// The trailer of CNAB 400 remittances: "9", blanks and the record sequence number.
std::string trailerCnab400(const ContextoRemessa& ctx);

// The name the plug-in of a bank code answers.
std::string nomeDoBanco(std::string_view codigoBanco);

// An amount as whole cents in a field of the given width. Throws boleto::Erro naming the title when the
// amount is negative or needs more digits than the field has.
std::string valorEmCentavos(Currency valor, int largura, const TBolTitulo& titulo);

// A date as ddmmyy or ddmmyyyy by width; zeros when the date is not set.
std::string dataCompacta(const DateTime& data, int largura);

// Payer address as one text: street, number and complement separated by blanks.
std::string enderecoSacado(const TBolTitulo& titulo);

// The registration kind code of CNAB 400 records: "01" CPF, "02" CNPJ, "03" other.
std::string codigoInscricao400(TTipoInscricao tipo);

} // namespace boleto::cnab
