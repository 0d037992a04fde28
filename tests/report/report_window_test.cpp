/*
 * Drives the bank movement report window the way a user would: tests set control values, call the
 * exit handlers directly, click buttons, and then read back labels, filters, focus and the texts
 * of message boxes. Modal windows are answered through ModalWatcher callbacks; SearchAnswers keeps
 * message texts and the search dialog's row count, and then picks or cancels a row by keystroke. A
 * refusal shows up as ui::EAbort, which the fixture's check turns into a flag. The fixture builds
 * a new window for each test, while the database, with its group 9901 and accounts 990101 to
 * 990103, is shared by the whole suite.
 */
#include "report_window_fixture.h"

#include "forms/base/speed_button.h"
#include "lookup/dateedit/date_time_edit.h"
#include "lookup/numedit/num_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

using namespace varno;
using ::testing::ElementsAre;

// The search dialog's grid, and the row whose cells hold `text`.
QTableView* searchGrid(QWidget* dialog) {
    // findChild gives null when the modal has no grid of that name, which is how SearchAnswers
    // tells a search dialog apart from any other modal.
    return dialog->findChild<QTableView*>(QStringLiteral("DBGrid1"));
}

// Scans row by row and, within a row, column by column, and returns the first row with any cell
// equal to `text`; it gives -1 when no cell matches.
int rowHolding(QTableView* grid, const QString& text) {
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data().toString() == text)
                return row;
    return -1;
}

// Answers the message boxes by closing them (keeping their texts) and a search dialog with `inSearch`.
struct SearchAnswers {
    std::vector<std::string> messages;
    // Stays -1 unless a search dialog appears; this is how a test can tell that no search was
    // opened.
    int searchRows = -1;

    // The callback captures `this`, so the SearchAnswers must outlive the watcher; the tests keep
    // each watcher in its own block inside the struct's scope.
    ModalWatcher watch(std::function<void(QTableView*)> inSearch) {
        return ModalWatcher([this, inSearch](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages.push_back(box->text().toStdString());
                box->close();
            } else if (QTableView* grid = searchGrid(modal)) {
                // The count is read before `inSearch` acts, so it is the number of rows the dialog
                // offered.
                searchRows = grid->model()->rowCount();
                inSearch(grid);
            } else {
                // The unexpected modal is still closed so that the action under test can return.
                ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
                modal->close();
            }
        });
    }
};

// Selects column 0 of the first row holding `text`, then presses Return on the grid to accept that
// row.
void choose(QTableView* grid, const QString& text) {
    grid->setCurrentIndex(grid->model()->index(rowHolding(grid, text), 0));
    QTest::keyClick(grid, Qt::Key_Return);
}

void cancel(QTableView* grid) {
    QTest::keyClick(grid, Qt::Key_Escape);
}

// For the cut-off date the test only checks that some date is set, not which one.
TEST_F(ReportWindowTest, OpensWithTheSessionCompanyAndToday) {
    EXPECT_EQ(window->CompanyKey(), 1);
    EXPECT_EQ(window->DBLookupComboBox1->itemText(window->DBLookupComboBox1->findData(0)), "<Todas>");
    EXPECT_TRUE(window->VeraduDateTimeEdit1->IsEmpty());
    EXPECT_TRUE(window->VeraduDateTimeEdit3->Date().has_value());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Movimento Bancário por Conta Contábil"));
}

