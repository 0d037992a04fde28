/*
 * Holds the accessors that layout tables point to: each takes a RemittanceContext and returns one
 * raw value of the batch, the title or the bank. Padding, cutting and refusing are left to the
 * field kind in fieldText. The exceptions are payerCep and payerState, which format their own
 * width, and the two sequence functions, which compute record numbers.
 */
#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// The values remittance records are written from, shared by the writers' layout tables.

#include "boleto/cnab/remittance_record.h"
#include "boleto/engine/formatting.h"

#include <string>

namespace boleto::cnab::source {

// Every account field comes from the beneficiary of the context's title, not from the batch.
inline const TBolContaBancaria& account(const RemittanceContext& c) {
    return c.titulo.Cedente.ContaBancaria;
}

inline std::string branch(const RemittanceContext& c) {
    return account(c).CodigoAgencia;
}
inline std::string branchDigit(const RemittanceContext& c) {
    return account(c).DigitoAgencia;
}
inline std::string accountNumber(const RemittanceContext& c) {
    return account(c).NumeroConta;
}
inline std::string accountDigit(const RemittanceContext& c) {
    return account(c).DigitoConta;
}
// The bank code and name come from the context, so they are the writer's bank rather than anything
// stored on the title.
inline std::string bankCode(const RemittanceContext& c) {
    return std::string(c.codigoBanco);
}
inline std::string bankName(const RemittanceContext& c) {
    return std::string(c.nomeBanco);
}

inline std::string beneficiaryName(const RemittanceContext& c) {
    return c.titulo.Cedente.Nome;
}
inline std::string beneficiaryDocument(const RemittanceContext& c) {
    return c.titulo.Cedente.NumeroCPFCGC;
}
inline std::string beneficiaryCode(const RemittanceContext& c) {
    return c.titulo.Cedente.CodigoCedente;
}
inline std::string beneficiaryKind400(const RemittanceContext& c) {
    return registrationKind400(c.titulo.Cedente.TipoInscricao);
}

inline std::string seuNumero(const RemittanceContext& c) {
    return c.titulo.SeuNumero;
}
inline std::string nossoNumero(const RemittanceContext& c) {
    return c.titulo.NossoNumero;
}
inline std::string wallet(const RemittanceContext& c) {
    return c.titulo.Carteira;
}
inline std::string documentNumber(const RemittanceContext& c) {
    return c.titulo.NumeroDocumento;
}
// Only adSim gives "A"; every other acceptance value gives "N".
inline std::string acceptance(const RemittanceContext& c) {
    return c.titulo.AceiteDocumento == adSim ? "A" : "N";
}

inline std::string payerKind400(const RemittanceContext& c) {
    return registrationKind400(c.titulo.Sacado.TipoInscricao);
}
inline std::string payerDocument(const RemittanceContext& c) {
    return c.titulo.Sacado.NumeroCPFCGC;
}
inline std::string payerName(const RemittanceContext& c) {
    return c.titulo.Sacado.Nome;
}
// The cnab:: prefix is needed. Unqualified lookup would stop at this function's own name in
// namespace source, and that overload takes a context, not a title.
inline std::string payerAddress(const RemittanceContext& c) {
    return cnab::payerAddress(c.titulo);
}
inline std::string payerDistrict(const RemittanceContext& c) {
    return c.titulo.Sacado.Endereco.Bairro;
}
inline std::string payerCity(const RemittanceContext& c) {
    return c.titulo.Sacado.Endereco.Cidade;
}
// The CEP is left-aligned and padded with zeros on the right.
inline std::string payerCep(const RemittanceContext& c) {
    return formatField(c.titulo.Sacado.Endereco.CEP, 8, Alignment::Left, '0');
}
// The state is right-aligned and padded with blanks.
inline std::string payerState(const RemittanceContext& c) {
    return formatField(c.titulo.Sacado.Endereco.Estado, 2, Alignment::Right, ' ');
}

// The file date is the batch's and is the same for every record; the other dates are the title's.
inline DateTime fileDate(const RemittanceContext& c) {
    return c.cobranca.DataArquivo;
}
inline DateTime dueDate(const RemittanceContext& c) {
    return c.titulo.DataVencimento;
}
inline DateTime documentDate(const RemittanceContext& c) {
    return c.titulo.DataDocumento;
}
inline DateTime discountDate(const RemittanceContext& c) {
    return c.titulo.DataDesconto;
}

inline Currency documentAmount(const RemittanceContext& c) {
    return c.titulo.ValorDocumento;
}
inline Currency interestAmount(const RemittanceContext& c) {
    return c.titulo.ValorMoraJuros;
}
inline Currency discountAmount(const RemittanceContext& c) {
    return c.titulo.ValorDesconto;
}
inline Currency iofAmount(const RemittanceContext& c) {
    return c.titulo.ValorIOF;
}
inline Currency rebateAmount(const RemittanceContext& c) {
    return c.titulo.ValorAbatimento;
}

// Record sequence numbers of CNAB 400 files: the header is 1, the titles follow, then the trailer.
inline std::string detailSequence(const RemittanceContext& c) {
    // Example: indice 0 gives "2" and indice 2 gives "4".
    return std::to_string(c.indice + 2);
}
inline std::string trailerSequence(const RemittanceContext& c) {
    // Example: with 3 titles the trailer is record "5", after the header at 1 and the titles at 2
    // to 4.
    return std::to_string(c.cobranca.Titulos.size() + 2);
}

} // namespace boleto::cnab::source
