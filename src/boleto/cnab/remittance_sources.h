#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// The values remittance records are written from, shared by the writers' layout tables.

#include "boleto/cnab/remittance_record.h"
#include "boleto/engine/formatting.h"

#include <string>

namespace boleto::cnab::fonte {

inline const TBolContaBancaria& conta(const ContextoRemessa& c) {
    return c.titulo.Cedente.ContaBancaria;
}

inline std::string agencia(const ContextoRemessa& c) {
    return conta(c).CodigoAgencia;
}
inline std::string digitoAgencia(const ContextoRemessa& c) {
    return conta(c).DigitoAgencia;
}
inline std::string numeroConta(const ContextoRemessa& c) {
    return conta(c).NumeroConta;
}
inline std::string digitoConta(const ContextoRemessa& c) {
    return conta(c).DigitoConta;
}
inline std::string codigoBanco(const ContextoRemessa& c) {
    return std::string(c.codigoBanco);
}
inline std::string nomeBanco(const ContextoRemessa& c) {
    return std::string(c.nomeBanco);
}

inline std::string nomeCedente(const ContextoRemessa& c) {
    return c.titulo.Cedente.Nome;
}
inline std::string documentoCedente(const ContextoRemessa& c) {
    return c.titulo.Cedente.NumeroCPFCGC;
}
inline std::string codigoCedente(const ContextoRemessa& c) {
    return c.titulo.Cedente.CodigoCedente;
}
inline std::string inscricaoCedente400(const ContextoRemessa& c) {
    return codigoInscricao400(c.titulo.Cedente.TipoInscricao);
}

inline std::string seuNumero(const ContextoRemessa& c) {
    return c.titulo.SeuNumero;
}
inline std::string nossoNumero(const ContextoRemessa& c) {
    return c.titulo.NossoNumero;
}
inline std::string carteira(const ContextoRemessa& c) {
    return c.titulo.Carteira;
}
inline std::string numeroDocumento(const ContextoRemessa& c) {
    return c.titulo.NumeroDocumento;
}
inline std::string aceite(const ContextoRemessa& c) {
    return c.titulo.AceiteDocumento == adSim ? "A" : "N";
}

inline std::string inscricaoSacado400(const ContextoRemessa& c) {
    return codigoInscricao400(c.titulo.Sacado.TipoInscricao);
}
inline std::string documentoSacado(const ContextoRemessa& c) {
    return c.titulo.Sacado.NumeroCPFCGC;
}
inline std::string nomeSacado(const ContextoRemessa& c) {
    return c.titulo.Sacado.Nome;
}
inline std::string enderecoSacado(const ContextoRemessa& c) {
    return cnab::enderecoSacado(c.titulo);
}
inline std::string bairroSacado(const ContextoRemessa& c) {
    return c.titulo.Sacado.Endereco.Bairro;
}
inline std::string cidadeSacado(const ContextoRemessa& c) {
    return c.titulo.Sacado.Endereco.Cidade;
}
// The CEP is left-aligned and padded with zeros on the right.
inline std::string cepSacado(const ContextoRemessa& c) {
    return formatarCampo(c.titulo.Sacado.Endereco.CEP, 8, Alinhamento::Esquerda, '0');
}
// The state is right-aligned and padded with blanks.
inline std::string estadoSacado(const ContextoRemessa& c) {
    return formatarCampo(c.titulo.Sacado.Endereco.Estado, 2, Alinhamento::Direita, ' ');
}

inline DateTime dataArquivo(const ContextoRemessa& c) {
    return c.cobranca.DataArquivo;
}
inline DateTime vencimento(const ContextoRemessa& c) {
    return c.titulo.DataVencimento;
}
inline DateTime dataDocumento(const ContextoRemessa& c) {
    return c.titulo.DataDocumento;
}
inline DateTime dataDesconto(const ContextoRemessa& c) {
    return c.titulo.DataDesconto;
}

inline Currency valorDocumento(const ContextoRemessa& c) {
    return c.titulo.ValorDocumento;
}
inline Currency valorMoraJuros(const ContextoRemessa& c) {
    return c.titulo.ValorMoraJuros;
}
inline Currency valorDesconto(const ContextoRemessa& c) {
    return c.titulo.ValorDesconto;
}
inline Currency valorIOF(const ContextoRemessa& c) {
    return c.titulo.ValorIOF;
}
inline Currency valorAbatimento(const ContextoRemessa& c) {
    return c.titulo.ValorAbatimento;
}

// Record sequence numbers of CNAB 400 files: the header is 1, the titles follow, then the trailer.
inline std::string sequenciaDetalhe(const ContextoRemessa& c) {
    return std::to_string(c.indice + 2);
}
inline std::string sequenciaTrailer(const ContextoRemessa& c) {
    return std::to_string(c.cobranca.Titulos.size() + 2);
}

} // namespace boleto::cnab::fonte
