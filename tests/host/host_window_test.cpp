// The host's window as a person uses it: its status line says what the online accounting will do,
// whole, and goes once the report window's first query has run it.
#include "host_connection.h"
#include "host_window.h"
#include "modal_watcher.h"
#include "module_library.h"
#include "test_database.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace varno;

QPushButton* buttonCalled(QWidget& window, const QString& caption) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

TEST(HostWindow, StatusLineShowsWholeAndGoesOnceTheAccountingRan) {
    varno::testing::TestDatabase database;
    database.installModuleSettings();
    host::HostConnection connection(ModuleSettings::load(), 1);
    host::ModuleLibrary module(VARNO_MODULE_PATH);
    module.DBSync(connection.handle());
    {
        host::HostWindow window(module, connection, QStringLiteral("Banco de dados: teste\nEmpresa: 1"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QPushButton* accounting =
            buttonCalled(window, QStringLiteral("Contabilização online (com inconsistências)"));
        ASSERT_NE(accounting, nullptr);
        accounting->click();
        const QString message = window.statusBar()->currentMessage();
        EXPECT_FALSE(message.isEmpty());
        // The status bar draws its message a few pixels in from each side.
        EXPECT_LE(window.statusBar()->fontMetrics().horizontalAdvance(message) + 16,
                  window.statusBar()->width())
            << message.toStdString();

        // The report window's first query runs the accounting; its inconsistency window is closed.
        ModalWatcher watcher([](QWidget* modal) { modal->close(); });
        QPushButton* report =
            buttonCalled(window, QStringLiteral("Movimento Bancário por Conta Contábil (janela livre)"));
        ASSERT_NE(report, nullptr);
        report->click();
        EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());

        for (QWidget* opened : QApplication::topLevelWidgets())
            if (opened->objectName() == QStringLiteral("F_RResumoEmpenhoBancario"))
                opened->close();
    }
    module.LibExit();
}

} // namespace
