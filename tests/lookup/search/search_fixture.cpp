/*
 * Each suite creates one test database, a host connection to it, and a second Database named
 * "Data_Base" given the host's handle, then rewrites the cost objects. Each test clears and
 * enables the session trace and installs a handler that appends each error message to `errors`;
 * the previous handler is restored afterwards.
 */
#include "search_fixture.h"

#include "platform/db/session.h"
#include "platform/db/trace.h"

namespace search_test {

std::unique_ptr<varno::testing::TestDatabase> SearchFixture::s_database;
std::unique_ptr<db::Database> SearchFixture::s_host;
std::unique_ptr<db::Database> SearchFixture::s_dataBase;

void SearchFixture::SetUpTestSuite() {
    s_database = std::make_unique<varno::testing::TestDatabase>();
    s_host = varno::testing::openHostConnection(*s_database);
    s_dataBase = std::make_unique<db::Database>();
    s_dataBase->setDatabaseName("Data_Base");
    s_dataBase->setHandle(s_host->handle());
    FillCostObjects();
}

void SearchFixture::TearDownTestSuite() {
    // Resets run in the reverse order of creation, so "Data_Base" goes before the host whose
    // handle it was given.
    s_dataBase.reset();
    s_host.reset();
    s_database.reset();
}

void SearchFixture::FillCostObjects() {
    // The set includes a NULL description, mixed-case and accented text, a quote, and inactive
    // rows.
    Exec(R"(DELETE FROM "VARNO_GER.OBJETO_CUSTO";
INSERT INTO "VARNO_GER.OBJETO_CUSTO" (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
 (1, 'CAIXA GERAL', 1),
 (2, 'Caixa Filial', 1),
 (3, 'AÇÃO SOCIAL', 1),
 (4, NULL, 1),
 (5, 'D''AVILA LTDA', 0),
 (6, 'OBRA NORTE', 0);)");
}

std::vector<std::string> SearchFixture::Statements() {
    std::vector<std::string> texts;
    for (const db::TraceEntry& entry : db::Session::defaultSession().trace().entries())
        texts.push_back(entry.text);
    return texts;
}

void SearchFixture::SetUp() {
    // Clearing before enabling makes Statements() return only this test's statements.
    db::Session::defaultSession().trace().clear();
    db::Session::defaultSession().trace().setEnabled(true);
    m_previousHandler = ui::HandlerDispatch::setExceptionHandler(
        [this](QObject*, const std::exception& error) { errors << QString::fromUtf8(error.what()); });
}

void SearchFixture::TearDown() {
    ui::HandlerDispatch::setExceptionHandler(m_previousHandler);
    db::Session::defaultSession().trace().setEnabled(false);
}

} // namespace search_test
