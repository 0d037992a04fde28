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
struct RemittanceContext {
    const TBolCobranca& cobranca;
    const TBolTitulo& titulo;
    int indice;
    std::string_view codigoBanco;
    std::string_view nomeBanco;
};

enum class FieldKind {
    Constant,  // fixed text of exactly the field's width
    Number,    // right-aligned, zeros on the left; a value too long for the field is refused, never cut
    Text,      // left-aligned, blanks on the right, cut to the width
    Amount,    // amount in whole cents, zeros on the left
    Date,      // ddmmyy (width 6) or ddmmyyyy (width 8); zeros when the date is not set
    Time,      // hhmmss
    Formatted, // already formatted by its source to exactly the field's width
    Blanks,
    Zeros,
};

struct RemittanceField {
    int posicao;
    int largura;
    FieldKind tipo;
    std::string_view constante;
    std::string (*texto)(const RemittanceContext&) = nullptr;
    Currency (*valor)(const RemittanceContext&) = nullptr;
    DateTime (*data)(const RemittanceContext&) = nullptr;
    std::string_view nome = {}; // a number field's name in the messages that refuse its value
    FieldContent conteudo = FieldContent::Digits;
};

using TextSource = std::string (*)(const RemittanceContext&);
using AmountSource = Currency (*)(const RemittanceContext&);
using DateSource = DateTime (*)(const RemittanceContext&);

constexpr RemittanceField constantField(int posicao, std::string_view valor) {
    return {posicao, static_cast<int>(valor.size()), FieldKind::Constant, valor};
}
constexpr RemittanceField blankField(int posicao, int largura) {
    return {posicao, largura, FieldKind::Blanks, {}};
}
constexpr RemittanceField zeroField(int posicao, int largura) {
    return {posicao, largura, FieldKind::Zeros, {}};
}
constexpr RemittanceField numberField(int posicao, int largura, std::string_view nome, TextSource fonte,
                                      FieldContent conteudo = FieldContent::Digits) {
    return {posicao, largura, FieldKind::Number, {}, fonte, nullptr, nullptr, nome, conteudo};
}
constexpr RemittanceField textField(int posicao, int largura, TextSource fonte) {
    return {posicao, largura, FieldKind::Text, {}, fonte};
}
constexpr RemittanceField formattedField(int posicao, int largura, TextSource fonte) {
    return {posicao, largura, FieldKind::Formatted, {}, fonte};
}
constexpr RemittanceField amountField(int posicao, int largura, AmountSource fonte) {
    return {posicao, largura, FieldKind::Amount, {}, nullptr, fonte};
}
constexpr RemittanceField dateField(int posicao, int largura, DateSource fonte) {
    return {posicao, largura, FieldKind::Date, {}, nullptr, nullptr, fonte};
}
constexpr RemittanceField timeField(int posicao, DateSource fonte) {
    return {posicao, 6, FieldKind::Time, {}, nullptr, nullptr, fonte};
}

// The record of a layout whose fields must follow one another from position 1 to the record width.
// Throws boleto::Error, naming the title, when an amount does not fit its field or is negative and when a
// number field's value does not fit its field or holds what the field cannot.
std::string buildRecord(std::span<const RemittanceField> layout, std::size_t largura,
                        const RemittanceContext& ctx);

// The trailer of CNAB 400 remittances: "9", blanks and the record sequence number.
std::string cnab400Trailer(const RemittanceContext& ctx);

// The name the plug-in of a bank code answers.
std::string bankNameOf(std::string_view codigoBanco);

// An amount as whole cents in a field of the given width. Throws boleto::Error naming the title when the
// amount is negative or needs more digits than the field has.
std::string amountInCents(Currency valor, int largura, const TBolTitulo& titulo);

// A date as ddmmyy or ddmmyyyy by width; zeros when the date is not set.
std::string compactDate(const DateTime& data, int largura);

// Payer address as one text: street, number and complement separated by blanks.
std::string payerAddress(const TBolTitulo& titulo);

// The registration kind code of CNAB 400 records: "01" CPF, "02" CNPJ, "03" other.
std::string registrationKind400(TTipoInscricao tipo);

} // namespace boleto::cnab
