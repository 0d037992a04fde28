/*
 * Drives the three lookup dialogs through a real test database, acting as a user would. whileShown
 * calls the modal Open and runs a script once the dialog is visible. The tests then check the
 * returned value, the grid, the focus, and the statements the session traced. Every script must
 * close the dialog by accepting, cancelling or pressing Escape; if it does not, whileShown records
 * a failure. Errors sent to the application-wide handler are collected in `errors` instead of
 * being shown. The last suite loads a hundred thousand clients to check that the grid fetches rows
 * as it scrolls.
 */
#include "lookup/search/pesquisa_global.h"
#include "platform/db/errors.h"
#include "search_fixture.h"
#include "widget_test_app.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <iostream>

namespace varno {
namespace {

using search_test::SearchFixture;
using search_test::whileShown;
using ::testing::ElementsAre;

// The caller's statement that most tests open. Its code is grid column 0 and its description is
// column 1, over the six rows FillCostObjects writes.
const QString kCostObjects =
    QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, DESCRICAO FROM VARNO_GER.OBJETO_CUSTO");

// EXPECT_NE records a failure naming the widget but does not end the test, so a null pointer can
// still reach the caller.
template <typename T> T* namedChild(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QTableView* resultGrid(QWidget* dialog) {
    return namedChild<QTableView>(dialog, "DBGrid1");
}

// Counts the rows the model holds at this moment. Because the grid fetches lazily, this can be
// fewer than the statement would return.
int gridRowCount(QWidget* dialog) {
    return resultGrid(dialog)->model()->rowCount();
}

QString cellText(QWidget* dialog, int row, int column) {
    QAbstractItemModel* model = resultGrid(dialog)->model();
    return model->data(model->index(row, column)).toString();
}

// sectionViewportPosition gives the section's left edge in viewport coordinates. Adding 5 pixels
// and taking half the header height puts the click inside that column's title.
void clickTitle(QWidget* dialog, int column) {
    QHeaderView* titles = resultGrid(dialog)->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
}

// Column 1 is used for the point. The single click makes the row current before the double click
// on the same point accepts it.
void doubleClickRow(QWidget* dialog, int row) {
    QTableView* grid = resultGrid(dialog);
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// selectAll makes the first typed character replace any earlier text. Each character is sent as a
// key event carrying its text, so accented letters arrive as typed and the edit signals fire.
// Return then starts the search.
void typeAndEnter(QWidget* dialog, const QString& text) {
    auto* words = namedChild<QLineEdit>(dialog, "Word_Search");
    words->selectAll();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, words, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(words, Qt::Key_Return);
}

class PesquisaGlobal5Test : public SearchFixture {
protected:
    TF_PesquisaGlobal5 dialog;

    // Result field 1 makes an accepted row return CODIGO_OBJETO_CUSTO. Field 2 selects DESCRICAO
    // and operator 3 selects Contendo; the tests below show that both positions are counted from
    // 1.
    db::Variant OpenCostObjects(const std::function<void()>& script, int defaultOperator = 3,
                                const QString& sql = kCostObjects, int defaultField = 2) {
        return whileShown(&dialog, script,
                          [&] { return dialog.Open(sql, 1, defaultField, defaultOperator, pgWordSearch); });
    }
};

// The last Open argument names the starting order column. The dialog wraps the caller's statement
// in a subselect with marker lines where later WHERE and ORDER BY lines are swapped in. After
// closing, the query holds no fields and the dialog is hidden.
TEST_F(PesquisaGlobal5Test, HoldsTheCallersStatementBetweenTheMarkersAndReturnsTheAcceptedRow) {
    QStringList lines;
    bool searchFocused = false;
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            // The text is read while the dialog is open, because after accepting the query no
            // longer holds its fields.
            for (const std::string& line : dialog.Query().sql())
                lines << QString::fromStdString(line);
            searchFocused = dialog.focusWidget() == namedChild<QLineEdit>(&dialog, "Word_Search");
            // In code order, model row 1 is 'Caixa Filial' with code 2, so Return accepts and Open
            // returns 2.
            resultGrid(&dialog)->setCurrentIndex(resultGrid(&dialog)->model()->index(1, 0));
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Return);
        },
        [&] {
            return dialog.Open(kCostObjects, 1, 2, 1, pgWordSearch, QStringLiteral(" CODIGO_OBJETO_CUSTO "));
        });