// Unticking CheckBox3 clears and disables both dependent options. Ticking it again re-enables both
// and re-ticks the account break, but CheckBox4 stays unticked.
TEST_F(ReportWindowTest, DisplayOptionsAreCoupled) {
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

TEST_F(ReportWindowTest, DisplayOptionsChooseTheLayout) {
    // Compares layouts by address, and reads the window's current display filters on every call.
    const auto layout = [this] { return &window->report().layoutFor(window->Filters().display); };
    EXPECT_EQ(layout(), &window->ppReport2);
    window->ckbQuebraCContabil->setChecked(false);
    EXPECT_EQ(layout(), &window->ppRelQuebraCContabil);
    window->CheckBox3->click(); // clears both
    EXPECT_EQ(layout(), &window->ppReport2);
}

// Every control stands for one filter: filters set on the window come back as they were.
TEST_F(ReportWindowTest, ControlsHoldTheFilters) {
    // Round trip: every field set here goes through SetFilters and is then read back through
    // Filters().
    MovementFilters filters;
    filters.company = 1;
    filters.start = 46000;
    filters.end = 46030;
    filters.cutOff = 46031;
    filters.bankAccountNumber = 45872;
    // Key 103 is the account that the shared-number test picks among the two accounts numbered
    // 45872.
    filters.bankAccountKey = 103;
    filters.onlyActiveAccounts = true;
    filters.financialGroup = 9901;
    filters.accountingAccount = 990101;
    filters.origins = {
        .bank = false, .transfers = true, .payables = false, .receivables = true, .reversals = false};
    filters.display = {.accounts = true,
                       .lines = false,
                       .accountBreak = false,
                       .demonstrative = true,
                       .costObjectBreak = true};
    filters.costObjects = {"10", "20"};
    window->SetFilters(filters);
    const MovementFilters shown = window->Filters();
    EXPECT_EQ(shown.company, 1);
    EXPECT_EQ(shown.start, filters.start);
    EXPECT_EQ(shown.end, filters.end);
    EXPECT_EQ(shown.cutOff, filters.cutOff);
    EXPECT_EQ(shown.bankAccountNumber, 45872);
    EXPECT_EQ(shown.bankAccountKey, 103);
    EXPECT_TRUE(shown.onlyActiveAccounts);
    EXPECT_EQ(shown.financialGroup, 9901);
    EXPECT_EQ(shown.accountingAccount, 990101);
    EXPECT_FALSE(shown.origins.bank);
    EXPECT_TRUE(shown.origins.transfers);
    EXPECT_FALSE(shown.origins.reversals);
    EXPECT_FALSE(shown.display.lines);
    EXPECT_FALSE(shown.display.accountBreak);
    EXPECT_TRUE(shown.display.demonstrative);
    EXPECT_TRUE(shown.display.costObjectBreak);
    // Applying these filters also makes the cost-object list visible.
    EXPECT_TRUE(window->MemoObjetoCusto->isVisible());
    EXPECT_EQ(shown.costObjects, filters.costObjects);

    // The second pass only checks which options get disabled, not what Filters() returns.
    filters.display.accounts = false;
    window->SetFilters(filters);
    EXPECT_FALSE(window->CheckBox4->isEnabled()) << "without accounts the lines option is off";
    EXPECT_FALSE(window->ckbQuebraCContabil->isEnabled());
}

TEST_F(ReportWindowTest, BankAccountCheck) {
    // A number of 0 stands for every account: the label shows "<Todas>" and the key becomes 0.
    window->NumEdit3->setValue(0);
    check([&] { window->NumEdit3Exit(window->NumEdit3); });
    EXPECT_EQ(window->Label8->text(), "<Todas>");
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), 0);

    bool refused = false;
    // An unknown number shows one message, aborts, sets the key to -1 and blanks the label.
    window->NumEdit3->setValue(987654321);
    const auto messages = check([&] { window->NumEdit3Exit(window->NumEdit3); }, &refused);
    EXPECT_TRUE(refused);
    EXPECT_THAT(messages,
                ::testing::ElementsAre("ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."));
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), -1);
    EXPECT_EQ(window->Label8->text(), "");

    // Editing the number after a choice clears the key.
    window->Seq_Conta_Corrente->setValue(5);
    // Changing the number alone, with no exit call, already resets a key chosen earlier to 0.
    window->NumEdit3->setValue(12);
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), 0);
}

