/*
 * Builds the host's window: a title, the session description, and buttons that open the module's
 * report modal or free, schedule online accounting on the host's connection, or close. Each action
 * handler catches any std::exception and shows its text in a critical message box, so a failing
 * call leaves the window open. The status line keeps the scheduled message until a report opens.
 */
#include "host_window.h"

#include "host_connection.h"
#include "module_library.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace varno::host {

HostWindow::HostWindow(const ModuleLibrary& module, HostConnection& connection, const QString& description,
                       QWidget* parent)
    : QMainWindow(parent), m_module(module) {
    setWindowTitle(QStringLiteral("Varno - Gestão Financeira"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(QStringLiteral("<b>Relatórios financeiros</b>"), central);
    auto* session = new QLabel(description, central);
    session->setWordWrap(true);
    auto* modal = new QPushButton(QStringLiteral("Movimento Bancário por Conta Contábil"), central);
    auto* nonModal =
        new QPushButton(QStringLiteral("Movimento Bancário por Conta Contábil (janela livre)"), central);
    auto* onlineAccounting =
        new QPushButton(QString::fromUtf8("Contabilização online (com inconsistências)"), central);
    auto* quit = new QPushButton(QStringLiteral("Sair"), central);
    layout->addWidget(title);
    layout->addWidget(session);
    layout->addWidget(modal);
    layout->addWidget(nonModal);
    layout->addWidget(onlineAccounting);
    layout->addStretch();
    layout->addWidget(quit);
    setCentralWidget(central);
    // The same text sizes the window below and is copied into the accounting handler.
    const QString scheduled =
        QString::fromUtf8("Contabilização online agendada: roda na próxima consulta do relatório.");
    // Wide enough for the status line's longest message, with the status bar's own margins.
    resize(std::max(420, statusBar()->fontMetrics().horizontalAdvance(scheduled) + 40), 300);

    // The module's errors reach the host only from the clock check's database read.
    const auto show = [this](bool asModal) {
        // The module is reached through m_module, so the caller must keep the ModuleLibrary alive
        // as long as the window.
        try {
            m_module.Ex_F_RResumoEmpenhoBancario(asModal);
            // The report window's first query has run the scheduled accounting.
            statusBar()->clearMessage();
        } catch (const std::exception& error) {
            QMessageBox::critical(this, windowTitle(), QString::fromUtf8(error.what()));
        }
    };
    connect(modal, &QPushButton::clicked, this, [show] { show(true); });
    connect(nonModal, &QPushButton::clicked, this, [show] { show(false); });
    // The connection is captured by reference: it must outlive the window, as in runHost, where
    // the window is built inside the connection's scope.
    connect(onlineAccounting, &QPushButton::clicked, this, [this, &connection, scheduled] {
        try {
            connection.scheduleOnlineAccounting();
            // The message stays until a report opens and clears it.
            statusBar()->showMessage(scheduled);
        } catch (const std::exception& error) {
            QMessageBox::critical(this, windowTitle(), QString::fromUtf8(error.what()));
        }
    });
    // Closing the main window ends application.exec in runHost under Qt's default of quitting when
    // the last window closes.
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

} // namespace varno::host
