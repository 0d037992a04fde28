/*
 * Runs one SQL statement for the sql command and prints the result as tab-separated text.
 * runSqlConsole checks the options, opens a HostConnection for the company, then tries the
 * statement as a unidirectional query. When the server refuses with NotAQuery, it executes the
 * statement instead and prints the affected-row count. Otherwise each field goes through cellText,
 * which picks a format by value type; text values also have tabs and line breaks replaced.
 */
#include "sql_console.h"

#include "arguments.h"
#include "deployment.h"
#include "host_connection.h"
#include "platform/db/errors.h"
#include "platform/db/format_settings.h"
#include "platform/db/query.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace varno::host {

namespace {

constexpr int NotAQuery = 24338; // the server refuses to open a cursor on a statement that is no query

std::string dateTimeText(double days) {
    const double whole = std::floor(days);
    // The fraction of the day becomes rounded seconds: 0.75 days gives 64800 seconds, printed as
    // 18:00:00.
    const long seconds = std::lround((days - whole) * 86400.0);
    char time[16];
    std::snprintf(time, sizeof time, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return db::formatDate(whole) + time; // the host keeps the short date format dd/mm/yyyy
}

std::string numberText(double value) {
    char buffer[64];
    // %.15g keeps up to 15 significant digits and drops trailing zeros, so 2.5 prints as 2.5 and
    // 1e20 as 1e+20.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// Tabs and line breaks inside a value would break the line format.
std::string fieldText(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string cellText(const db::Field& field) {
    if (field.isNull())
        return {};
    switch (field.value().type()) {
    case db::VarType::Date:
        return dateTimeText(field.asDateTime());
    case db::VarType::Double:
        return numberText(field.asFloat());
    case db::VarType::Blob:
        // A blob shows only its length, such as "<12 bytes>".
        return "<" + std::to_string(field.value().toBlob().size()) + " bytes>";
    default:
        return fieldText(field.asString());
    }
}

} // namespace

int runSqlConsole(Arguments& arguments) {
    const auto database = arguments.takeValue("--db");
    const int company = arguments.takeInt("--company", 1);
    const auto statements = arguments.takePositionals();
    arguments.expectEmpty();
    if (!database)
        throw UsageError("sql needs --db PATH");
    if (!std::filesystem::exists(*database))
        throw UsageError("cannot open the database " + *database + ": no such file");
    // A statement split over several unquoted arguments arrives as several positionals and is
    // refused here.
    if (statements.size() != 1)
        throw UsageError("sql takes one statement, quoted as one argument");

    HostConnection connection(deploymentSettings(*database), company);
    db::Query query;
    query.setDatabaseName("VARNO_HOST");
    query.setUnidirectional(true);
    query.setSql({statements.front()});
    try {
        query.open();
    } catch (const db::Error& error) {
        // Only the not-a-query refusal falls back to execSQL; any other database error propagates
        // unchanged.
        if (error.serverCode() != NotAQuery)
            throw;
        query.execSQL();
        std::printf("%lld row(s)\n", static_cast<long long>(query.rowsAffected()));
        return 0;
    }
    std::string header;
    for (const db::Field& field : query.fields())
        header += (header.empty() ? "" : "\t") + field.fieldName();
    std::printf("%s\n", header.c_str());
    // Rows are read in one forward pass, which is all the unidirectional cursor set above allows.
    for (; !query.eof(); query.next()) {
        std::string line;
        for (std::size_t i = 0; i < query.fields().size(); ++i)
            line += (i ? "\t" : "") + cellText(query.fields()[i]);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace varno::host
