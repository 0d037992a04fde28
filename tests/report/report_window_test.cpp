#include "host/module_lifecycle.h"
#include "lookup/dateedit/date_time_edit.h"
#include "lookup/numedit/num_edit.h"
#include "modal_watcher.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/module_application.h"
#include "report/movement_query.h"
#include "report/resumo_empenho_bancario.h"
#include "test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace varno;
using ::testing::HasSubstr;


std::string pdfText(const std::string& pdf)
{
    const std::string text = pdf + ".txt";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + text + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(text);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// "1.234,56" or "(1.234,56)" as a number.
double amount(std::string text)
{
    const bool negative = text.front() == '(';
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (c == ',')
            digits += '.';
    return (negative ? -1 : 1) * std::stod(digits);
}

class ReportWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = new varno::testing::TestDatabase(3000);
        database->exec(R"sql(
            INSERT INTO "VARNO_GER.GRUPO_EMPENHO" (CODIGO_GRUPO_EMPENHO, DESCRICAO) VALUES (9901, 'Grupo de teste');
            INSERT INTO "VARNO_GER.EMPENHO" (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO,
                TIPO_EMPENHO_FINANCEIRO) VALUES
                (990101, 'Conta ativa', 9901, 1, 1), (990102, 'Conta desativada', 9901, 0, 1),
                (990103, 'Conta fora do financeiro', 9901, 1, 0);
        )sql");
    }
    static void TearDownTestSuite() { delete database; }

    void SetUp() override
    {
        database->installModuleSettings();
        host = varno::testing::openHostConnection(*database);
        ModuleLoad();
        ModuleDBSync(host->handle());
        window = ui::ModuleApplication::Instance()->CreateForm<TF_RResumoEmpenhoBancario>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ModuleLibExit();
        ModuleUnload();
    }

    // Runs a field check as leaving the field does; returns the messages it showed.
    std::vector<std::string> check(const std::function<void()>& run, bool* refused = nullptr)
    {
        std::vector<std::string> texts;
        ModalWatcher watcher([&texts](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts.push_back(box->text().toStdString());
            modal->close();
        });
        bool aborted = false;
        try {
            run();
        } catch (const ui::EAbort&) {
            aborted = true;
        }
        if (refused)
            *refused = aborted;
        return texts;
    }

    static varno::testing::TestDatabase* database;
    std::unique_ptr<db::Database> host;
    TF_RResumoEmpenhoBancario* window = nullptr;
};
varno::testing::TestDatabase* ReportWindowTest::database = nullptr;

TEST_F(ReportWindowTest, OpensWithTheSessionCompanyAndToday)
{
    EXPECT_EQ(window->CompanyKey(), 1);
    EXPECT_EQ(window->DBLookupComboBox1->itemText(window->DBLookupComboBox1->findData(0)), "<Todas>");
    EXPECT_TRUE(window->VeraduDateTimeEdit1->IsEmpty());
    EXPECT_TRUE(window->VeraduDateTimeEdit3->Date().has_value());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Movimento Bancário por Conta Contábil"));
}

TEST_F(ReportWindowTest, DisplayOptionsAreCoupled)
{
    window->CheckBox3->click();
    EXPECT_FALSE(window->CheckBox4->isChecked());
    EXPECT_FALSE(window->CheckBox4->isEnabled());
    EXPECT_FALSE(window->ckbQuebraCContabil->isChecked());
    EXPECT_FALSE(window->ckbQuebraCContabil->isEnabled());
    window->CheckBox3->click();
    EXPECT_TRUE(window->ckbQuebraCContabil->isChecked());
    EXPECT_TRUE(window->ckbQuebraCContabil->isEnabled());
    EXPECT_TRUE(window->CheckBox4->isEnabled());
    EXPECT_FALSE(window->CheckBox4->isChecked()) << "ticking again enables but does not tick";
}

TEST_F(ReportWindowTest, DisplayOptionsChooseTheLayout)
{
    EXPECT_EQ(&window->ChosenLayout(), &window->ppReport2);
    window->ckbQuebraCContabil->setChecked(false);
    EXPECT_EQ(&window->ChosenLayout(), &window->ppRelQuebraCContabil);
    window->CheckBox3->click(); // clears both
    EXPECT_EQ(&window->ChosenLayout(), &window->ppReport2);
}

TEST_F(ReportWindowTest, BankAccountCheck)
{
    window->NumEdit3->setValue(0);
    check([&] { window->NumEdit3Exit(window->NumEdit3); });
    EXPECT_EQ(window->Label8->text(), "<Todas>");
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), 0);

    bool refused = false;
    window->NumEdit3->setValue(987654321);
    const auto messages = check([&] { window->NumEdit3Exit(window->NumEdit3); }, &refused);
    EXPECT_TRUE(refused);
    EXPECT_THAT(messages, ::testing::ElementsAre("ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."));
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), -1);
    EXPECT_EQ(window->Label8->text(), "");

    // Editing the number after a choice clears the key.
    window->Seq_Conta_Corrente->setValue(5);
    window->NumEdit3->setValue(12);
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), 0);
}

