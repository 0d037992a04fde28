/*
 * Converts the Pix charge objects to and from JSON text through Qt's JSON classes. Each json()
 * builds a QJsonObject that leaves out empty or unset fields and writes it compactly. Each
 * lerJson() parses first, so bad JSON throws JsonError before anything changes; it then resets the
 * target and fills it field by field, and absent fields keep their defaults. Amounts travel as
 * text: formatarValor writes them with two decimals, and lerValor or valorDe read them back into
 * ten-thousandths.
 */
#include "platform/pixkit/pix_objects.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>

namespace pixkit {
namespace {

QString q(const std::string& texto) {
    return QString::fromStdString(texto);
}
// A missing or non-string value gives an empty string, which is how absent fields read as empty.
std::string s(const QJsonValue& valor) {
    return valor.toString().toStdString();
}

QJsonObject objeto(const std::string& texto) {
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(QByteArray::fromStdString(texto), &erro);
    // An array or scalar at top level parses without error but is still refused.
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        throw JsonError("Resposta JSON inválida: " + (erro.error != QJsonParseError::NoError
                                                          ? erro.errorString().toStdString()
                                                          : std::string("não é um objeto")));
    return documento.object();
}

std::string texto(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Amounts come as text ("12.34"); some PSPs send numbers.
Valor valorDe(const QJsonValue& v) {
    if (v.isDouble())
        return static_cast<Valor>(v.toDouble() * 10000.0 + (v.toDouble() >= 0 ? 0.5 : -0.5));
    return v.isString() ? lerValor(s(v)) : 0;
}

std::string nomeTipoCob(TipoCob tipo) {
    return tipo == TipoCob::cob ? "cob" : tipo == TipoCob::cobv ? "cobv" : "";
}

TipoCob tipoCobDe(const std::string& nome) {
    // Unknown or missing names read as nenhum.
    return nome == "cob" ? TipoCob::cob : nome == "cobv" ? TipoCob::cobv : TipoCob::nenhum;
}

StatusCobranca statusDe(const std::string& nome) {
    // Names are matched through nomeStatusCobranca so that each status name is written only once;
    // an unknown name gives nenhum.
    for (const auto status : {StatusCobranca::ativa, StatusCobranca::concluida,
                              StatusCobranca::removidaPeloUsuarioRecebedor, StatusCobranca::removidaPeloPSP})
        if (nomeStatusCobranca(status) == nome)
            return status;
    return StatusCobranca::nenhum;
}

QJsonObject devedorJson(const Devedor& d) {
    // Only filled fields are written; an empty result lets callers drop "devedor" altogether.
    QJsonObject o;
    if (!d.cpf.empty())
        o["cpf"] = q(d.cpf);
    if (!d.cnpj.empty())
        o["cnpj"] = q(d.cnpj);
    if (!d.nome.empty())
        o["nome"] = q(d.nome);
    return o;
}

Devedor devedorDe(const QJsonObject& o) {
    // Braced in the order cpf, cnpj, nome, which must follow the member order of Devedor.
    return {s(o["cpf"]), s(o["cnpj"]), s(o["nome"])};
}

QJsonObject locationJson(const LocationCompleta& l) {
    QJsonObject o;
    // A zero id, empty texts and tipoCob nenhum are left out.
    if (l.id)
        o["id"] = static_cast<qint64>(l.id);
    if (!l.location.empty())
        o["location"] = q(l.location);
    if (l.tipoCob != TipoCob::nenhum)
        o["tipoCob"] = q(nomeTipoCob(l.tipoCob));
    if (!l.criacao.empty())
        o["criacao"] = q(l.criacao);
    return o;
}

LocationCompleta locationDe(const QJsonObject& o) {
    LocationCompleta l;
    // A missing id reads as 0.
    l.id = o["id"].toVariant().toLongLong();
    l.location = s(o["location"]);
    l.tipoCob = tipoCobDe(s(o["tipoCob"]));
    l.txId = s(o["txid"]);
    l.criacao = s(o["criacao"]);
    return l;
}

void inserirSeHa(QJsonObject& o, const char* nome, const std::string& valor) {
    // Also used for status, since nenhum gives "" and so no "status" key is written.
    if (!valor.empty())
        o[nome] = q(valor);
}

QJsonObject modalidadeJson(const Modalidade& m) {
    // valorPerc uses the amount format, so 25000 ten-thousandths is written "2.50".
    return QJsonObject{{"modalidade", m.modalidade}, {"valorPerc", q(formatarValor(m.valorPerc))}};
}

} // namespace

std::string nomeStatusCobranca(StatusCobranca status) {
    switch (status) {
    case StatusCobranca::ativa:
        return "ATIVA";
    case StatusCobranca::concluida:
        return "CONCLUIDA";
    case StatusCobranca::removidaPeloUsuarioRecebedor:
        return "REMOVIDA_PELO_USUARIO_RECEBEDOR";
    case StatusCobranca::removidaPeloPSP:
        return "REMOVIDA_PELO_PSP";
    case StatusCobranca::nenhum:
        break;
    }
    // Reached for nenhum and for any value outside the enumerators, giving "".
    return {};
}

Valor lerValor(const std::string& t) {
    const auto ponto = t.find('.');
    const std::string inteiro = t.substr(0, ponto);
    const std::string fracao = ponto == std::string::npos ? std::string() : t.substr(ponto + 1);
    const auto digitos = [](const std::string& x) {
        for (const unsigned char c : x)
            if (!std::isdigit(c))
                return false;
        return true;
    };
    // The integer part must have 1 to 14 digits, so times 10,000 it stays under the int64 limit;
    // the fraction may have up to 4 digits or none. "-1", ".5" and "1,5" are refused.
    if (inteiro.empty() || inteiro.size() > 14 || !digitos(inteiro) || fracao.size() > 4 || !digitos(fracao))
        throw JsonError("Valor inválido na resposta: \"" + t + "\"");
    Valor valor = std::stoll(inteiro) * 10000;
    // Each fraction digit is scaled by its place: "12.3" gives 120000 + 3000 = 123000, and
    // "0.0125" gives 125.
    for (std::size_t i = 0; i < 4; ++i)
        valor += (i < fracao.size() ? fracao[i] - '0' : 0) * (i == 0 ? 1000 : i == 1 ? 100 : i == 2 ? 10 : 1);
    return valor;
}

std::string LocationCobSolicitada::json() const {
    QJsonObject o;
    if (tipoCob != TipoCob::nenhum)
        o["tipoCob"] = q(nomeTipoCob(tipoCob));
    // With tipoCob nenhum this writes "{}".
    return texto(o);
}

// On bad JSON, objeto throws before the assignment, so the object keeps its old contents.
void LocationCompleta::lerJson(const std::string& t) {
    *this = locationDe(objeto(t));
}

void Problema::lerJson(const std::string& t) {
    // Parsed before the reset, so a bad text leaves the object as it was. The reset stops
    // violations from an earlier read from piling up and turns missing fields into defaults; a
    // missing status reads 0.
    const QJsonObject o = objeto(t);
    *this = {};
    type = s(o["type"]);
    title = s(o["title"]);
    status = o["status"].toInt();
    detail = s(o["detail"]);
    correlationId = s(o["correlationId"]);
    for (const auto& v : o["violacoes"].toArray()) {
        const QJsonObject vo = v.toObject();
        violacoes.push_back({s(vo["razao"]), s(vo["propriedade"]), s(vo["valor"])});
    }
}

std::string CobSolicitada::json() const {
    QJsonObject o;
    // The calendar is sent only with a positive expiration; value.original is always sent, "0.00"
    // for zero.
    if (expiracao > 0)
        o["calendario"] = QJsonObject{{"expiracao", expiracao}};
    if (const QJsonObject d = devedorJson(devedor); !d.isEmpty())
        o["devedor"] = d;
    QJsonObject valor{{"original", q(formatarValor(valorOriginal))}};
    // The change flag is sent as the number 1 and left out when false.
    if (modalidadeAlteracao)
        valor["modalidadeAlteracao"] = 1;
    o["valor"] = valor;
    inserirSeHa(o, "chave", chave);
    inserirSeHa(o, "solicitacaoPagador", solicitacaoPagador);
    return texto(o);
}

void CobCompleta::lerJson(const std::string& t) {
    const QJsonObject o = objeto(t);
    *this = {};
    txId = s(o["txid"]);
    revisao = o["revisao"].toInt();
    // Missing nested objects read as empty ones, so their fields come out empty or 0.
    criacao = s(o["calendario"].toObject()["criacao"]);
    expiracao = o["calendario"].toObject()["expiracao"].toInt();
    status = statusDe(s(o["status"]));
    devedor = devedorDe(o["devedor"].toObject());
    loc = locationDe(o["loc"].toObject());
    location = s(o["location"]);
    valorOriginal = valorDe(o["valor"].toObject()["original"]);
    // Only the exact value 1 counts as true.
    modalidadeAlteracao = o["valor"].toObject()["modalidadeAlteracao"].toInt() == 1;
    chave = s(o["chave"]);
    solicitacaoPagador = s(o["solicitacaoPagador"]);
    pixCopiaECola = s(o["pixCopiaECola"]);
    // Appends to a list cleared by the reset above, one entry per received Pix.
    for (const auto& v : o["pix"].toArray()) {
        const QJsonObject p = v.toObject();
        pix.push_back({s(p["endToEndId"]), s(p["txid"]), valorDe(p["valor"]), s(p["horario"])});
    }
}

std::string CobCompleta::json() const {
    QJsonObject o;
    QJsonObject calendario;
    inserirSeHa(calendario, "criacao", criacao);
    if (expiracao > 0)
        calendario["expiracao"] = expiracao;
    o["calendario"] = calendario;
    inserirSeHa(o, "txid", txId);
    o["revisao"] = revisao;
    if (const QJsonObject l = locationJson(loc); !l.isEmpty())
        o["loc"] = l;
    inserirSeHa(o, "location", location);
    inserirSeHa(o, "status", nomeStatusCobranca(status));
    if (const QJsonObject d = devedorJson(devedor); !d.isEmpty())
        o["devedor"] = d;
    QJsonObject valor{{"original", q(formatarValor(valorOriginal))}};
    if (modalidadeAlteracao)
        valor["modalidadeAlteracao"] = 1;
    o["valor"] = valor;
    inserirSeHa(o, "chave", chave);
    inserirSeHa(o, "solicitacaoPagador", solicitacaoPagador);
    inserirSeHa(o, "pixCopiaECola", pixCopiaECola);
    QJsonArray lista;
    for (const PixRecebido& p : pix) {
        // endToEndId and valor go into every entry; empty txid and horario are left out, and an
        // empty list drops "pix".
        QJsonObject po{{"endToEndId", q(p.endToEndId)}, {"valor", q(formatarValor(p.valor))}};
        inserirSeHa(po, "txid", p.txId);
        inserirSeHa(po, "horario", p.horario);
        lista.append(po);
    }
    if (!lista.isEmpty())
        o["pix"] = lista;
    return texto(o);
}

std::string CobVSolicitada::json() const {
    QJsonObject o;
    QJsonObject calendario{{"dataDeVencimento", q(dataDeVencimento)}};
    if (validadeAposVencimento > 0)
        calendario["validadeAposVencimento"] = validadeAposVencimento;
    o["calendario"] = calendario;
    if (const QJsonObject d = devedorJson(devedor); !d.isEmpty())
        o["devedor"] = d;
    QJsonObject valor{{"original", q(formatarValor(valorOriginal))}};
    // Multa, juros and abatimento are sent only with a positive modalidade.
    if (multa.modalidade > 0)
        valor["multa"] = modalidadeJson(multa);
    if (juros.modalidade > 0)
        valor["juros"] = modalidadeJson(juros);
    if (abatimento.modalidade > 0)
        valor["abatimento"] = modalidadeJson(abatimento);
    if (desconto.modalidade > 0) {
        QJsonObject d{{"modalidade", desconto.modalidade}};
        // A non-empty fixed-date list replaces the single valorPerc.
        if (desconto.descontoDataFixa.empty()) {
            d["valorPerc"] = q(formatarValor(desconto.valorPerc));
        } else {
            QJsonArray datas;
            for (const DescontoDataFixa& f : desconto.descontoDataFixa)
                datas.append(QJsonObject{{"data", q(f.data)}, {"valorPerc", q(formatarValor(f.valorPerc))}});
            d["descontoDataFixa"] = datas;
        }
        valor["desconto"] = d;
    }
    o["valor"] = valor;
    inserirSeHa(o, "chave", chave);
    inserirSeHa(o, "solicitacaoPagador", solicitacaoPagador);
    return texto(o);
}

void CobVCompleta::lerJson(const std::string& t) {
    // Reads only these fields; the reset leaves every other member at its default.
    const QJsonObject o = objeto(t);
    *this = {};
    txId = s(o["txid"]);
    revisao = o["revisao"].toInt();
    status = statusDe(s(o["status"]));
    dataDeVencimento = s(o["calendario"].toObject()["dataDeVencimento"]);
    loc = locationDe(o["loc"].toObject());
    location = s(o["location"]);
    valorOriginal = valorDe(o["valor"].toObject()["original"]);
    chave = s(o["chave"]);
    pixCopiaECola = s(o["pixCopiaECola"]);
}

std::string CobVRevisada::json() const {
    QJsonObject o;
    // Only the status is sent; nenhum gives "{}".
    inserirSeHa(o, "status", nomeStatusCobranca(status));
    return texto(o);
}

} // namespace pixkit
