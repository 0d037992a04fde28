// varno.pkg_erro.mensagem_erro: what the error window shows for a technical message.
#include "platform/oracle/cursor.h"
#include "platform/oracle/session.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using varno::testing::TestDatabase;

// Only the opening sentence of the general message is pinned: the checks use rfind with start 0,
// which matches a prefix, so any text the server adds after that sentence does not affect them.
constexpr const char* UnknownErrorStart = "Ocorreu um erro não previsto no sistema.";

// One TestDatabase is shared by the whole suite, created in SetUpTestSuite and deleted in
// TearDownTestSuite, while each test gets its own ServerSession connected to that database's path.
class ErrorText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        const auto& login = database->credentials();
        session = oracle::ServerSession::connect({database->path(), login.user, login.password});
    }

    // Runs the package function as a one-row select with the message bound as :1 and returns its
    // single column. A NULL or any non-text result becomes "<not a text>", which can never equal
    // an expected message.
    std::string textFor(oracle::Value message) {
        auto cursor = session->open("select varno.pkg_erro.mensagem_erro(:1) mensagem from dual",
                                    {{"1", std::move(message)}});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(cursor->fetch());
        const oracle::Value text = cursor->value(0);
        return std::holds_alternative<std::string>(text) ? std::get<std::string>(text) : "<not a text>";
    }

    static TestDatabase* database;
    std::unique_ptr<oracle::ServerSession> session;
};
TestDatabase* ErrorText::database = nullptr;

TEST_F(ErrorText, AnApplicationsOwnMessageComesBackUnchanged) {
    for (const char* message :
         {"Grupo de Financeiro inválido !", "Tipo de dado inválido!", "Linha 1\nLinha 2 com 100% e 'aspas'"})
        EXPECT_EQ(textFor(std::string(message)), message);
}

TEST_F(ErrorText, ServerErrorsGetTheirPlainTextOrTheGeneralOne) {
    EXPECT_EQ(textFor(std::string("ORA-01722: invalid number")),
              "Um valor informado não é um número válido.");
    // Codes nobody described, also inside a longer message, and messages that say nothing.
    for (const char* message : {"ORA-01008: not all variables bound",
                                "line 1, column 7:\nPLS-00201: identifier "
                                "'X' must be declared",
                                "Erro ao abrir: TNS-12541: no listener", "", "   "}) {
        // rfind with start 0 returns 0 only when the result begins with UnknownErrorStart. The
        // message is streamed so that a failure names the input that caused it.
        EXPECT_EQ(textFor(std::string(message)).rfind(UnknownErrorStart, 0), 0u) << message;
    }
    // std::monostate binds NULL, which must also give the general message.
    EXPECT_EQ(textFor(std::monostate{}).rfind(UnknownErrorStart, 0), 0u);
}

} // namespace
