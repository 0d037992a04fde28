// Saves pictures of the module's windows at their default sizes into the folder given as the first
// argument: the report window, its search dialogs, the preview of a report and the error window. Runs
// on any platform, the offscreen one included, so that captions and amounts can be checked by eye
// (the printed pages come from "varno-host report --pdf" and pdftoppm).
#include "bound_module.h"
#include "forms/error/erro.h"
#include "lookup/dateedit/date_time_edit.h"
#include "platform/oracle/session.h"
#include "platform/ui/module_application.h"
#include "report/resumo_empenho_bancario.h"
#include "test_database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

bool saveImage(QWidget& window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "saved" : "could not save", qPrintable(path), window.width(),
                window.height());
    return saved;
}

// Runs `open`, which shows a modal window; once it is up and drawn, saves it and closes it.
bool saveModal(const std::function<void()>& open, const QString& path) {
    bool saved = false;
    QPointer<QWidget> seen;
    QTimer poll;
    poll.setInterval(300);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != seen) { // one more tick, so that it has painted
            seen = modal;
            return;
        }
        poll.stop();
        saved = saveImage(*modal, path);
        modal->close();
    });
    poll.start();
    open();
    return saved;
}

void clickChild(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
    if (!button)
        throw std::runtime_error(std::string("no button ") + name);
    button->click();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    varno::testing::TestDatabase database(300);
    varno::testing::BoundModule module(database);

    auto* report = ui::ModuleApplication::instance()->createForm<varno::TF_RResumoEmpenhoBancario>();
    report->show();
    bool saved = saveImage(*report, folder.filePath(QStringLiteral("report_window.png")));
    saved &= saveModal([&] { clickChild(*report, "SpeedButton8"); },
                       folder.filePath(QStringLiteral("search_group.png")));
    // The cost-object list, shown by its box, with a code typed into it.
    report->ckbxObjetoCusto->click();
    report->MemoObjetoCusto->setPlainText(QStringLiteral("10"));
    saved &= saveImage(*report, folder.filePath(QStringLiteral("report_window_cost_objects.png")));
    saved &= saveModal([&] { clickChild(*report, "btnObjetoCusto"); },
                       folder.filePath(QStringLiteral("search_cost_objects.png")));
    report->ckbxObjetoCusto->click();
    // The preview of the demo year.
    report->VeraduDateTimeEdit1->setText(QStringLiteral("01/01/2025"));
    report->VeraduDateTimeEdit2->setText(QStringLiteral("31/12/2025"));
    report->VeraduDateTimeEdit3->setText(QStringLiteral("31/12/2025"));
    saved &= saveModal([&] { clickChild(*report, "B_Visualiza"); },
                       folder.filePath(QStringLiteral("preview.png")));
    saved &= saveModal(
        [] { varno::F_Erro->Translate(nullptr, std::runtime_error("Grupo de Financeiro inválido !")); },
        folder.filePath(QStringLiteral("error_window.png")));
    report->close();
    // The error window once the connection is lost: the text the session kept from its login.
    module.host().server().sever();
    saved &= saveModal(
        [] {
            varno::F_Erro->Translate(nullptr,
                                     std::runtime_error("ORA-03113: end-of-file on communication channel"));
        },
        folder.filePath(QStringLiteral("error_window_connection_lost.png")));
    return saved ? 0 : 1;
}