    EXPECT_THAT(lines, ElementsAre("SELECT * FROM (", kCostObjects, ")", "/* Clausula WHERE */",
                                   "/* Clausula ORDER BY */", "ORDER BY \"CODIGO_OBJETO_CUSTO\""));
    EXPECT_TRUE(searchFocused);
    EXPECT_EQ(chosen.toInt64(), 2);
    EXPECT_TRUE(dialog.Query().fields().empty());
    EXPECT_FALSE(dialog.isVisible());
}

// The tests below show Open(sql, result field, field, operator, style). Operator 4, counted from 1
// in the listed order, selects "=".
TEST_F(PesquisaGlobal5Test, OffersTheOperatorsFromIniciadoAndPreselectsByPosition) {
    QStringList operators;
    QString field;
    QString chosenOperator;
    OpenCostObjects(
        [&] {
            auto* list = namedChild<QComboBox>(&dialog, "ComboBox2");
            for (int i = 0; i < list->count(); ++i)
                operators << list->itemText(i);
            chosenOperator = list->currentText();
            field = namedChild<QComboBox>(&dialog, "ComboBox1")->currentText();
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
        },
        4);
    EXPECT_THAT(operators,
                ElementsAre("Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"));
    EXPECT_EQ(chosenOperator, "=");
    EXPECT_EQ(field, "DESCRICAO");
}

// F3 searches with the empty text. The pattern '%%' matches every description except NULL, so the
// row with code 4 drops out and 5 of 6 rows remain. Localizar is disabled because the text is
// empty.
TEST_F(PesquisaGlobal5Test, EmptyContendoSearchLeavesOutNullsAndKeepsTheListOpen) {
    int rows = -1;
    bool localizarEnabled = true;
    const db::Variant chosen = OpenCostObjects([&] {
        localizarEnabled = namedChild<QToolButton>(&dialog, "B_Localiza")->isEnabled();
        QTest::keyClick(resultGrid(&dialog), Qt::Key_F3);
        rows = gridRowCount(&dialog);
        doubleClickRow(&dialog, 0);
    });
    EXPECT_FALSE(localizarEnabled);
    EXPECT_EQ(rows, 5) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(chosen.isNull());
    EXPECT_THAT(Statements().back(), ::testing::HasSubstr("WHERE Upper(\"DESCRICAO\") LIKE '%%' "));
}

// Pixels of a widget drawn in the navy of the enabled tool bar captions.
int navyPixels(QWidget* widget) {
    // Counts pixels with blue above 90 and red and green below 60. A greyed caption has no such
    // pixels, so a disabled button gives zero.
    const QImage image = widget->grab().toImage();
    int navy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            navy += colour.blue() > 90 && colour.red() < 60 && colour.green() < 60 ? 1 : 0;
        }
    return navy;
}

