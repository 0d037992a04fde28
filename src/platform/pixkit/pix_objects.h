#pragma once

// The JSON objects of the central bank's Pix API used by the Pix clients: payload locations, problems,
// immediate charges ("cob") and due-date charges ("cobv") with the Pix payments received for them.
//
// Amounts are fixed point (Valor: ten-thousandths) and travel as "12.34". Date-times stay in the API's
// RFC 3339 text; dates of due-date charges are "yyyy-mm-dd". Reading (lerJson) replaces every field and
// throws JsonError when the text is not a JSON object; fields the object does not have keep their
// empty values. Writing (json) leaves out what is not set.

#include "platform/pixkit/br_code.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pixkit {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TipoCob { nenhum, cob, cobv };
enum class StatusCobranca { nenhum, ativa, concluida, removidaPeloUsuarioRecebedor, removidaPeloPSP };

std::string nomeStatusCobranca(StatusCobranca status); // "ATIVA", ...; "" for nenhum

struct LocationCobSolicitada {
    TipoCob tipoCob = TipoCob::nenhum;
    std::string json() const; // "{}" when nothing is set
};

struct LocationCompleta {
    std::int64_t id = 0;
    std::string location;
    TipoCob tipoCob = TipoCob::nenhum;
    std::string txId;
    std::string criacao;
    void lerJson(const std::string& texto);
};

struct Violacao {
    std::string razao;
    std::string propriedade;
    std::string valor;
};

struct Problema {
    std::string type;
    std::string title;
    int status = 0;
    std::string detail;
    std::string correlationId;
    std::vector<Violacao> violacoes;
    void lerJson(const std::string& texto);
};

struct Devedor {
    std::string cpf;
    std::string cnpj;
    std::string nome;
};

struct PixRecebido {
    std::string endToEndId;
    std::string txId;
    Valor valor = 0;
    std::string horario;
};

// Fine, interest, rebate or discount of a due-date charge: a modality and a value or percentage.
struct Modalidade {
    int modalidade = 0;
    Valor valorPerc = 0;
};

struct DescontoDataFixa {
    std::string data; // yyyy-mm-dd
    Valor valorPerc = 0;
};

struct Desconto {
    int modalidade = 0;
    Valor valorPerc = 0;
    std::vector<DescontoDataFixa> descontoDataFixa;
};

struct CobSolicitada {
    int expiracao = 0; // seconds; 0: the PSP's default
    Devedor devedor;
    Valor valorOriginal = 0;
    bool modalidadeAlteracao = false; // the payer may change the amount
    std::string chave;
    std::string solicitacaoPagador;
    std::string json() const;
};

struct CobCompleta {
    std::string txId;
    int revisao = 0;
    std::string criacao;
    int expiracao = 0;
    StatusCobranca status = StatusCobranca::nenhum;
    Devedor devedor;
    LocationCompleta loc;
    std::string location;
    Valor valorOriginal = 0;
    bool modalidadeAlteracao = false;
    std::string chave;
    std::string solicitacaoPagador;
    std::string pixCopiaECola;
    std::vector<PixRecebido> pix;
    void lerJson(const std::string& texto);
    std::string json() const; // the charge as read, for callers that keep it
};

struct CobVSolicitada {
    std::string dataDeVencimento; // yyyy-mm-dd
    int validadeAposVencimento = 0;
    Devedor devedor;
    Valor valorOriginal = 0;
    Modalidade multa;
    Modalidade juros;
    Modalidade abatimento;
    Desconto desconto;
    std::string chave;
    std::string solicitacaoPagador;
    std::string json() const;
};

struct CobVCompleta {
    std::string txId;
    int revisao = 0;
    StatusCobranca status = StatusCobranca::nenhum;
    std::string dataDeVencimento;
    LocationCompleta loc;
    std::string location;
    Valor valorOriginal = 0;
    std::string chave;
    std::string pixCopiaECola;
    void lerJson(const std::string& texto);
};

struct CobVRevisada {
    StatusCobranca status = StatusCobranca::nenhum;
    std::string json() const;
};

// "12.34" or "12" read as a fixed-point amount; throws JsonError for anything else.
Valor lerValor(const std::string& texto);

} // namespace pixkit
