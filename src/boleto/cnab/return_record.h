#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// Return records described position for position: each layout is a table of fields (first position,
// width, what the field fills), read from a record of a known line.

#include "boleto/engine/model.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace boleto::cnab {

// A field cut from a record, with the line and position it came from so that a value that does not
// convert is reported where it stands.
class RecordSlice {
public:
    RecordSlice(std::string_view bruto, int linha, int posicao)
        : m_raw(bruto), m_line(linha), m_position(posicao) {}

    std::string_view raw() const { return m_raw; }
    // The characters as text (the file's single-byte characters read as Latin-1).
    std::string text() const;
    std::string trimmed() const;
    // Digits with two implied decimals.
    Currency amount() const;
    // The trimmed digits as a whole number.
    int integer() const;
    // ddmmyy (a year above 69 is 19xx, any other 20xx) or ddmmyyyy, by width; all zeros or all blanks
    // mean no date.
    DateTime date() const;

private:
    [[noreturn]] void refuse(std::string_view oQueSeEsperava) const;

    std::string_view m_raw;
    int m_line;
    int m_position;
};

// What a return record fills: the batch (header records) and the working title.
struct ReturnContext {
    TBolCobranca& cobranca;
    TBolTitulo& titulo;
};

struct ReturnField {
    int posicao;
    int largura;
    void (*fill)(ReturnContext&, const RecordSlice&);
};

// Fills from every field of the layout. The record must be long enough for the layout's last field.
void readRecord(std::span<const ReturnField> layout, std::string_view registro, int linha,
                ReturnContext& ctx);

// Refuses, naming the line, a record whose length is not the layout's.
void requireLength(std::string_view registro, std::size_t largura, int linha);

// Positions primeira to primeira + largura - 1 (from 1) of a record, or fewer characters when the record
// ends before them.
std::string_view positions(std::string_view registro, std::size_t primeira, std::size_t largura);

// Reads a CNAB 400 return after its header: each detail record (type 1) fills the working title and adds a
// copy of it to the batch; records of other types are passed by. The file must end with its trailer (type
// 9, blank lines after it aside): without it, or with a trailer whose count disagrees, the titles read stay
// in the batch and cnab::FileError names the line.
void readCnab400Details(std::span<const ReturnField> detalhe, const std::vector<std::string>& linhas,
                        ReturnContext& ctx);

// Makes room in the batch's Titulos for up to quantidade titles read from a return, so that adding them
// never moves the titles already read.
void reserveTitles(TBolCobranca& cobranca, std::size_t quantidade);

// TipoInscricao of CNAB 400 returns ("01" CPF, "02" CNPJ) and of CNAB 240 returns ("1", "2").
TTipoInscricao registrationKindRead(std::string_view codigo);

} // namespace boleto::cnab