// Setting "x" and then clearing the text passes through a change to empty before the button is
// checked. The threshold of 20 pixels needs a visibly drawn navy caption once the text is "caixa".
TEST_F(PesquisaGlobal5Test, LocalizarLooksDisabledUntilThereIsATextToSearch) {
    int navyWhileDisabled = -1;
    int navyWhileEnabled = -1;
    OpenCostObjects([&] {
        auto* localizar = namedChild<QToolButton>(&dialog, "B_Localiza");
        auto* words = namedChild<QLineEdit>(&dialog, "Word_Search");
        words->setText(QStringLiteral("x"));
        words->clear();
        EXPECT_FALSE(localizar->isEnabled());
        navyWhileDisabled = navyPixels(localizar);
        words->setText(QStringLiteral("caixa"));
        EXPECT_TRUE(localizar->isEnabled());
        navyWhileEnabled = navyPixels(localizar);
        QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(navyWhileDisabled, 0);
    EXPECT_GT(navyWhileEnabled, 20);
}

// "obra" is upper-cased to OBRA and matches only 'OBRA NORTE', code 6. A single hit is accepted
// without the user choosing it.
TEST_F(PesquisaGlobal5Test, OneRowFoundIsAcceptedAtOnce) {
    const db::Variant chosen = OpenCostObjects([&] { typeAndEnter(&dialog, "obra"); });
    EXPECT_EQ(chosen.toInt64(), 6);
}

// XYZ matches no description. Focus moves to the empty grid, and B_OK with no current row makes
// Open return null.
TEST_F(PesquisaGlobal5Test, NothingFoundMovesToTheGridAndAcceptingReturnsNull) {
    int rows = -1;
    bool gridFocused = false;
    const db::Variant chosen = OpenCostObjects([&] {
        typeAndEnter(&dialog, "XYZ");
        rows = gridRowCount(&dialog);
        gridFocused = dialog.focusWidget() == resultGrid(&dialog);
        namedChild<QToolButton>(&dialog, "B_OK")->click();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(gridFocused);
    EXPECT_TRUE(chosen.isNull());
}

// After upper-casing, "caixa" matches 'CAIXA GERAL' and 'Caixa Filial', so 2 rows appear and the
// focus stays in the text. In this dialog, Escape in the text closes it, or whileShown would fail
// the test.
TEST_F(PesquisaGlobal5Test, SeveralRowsFoundKeepTheFocusInTheSearchText) {
    bool textFocused = false;
    int rows = -1;
    OpenCostObjects([&] {
        typeAndEnter(&dialog, "caixa");
        rows = gridRowCount(&dialog);
        textFocused = dialog.focusWidget() == namedChild<QLineEdit>(&dialog, "Word_Search");
        QTest::keyClick(namedChild<QLineEdit>(&dialog, "Word_Search"), Qt::Key_Escape);
    });
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(textFocused);
}

TEST_F(PesquisaGlobal5Test, CapitalsOptionFindsAWordTypedWithAccentedSmallLetters) {
    // The only row found is accepted at once; a search that finds nothing leaves the dialog to cancel.
    const db::Variant chosen = OpenCostObjects([&] {
        typeAndEnter(&dialog, QStringLiteral("ação"));
        if (dialog.isVisible())
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
    });
    // Code 3 is returned only if the dialog's upper-casing of ç and ã matches the server's Upper,
    // so that 'AÇÃO SOCIAL' is found.
    EXPECT_EQ(chosen.toInt64(), 3);
}

TEST_F(PesquisaGlobal5Test, IdenticalAndSmallLetterOptions) {
    // "Caixa Filial" differs in case, so only "CAIXA GERAL" is found, and accepted.
    const db::Variant identical = OpenCostObjects([&] {
        namedChild<QRadioButton>(&dialog, "RadioIdentico")->click();
        typeAndEnter(&dialog, "CAIXA");
    });
    EXPECT_EQ(identical.toInt64(), 1);
    // RadioMinuscula lower-cases both sides. "FILIAL" becomes 'filial' and matches only 'Caixa
    // Filial', code 2.
    const db::Variant small = OpenCostObjects([&] {
        namedChild<QRadioButton>(&dialog, "RadioMinuscula")->click();
        typeAndEnter(&dialog, "FILIAL");
    });
    EXPECT_EQ(small.toInt64(), 2);
    EXPECT_THAT(Statements().back(), ::testing::HasSubstr("WHERE Lower(\"DESCRICAO\") LIKE '%filial%' "));
}

// The typed quote is doubled, so 'D''AVILA LTDA' (code 5) is the single hit. In the second text,
// every quote is doubled as well, so the whole text is compared as one value: no row matches and
// no error is raised.
TEST_F(PesquisaGlobal5Test, QuoteInTheTextIsPartOfTheSearchedValue) {
    const db::Variant chosen = OpenCostObjects([&] { typeAndEnter(&dialog, "D'AVILA"); });
    EXPECT_EQ(chosen.toInt64(), 5);
    EXPECT_THAT(Statements().back(), ::testing::HasSubstr("LIKE '%D''AVILA%' "));

    int rows = -1;
    OpenCostObjects([&] {
        typeAndEnter(&dialog, "x' OR '1'='1");
        rows = gridRowCount(&dialog);
        QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// ROWID takes position 1, so result field 2 is the code and field 3 is DESCRICAO. ROWID is not
// offered in the field list and its grid column is hidden.
TEST_F(PesquisaGlobal5Test, RowidColumnIsHiddenAndNotOffered) {
    const QString sql =
        QStringLiteral("SELECT ROWID, CODIGO_OBJETO_CUSTO, DESCRICAO FROM VARNO_GER.OBJETO_CUSTO");
    QStringList offered;
    bool rowidHidden = false;
    QString selected;
    whileShown(
        &dialog,
        [&] {
            auto* fields = namedChild<QComboBox>(&dialog, "ComboBox1");
            for (int i = 0; i < fields->count(); ++i)
                offered << fields->itemText(i);
            selected = fields->currentText();
            rowidHidden = resultGrid(&dialog)->isColumnHidden(0);
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
        },
        [&] { return dialog.Open(sql, 2, 3, 3, pgWordSearch); });
    EXPECT_THAT(offered, ElementsAre("CODIGO_OBJETO_CUSTO", "DESCRICAO"));
    EXPECT_EQ(selected, "DESCRICAO");
    EXPECT_TRUE(rowidHidden);
}

// Field 1 points at ROWID, which is not offered, so no field is selected and the index is -1. The
// search without a column is refused with one error whose text starts with "ORA-". Choosing index
// 1 (DESCRICAO) and typing OBRA then accepts code 6.
TEST_F(PesquisaGlobal5Test, DefaultFieldOnRowidLeavesNoColumnAndTheRefusedSearchKeepsTheDialogUsable) {
    const QString sql =
        QStringLiteral("SELECT ROWID, CODIGO_OBJETO_CUSTO, DESCRICAO FROM VARNO_GER.OBJETO_CUSTO");
    int selected = 0;
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            selected = namedChild<QComboBox>(&dialog, "ComboBox1")->currentIndex();
            typeAndEnter(&dialog, "CAIXA");
            // Still usable: another column and the search runs.
            namedChild<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(1);
            typeAndEnter(&dialog, "OBRA");
        },
        [&] { return dialog.Open(sql, 2, 1, 3, pgWordSearch); });
    EXPECT_EQ(selected, -1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("ORA-")) << errors[0].toStdString();
    EXPECT_EQ(chosen.toInt64(), 6);
}

// Clicking a title always sorts ascending, so the second click on column 1 keeps 'AÇÃO SOCIAL'
// first. The last statement shows that only one ORDER BY line follows the marker after three
// clicks.
TEST_F(PesquisaGlobal5Test, TitleClickSortsAscendingEveryTime) {
    QStringList firstRows;
    OpenCostObjects([&] {
        clickTitle(&dialog, 1);
        firstRows << cellText(&dialog, 0, 1);
        clickTitle(&dialog, 1);
        firstRows << cellText(&dialog, 0, 1);
        clickTitle(&dialog, 0);
        firstRows << cellText(&dialog, 0, 0);
        QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
    });
    EXPECT_THAT(firstRows, ElementsAre(QStringLiteral("AÇÃO SOCIAL"), QStringLiteral("AÇÃO SOCIAL"), "1"));
    EXPECT_THAT(Statements().back(),
                ::testing::EndsWith("/* Clausula ORDER BY */\nORDER BY \"CODIGO_OBJETO_CUSTO\"\n"));
}

// pgSingle hides the search panel and F3 does nothing, so all 6 rows stay, the NULL description
// included. With field 1 ordering by code, Return accepts row 0. Result field 2 makes Open return
// its description.
TEST_F(PesquisaGlobal5Test, SingleStyleShowsTheListAloneWithTheFocusInTheGrid) {
    bool panelShown = true;
    bool gridFocused = false;
    int rows = -1;
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            panelShown = namedChild<QWidget>(&dialog, "Panel1")->isVisible();
            gridFocused = dialog.focusWidget() == resultGrid(&dialog);
            QTest::keyClick(resultGrid(&dialog), Qt::Key_F3); // no search without the panel
            rows = gridRowCount(&dialog);
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Return);
        },
        [&] { return dialog.Open(kCostObjects, 2, 1, 1, pgSingle); });
    EXPECT_FALSE(panelShown);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(chosen.toString(), "CAIXA GERAL");
}

// A statement the server refuses throws db::Error out of Open instead of going to the handler. The
// same dialog object then opens and searches normally.
TEST_F(PesquisaGlobal5Test, StatementRefusedAtOpeningReachesTheCallerAndTheDialogStaysReusable) {
    EXPECT_THROW(
        dialog.Open(QStringLiteral("SELECT NOPE FROM VARNO_GER.OBJETO_CUSTO"), 1, 1, 1, pgWordSearch),
        db::Error);
    const db::Variant chosen = OpenCostObjects([&] { typeAndEnter(&dialog, "OBRA"); });
    EXPECT_EQ(chosen.toInt64(), 6);
}

// The statement has only two columns, so accepting with result field 3 throws std::out_of_range
// out of Open.
TEST_F(PesquisaGlobal5Test, ResultFieldOutsideTheColumnsFails) {
    EXPECT_THROW(whileShown(
                     &dialog, [&] { QTest::keyClick(resultGrid(&dialog), Qt::Key_Return); },
                     [&] { return dialog.Open(kCostObjects, 3, 1, 1, pgWordSearch); }),
                 std::out_of_range);
}

class PesquisaGlobal2Test : public SearchFixture {
protected:
    TF_PesquisaGlobal2 dialog;
};

// This dialog offers ROWID, so index 2 selects DESCRICAO. Its operator list starts with Contendo,
// so operator 1 is Contendo. One hit is not accepted at once; focus moves to the grid and Return
// accepts code 6.
TEST_F(PesquisaGlobal2Test, OneRowFoundStaysInTheListAndRowidIsOffered) {
    int rows = -1;
    QStringList offered;
    QString firstOperator;
    bool gridFocused = false;
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            auto* fields = namedChild<QComboBox>(&dialog, "ComboBox1");
            for (int i = 0; i < fields->count(); ++i)
                offered << fields->itemText(i);
            firstOperator = namedChild<QComboBox>(&dialog, "ComboBox2")->itemText(0);
            namedChild<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(2);
            typeAndEnter(&dialog, "OBRA");
            rows = gridRowCount(&dialog);
            gridFocused = dialog.focusWidget() == resultGrid(&dialog);
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Return);
        },
        [&] {
            return dialog.Open(
                QStringLiteral("SELECT ROWID, CODIGO_OBJETO_CUSTO, DESCRICAO FROM VARNO_GER.OBJETO_CUSTO"), 2,
                3, 1, pgWordSearch);
        });
    EXPECT_THAT(offered, ElementsAre("ROWID", "CODIGO_OBJETO_CUSTO", "DESCRICAO"));
    EXPECT_EQ(firstOperator, "Contendo");
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(chosen.toInt64(), 6);
}

