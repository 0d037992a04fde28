/*
 * Database lookups shared by the windows. Each builds its query with temporaryQuery, so unique_ptr
 * frees it whether the routine returns or throws. Most read one value of the current session:
 * company name, logo, user, server time or current company. BuscaValor reads one column by key,
 * and ApagaClausulaIn with InsereClausulaIn empty and fill VARNO.CLAUSULA_IN rows under a key.
 * Errors reach the caller, except in LogotipoEmpresa.
 */
#include "data/shared_routines.h"

#include "data/temporary_query.h"

#include "platform/db/query.h"
#include <stdexcept>

#include <QByteArray>
#include <QString>

namespace varno {

namespace {

// A name as printed in capitals: every letter, the accented ones included.
std::string upperCase(const std::string& text) {
    // QString upper-cases non-ASCII letters too, so "ação" becomes "AÇÃO", which toupper on single
    // bytes of UTF-8 text would not do.
    return QString::fromStdString(text).toUpper().toStdString();
}

// The column InsereClausulaIn writes a value to, by the value's whole type tag.
const char* clausulaInColumn(db::VarType type) {
    // The returned text also closes the column list begun by InsereClausulaIn; any other type,
    // null or boolean for one, gives nullptr, and InsereClausulaIn raises before touching the
    // database.
    switch (type) {
    case db::VarType::SmallInt:
    case db::VarType::Integer:
    case db::VarType::Single:
    case db::VarType::Double:
    case db::VarType::Currency:
    case db::VarType::Byte:
        return "NUMERO ) ";
    case db::VarType::Date:
        return "DATA )";
    case db::VarType::String:
    case db::VarType::UString:
        return "CARACTER ) ";
    default:
        return nullptr;
    }
}

} // namespace

std::string NomeEmpresa(double codigo) {
    // A code of zero or less stands for all companies and needs no query.
    if (codigo <= 0)
        return "<Todas>";
    auto query = temporaryQuery();
    query->addLine("select RAZAO_SOCIAL NOME from VARNO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    query->paramByName("empresa").setAsFloat(codigo);
    query->open();
    return query->eof() ? std::string() : upperCase(query->fieldByName("NOME").asString());
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    // Every failure, whether from the query or from decoding the image, ends as nullptr, so
    // callers only test for a null pointer.
    try {
        auto query = temporaryQuery();
        query->addLine("SELECT LOGOTIPO FROM VARNO_FIS.EMPRESA");
        // The company comes from the session package, as set by the data module's connect hook or
        // SetEmpresa.
        query->addLine(" WHERE CODIGO_EMPRESA = VARNO.PKG_VARNO.GET_EMPRESA");
        query->open();
        if (query->eof() || query->fieldByName("LOGOTIPO").isNull())
            return nullptr;
        const auto& bytes = query->fieldByName("LOGOTIPO").value().toBlob();
        auto image = std::make_unique<QImage>();
        // loadFromData detects the format from the bytes; unrecognised data also gives nullptr.
        if (!image->loadFromData(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))))
            return nullptr;
        return image;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string UsuarioBanco() {
    auto query = temporaryQuery();
    query->addLine("select user \"USER\" from dual");
    query->open();
    return query->fieldByName("USER").asString();
}

db::Variant BuscaValor(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                       const std::string& condicao, const db::Variant& valorChave) {
    auto query = temporaryQuery("data_base");
    query->addLine("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    if (!condicao.empty())
        query->addLine("AND (" + condicao + ")");
    // The key is bound as text whatever its variant type, through toString.
    query->paramByName("1").setAsString(valorChave.toString());
    query->open();
    if (query->eof())
        return db::Variant::null();
    // Only the first row is read, even when several rows match.
    return query->fields().front().value();
}

db::Variant EmpresaAtual() {
    auto query = temporaryQuery();
    query->addLine("select VARNO.PKG_VARNO.Get_Empresa EMPRESA from dual");
    query->open();
    const db::Field& empresa = query->fieldByName("EMPRESA");
    // A NULL company becomes 0; any other value is narrowed to 32 bits.
    return db::Variant::fromInteger(empresa.isNull() ? 0 : std::int32_t(empresa.asInteger()));
}

double DataHoraServidor() {
    auto query = temporaryQuery();
    query->addLine("SELECT SYSDATE \"Data\" FROM DUAL");
    query->open();
    return query->fieldByName("Data").asDateTime();
}

void ApagaClausulaIn(std::int32_t chave) {
    auto query = temporaryQuery();
    query->addLine("DELETE VARNO.CLAUSULA_IN WHERE CHAVE = :Chave");
    query->paramByName("Chave").setAsInteger(chave);
    query->execSQL();
}

void InsereClausulaIn(std::int32_t chave, const db::Variant& valor) {
    const char* column = clausulaInColumn(valor.type());
    if (!column)
        throw std::runtime_error("Tipo de dado inválido!");
    auto query = temporaryQuery();
    query->addLine("INSERT INTO VARNO.CLAUSULA_IN ( CHAVE , ");
    query->addLine(column);
    query->addLine("VALUES ( :CHAVE , :DADOS )");
    query->paramByName("CHAVE").setAsInteger(chave);
    // Each value is bound as text; only the target column follows its type, so a Double 2.5 lands
    // in NUMERO and a String in CARACTER.
    query->paramByName("DADOS").setAsString(valor.toString());
    query->execSQL();
}

} // namespace varno
