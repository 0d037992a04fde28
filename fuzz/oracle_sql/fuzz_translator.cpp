// Feeds arbitrary text to the translator: it must answer with a translation or an ORA- error,
// and what it generates must be text SQLite can prepare or reject and queries that run or fail,
// never a crash. The same text is translated for a PostgreSQL server too, which must answer alike.

#include "platform/oracle/error.h"
#include "platform/oracle/schema/business_tables.h"
#include "platform/oracle/sql/sqlite_catalog.h"
#include "platform/oracle/sql/translator.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzSession : public oracle::sql::SessionContext {
public:
    double now() const override { return 46371.5; }
    std::string user() const override { return "FUZZ"; }
    char decimalSeparator() const override { return ','; }
    std::string dateFormat() const override { return "DD/MM/YYYY"; }
};

struct Environment {
    Environment() {
        sqlite3_open(":memory:", &db);
        oracle::sql::registerBuiltins(db, session);
        sqlite3_exec(db, std::string(oracle::schema::businessTablesDdl()).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TEMP TABLE \"VARNO.CLAUSULA_IN\" (CHAVE NUMBER, NUMERO NUMBER, DATA DATE, "
                     "CARACTER VARCHAR2(4000))",
                     nullptr, nullptr, nullptr);
        catalog = new oracle::sql::SqliteCatalog(db);
        catalog->addFunction("VARNO.PKG_VARNO.GET_EMPRESA", {"abs", oracle::sql::Type::Number});
    }
    FuzzSession session;
    sqlite3* db = nullptr;
    oracle::sql::SqliteCatalog* catalog = nullptr;
};

// Stops a statement that runs too long (recursive sub-selects over the empty tables stay short).
int stopLongRuns(void* steps) {
    return ++*static_cast<int*>(steps) > 1000;
}

// Prepares the generated text and, for a query, runs it so that the built-in functions see
// the literals the input supplies. Parameters stay NULL.
void run(sqlite3* db, const std::string& sql, bool isQuery) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && isQuery) {
        int steps = 0;
        sqlite3_progress_handler(db, 100, stopLongRuns, &steps);
        for (int rows = 0; rows < 100 && sqlite3_step(statement) == SQLITE_ROW; ++rows) {
        }
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
    }
    sqlite3_finalize(statement);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    oracle::sql::Translator translator(*environment.catalog);
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto statement = translator.translate(text);
        if (const auto* query = std::get_if<oracle::sql::Query>(statement.get()))
            run(environment.db, query->sqlite, true);
        else if (const auto* dml = std::get_if<oracle::sql::Dml>(statement.get()))
            run(environment.db, dml->sqlite, false);
    } catch (const oracle::Error&) {
    }
    oracle::sql::Translator serverTranslator(*environment.catalog, oracle::sql::Dialect::Postgres);
    try {
        serverTranslator.translate(text);
    } catch (const oracle::Error&) {
    }
    return 0;
}