// This dialog is set up through properties instead of Open arguments. The statement carries a
// :WordSearch parameter that the dialog fills. ResultField 1 returns the code.
class PesquisaGlobalTest : public SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        dialog.Query().setSql({"select CODIGO_OBJETO_CUSTO as CODIGO, DESCRICAO from VARNO_GER.OBJETO_CUSTO",
                               "where upper(DESCRICAO) like :WordSearch"});
        dialog.ResultField = 1;
        dialog.WordSearch = true;
    }

    TF_PesquisaGlobal dialog;
};

// GetResults counts columns from 1 and still returns the last accepted row after a cancel. A
// column beyond the statement's two throws std::out_of_range.
TEST_F(PesquisaGlobalTest, MatchModesSetTheWordSearchParameterAndGetResultsKeepsTheAcceptedRow) {
    int rowsContaining = -1;
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            // The empty text fills :WordSearch with '%%', which leaves out the NULL description,
            // so 5 rows appear.
            rowsContaining = gridRowCount(&dialog); // the empty text finds every described row
            namedChild<QRadioButton>(&dialog, "RadioButton2")->click();
            typeAndEnter(&dialog, "caixa g");
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Return);
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(rowsContaining, 5);
    EXPECT_EQ(chosen.toInt64(), 1);
    EXPECT_EQ(dialog.GetResults(2).toString(), "CAIXA GERAL");

    const db::Variant cancelled = whileShown(
        &dialog, [&] { QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape); },
        [&] { return dialog.Open(); });
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(dialog.GetResults(1).toInt64(), 1);
    EXPECT_EQ(dialog.GetResults(2).toString(), "CAIXA GERAL");
    EXPECT_THROW(dialog.GetResults(3), std::out_of_range);
}