// Company 1 has two accounts numbered 45872, at different banks.
TEST_F(ReportWindowTest, ASharedNumberOpensTheSearchLimitedToIt) {
    // With company 1 the shared number first shows a message, then opens a search limited to the 2
    // matching rows. Choosing the Bradesco row yields key 103.
    window->SetCompanyKey(1);
    window->NumEdit3->setValue(45872);
    SearchAnswers answers;
    {
        ModalWatcher watcher = answers.watch([](QTableView* grid) { choose(grid, "Bradesco Cobrança"); });
        window->NumEdit3Exit(window->NumEdit3);
    }
    EXPECT_THAT(answers.messages,
                ElementsAre("ATENÇÃO: Existem mais de uma Conta Corrente cadastrada com este "
                            "número. Por favor selecione a Conta Desejada na Pesquisa."));
    EXPECT_EQ(answers.searchRows, 2);
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), 103);
    EXPECT_EQ(window->NumEdit3->Value(), 45872);
    EXPECT_EQ(window->Label8->text(), "Bradesco Cobrança");

    // Leaving the field again keeps the choice: the key decides, not the shared number.
    answers.messages.clear();
    {
        // This time the cancel answer is never used: no message shows and the label stays the
        // same, because the key already set is what gets checked.
        ModalWatcher watcher = answers.watch(cancel);
        window->NumEdit3Exit(window->NumEdit3);
    }
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(window->Label8->text(), "Bradesco Cobrança");
}

TEST_F(ReportWindowTest, CancellingTheLimitedSearchMeansEveryAccount) {
    // Company 0 means every company; cancelling the search resets the number, the key and the
    // label to "all".
    window->SetCompanyKey(0);
    window->NumEdit3->setValue(45872);
    SearchAnswers answers;
    {
        ModalWatcher watcher = answers.watch(cancel);
        window->NumEdit3Exit(window->NumEdit3);
    }
    EXPECT_EQ(answers.searchRows, 2) << "with every company, still only the accounts of that number";
    EXPECT_EQ(window->NumEdit3->Value(), 0);
    EXPECT_EQ(window->Seq_Conta_Corrente->Value(), 0);
    EXPECT_EQ(window->Label8->text(), "<Todas>");
}

TEST_F(ReportWindowTest, AnAccountOfAnotherCompanyIsNotFound) {
    window->SetCompanyKey(2);
    // The account belongs to company 1, so company 2 refuses it, while company 0 accepts it with
    // no message.
    window->NumEdit3->setValue(23019); // company 1's
    bool refused = false;
    EXPECT_THAT(check([&] { window->NumEdit3Exit(window->NumEdit3); }, &refused),
                ElementsAre("ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."));
    EXPECT_TRUE(refused);

    window->SetCompanyKey(0);
    window->NumEdit3->setValue(23019);
    EXPECT_TRUE(check([&] { window->NumEdit3Exit(window->NumEdit3); }).empty());
    EXPECT_EQ(window->Label8->text(), "Itaú Movimento");
}

TEST_F(ReportWindowTest, ASecondClickDuringARunIsIgnored) {
    window->VeraduDateTimeEdit1->setText("31/12/2025");
    window->VeraduDateTimeEdit2->setText("31/12/2025");
    int previews = 0;
    // Every modal counts as a preview. Inside it, both buttons are clicked again, so a second run
    // would raise the count above 1.
    ModalWatcher watcher([&](QWidget* modal) {
        ++previews;
        window->B_Visualiza->click();
        window->B_Imprime->click();
        modal->close();
    });
    window->B_Visualiza->click();
    EXPECT_EQ(previews, 1);
    // After the run the clicked flag is cleared again.
    EXPECT_FALSE(window->BotaoClicado());
}

