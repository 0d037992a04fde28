#include "forms/error/erro.h"
#include "host/module_lifecycle.h"
#include "platform/db/query.h"
#include "platform/oracle/session.h"
#include "test_database.h"

#include <QApplication>
#include <QClipboard>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace varno;

class ErrorWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override
    {
        database->installModuleSettings();
        host = varno::testing::openHostConnection(*database);
        ModuleLoad();
        ModuleDBSync(host->handle());
        F_Erro->showModal = [this](TF_Erro& window) {
            ++shown;
            shownText = window.memoText();
        };
    }
    void TearDown() override
    {
        ModuleLibExit();
        ModuleUnload();
    }

    void exec(const std::string& statement)
    {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setSql({statement});
        query.execSQL();
    }
    int inconsistencies()
    {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setSql({"select count(*) n from varno_fis.inconsistencia_contabilizacao"});
        query.open();
        return int(query.fieldByName("N").asInteger());
    }

    static varno::testing::TestDatabase* database;
    std::unique_ptr<db::Database> host;
    int shown = 0;
    QString shownText;
};
varno::testing::TestDatabase* ErrorWindowTest::database = nullptr;

TEST_F(ErrorWindowTest, PlainLanguageTextAndTechnicalMessage)
{
    F_Erro->Translate(nullptr, std::runtime_error("ORA-00942: table or view does not exist"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("O sistema tentou acessar uma tabela"))) << shownText.toStdString();
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "ORA-00942: table or view does not exist");
    // The copied text keeps the message's lines between the first heading and the empty line.
    EXPECT_EQ(F_Erro->technicalInformation(),
              QStringLiteral("****** Mensagem Exibida ******\n") + shownText +
                  QStringLiteral("\n\n****** Mensagem Técnica ******\nORA-00942: table or view does not exist\n"));
    EXPECT_TRUE(shownText.contains(QLatin1Char('\n')));

    // A second error replaces the first.
    F_Erro->Translate(nullptr, std::runtime_error("ORA-01722: invalid number"));
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "ORA-01722: invalid number");
    EXPECT_FALSE(F_Erro->technicalInformation().contains(QStringLiteral("ORA-00942")));
}

TEST_F(ErrorWindowTest, OnlineAccountingWithoutRecordedRowsShowsNothing)
{
    F_Erro->Translate(nullptr, std::runtime_error("ORA-20001: CTB_ONLINE falha na contabilização"));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "");
    EXPECT_EQ(inconsistencies(), 0);
}

TEST_F(ErrorWindowTest, MarkerInSmallLettersGoesTheTranslationWay)
{
    F_Erro->Translate(nullptr, std::runtime_error("ctb_online: falha"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "ctb_online: falha");
}

TEST_F(ErrorWindowTest, FailureOfItsOwnServerCallsStillShowsTheMessage)
{
    host->server().sever();
    EXPECT_NO_THROW(F_Erro->Translate(nullptr, std::runtime_error("ORA-00942: table or view does not exist")));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("ORA-00942"))) << shownText.toStdString();
    EXPECT_NO_THROW(F_Erro->Translate(nullptr, std::runtime_error("CTB_ONLINE")));
    EXPECT_EQ(shown, 2);
}

} // namespace