// Escape typed in the text leaves the dialog open; only Escape on the grid cancels it and returns
// null.
TEST_F(PesquisaGlobalTest, EscCancelsFromTheGridOnly) {
    bool stillOpen = false;
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            QTest::keyClick(namedChild<QLineEdit>(&dialog, "Word_Search"), Qt::Key_Escape);
            stillOpen = dialog.isVisible();
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
        },
        [&] { return dialog.Open(); });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(chosen.isNull());
}

// Repeated clicks on the same title alternate between ascending and descending, as
// reorderedStatement does, so the first code goes 1, 6, 1.
TEST_F(PesquisaGlobalTest, SecondTitleClickSortsDescending) {
    QStringList firstCodes;
    whileShown(
        &dialog,
        [&] {
            clickTitle(&dialog, 0);
            firstCodes << cellText(&dialog, 0, 0);
            clickTitle(&dialog, 0);
            firstCodes << cellText(&dialog, 0, 0);
            clickTitle(&dialog, 0);
            firstCodes << cellText(&dialog, 0, 0);
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
        },
        [&] { return dialog.Open(); });
    EXPECT_THAT(firstCodes, ElementsAre("1", "6", "1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The alias NOWHERE_CODE contains "where", so the rebuilt statement is split there and fails. The
// dialog shows "Erro no filtro!" in a modal box, which onNextModal answers with Return. The
// original lines and 5 rows remain, and nothing reaches the exception handler.
TEST_F(PesquisaGlobalTest, WhereInsideANameBreaksTheSortAndTheListStays) {
    dialog.Query().setSql(
        {"select CODIGO_OBJETO_CUSTO as NOWHERE_CODE, DESCRICAO from VARNO_GER.OBJETO_CUSTO",
         "where upper(DESCRICAO) like :WordSearch"});
    QString message;
    int rowsAfter = -1;
    std::vector<std::string> statementAfter;
    whileShown(
        &dialog,
        [&] {
            widget_test::onNextModal([&] { clickTitle(&dialog, 1); },
                                     [&](QWidget* box) {
                                         message = static_cast<QMessageBox*>(box)->text();
                                         QTest::keyClick(box, Qt::Key_Return);
                                     });
            rowsAfter = gridRowCount(&dialog);
            statementAfter = dialog.Query().sql();
            QTest::keyClick(resultGrid(&dialog), Qt::Key_Escape);
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(message, "Erro no filtro!");
    EXPECT_EQ(rowsAfter, 5);
    EXPECT_THAT(statementAfter,
                ElementsAre(::testing::StartsWith("select CODIGO_OBJETO_CUSTO as NOWHERE_CODE"),
                            "where upper(DESCRICAO) like :WordSearch"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace varno

namespace varno {
namespace {

class LongListTest : public SearchFixture {
protected:
    // The base SetUpTestSuite is called explicitly because this static function hides it. Without
    // that call, s_database would not exist for Exec.
    static void SetUpTestSuite() {
        SearchFixture::SetUpTestSuite();
        // The recursive query writes codes 1 to 100000, named 'CLIENTE n', with n padded to 14
        // digits as CNPJ_CPF.
        Exec(R"(DELETE FROM "VARNO_FIN.CLIENTE";
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO "VARNO_FIN.CLIENTE" (CODIGO_CLIENTE, RAZAO_SOCIAL, CNPJ_CPF)
SELECT i, 'CLIENTE ' || i, printf('%014d', i) FROM n;)");
    }

    TF_PesquisaGlobal5 dialog;
};

// Opening must show the dialog within 1000 ms after fetching at most 512 rows. Four scrolls to the
// bottom fetch more rows but not all of them. 'CLIENTE 99999' matches only code 99999 and is
// accepted at once.
TEST_F(LongListTest, HundredThousandRowsOpenAtOnceAndArriveAsTheGridScrolls) {
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    std::size_t fetchedAtOpening = 0;
    int rowsAfterScrolling = 0;
    clock.start();
    const db::Variant chosen = whileShown(
        &dialog,
        [&] {
            shownAfter = clock.elapsed();
            fetchedAtOpening = dialog.Query().fetchedCount();
            QTableView* grid = resultGrid(&dialog);
            for (int page = 0; page < 4; ++page) {
                grid->scrollToBottom();
                QCoreApplication::processEvents();
            }
            rowsAfterScrolling = grid->model()->rowCount();
            typeAndEnter(&dialog, "CLIENTE 99999");
        },
        [&] {
            return dialog.Open(QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM VARNO_FIN.CLIENTE"),
                               1, 2, 3, pgWordSearch);
        });
    std::cout << "100,000 rows: dialog shown after " << shownAfter << " ms, " << fetchedAtOpening
              << " rows fetched at opening\n";
    EXPECT_LT(shownAfter, 1000);
    EXPECT_LE(fetchedAtOpening, 512u);
    EXPECT_GT(rowsAfterScrolling, int(fetchedAtOpening));
    EXPECT_LT(rowsAfterScrolling, 100000);
    EXPECT_EQ(chosen.toInt64(), 99999);
}

} // namespace
} // namespace varno
