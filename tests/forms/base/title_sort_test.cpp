/*
 * Tests sortedStatement, which rewrites a statement's lines so it orders by one quoted field, and
 * tests the consult window's title click and Localiza button. The fake query records the override
 * cursor seen while opening and can throw from Open. This shows that the title click writes the
 * new order before reopening and restores the cursor even when opening fails.
 */
#include "forms/base/consult_form5.h"
#include "forms/base/title_sort.h"

#include "forms/base/speed_button.h"
#include "platform/ui/field_exit.h"
#include "widget_test_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Only the last marker counts: everything after it becomes one ORDER BY line, while the earlier
// marker and the WHERE line are kept.
TEST(TitleSort, ReplacesTheLinesFromTheLastOrderMarkerOn) {
    const QStringList sorted =
        forms::sortedStatement({"SELECT A, B FROM T", "/* Clausula ORDER BY */", "WHERE 1 = 1",
                                "/* Clausula ORDER BY */", "ORDER BY \"A\""},
                               "B");
    EXPECT_EQ(sorted, (QStringList{"SELECT A, B FROM T", "/* Clausula ORDER BY */", "WHERE 1 = 1",
                                   "/* Clausula ORDER BY */", "ORDER BY \"B\""}));
}

// Without an order marker, a where marker and an order marker are both appended before the ORDER
// BY line.
TEST(TitleSort, WithoutMarkerAppendsWhereMarkerAndOrder) {
    EXPECT_EQ(forms::sortedStatement({"SELECT * FROM T"}, "NOME"),
              (QStringList{"SELECT * FROM T", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                           "ORDER BY \"NOME\""}));
}

// A double quote inside the name is doubled and the whole name is wrapped in quotes, so the added
// text stays part of one identifier.
TEST(TitleSort, QuotesInTheFieldNameAreDoubled) {
    EXPECT_EQ(forms::sortedStatement({"/* Clausula ORDER BY */ ORDER BY 1"}, "A\" OR 1=1 --").last(),
              "ORDER BY \"A\"\" OR 1=1 --\"");
}

class FakeQuery : public forms::SortableQuery {
public:
    QStringList Lines() const override { return lines; }
    void SetLines(const QStringList& replaced) override { lines = replaced; }
    void Open() override {
        // With no override cursor set, the shape is recorded as the default arrow.
        cursorWhileOpening =
            QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        if (failOpen)
            throw std::runtime_error("ORA-00904: invalid identifier");
    }

    QStringList lines{"SELECT * FROM T"};
    bool failOpen = false;
    Qt::CursorShape cursorWhileOpening = Qt::ArrowCursor;
};

TEST(ConsultForm5, CliqueTituloReopensUnderTheHourglassAndRestoresTheCursor) {
    TF_Consult_Form5 window;
    FakeQuery query;
    window.CliqueTitulo({"VALOR", &query});
    EXPECT_EQ(query.lines.last(), "ORDER BY \"VALOR\"");
    EXPECT_EQ(query.cursorWhileOpening, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    query.failOpen = true;
    // The new order is written to the lines before Open is called, so it remains after Open
    // throws, and the exception reaches the caller.
    EXPECT_THROW(window.CliqueTitulo({"DATA", &query}), std::runtime_error);
    EXPECT_EQ(query.lines.last(), "ORDER BY \"DATA\"");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Clicking Localiza runs the focused field's exit check once and takes focus from the field, while
// the window stays active.
TEST(ConsultForm5, LocalizarRunsTheFieldCheckFirst) {
    TF_Consult_Form5 window;
    auto* field = new QLineEdit(&window);
    field->move(10, 50);
    int checks = 0;
    ui::FieldExit::SetOnExit(field, [&] { ++checks; });
    ASSERT_TRUE(widget_test::showActive(&window));
    field->setFocus();

    QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_FALSE(window.b_grafico->isVisible());
    EXPECT_EQ(window.B_Sair->toolTip(), "Fechar a janela");
}

} // namespace
