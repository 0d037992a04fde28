#include "report_command.h"

#include "arguments.h"
#include "deployment.h"
#include "host/module_lifecycle.h"
#include "host_connection.h"
#include "lookup/dateedit/date_time_edit.h"
#include "lookup/numedit/num_edit.h"
#include "platform/db/format_settings.h"
#include "platform/ui/abort.h"
#include "platform/ui/module_application.h"
#include "report/resumo_empenho_bancario.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace varno::host {

namespace {

struct ReportOptions {
    std::string database;
    std::optional<std::string> pdf, xlsx;
    int company = 0;
    int language = 1;
    std::optional<std::string> start, end, cutOff;
    int account = 0, group = 0, accountingAccount = 0;
    bool onlyActive = false, demonstrative = false, costObjectBreak = false;
    bool noBank = false, noTransfer = false, noPayables = false, noReceivables = false, noReversals = false;
    bool noAccounts = false, noAccountBreak = false, noLines = false;
    std::vector<std::string> costObjects;
};

std::optional<std::string> takeDate(Arguments& arguments, const std::string& name)
{
    auto value = arguments.takeValue(name);
    double days = 0;
    if (value && !db::parseDate(*value, days))
        throw UsageError(name + " takes a date DD/MM/YYYY, not '" + *value + "'");
    return value;
}

std::vector<std::string> splitCodes(const std::string& list)
{
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        codes.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return codes;
}

ReportOptions parse(Arguments& arguments)
{
    ReportOptions options;
    const auto database = arguments.takeValue("--db");
    options.database = database ? *database : defaultDemoDatabasePath();
    options.pdf = arguments.takeValue("--pdf");
    options.xlsx = arguments.takeValue("--xlsx");
    if (!options.pdf && !options.xlsx)
        throw UsageError("report needs --pdf FILE or --xlsx FILE");
    options.company = arguments.takeInt("--empresa", 0);
    options.language = arguments.takeInt("--language", 1);
    options.start = takeDate(arguments, "--inicio");
    options.end = takeDate(arguments, "--fim");
    options.cutOff = takeDate(arguments, "--data-base");
    options.account = arguments.takeInt("--conta", 0);
    options.group = arguments.takeInt("--grupo", 0);
    options.accountingAccount = arguments.takeInt("--conta-contabil", 0);
    options.onlyActive = arguments.takeFlag("--somente-ativas");
    options.noBank = arguments.takeFlag("--sem-bancario");
    options.noTransfer = arguments.takeFlag("--sem-transferencia");
    options.noPayables = arguments.takeFlag("--sem-pagar");
    options.noReceivables = arguments.takeFlag("--sem-receber");
    options.noReversals = arguments.takeFlag("--sem-estornos");
    options.noAccounts = arguments.takeFlag("--sem-contas-contabeis");
    options.noAccountBreak = arguments.takeFlag("--sem-quebra-conta-contabil");
    options.noLines = arguments.takeFlag("--sem-lancamentos");
    options.demonstrative = arguments.takeFlag("--demonstrativos");
    options.costObjectBreak = arguments.takeFlag("--quebra-objeto-custo");
    if (const auto codes = arguments.takeValue("--objetos-custo"))
        options.costObjects = splitCodes(*codes);
    arguments.expectEmpty();
    if (!std::filesystem::exists(options.database))
        throw UsageError("cannot open the database " + options.database + ": no such file");
    return options;
}

// The window's message boxes, answered as a person would and echoed on standard error.
class MessageEcho {
public:
    MessageEcho()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                std::fprintf(stderr, "varno-host: %s\n", box->text().toUtf8().constData());
                box->accept();
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

// Sets the controls in the order a person fills the window, running each field's check.
void fillWindow(TF_RResumoEmpenhoBancario& window, const ReportOptions& options)
{
    window.SetCompanyKey(options.company);
    if (options.start)
        window.VeraduDateTimeEdit1->setText(QString::fromStdString(*options.start));
    if (options.end)
        window.VeraduDateTimeEdit2->setText(QString::fromStdString(*options.end));
    window.cbContasAtivas->setChecked(options.onlyActive);
    window.NumEdit3->setValue(options.account);
    window.NumEdit3Exit(window.NumEdit3);
    window.NumEdit1->setValue(options.group);
    window.NumEdit1Exit(window.NumEdit1);
    window.NumEdit2->setValue(options.accountingAccount);
    window.NumEdit2Exit(window.NumEdit2);
    if (options.cutOff)
        window.VeraduDateTimeEdit3->setText(QString::fromStdString(*options.cutOff));
    window.CbBancario->setChecked(!options.noBank);
    window.CbTransferencia->setChecked(!options.noTransfer);
    window.CbPagar->setChecked(!options.noPayables);
    window.CbReceber->setChecked(!options.noReceivables);
    window.CbEstorno->setChecked(!options.noReversals);
    if (options.noAccounts)
        window.CheckBox3->click();
    if (options.noAccountBreak && window.ckbQuebraCContabil->isEnabled())
        window.ckbQuebraCContabil->setChecked(false);
    if (options.noLines && window.CheckBox4->isEnabled())
        window.CheckBox4->setChecked(false);
    window.CheckBox1->setChecked(options.demonstrative);
    if (options.costObjectBreak)
        window.ckbxObjetoCusto->click();
    QStringList lines;
    for (const std::string& code : options.costObjects)
        lines << QString::fromStdString(code);
    window.MemoObjetoCusto->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace

int runReportCommand(Arguments& arguments, int argc, char** argv)
{
    const ReportOptions options = parse(arguments);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VARNO_MODULE_SETTINGS", settingsPathFor(options.database).c_str(), 1);

    QApplication application(argc, argv);
    const ModuleSettings settings = deploymentSettings(options.database);
    HostConnection connection(settings, options.company > 0 ? options.company : 1);
    connection.writeSessionRows({{"LANGUAGE", std::to_string(options.language)},
                                 {"DEFAULT COMPANY", std::to_string(options.company)}});

    ModuleLoad();
    int status = 0;
    try {
        ModuleDBSync(connection.handle());
        auto* window = ui::ModuleApplication::Instance()->CreateForm<TF_RResumoEmpenhoBancario>();
        window->show();
        QApplication::processEvents();
        MessageEcho echo;
        fillWindow(*window, options);
        if (options.pdf) {
            window->GerarPDF(QString::fromStdString(*options.pdf));
            std::printf("report written to %s\n", options.pdf->c_str());
        }
        if (options.xlsx) {
            window->ExportarPlanilha(QString::fromStdString(*options.xlsx));
            std::printf("movement rows written to %s\n", options.xlsx->c_str());
        }
    } catch (const ui::EAbort&) {
        status = 1; // the window's own message was shown above
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varno-host: %s\n", error.what());
        status = 1;
    }
    ModuleLibExit();
    ModuleUnload();
    return status;
}

} // namespace varno::host
