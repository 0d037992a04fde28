/*
 * Runs the report command. It parses the request, starts a windowless Qt application, opens the
 * host's session as runHost does and binds a data module to it. MovementReport then writes the
 * PDF, the spreadsheet, or both. An error from either output is turned into the text the window
 * would show and ends the run with status 1; a progress line, when shown, is closed with a newline
 * before any later message.
 */
#include "report_command.h"

#include "data/data_module.h"
#include "deployment.h"
#include "forms/error/erro.h"
#include "forms/export/spreadsheet_writer.h"
#include "host_connection.h"
#include "report/movement_report.h"
#include "report_options.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace varno::host {

namespace {

// What went wrong, in the words a person at the window would read: a refused filter's own
// message, otherwise the server's plain-language text of the error.
std::string explanation(const std::exception& error) {
    // A refused filter already carries the window's message, so it skips the server lookup.
    if (dynamic_cast<const FilterRefused*>(&error))
        return error.what();
    try {
        const std::string text = plainErrorText(error.what());
        return text.empty() ? error.what() : text;
    } catch (const std::exception&) {
        return error.what(); // the server cannot explain it either
    }
}

// Rows read and pages made, rewritten in place on standard error.
void showProgress(const RunProgress& progress) {
    // The leading carriage return rewrites the same terminal line on each update.
    std::fprintf(stderr, "\r%lld movements read, %d pages", static_cast<long long>(progress.rowsRead),
                 progress.pagesMade);
    std::fflush(stderr);
}

} // namespace

int runReportCommand(Arguments& arguments, int argc, char** argv) {
    const ReportRequest request = parseReportRequest(arguments);
    // Pages and fonts only: the run needs no display and creates no window.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Set before the session and the data module exist, as in runHost, so the module reads this
    // deployment's settings file.
    setenv("VARNO_MODULE_SETTINGS", settingsPathFor(request.database).c_str(), 1);
    provideRuntimeDirectory();
    QGuiApplication application(argc, argv);

    const ModuleSettings settings = deploymentSettings(request.database);
    // Company 0 means every company to the filters, but the session needs a real company, so it
    // falls back to 1; the DEFAULT COMPANY row still carries the 0.
    HostConnection connection(settings, request.filters.company > 0 ? request.filters.company : 1);
    connection.writeSessionRows({{"LANGUAGE", std::to_string(request.language)},
                                 {"DEFAULT COMPANY", std::to_string(request.filters.company)}});
    TDataModule_Library dataModule;
    dataModule.bindHostSession(connection.handle());

    MovementReport report;
    const bool progress = request.progress || isatty(STDERR_FILENO);
    if (progress)
        report.setProgressHandler(showProgress);
    try {
        // With both outputs the PDF is written first, and a failure there skips the spreadsheet.
        if (request.pdf) {
            report.writePdf(request.filters, QString::fromStdString(*request.pdf));
            if (progress)
                std::fputc('\n', stderr);
            std::printf("report written to %s\n", request.pdf->c_str());
        }
        if (request.xlsx) {
            const SpreadsheetSummary written =
                report.writeSpreadsheet(request.filters, QString::fromStdString(*request.xlsx));
            // kMaxRows counts the header row, so each worksheet holds kMaxRows - 1 movement rows.
            if (written.sheets > 1)
                std::printf(
                    "%lld movement rows written to %s on %d worksheets (\"%s\" to \"%s\"): a worksheet "
                    "holds %u rows under its header\n",
                    static_cast<long long>(written.rows), request.xlsx->c_str(), written.sheets,
                    kExportSheetName.c_str(), exportSheetName(written.sheets).c_str(),
                    SpreadsheetWriter::kMaxRows - 1);
            else
                std::printf("%lld movement rows written to %s\n", static_cast<long long>(written.rows),
                            request.xlsx->c_str());
        }
    } catch (const std::exception& error) {
        if (progress)
            std::fputc('\n', stderr);
        std::fprintf(stderr, "varno-host: %s\n", explanation(error).c_str());
        return 1;
    }
    return 0;
}

} // namespace varno::host
