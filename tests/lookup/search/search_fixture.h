#pragma once

#include "platform/db/database.h"
#include "platform/ui/handler_dispatch.h"
#include "test_database.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace search_test {

// A demo database with the module's connection "Data_Base" on the host's session, and the errors that
// reach the application-wide handler (the error window's place) collected instead of shown.
class SearchFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The cost objects the tests search: code, description and active flag.
    static void FillCostObjects();
    // Runs statements in the database's own dialect.
    static void Exec(const std::string& script) { s_database->exec(script); }
    // The statements sent since the test started, newest last.
    static std::vector<std::string> Statements();

    QStringList errors;

    static std::unique_ptr<varno::testing::TestDatabase> s_database;
    static std::unique_ptr<db::Database> s_host;
    static std::unique_ptr<db::Database> s_dataBase;

private:
    ui::ExceptionHandler m_previousHandler;
};

// Opens a dialog with `open` and, once it is shown, plays `script` on it as a user would. A script
// that leaves the dialog open fails the test and cancels the dialog. Returns what `open` returns.
template <typename Open> auto whileShown(QDialog* dialog, const std::function<void()>& script, Open open) {
    bool played = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (played || !dialog->isVisible())
            return;
        played = true;
        poll.stop();
        script();
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
    poll.start();
    return open();
}

} // namespace search_test
