/*
 * Tests TF_PesquisaGlobal5Report, a search dialog over a query, against the fixture's database.
 * Each test fills the dialog's parametrosPesquisa record and runs Open while a script drives the
 * shown dialog. Open returns the chosen row's values, the ticked keys in multiple selection, or
 * nullopt on cancel. It resets the record afterwards, so a test that opens twice fills the record
 * again. The tests cover the tick column, the marking buttons, the active and inactive filters, a
 * failing statement and single selection.
 */
#include "lookup/search/pesquisa_global5_report.h"
#include "search_fixture.h"
#include "widget_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace varno {
namespace {

using search_test::SearchFixture;
using search_test::whileShown;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

// The constant 0 column SEL becomes the tick column of multiple selection; the other three columns
// are each cost object's code, description and active flag.
const QString kTickedCostObjects =
    QStringLiteral("SELECT 0 SEL, CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO FROM VARNO_GER.OBJETO_CUSTO");

// A missing child is reported by name as a non-fatal failure, and null is returned.
template <typename T> T* namedChild(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class PesquisaGlobal5ReportTest : public SearchFixture {
protected:
    TF_PesquisaGlobal5Report dialog;

    QTableView* Grid() { return namedChild<QTableView>(&dialog, "cxGrid1"); }
    int Rows() { return Grid()->model()->rowCount(); }

    // ResultField picks the column whose values the ticked rows return, counting SEL as column 0:
    // 1 gives the code and 2 the description.
    void Multiple(const QString& sql = kTickedCostObjects) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialog.parametrosPesquisa.ResultField = 1;
    }

    // whileShown runs the script while the dialog is up and returns Open's result, which is
    // nullopt when the dialog was cancelled.
    std::optional<QStringList> OpenWith(const std::function<void()>& script) {
        return whileShown(&dialog, script, [&] { return dialog.Open(); });
    }

    void Press(const char* button) { namedChild<QToolButton>(&dialog, button)->click(); }
};

// A single row found by the first search is accepted at once and returns every column, SEL's 0
// included; the statement is emptied afterwards.
TEST_F(PesquisaGlobal5ReportTest, OneRowOnTheFirstSearchIsAcceptedWithEveryColumn) {
    Multiple(kTickedCostObjects + " WHERE CODIGO_OBJETO_CUSTO = 1");
    const std::optional<QStringList> chosen = OpenWith([] {});
    EXPECT_THAT(chosen, Optional(ElementsAre("0", "1", "CAIXA GERAL", "1")));
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5ReportTest, SeveralRowsWithNothingTickedGiveAnEmptyList) {
    Multiple();
    int rows = -1;
    QStringList offered;
    bool tickShown = false;
    const std::optional<QStringList> chosen = OpenWith([&] {
        rows = Rows();
        auto* fields = namedChild<QComboBox>(&dialog, "ComboBox1");
        for (int i = 0; i < fields->count(); ++i)
            offered << fields->itemText(i);
        // The tick column is visible with an empty header while ATIVO is hidden, and the field
        // list offers only the code and the description.
        tickShown = !Grid()->isColumnHidden(0) && Grid()->isColumnHidden(3) &&
                    Grid()->model()->headerData(0, Qt::Horizontal).toString().isEmpty();
        QTest::keyClick(Grid(), Qt::Key_Return);
    });
    EXPECT_EQ(rows, 3); // the active ones with a description: the empty "Contendo" leaves out nulls
    EXPECT_THAT(offered, ElementsAre("CODIGO_OBJETO_CUSTO", "DESCRICAO"));
    EXPECT_TRUE(tickShown);
    // Return with no row ticked gives an empty list, not the nullopt of a cancel.
    EXPECT_THAT(chosen, Optional(IsEmpty()));
}

TEST_F(PesquisaGlobal5ReportTest, MarkingButtonsAndTicksChooseTheReturnedKeys) {
    Multiple();
    dialog.parametrosPesquisa.ResultField = 2;
    // With every row marked, ResultField 2 returns all the descriptions in row order.
    const std::optional<QStringList> all = OpenWith([&] {
        Press("btnSelecionarTodos");
        QTest::keyClick(Grid(), Qt::Key_Return);
    });
    EXPECT_THAT(all, Optional(ElementsAre("CAIXA GERAL", "Caixa Filial", QStringLiteral("AÇÃO SOCIAL"))));

    // Multiple() is called again before each open because Open resets the record.
    Multiple();
    const std::optional<QStringList> inverted = OpenWith([&] {
        QAbstractItemModel* model = Grid()->model();
        // Ticking the second row and then inverting leaves the first and third rows ticked, whose
        // codes are 1 and 3.
        model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        Press("btnInverterSelecao");
        QTest::keyClick(Grid(), Qt::Key_Return);
    });
    EXPECT_THAT(inverted, Optional(ElementsAre("1", "3")));

    Multiple();
    const std::optional<QStringList> none = OpenWith([&] {
        Press("btnSelecionarTodos");
        Press("btnDesmarcarTodos");
        QTest::keyClick(Grid(), Qt::Key_Return);
    });
    EXPECT_THAT(none, Optional(IsEmpty()));
}

TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksTheRowAndAccepts) {
    Multiple();
    const std::optional<QStringList> chosen = OpenWith([&] {
        // The single click makes the third row current before the double-click ticks it and
        // accepts.
        const QPoint at = Grid()->visualRect(Grid()->model()->index(2, 1)).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_THAT(chosen, Optional(ElementsAre("3")));
}

TEST_F(PesquisaGlobal5ReportTest, ActiveBoxesFilterAndColourTheRows) {
    // Without a SEL column the dialog works in single selection and returns the whole current row.
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO FROM VARNO_GER.OBJETO_CUSTO");
    int inactiveRows = -1;
    QColor inactiveColour;
    QString message;
    int rowsAfterRefusal = -1;
    const std::optional<QStringList> chosen = OpenWith([&] {
        namedChild<QCheckBox>(&dialog, "chkInativos")->click(); // both: every row
        namedChild<QCheckBox>(&dialog, "chkAtivos")->click();   // inactive only
        inactiveRows = Rows();
        inactiveColour = Grid()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>();
        // Unticking the inactive box as well would leave neither situation ticked. The dialog
        // refuses with a message box, answered here with Return, and the rows stay the two
        // inactive ones.
        widget_test::onNextModal([&] { namedChild<QCheckBox>(&dialog, "chkInativos")->click(); },
                                 [&](QWidget* box) {
                                     message = static_cast<QMessageBox*>(box)->text();
                                     QTest::keyClick(box, Qt::Key_Return);
                                 });
        rowsAfterRefusal = Rows();
        Grid()->setCurrentIndex(Grid()->model()->index(1, 1));
        QTest::keyClick(Grid(), Qt::Key_Return);
    });
    // The two inactive rows are drawn in red, and the chosen second one has code 6 and ATIVO 0.
    EXPECT_EQ(inactiveRows, 2);
    EXPECT_EQ(inactiveColour, QColor(Qt::red));
    EXPECT_EQ(message, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(rowsAfterRefusal, 2);
    EXPECT_THAT(chosen, Optional(ElementsAre("6", "OBRA NORTE", "0")));
    // The filter AND ATIVO = 0 is appended after the statement's ORDER BY marker comment.
    EXPECT_THAT(Statements().back(), ::testing::EndsWith("/* Clausula ORDER BY */\n AND ATIVO = 0 \n"));
}

TEST_F(PesquisaGlobal5ReportTest, HiddenBoxesStillKeepToTheActiveRows) {
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO FROM VARNO_GER.OBJETO_CUSTO");
    // Hiding the boxes does not drop the filter: only the three active rows come back.
    dialog.parametrosPesquisa.EscondeCheckAtivoInativo = true;
    bool boxesShown = true;
    int rows = -1;
    OpenWith([&] {
        boxesShown = namedChild<QCheckBox>(&dialog, "chkAtivos")->isVisible();
        rows = Rows();
        QTest::keyClick(Grid(), Qt::Key_Escape);
    });
    EXPECT_FALSE(boxesShown);
    EXPECT_EQ(rows, 3);
}

TEST_F(PesquisaGlobal5ReportTest, AtivoAnywhereInTheStatementTurnsTheFilterOnAndItsFailureKeepsTheDialog) {
    // ATIVO appears here only inside the literal 'INATIVO', yet the active panel is still shown.
    // The run then fails with an ORA- error, reported while the dialog stays open, and Escape from
    // the search box cancels.
    dialog.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT CODIGO_OBJETO_CUSTO, DESCRICAO FROM VARNO_GER.OBJETO_CUSTO WHERE DESCRICAO <> 'INATIVO'");
    bool activePanelShown = false;
    bool stillOpen = false;
    const std::optional<QStringList> chosen = OpenWith([&] {
        activePanelShown = namedChild<QWidget>(&dialog, "pnlAtivo")->isVisible();
        stillOpen = dialog.isVisible();
        QTest::keyClick(namedChild<QLineEdit>(&dialog, "Word_Search"), Qt::Key_Escape);
    });
    EXPECT_TRUE(activePanelShown);
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].startsWith("ORA-")) << errors[0].toStdString();
    EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(PesquisaGlobal5ReportTest, CancellingResetsTheRecordSoAnUnfilledOpenGivesNoList) {
    // Escape cancels and resets the record: the statement is emptied, multiple selection is turned
    // off and DefaultField goes back to 2.
    Multiple();
    dialog.parametrosPesquisa.DefaultField = 1;
    const std::optional<QStringList> cancelled =
        OpenWith([&] { QTest::keyClick(namedChild<QLineEdit>(&dialog, "Word_Search"), Qt::Key_Escape); });
    EXPECT_EQ(cancelled, std::nullopt);
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultField, 2);

    EXPECT_EQ(dialog.Open(), std::nullopt); // the empty statement fails, silently
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Nothing is shown for the empty statement.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PesquisaGlobal5ReportTest, SingleSelectionReturnsTheCurrentRowAsText) {
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO FROM VARNO_GER.OBJETO_CUSTO");
    // DefaultField 1 preselects the code in the field list, and the multiple-selection panel stays
    // hidden.
    dialog.parametrosPesquisa.DefaultField = 1;
    dialog.parametrosPesquisa.DefaultOperator = 4;
    QString field;
    bool marksShown = true;
    const std::optional<QStringList> chosen = OpenWith([&] {
        field = namedChild<QComboBox>(&dialog, "ComboBox1")->currentText();
        marksShown = namedChild<QWidget>(&dialog, "pnlMultiplasSelecao")->isVisible();
        // With both boxes ticked every row is searched; typing 4 then Return returns row 4 as
        // text, its empty description as an empty string.
        namedChild<QCheckBox>(&dialog, "chkInativos")->click();
        auto* words = namedChild<QLineEdit>(&dialog, "Word_Search");
        QTest::keyClicks(words, "4");
        QTest::keyClick(words, Qt::Key_Return);
    });
    EXPECT_EQ(field, "CODIGO_OBJETO_CUSTO");
    EXPECT_FALSE(marksShown);
    EXPECT_THAT(chosen, Optional(ElementsAre("4", "", "1")));
}

} // namespace
} // namespace varno