TEST_F(ReportWindowTest, AccountingAccountChecksInOrder)
{
    struct Case {
        int group;
        int account;
        const char* message;
    };
    const Case cases[] = {
        {0, 999999, "Conta Contábil inexistente!!"},
        {0, 990102, "Conta Contábil Desativada!!"},
        {0, 990103, "Conta Contábil não ativada para Financeiro!!"},
        {1, 990101, "Conta Contábil não pertence ao grupo financeiro informado!!"},
        {9901, 990101, nullptr},
        {0, 990101, nullptr},
    };
    for (const Case& c : cases) {
        window->NumEdit1->setValue(c.group);
        window->NumEdit2->setValue(c.account);
        bool refused = false;
        const auto messages = check([&] { window->NumEdit2Exit(window->NumEdit2); }, &refused);
        EXPECT_EQ(refused, c.message != nullptr) << c.account;
        if (c.message)
            EXPECT_THAT(messages, ::testing::ElementsAre(c.message));
        else
            EXPECT_EQ(window->Label6->text(), "Conta ativa");
    }
    window->NumEdit2->setValue(0);
    check([&] { window->NumEdit2Exit(window->NumEdit2); });
    EXPECT_EQ(window->Label6->text(), "< Todos >");
}

TEST_F(ReportWindowTest, UnknownGroupRaisesForTheErrorWindow)
{
    window->NumEdit1->setValue(424242);
    try {
        window->NumEdit1Exit(window->NumEdit1);
        FAIL() << "an unknown group was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Grupo de Financeiro inválido !");
    }
}

// The report's totals against the rows of the movement query, summed here.
TEST_F(ReportWindowTest, PdfShowsHeadersAndTotalsOfTheRows)
{
    window->SetCompanyKey(0);
    window->VeraduDateTimeEdit1->setText("01/01/2025");
    window->VeraduDateTimeEdit2->setText("31/12/2025");
    window->VeraduDateTimeEdit3->setText("31/12/2025");
    const std::string pdf = (std::filesystem::path(database->path()).parent_path() / "relatorio.pdf").string();
    window->GerarPDF(QString::fromStdString(pdf));
    const std::string text = pdfText(pdf);
    ASSERT_FALSE(text.empty());
    EXPECT_THAT(text, HasSubstr("Movimento Bancário por Conta Contábil"));
    EXPECT_THAT(text, HasSubstr("Empresa: <Todas>"));
    EXPECT_THAT(text, HasSubstr("Período: 01/01/2025 a 31/12/2025"));
    EXPECT_THAT(text, HasSubstr("Data Base: 31/12/2025"));
    EXPECT_THAT(text, HasSubstr("Conta Corrente: 0 - <Todas>"));
    EXPECT_THAT(text, HasSubstr("Grupo: < Todos >"));
    EXPECT_THAT(text, HasSubstr("Conta Contábil: < Todos >"));
    EXPECT_THAT(text, HasSubstr("Usuário: VARNO"));

    db::Query rows;
    rows.setDatabaseName("Data_Base");
    rows.setSql(MovementQueryLines());
    rows.beforeOpen = window->Q_Relatorio.beforeOpen;
    rows.setUnidirectional(true);
    rows.open();
    std::int64_t debit = 0, credit = 0;
    for (; !rows.eof(); rows.next()) {
        debit += std::llround(rows.fieldByName("VALOR_DEBITO").asFloat() * 100);
        credit += std::llround(rows.fieldByName("VALOR_CREDITO").asFloat() * 100);
    }
    ASSERT_GT(debit + credit, 0);

    // The summary line: "Total   debit   credit   balance".
    const std::size_t total = text.rfind("Total ");
    ASSERT_NE(total, std::string::npos);
    std::istringstream line(text.substr(total + 5, text.find('\n', total) - total - 5));
    std::string debitText, creditText, balanceText;
    line >> debitText >> creditText >> balanceText;
    EXPECT_DOUBLE_EQ(amount(debitText), double(debit) / 100);
    EXPECT_DOUBLE_EQ(amount(creditText), double(credit) / 100);
    EXPECT_DOUBLE_EQ(amount(balanceText), double(credit - debit) / 100);
}

TEST_F(ReportWindowTest, ReversedPeriodGivesAnEmptyReport)
{
    window->VeraduDateTimeEdit1->setText("31/12/2025");
    window->VeraduDateTimeEdit2->setText("01/01/2025");
    const std::string pdf = (std::filesystem::path(database->path()).parent_path() / "vazio.pdf").string();
    window->GerarPDF(QString::fromStdString(pdf));
    EXPECT_THAT(pdfText(pdf), HasSubstr("Total"));
}

} // namespace
