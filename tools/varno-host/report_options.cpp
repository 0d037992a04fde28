/*
 * Turns the report command's options into a ReportRequest: the database, the outputs, the
 * language, the progress flag and the MovementFilters the report window would otherwise collect.
 * Each option is taken under its English name or its older alias, and every take must happen
 * before expectEmpty, which refuses anything left over. Dates become day counts from 1899-12-30,
 * codes default to 0 for every one, and two display flags depend on a third.
 */
#include "report_options.h"

#include "arguments.h"
#include "deployment.h"
#include "platform/db/format_settings.h"

#include <QDate>

#include <filesystem>
#include <regex>

namespace varno::host {

namespace {

// A date written DD/MM/YYYY with a four-digit year, in days since 1899-12-30.
std::optional<double> takeDate(Arguments& arguments, const std::string& name, const std::string& alias) {
    const auto value = arguments.takeValue(name, alias);
    if (!value)
        return std::nullopt;
    // A value such as 5/3/2024 passes this shape check, but parseDate must still succeed on it;
    // either failure gives the same message.
    static const std::regex shape(R"(\d{1,2}/\d{1,2}/\d{4})");
    double days = 0;
    if (!std::regex_match(*value, shape) || !db::parseDate(*value, days))
        throw UsageError(name + " takes a date DD/MM/YYYY, not '" + *value + "'");
    return days;
}

double takeCode(Arguments& arguments, const std::string& name, const std::string& alias) {
    // Read as int and returned as double for the filters that hold codes that way; the company is
    // cast back to int.
    const int code = arguments.takeInt(name, alias, 0);
    if (code < 0)
        throw UsageError(name + " takes a code of 0 or more (0 for every one), not " + std::to_string(code));
    return code;
}

// "10,20": whole codes separated by commas.
QStringList costObjectList(const std::string& name, const std::string& list) {
    // Only digits with single commas between them: '10,20' yields "10" and "20", while '10,' or '
    // 10' is refused.
    static const std::regex shape(R"(\d+(,\d+)*)");
    if (!std::regex_match(list, shape))
        throw UsageError(name + " takes cost-object codes separated by commas, such as 10,20, not '" + list +
                         "'");
    return QString::fromStdString(list).split(QLatin1Char(','));
}

double today() {
    // Counted from the same day as takeDate's values, so a default cut-off compares directly with
    // a given period.
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

} // namespace

ReportRequest parseReportRequest(Arguments& arguments) {
    ReportRequest request;
    const auto database = arguments.takeValue("--db");
    // Unlike run, the report never creates the demo database; the existence check at the end
    // refuses a missing one.
    request.database = database ? *database : defaultDemoDatabasePath();
    request.pdf = arguments.takeValue("--pdf");
    request.xlsx = arguments.takeValue("--xlsx");
    if (!request.pdf && !request.xlsx)
        throw UsageError("report needs --pdf FILE or --xlsx FILE");
    request.language = arguments.takeInt("--language", 1);
    if (request.language < 1 || request.language > 3)
        throw UsageError("--language takes 1 (Portuguese), 2 (Spanish) or 3 (English), not " +
                         std::to_string(request.language));
    request.progress = arguments.takeFlag("--progress");

    MovementFilters& filters = request.filters;
    filters.company = int(takeCode(arguments, "--company", "--empresa"));
    filters.start = takeDate(arguments, "--start", "--inicio");
    filters.end = takeDate(arguments, "--end", "--fim");
    filters.cutOff = takeDate(arguments, "--cut-off", "--data-base");
    if (!filters.cutOff)
        filters.cutOff = today();
    // Checked only when both ends are given; equal dates form a one-day period and pass.
    if (filters.start && filters.end && *filters.start > *filters.end)
        throw UsageError("the period starts (--start) after it ends (--end)");
    filters.bankAccountNumber = takeCode(arguments, "--bank-account", "--conta");
    filters.onlyActiveAccounts = arguments.takeFlag("--only-active", "--somente-ativas");
    filters.financialGroup = takeCode(arguments, "--group", "--grupo");
    filters.accountingAccount = takeCode(arguments, "--accounting-account", "--conta-contabil");

    MovementOrigins& origins = filters.origins;
    origins.bank = !arguments.takeFlag("--without-bank", "--sem-bancario");
    origins.transfers = !arguments.takeFlag("--without-transfers", "--sem-transferencia");
    origins.payables = !arguments.takeFlag("--without-payables", "--sem-pagar");
    origins.receivables = !arguments.takeFlag("--without-receivables", "--sem-receber");
    origins.reversals = !arguments.takeFlag("--without-reversals", "--sem-estornos");

    MovementDisplay& display = filters.display;
    display.accounts = !arguments.takeFlag("--without-accounts", "--sem-contas-contabeis");
    const bool withoutAccountBreak =
        arguments.takeFlag("--without-account-break", "--sem-quebra-conta-contabil");
    const bool withoutLines = arguments.takeFlag("--without-lines", "--sem-lancamentos");
    // With --without-accounts there is neither an account break nor per-line detail, whatever the
    // two flags above say.
    display.accountBreak = display.accounts && !withoutAccountBreak;
    display.lines = display.accounts && !withoutLines;
    display.demonstrative = arguments.takeFlag("--demonstrative", "--demonstrativos");
    display.costObjectBreak = arguments.takeFlag("--cost-object-break", "--quebra-objeto-custo");
    if (const auto codes = arguments.takeValue("--cost-objects", "--objetos-custo"))
        filters.costObjects = costObjectList("--cost-objects", *codes);
    // Every option and its alias is taken above, so a misspelt or unknown option is refused here.
    arguments.expectEmpty();
    // Checked last, so an option error is reported before a missing database.
    if (!std::filesystem::exists(request.database))
        throw UsageError("cannot open the database " + request.database + ": no such file");
    return request;
}

} // namespace varno::host
