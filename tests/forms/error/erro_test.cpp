#include "data/data_module.h"
#include "module_fixture.h"
#include "platform/oracle/session.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace varno;

using ErrorWindowTest = ModuleWithHostSession;

TEST_F(ErrorWindowTest, PlainLanguageTextAndTechnicalMessage) {
    F_Erro->Translate(nullptr, std::runtime_error("ORA-00942: table or view does not exist"));
    EXPECT_EQ(errorsShown, 1);
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("O sistema tentou acessar uma tabela")))
        << errorText.toStdString();
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "ORA-00942: table or view does not exist");
    // The copied text keeps the message's lines between the first heading and the empty line.
    EXPECT_EQ(
        F_Erro->technicalInformation(),
        QStringLiteral("****** Mensagem Exibida ******\n") + errorText +
            QStringLiteral("\n\n****** Mensagem Técnica ******\nORA-00942: table or view does not exist\n"));
    EXPECT_TRUE(errorText.contains(QLatin1Char('\n')));

    // A second error replaces the first.
    F_Erro->Translate(nullptr, std::runtime_error("ORA-01722: invalid number"));
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "ORA-01722: invalid number");
    EXPECT_FALSE(F_Erro->technicalInformation().contains(QStringLiteral("ORA-00942")));
}

// A message the module wrote for its users is shown as written, not as an unforeseen error.
TEST_F(ErrorWindowTest, AnApplicationsOwnMessageIsShownAsWritten) {
    F_Erro->Translate(nullptr, std::runtime_error("Grupo de Financeiro inválido !"));
    EXPECT_EQ(errorsShown, 1);
    EXPECT_EQ(errorText, QStringLiteral("Grupo de Financeiro inválido !"));
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "Grupo de Financeiro inválido !");
}

// "Fechar" names its key as the keyboard of the interface language does.
TEST_F(ErrorWindowTest, CloseItemNamesItsKeyInTheInterfaceLanguage) {
    const auto* close = F_Erro->findChild<QAction*>(QStringLiteral("Fechar1"));
    ASSERT_NE(close, nullptr);
    const auto keyName = [&](int language) {
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
        return close->shortcut().toString(QKeySequence::NativeText);
    };
    EXPECT_EQ(keyName(1), QStringLiteral("Enter"));
    EXPECT_EQ(keyName(2), QStringLiteral("Intro"));
    EXPECT_EQ(keyName(3), QStringLiteral("Enter"));
    // Both keys close the window.
    EXPECT_THAT(close->shortcuts(),
                ::testing::UnorderedElementsAre(QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)));
}

TEST_F(ErrorWindowTest, OnlineAccountingWithoutRecordedRowsShowsNothing) {
    F_Erro->Translate(nullptr, std::runtime_error("ORA-20001: CTB_ONLINE falha na contabilização"));
    EXPECT_EQ(errorsShown, 0);
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "");
    EXPECT_EQ(count("varno_fis.inconsistencia_contabilizacao"), 0);
}

TEST_F(ErrorWindowTest, MarkerInSmallLettersGoesTheTranslationWay) {
    F_Erro->Translate(nullptr, std::runtime_error("ctb_online: falha"));
    EXPECT_EQ(errorsShown, 1);
    EXPECT_EQ(F_Erro->sMensagemTecnica(), "ctb_online: falha");
}

// Once the connection is lost the server cannot be asked for the text: the window shows the text of the
// loss the session kept from its login, the technical message stays for the support. Logged in again,
// the host's session serves the module as before.
TEST_F(ErrorWindowTest, ALostConnectionIsToldInPlainWordsAndANewLoginServesAgain) {
    const QString lost =
        QStringLiteral("A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente.");
    module->host().server().sever();
    for (const char* message : {"ORA-03113: end-of-file on communication channel",
                                "ORA-00942: table or view does not exist", "CTB_ONLINE"}) {
        EXPECT_NO_THROW(F_Erro->Translate(nullptr, std::runtime_error(message)));
        EXPECT_EQ(errorText, lost) << message;
        EXPECT_EQ(F_Erro->sMensagemTecnica(), message);
    }
    EXPECT_EQ(errorsShown, 3);

    db::Database& host = module->host();
    host.close();
    varno::testing::logInAsHost(host, *database);
    moduleDBSync(host.handle());
    F_Erro->Translate(nullptr, std::runtime_error("ORA-00942: table or view does not exist"));
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("O sistema tentou acessar uma tabela")))
        << errorText.toStdString();
    EXPECT_GT(count("varno_fis.empresa"), 0);
}

} // namespace
