/*
 * Supplies the package functions and procedures that statements on the embedded engine can call.
 * registerServerFunctions must run on a connection before its statements use GET_EMPRESA or
 * MENSAGEM_ERRO. It registers SQLite scalar functions that carry the session as user data, and it
 * maps the qualified package names to them in the catalogue. Procedures are looked up by their
 * dot-joined name in a fixed table. They act on the session: its current company, its language
 * settings, the online accounting's schedule, or the session user's rows of the accounting tables
 * through executeInternal.
 */
#include "platform/oracle/server_objects.h"

#include "platform/oracle/error.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sql/sqlite_catalog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <regex>

namespace oracle {

namespace {

// Valid only inside functions registered by registerServerFunctions, whose user data is the
// ServerSession passed there.
ServerSession& sessionOf(sqlite3_context* context) {
    return *static_cast<ServerSession*>(sqlite3_user_data(context));
}

void getEmpresa(sqlite3_context* context, int, sqlite3_value**) {
    const Value& company = sessionOf(context).currentCompany();
    // A company held as a double or a 64-bit integer comes back with that type; any other
    // alternative, including monostate after SET_EMPRESA(NULL), yields SQL NULL.
    if (const auto* number = std::get_if<double>(&company))
        sqlite3_result_double(context, *number);
    else if (const auto* integer = std::get_if<std::int64_t>(&company))
        sqlite3_result_int64(context, *integer);
    else
        sqlite3_result_null(context);
}

void sessionUser(sqlite3_context* context, int, sqlite3_value**) {
    const std::string user = sessionOf(context).user();
    // SQLITE_TRANSIENT makes SQLite copy the text, because user is a local that ends when the
    // function returns.
    sqlite3_result_text(context, user.c_str(), int(user.size()), SQLITE_TRANSIENT);
}

constexpr const char* UnknownErrorText = "Ocorreu um erro não previsto no sistema.\n"
                                         "Use \"Copiar informações técnicas\" e envie o texto ao suporte.";

// Whether a message carries a server error code ("ORA-00942", "PLS-00201", "TNS-12541"): a failure of
// the server, as opposed to an application's own message written for its users.
bool carriesServerErrorCode(const char* message) {
    // The pattern is three capitals, a hyphen and five digits within word boundaries. "ORA-00942:
    // table" matches; "ORA-942" does not.
    static const std::regex code("\\b[A-Z]{3}-[0-9]{5}\\b");
    return std::regex_search(message, code);
}

bool isBlank(const char* message) {
    return std::all_of(message, message + std::strlen(message),
                       [](unsigned char c) { return std::isspace(c); });
}

// varno.pkg_erro.mensagem_erro(technical message): the first plain-language text whose pattern matches
// the message; otherwise an application's own message as it is, since it was written for users; the
// general text for server errors nobody described yet.
void mensagemErro(sqlite3_context* context, int, sqlite3_value** arguments) {
    // The texts are queried on the calling connection, so they come from that database's
    // VARNO.ERRO_MENSAGEM.
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* statement = nullptr;
    // The message is the left side of LIKE, so each row's PADRAO is a pattern that may use % and
    // _. When several rows match, the one with the lowest SEQUENCIA wins.
    if (sqlite3_prepare_v2(
            db,
            "SELECT MENSAGEM FROM \"VARNO.ERRO_MENSAGEM\" WHERE ?1 LIKE PADRAO ORDER BY SEQUENCIA "
            "LIMIT 1",
            -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_value(statement, 1, arguments[0]);
    // This is null when the argument is SQL NULL, and such a message falls through to the general
    // text.
    const auto* message = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    // The order of choice is: a described pattern first; then the message itself, if it is
    // non-empty, not all whitespace and without a server code; otherwise UnknownErrorText. For
    // example, "Saldo insuficiente" comes back as it is, while an undescribed "ORA-01017: ..."
    // gets the general text.
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else if (message && !isBlank(message) && !carriesServerErrorCode(message))
        sqlite3_result_value(context, arguments[0]);
    else
        sqlite3_result_text(context, UnknownErrorText, -1, SQLITE_STATIC);
    // Reached on every path past a successful prepare, after the result has been set.
    sqlite3_finalize(statement);
}

// The session user's rows of a package table, as one statement of the package.
void forSessionUser(ServerSession& session, std::string_view statement) {
    // Binds the session's user (upper-cased at connect) to :usuario, so the statement touches only
    // that user's rows.
    session.executeInternal(statement, {{"usuario", session.user()}});
}

// Accepts a double, an int64, or text that stod consumes in full. "12" and " 12" give 12; "12a",
// "" and NULL throw invalid number, and so does any other alternative.
double numberArgument(const std::vector<Value>& arguments, std::size_t index) {
    const Value& value = arguments.at(index);
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return double(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) {
        try {
            std::size_t used = 0;
            const double number = std::stod(*text, &used);
            if (used == text->size())
                return number;
        } catch (const std::exception&) {
        }
    }
    throw Error(codes::InvalidNumber, "invalid number");
}

using Procedure = std::function<void(ServerSession&, const std::vector<Value>&)>;

const std::map<std::string, Procedure>& procedures() {
    // Built once on the first call. Keys are compared case-sensitively with the dot-joined name.
    static const std::map<std::string, Procedure> table{
        {"VARNO.PKG_VARNO.SET_EMPRESA",
         [](ServerSession& session, const std::vector<Value>& arguments) {
             // Exactly one argument is accepted; any other count raises the server's PLS-00306
             // text.
             if (arguments.size() != 1)
                 throw Error(codes::PlsqlError,
                             "line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to "
                             "'SET_EMPRESA'");
             // NULL clears the current company, so GET_EMPRESA then yields NULL.
             if (isNull(arguments[0])) {
                 session.setCurrentCompany(std::monostate{});
                 return;
             }
             // Rounds toward minus infinity and stores the result as a double: 12.7 becomes 12 and
             // -1.5 becomes -2.
             session.setCurrentCompany(std::floor(numberArgument(arguments, 0)));
         }},
        {"VARNO.SET_NLS_PARAMETERS",
         [](ServerSession& session, const std::vector<Value>&) {
             // The arguments are ignored: the separator is always a comma and the date format
             // always DD/MM/YYYY.
             session.setNlsParameters(',', "DD/MM/YYYY");
         }},
        {"VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
         [](ServerSession& session, const std::vector<Value>&) {
             // Copies the session user's pending rows into the inconsistency table without
             // removing them; ZERA_INCONSISTENCIA deletes the pending rows.
             forSessionUser(session, "INSERT INTO VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                     "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                     "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                                     "FROM VARNO_FIS.CTB_ONLINE_PENDENCIA WHERE USUARIO = :usuario");
         }},
        {"VARNO_FIS.PKG_CONTABILIZACAO_ONLINE.AGENDA",
         [](ServerSession& session, const std::vector<Value>&) { session.onlineAccounting().schedule(); }},
        {"VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
         [](ServerSession& session, const std::vector<Value>&) {
             forSessionUser(session, "DELETE FROM VARNO_FIS.CTB_ONLINE_PENDENCIA WHERE USUARIO = :usuario");
         }},
    };
    return table;
}

// Dot-joins the parts: {VARNO, PKG_VARNO, SET_EMPRESA} gives VARNO.PKG_VARNO.SET_EMPRESA, and an
// empty list gives empty text.
std::string joined(const std::vector<std::string>& parts) {
    std::string name;
    for (const std::string& part : parts)
        name += (name.empty() ? "" : ".") + part;
    return name;
}

} // namespace

void registerServerFunctions(sqlite3* db, ServerSession& session, sql::SqliteCatalog& catalog) {
    // No destructor is passed, so the session pointer is only borrowed by the connection.
    const int flags = SQLITE_UTF8;
    sqlite3_create_function_v2(db, "varno_pkg_varno_get_empresa", 0, flags, &session, getEmpresa, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "varno_session_user", 0, flags, &session, sessionUser, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "varno_pkg_erro_mensagem_erro", 1, flags, &session, mensagemErro, nullptr,
                               nullptr, nullptr);
    // The catalogue maps the qualified names that statements use to the registered SQLite names,
    // together with their result types.
    catalog.addFunction("VARNO.PKG_VARNO.GET_EMPRESA",
                        sql::FunctionInfo{"varno_pkg_varno_get_empresa", sql::Type::Number});
    catalog.addFunction("VARNO.PKG_ERRO.MENSAGEM_ERRO",
                        sql::FunctionInfo{"varno_pkg_erro_mensagem_erro", sql::Type::Text});
}

void callServerProcedure(ServerSession& session, const std::vector<std::string>& qualifiedName,
                         const std::vector<Value>& arguments) {
    const std::string name = joined(qualifiedName);
    const auto found = procedures().find(name);
    // An unknown name raises PLS-00201 quoting the name as joined.
    if (found == procedures().end())
        throw Error(codes::PlsqlError,
                    "line 1, column 7:\nPLS-00201: identifier '" + name + "' must be declared");
    found->second(session, arguments);
}

} // namespace oracle