TEST_F(ReportWindowTest, CostObjectListComesAndGoesWithItsBox) {
    const int height = window->height();
    // Ticking the box shows the list and its button and makes the window 40 pixels taller;
    // unticking undoes the height change.
    window->ckbxObjetoCusto->click();
    EXPECT_TRUE(window->MemoObjetoCusto->isVisible());
    EXPECT_TRUE(window->btnObjetoCusto->isVisible());
    EXPECT_EQ(window->height(), height + 40);

    SearchAnswers answers;
    {
        // Choosing "Comercial" adds its code "20", and the cancelled second search adds nothing.
        ModalWatcher watcher = answers.watch([](QTableView* grid) { choose(grid, "Comercial"); });
        window->btnObjetoCusto->click();
    }
    {
        ModalWatcher watcher = answers.watch(cancel);
        window->btnObjetoCusto->click();
    }
    EXPECT_EQ(window->MemoObjetoCusto->toPlainText(), "20") << "a cancelled search adds nothing";

    window->ckbxObjetoCusto->click();
    EXPECT_FALSE(window->MemoObjetoCusto->isVisible());
    EXPECT_EQ(window->height(), height);
    EXPECT_EQ(window->MemoObjetoCusto->toPlainText(), "20") << "hidden lines stay";

    // Hiding the list keeps its lines, but ticking the box again empties the list.
    window->ckbxObjetoCusto->click();
    EXPECT_EQ(window->MemoObjetoCusto->toPlainText(), "") << "ticking again empties the list";
}

TEST_F(ReportWindowTest, AnInactiveCostObjectStopsTheRun) {
    window->ckbxObjetoCusto->click();
    // Code 10 passes and 50 is unknown. The print routine of both layouts is replaced, so
    // `printed` shows whether any output started.
    window->MemoObjetoCusto->setPlainText("10\n50");
    bool printed = false;
    for (bands::Report* layout : {&window->ppReport2, &window->ppRelQuebraCContabil})
        layout->setPrintRoutine([&printed](const bands::Document&, bool) {
            printed = true;
            return true;
        });
    const auto messages = check([&] { window->B_Imprime->click(); });
    EXPECT_THAT(messages, ElementsAre("Ojeto de Custo (50) não cadastrado!"));
    EXPECT_FALSE(printed);
    EXPECT_EQ(window->focusWidget(), window->MemoObjetoCusto);
}

// The cases show the order of the checks: existence, then active, then the finance flag, then
// membership in the given group. Group 0 accepts an account from any group.
TEST_F(ReportWindowTest, AccountingAccountChecksInOrder) {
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
        // On acceptance Label6 shows the description of account 990101.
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

TEST_F(ReportWindowTest, UnknownGroupRaisesForTheErrorWindow) {
    window->NumEdit1->setValue(424242);
    // Unlike the other checks, an unknown group leaves the handler as std::runtime_error rather
    // than ui::EAbort.
    try {
        window->NumEdit1Exit(window->NumEdit1);
        FAIL() << "an unknown group was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Grupo de Financeiro inválido !");
    }
}

// At the default fonts every caption shows whole, and no two controls of the options overlap.
TEST_F(ReportWindowTest, CaptionsShowWholeAndControlsDoNotOverlap) {
    // Ticks the cost-object box first, so that its list and button are part of the layout being
    // checked.
    window->ckbxObjetoCusto->click();
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Skips labels that are hidden, empty or hold only ".".
        if (label->text() != "." && !label->text().isEmpty() && label->isVisible()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
        }
    }
    const QRect caption = window->ckbxObjetoCusto->geometry();
    EXPECT_FALSE(caption.intersects(window->MemoObjetoCusto->geometry()));
    EXPECT_FALSE(window->MemoObjetoCusto->geometry().intersects(window->btnObjetoCusto->geometry()));
    // The button's right edge must not pass the group box's width.
    EXPECT_LE(window->btnObjetoCusto->geometry().right(), window->GroupBox1->width());
    EXPECT_FALSE(window->MemoObjetoCusto->font().bold()) << "codes typed into the list";
}

} // namespace
