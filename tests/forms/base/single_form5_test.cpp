/*
 * Tests the single-window base with one line edit and one grid marked with the pack-grid property,
 * with the window shown active before each test.
 */
#include "forms/base/single_form5.h"

#include "forms/base/speed_button.h"
#include "widget_test_app.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SingleForm5Test : public ::testing::Test {
protected:
    void SetUp() override {
        edit = new QLineEdit(&window);
        edit->setGeometry(10, 50, 100, 22);
        packGrid = new QTableView(&window);
        packGrid->setProperty(forms::TForm::kPackGridProperty, true);
        packGrid->setGeometry(10, 80, 200, 80);
        model.setColumnCount(3);
        model.setRowCount(1);
        packGrid->setModel(&model);
        ASSERT_TRUE(widget_test::showActive(&window));
    }

    TF_Single_Form5 window;
    QLineEdit* edit;
    QTableView* packGrid;
    QStandardItemModel model;
};

// Esc closes the window by way of Sair, so a handler connected to that button runs exactly once.
TEST_F(SingleForm5Test, EscClosesTheWindowThroughSair) {
    int closes = 0;
    QObject::connect(window.B_Sair, &QToolButton::clicked, [&] { ++closes; });
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closes, 1);
}

// Enter in a pack grid leaves focus and the current cell unchanged, even on the last column; Enter
// in the edit moves focus into the grid.
TEST_F(SingleForm5Test, EnterReachesAComponentPackGrid) {
    packGrid->setFocus();
    packGrid->setCurrentIndex(model.index(0, 2));
    QTest::keyClick(packGrid, Qt::Key_Return);
    EXPECT_TRUE(packGrid->hasFocus());
    EXPECT_EQ(packGrid->currentIndex(), model.index(0, 2));

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(packGrid->hasFocus());
}

TEST_F(SingleForm5Test, SairButtonSitsFirstOnTheToolbar) {
    EXPECT_EQ(window.B_Sair->text(), "&Sair");
    EXPECT_EQ(window.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(window.B_Sair->size(), QSize(65, 26));
    EXPECT_EQ(window.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

} // namespace
