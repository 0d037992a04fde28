#pragma once

// An in-memory database for the translator's tests: the business tables, small TEMP stand-ins
// for the server's session objects, stub server functions, and a fixed session.

#include "platform/oracle/sql/sqlite_catalog.h"
#include "platform/oracle/sql/translator.h"

#include <sqlite3.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace oracle::sql::testing {

class FixedSession : public SessionContext {
public:
    double now() const override { return nowValue; }
    std::string user() const override { return "VARNO_DEMO"; }
    char decimalSeparator() const override { return ','; }
    std::string dateFormat() const override { return "DD/MM/YYYY"; }

    double nowValue = 46371.5; // 15/12/2026 12:00
};

using Value = std::variant<std::nullptr_t, long long, double, std::string>;
using Binding = std::pair<std::string, Value>;

struct Result {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<std::string>> rows; // NULL as "<null>", numbers as %.15g
    std::vector<std::string> columnNames() const;
};

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    void exec(const std::string& sqliteText); // fixture data, in SQLite's own dialect
    Result query(const std::string& oracleText, const std::vector<Binding>& bindings = {});
    void execute(const std::string& oracleText, const std::vector<Binding>& bindings = {});
    std::string translated(const std::string& oracleText); // the SQLite text of a query
    // SQLite text prepared with its parameters bound by name; the caller finalizes it.
    sqlite3_stmt* prepare(const std::string& sqliteText, const std::vector<std::string>& parameters,
                          const std::vector<Binding>& bindings);
    // SQLite text run with its parameters bound by name.
    Result run(const std::string& sqliteText, const std::vector<std::string>& parameters,
               const std::vector<Binding>& bindings);

    FixedSession session;
    const SessionContext* clock = &session; // what SYSDATE reads, once per statement run
    long long currentCompany = 1;
    sqlite3* db = nullptr;
    SqliteCatalog catalog;
    Translator translator;
};

// A day count from a calendar date and time.
double day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0, int second = 0);

} // namespace oracle::sql::testing
