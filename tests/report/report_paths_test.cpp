/*
 * Compares the report printed from the window with what the host program's report command writes
 * for the same filters. It checks three things: PDF text with print times blanked out, spreadsheet
 * rows read back through openpyxl, and refusals, which must give exit status 1, the window's
 * message on standard error and no file. Setup copies the module settings beside the test database
 * so the command can log in. writtenByTheCommand always passes the December 2025 period and
 * cut-off, plus company 1 unless a case gives its own. Each case's options are then added, and the
 * output kind and file come last.
 */
#include "pdf_text.h"
#include "report_window_fixture.h"

#include "forms/base/speed_button.h"
#include "platform/bands/pdf_writer.h"

#include <QProcess>

#include <gmock/gmock.h>

namespace {

using namespace varno;

// The report printed from the window and written by `varno-host report` with the same filters.
class ReportPathsTest : public ReportWindowTest {
protected:
    void SetUp() override {
        // The base fixture runs first, since it creates the database and the window used below.
        ReportWindowTest::SetUp();
        // The command line finds the database's login in the settings file beside it.
        std::filesystem::copy_file(std::getenv("VARNO_MODULE_SETTINGS"), database->path() + ".conf",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // What "&Imprime" prints, as PDF text.
    std::string printedByTheWindow(const MovementFilters& filters) {
        const std::string pdf = file("janela.pdf");
        // Both layouts get the same routine, so whichever one the window prints writes its
        // document to the same PDF.
        for (bands::Report* layout : {&window->ppReport2, &window->ppRelQuebraCContabil})
            layout->setPrintRoutine([pdf](const bands::Document& document, bool) {
                bands::writePdfFile(document, QString::fromStdString(pdf));
                return true;
            });
        window->SetFilters(filters);
        window->B_Imprime->click();
        // The print time is removed so this text can equal the command's, which runs at another
        // moment.
        return withoutPrintTime(pdfText(pdf));
    }

    std::string writtenByTheCommand(const QStringList& options, const QString& output,
                                    int* status = nullptr) {
        QProcess command;
        QStringList arguments{"report",     "--db",       QString::fromStdString(database->path()),
                              "--start",    "01/12/2025", "--end",
                              "31/12/2025", "--cut-off",  "31/12/2025"};
        // A case may bring its own --company, as the refusal of company 12 does. The default 1 is
        // added only without one, so the option never appears twice.
        if (!options.contains("--company"))
            arguments << "--company"
                      << "1";
        // The file's extension follows its kind: the spreadsheet reader insists on it.
        const std::string written = file(output == "--pdf" ? "comando.pdf" : "comando.xlsx");
        command.start(QStringLiteral(VARNO_HOST_PATH),
                      arguments + options + QStringList{output, QString::fromStdString(written)});
        // Waits up to 120 seconds. Standard error is kept in m_errors for the refusal checks and
        // for failure messages.
        command.waitForFinished(120000);
        m_errors = command.readAllStandardError().toStdString();
        if (status)
            *status = command.exitCode();
        return written;
    }

    // The print time of the page footers differs between two runs.
    static std::string withoutPrintTime(const std::string& text) {
        // "31/12/2025 14:05", with or without seconds, becomes "<emissão>".
        return std::regex_replace(text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d(:\d\d)?)"), "<emissão>");
    }

    MovementFilters baseFilters() const {
        MovementFilters filters;
        filters.company = 1;
        filters.start = 45992; // 01/12/2025
        filters.end = 46022;   // 31/12/2025
        filters.cutOff = 46022;
        return filters;
    }

    std::string m_errors;
};

TEST_F(ReportPathsTest, TheCommandPrintsWhatTheWindowPrints) {
    struct Case {
        const char* name;
        MovementDisplay display;
        QStringList costObjects;
        QStringList options;
    };
    // Each case pairs the window's display options with the command options that should choose the
    // same layout.
    const Case cases[] = {
        {"contas e lançamentos", {}, {}, {}},
        {"uma linha por conta", {.lines = false}, {}, {"--without-lines"}},
        {"paisagem", {.accountBreak = false}, {}, {"--without-account-break"}},
        {"uma linha por grupo",
         {.accounts = false, .lines = false, .accountBreak = false},
         {},
         {"--without-accounts"}},
        {"objetos de custo",
         {.costObjectBreak = true},
         {"10", "20"},
         {"--cost-object-break", "--cost-objects", "10,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementFilters filters = baseFilters();
        filters.display = c.display;
        filters.costObjects = c.costObjects;
        const std::string fromWindow = printedByTheWindow(filters);
        ASSERT_THAT(fromWindow, ::testing::HasSubstr("Movimento Bancário por Conta Contábil"));
        // Both texts go through pdfText and withoutPrintTime, so only the report content is
        // compared.
        const std::string fromCommand = withoutPrintTime(pdfText(writtenByTheCommand(c.options, "--pdf")));
        EXPECT_EQ(fromCommand, fromWindow) << m_errors;
    }
}

TEST_F(ReportPathsTest, TheCommandWritesTheRowsTheWindowReads) {
    MovementFilters filters = baseFilters();
    filters.display.costObjectBreak = true;
    filters.costObjects = {"10", "20"};
    window->SetFilters(filters);
    const std::string fromWindow = file("janela.xlsx");
    // The window's spreadsheet is written directly by its report with the filters just set, with
    // no button click.
    window->report().writeSpreadsheet(window->Filters(), QString::fromStdString(fromWindow));
    const std::string fromCommand =
        writtenByTheCommand({"--cost-object-break", "--cost-objects", "10,20"}, "--xlsx");

    // Prints each row as a Python tuple, so comparing the printed text compares cell values, not
    // workbook bytes.
    const auto rows = [](const std::string& workbook) {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import openpyxl, sys\n"
                      "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
                      "    print(row)",
                      QString::fromStdString(workbook)});
        python.waitForFinished(60000);
        return python.readAllStandardOutput().toStdString();
    };
    const std::string windowRows = rows(fromWindow);
    // More than ten rows, so two empty or failed readings cannot compare equal.
    EXPECT_GT(std::count(windowRows.begin(), windowRows.end(), '\n'), 10);
    EXPECT_EQ(rows(fromCommand), windowRows) << m_errors;
}

// What the window refuses, the command refuses with the window's message, writing nothing.
TEST_F(ReportPathsTest, TheCommandRefusesWhatTheWindowRefuses) {
    struct Case {
        QStringList options;
        const char* message;
    };
    const Case cases[] = {
        {{"--cost-objects", "10,50"}, "Ojeto de Custo (50) não cadastrado!"},
        {{"--group", "424242"}, "Grupo de Financeiro inválido !"},
        {{"--accounting-account", "990102"}, "Conta Contábil Desativada!!"},
        {{"--group", "1", "--accounting-account", "990101"},
         "Conta Contábil não pertence ao grupo financeiro informado!!"},
        {{"--bank-account", "987654321"}, "ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."},
        {{"--company", "12"}, "Empresa 12 não cadastrada ou sem permissão para este usuário."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // Removes any earlier output so the existence check below reflects this run only.
        std::filesystem::remove(file("comando.pdf"));
        int status = 0;
        const std::string output = writtenByTheCommand(c.options, "--pdf", &status);
        EXPECT_EQ(status, 1);
        EXPECT_THAT(m_errors, ::testing::HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

} // namespace
