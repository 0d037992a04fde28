/*
 * Builds an in-memory SQLite database for the translator's tests and runs Oracle text against it.
 * The constructor loads the business tables, TEMP session tables and two stub functions, and maps
 * the stubs' Oracle names in the catalog. query and execute translate Oracle text through the
 * translator and pass the SQLite text to run. run uses prepare to bind values by parameter name,
 * then renders each cell as a string. query then replaces the result's columns with the
 * translation's own, so names and types follow Oracle rather than SQLite.
 */
#include "test_database.h"

#include "platform/oracle/error.h"
#include "platform/oracle/schema/business_tables.h"
#include "platform/oracle/sql/oracle_formats.h"

#include <cstdio>
#include <stdexcept>

namespace oracle::sql::testing {

namespace {

// Each ":memory:" connection has a private database, so every TestDatabase starts empty.
sqlite3* openMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the test database");
    return db;
}

// The user data is the address of currentCompany given at registration, so each call reads the
// member's current value.
void currentCompanyFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int64(ctx, *static_cast<long long*>(sqlite3_user_data(ctx)));
}

void errorMessageFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string message = "Mensagem: " + text;
    // SQLITE_TRANSIENT makes SQLite copy the text before the local string is destroyed.
    sqlite3_result_text(ctx, message.c_str(), -1, SQLITE_TRANSIENT);
}

// Being TEMP, these tables are found before a main-schema table of the same name, which the
// catalog test relies on.
const char* sessionObjects = R"sql(
CREATE TEMP TABLE "VARNO.VARNO_SESSION" (NAME VARCHAR2(100), N_VALUE NUMBER, VALUE VARCHAR2(4000));
CREATE TEMP TABLE "VARNO.CLAUSULA_IN" (CHAVE NUMBER, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000));
CREATE TEMP TABLE "VARNO.USUARIO_EMPRESA" (USUARIO VARCHAR2(30), CODIGO_EMPRESA NUMBER(4));
CREATE TEMP VIEW "VARNO.EMPRESAS_PERMITIDAS" AS
    SELECT CODIGO_EMPRESA FROM "VARNO.USUARIO_EMPRESA" WHERE USUARIO = ora_user();
CREATE TEMP TABLE "VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO" (CODIGO_EMPRESA NUMBER(4), DATA DATE,
    CHAVE NUMBER, ESPECIE VARCHAR2(30), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000));
)sql";

// NULL becomes "<null>". An integer 5 becomes "5", and a real 12.5 becomes "12.5" through %.15g.
// Text and blobs are read through sqlite3_column_text.
std::string render(sqlite3_stmt* statement, int column) {
    char buffer[64];
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "<null>";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        std::snprintf(buffer, sizeof buffer, "%.15g", sqlite3_column_double(statement, column));
        return buffer;
    default:
        return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    }
}

} // namespace

std::vector<std::string> Result::columnNames() const {
    std::vector<std::string> names;
    for (const ColumnInfo& column : columns)
        names.push_back(column.name);
    return names;
}

// Members are built in declaration order, so db is opened before catalog reads it, and catalog
// exists before translator gets it.
TestDatabase::TestDatabase() : db(openMemory()), catalog(db), translator(catalog) {
    registerBuiltins(db, session);
    exec(std::string(schema::businessTablesDdl()));
    exec(sessionObjects);
    // Each stub is registered with SQLite under a plain name. The catalog then maps an Oracle name
    // onto it with a result type, which becomes the column type.
    sqlite3_create_function_v2(db, "varno_get_empresa", 0, SQLITE_UTF8, &currentCompany,
                               currentCompanyFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "varno_mensagem_erro", 1, SQLITE_UTF8, nullptr, errorMessageFunction,
                               nullptr, nullptr, nullptr);
    catalog.addFunction("VARNO.PKG_VARNO.GET_EMPRESA", {"varno_get_empresa", Type::Number});
    catalog.addFunction("varno.pkg_erro.mensagem_erro", {"varno_mensagem_erro", Type::Text});
}

TestDatabase::~TestDatabase() {
    sqlite3_close(db);
}

// sqlite3_exec runs every statement in the text. The SQLite message is freed and copied into the
// exception along with the failing text.
void TestDatabase::exec(const std::string& sqliteText) {
    char* message = nullptr;
    if (sqlite3_exec(db, sqliteText.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sqliteText);
    }
}

std::string TestDatabase::translated(const std::string& oracleText) {
    return std::get<Query>(*translator.translate(oracleText)).sqlite;
}

// run leaves columns empty, so they are taken from the translation; this keeps Oracle's names and
// types.
Result TestDatabase::query(const std::string& oracleText, const std::vector<Binding>& bindings) {
    const Query& query = std::get<Query>(*translator.translate(oracleText));
    Result result = run(query.sqlite, query.parameters, bindings);
    result.columns = query.columns;
    return result;
}

void TestDatabase::execute(const std::string& oracleText, const std::vector<Binding>& bindings) {
    const Dml& dml = std::get<Dml>(*translator.translate(oracleText));
    run(dml.sqlite, dml.parameters, bindings);
}

// The i-th translated parameter is bound at index i + 1.
sqlite3_stmt* TestDatabase::prepare(const std::string& sqliteText, const std::vector<std::string>& parameters,
                                    const std::vector<Binding>& bindings) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sqliteText.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sqliteText);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        // The statement-time parameter takes clock->now(), so every SYSDATE in one run sees one
        // value.
        if (parameters[i] == kStatementTimeParameter) {
            sqlite3_bind_double(statement, index, clock->now());
            continue;
        }
        bool bound = false;
        // Each binding with the parameter's name is bound in turn, so with duplicates the last one
        // wins.
        for (const auto& [name, value] : bindings) {
            if (name != parameters[i])
                continue;
            bound = true;
            if (const auto* integer = std::get_if<long long>(&value))
                sqlite3_bind_int64(statement, index, *integer);
            else if (const auto* real = std::get_if<double>(&value))
                sqlite3_bind_double(statement, index, *real);
            else if (const auto* text = std::get_if<std::string>(&value); text && !text->empty())
                sqlite3_bind_text(statement, index, text->c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        }
        // The statement is finalized before the throw, so a missing binding leaks nothing. Error
        // 1008 names the unbound parameter.
        if (!bound) {
            sqlite3_finalize(statement);
            throw Error(1008, "not all variables bound: " + parameters[i]);
        }
    }
    return statement;
}

Result TestDatabase::run(const std::string& sqliteText, const std::vector<std::string>& parameters,
                         const std::vector<Binding>& bindings) {
    sqlite3_stmt* statement = prepare(sqliteText, parameters, bindings);
    Result result;
    int rc;
    // Rows are read until sqlite3_step stops returning SQLITE_ROW. Any result other than
    // SQLITE_DONE then counts as a failure.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            row.push_back(render(statement, c));
        result.rows.push_back(std::move(row));
    }
    // The message is copied before finalize so that the text thrown is the step's error.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(message);
    return result;
}

double day(int year, int month, int dayOfMonth, int hour, int minute, int second) {
    // The hour, minute and second default to zero.
    return formats::toDayCount({year, month, dayOfMonth, hour, minute, second});
}

} // namespace oracle::sql::testing
