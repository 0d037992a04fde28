/*
 * Tests the report window base through a subclass that adds two line edits, a memo and a
 * four-column grid, and that sends both the preview and the print handler into one recorder. The
 * fixture installs an exception handler that collects messages and restores the previous handler
 * afterwards. This lets tests check that a failing handler is reported once and leaves the buttons
 * usable. The tests cover how Enter moves focus, the suppression of a second click queued while a
 * run is in progress, and field exit checks that cancel a click. They also cover toolbar placement
 * that leaves no gaps for hidden buttons and texts that follow the active language.
 */
#include "forms/base/print_form5.h"

#include "forms/base/speed_button.h"
#include "platform/ui/abort.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/language_dispatcher.h"
#include "widget_test_app.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A report window with two fields, a memo and a four-column grid; its preview and print handlers
// run whatever the test puts in `onRun`.
class ReportWindow : public TF_Print_Form5 {
public:
    // The second field's y is 50 plus 30 times the bool field == &second, giving 50 for the first
    // field and 80 for the second.
    ReportWindow() {
        for (QLineEdit** field : {&first, &second}) {
            *field = new QLineEdit(this);
            (*field)->setGeometry(10, 50 + 30 * static_cast<int>(field == &second), 120, 22);
        }
        memo = new QPlainTextEdit(this);
        memo->setGeometry(140, 50, 150, 50);
        grid = new QTableView(this);
        grid->setGeometry(10, 110, 300, 80);
        model.setColumnCount(4);
        model.setRowCount(2);
        grid->setModel(&model);
        // Enter in the first edit is expected to land on the second, the next control in this
        // chain.
        setTabOrder(first, second);
        setTabOrder(second, memo);
        setTabOrder(memo, grid);
    }

    // Called by both handlers after the sender has been recorded; when it is empty a run only
    // records.
    std::function<void(QObject*)> onRun;
    // Every sender that reached a handler, in click order; tests count runs by its size.
    std::vector<QObject*> senders;
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    QTableView* grid;
    QStandardItemModel model;

    using TF_Print_Form5::BindImprimeClick;
    using TF_Print_Form5::BindVisualizaClick;

protected:
    // Both overrides go through run, so preview and print can be told apart only by the sender.
    void B_VisualizaClick(QObject* Sender) override { run(Sender); }
    void B_ImprimeClick(QObject* Sender) override { run(Sender); }

private:
    void run(QObject* sender) {
        senders.push_back(sender);
        if (onRun)
            onRun(sender);
    }
};

class PrintForm5Test : public ::testing::Test {
protected:
    void SetUp() override {
        // With this handler, an exception from a button handler is recorded instead of shown; the
        // old handler is kept for TearDown.
        previousHandler = ui::HandlerDispatch::setExceptionHandler(
            [this](QObject*, const std::exception& error) { errors.push_back(error.what()); });
        window = std::make_unique<ReportWindow>();
        // Clicks and key presses need a shown, active window; the test stops if the window cannot
        // be activated.
        ASSERT_TRUE(widget_test::showActive(window.get()));
    }
    void TearDown() override { ui::HandlerDispatch::setExceptionHandler(previousHandler); }

    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    ui::ExceptionHandler previousHandler;
    std::vector<std::string> errors;
    std::unique_ptr<ReportWindow> window;
};

// Return in a line edit moves focus to the next control, while in a plain text edit it inserts a
// newline and focus stays put.
TEST_F(PrintForm5Test, EnterMovesOnFromAnEditButBreaksLinesInAMemo) {
    window->first->setFocus();
    QTest::keyClick(window->first, Qt::Key_Return);
    EXPECT_TRUE(window->second->hasFocus());

    window->memo->setFocus();
    QTest::keyClicks(window->memo, QStringLiteral("a"));
    QTest::keyClick(window->memo, Qt::Key_Return);
    QTest::keyClicks(window->memo, QStringLiteral("b"));
    EXPECT_TRUE(window->memo->hasFocus());
    EXPECT_EQ(window->memo->toPlainText(), "a\nb");
}

// Enter on the last column wraps to column 0 of the same row and keeps focus in the grid; Return
// then moves one column, from 0 to 1.
TEST_F(PrintForm5Test, EnterOnTheLastGridColumnSelectsTheFirst) {
    window->grid->setFocus();
    window->grid->setCurrentIndex(window->model.index(1, 3));
    QTest::keyClick(window->grid, Qt::Key_Enter);
    EXPECT_TRUE(window->grid->hasFocus());
    EXPECT_EQ(window->grid->currentIndex(), window->model.index(1, 0));

    QTest::keyClick(window->grid, Qt::Key_Return);
    EXPECT_EQ(window->grid->currentIndex(), window->model.index(1, 1));
}

// Queues a mouse click on `button`, as the window system does while the module is busy.
void queueClick(QWidget* button) {
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    // The events are posted, not sent, so they wait in the queue until processEvents runs. The
    // press reports the left button as held and the release reports no buttons held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            button, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::NoModifier));
    }
}

// Two clicks are queued before the direct click on Visualiza, and the handler processes events
// while it runs, which delivers both. Only the first run may happen: BotaoClicado is true during
// the run and false after it. A later direct click on Imprime runs normally, which gives two
// senders.
TEST_F(PrintForm5Test, QuickDoubleClickProducesOneRun) {
    // Producing a report processes the waiting window messages, which delivers the second click.
    window->onRun = [this](QObject*) {
        EXPECT_TRUE(window->BotaoClicado());
        QCoreApplication::processEvents();
    };
    queueClick(window->B_Visualiza);
    queueClick(window->B_Imprime);
    Click(window->B_Visualiza);
    QCoreApplication::processEvents();

    EXPECT_EQ(window->senders, std::vector<QObject*>{window->B_Visualiza});
    EXPECT_FALSE(window->BotaoClicado());
    EXPECT_TRUE(errors.empty());

    Click(window->B_Imprime);
    EXPECT_EQ(window->senders.size(), 2u);
}

// Senders are recorded before onRun throws, so all three clicks count. The thrown error is
// reported once and clears the clicked state, a silent abort is not reported, and a plain click
// afterwards still runs.
TEST_F(PrintForm5Test, FailingHandlerLeavesTheButtonsUsable) {
    window->onRun = [](QObject*) { throw std::runtime_error("ORA-01017: invalid username/password"); };
    Click(window->B_Visualiza);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "ORA-01017: invalid username/password");
    EXPECT_FALSE(window->BotaoClicado());

    window->onRun = [](QObject*) { ui::abortSilently(); };
    Click(window->B_Imprime);
    EXPECT_EQ(errors.size(), 1u);

    window->onRun = nullptr;
    Click(window->B_Visualiza);
    EXPECT_EQ(window->senders.size(), 3u);
}

// The field's exit check runs on the button click. A silent abort in the check cancels the click
// and keeps focus in the field; once the check allows it, the click runs and focus leaves the
// field.
TEST_F(PrintForm5Test, RefusedFieldCancelsTheClickAndKeepsTheFocus) {
    int checks = 0;
    bool refuse = true;
    ui::FieldExit::SetOnExit(window->first, [&] {
        ++checks;
        if (refuse)
            ui::abortSilently();
    });
    window->first->setFocus();

    Click(window->B_Visualiza);
    EXPECT_TRUE(window->senders.empty());
    EXPECT_TRUE(window->first->hasFocus());
    EXPECT_EQ(checks, 1);

    refuse = false;
    Click(window->B_Visualiza);
    EXPECT_EQ(window->senders.size(), 1u);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(window->first->hasFocus());
}

// Handlers bound with BindVisualizaClick and BindImprimeClick replace the overrides, so the
// window's own senders stay empty and the shared handler gets each button as the sender, in click
// order.
TEST_F(PrintForm5Test, BothButtonsMayShareOneHandler) {
    auto shared = std::make_unique<ReportWindow>();
    std::vector<QObject*> senders;
    const auto handler = [&senders](QObject* sender) { senders.push_back(sender); };
    shared->BindVisualizaClick(handler);
    shared->BindImprimeClick(handler);
    ASSERT_TRUE(widget_test::showActive(shared.get()));
    Click(shared->B_Imprime);
    Click(shared->B_Visualiza);
    EXPECT_EQ(senders, (std::vector<QObject*>{shared->B_Imprime, shared->B_Visualiza}));
    EXPECT_TRUE(shared->senders.empty());
}

// Esc in a field or on the window itself leaves the window open; only Sair closes it.
TEST_F(PrintForm5Test, EscDoesNotCloseTheWindow) {
    window->first->setFocus();
    QTest::keyClick(window->first, Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());

    Click(window->B_Sair);
    EXPECT_FALSE(window->isVisible());
}

// Hidden buttons leave no gap. The visible buttons sit at 65-pixel steps from 0, so four buttons
// are at 0, 65, 130 and 195, and showing the two hidden ones gives six, ending at 325.
TEST_F(PrintForm5Test, ToolbarButtonsSitSideBySideWithoutGapsForHiddenOnes) {
    EXPECT_EQ(window->size(), QSize(481, 199));
    EXPECT_EQ(window->Panel_ToolBar->geometry(), QRect(0, 0, 481, 37));
    EXPECT_FALSE(window->B_Exportar->isVisible());
    EXPECT_FALSE(window->B_Envia->isVisible());
    const auto lefts = [this] {
        // Pending events are processed first, so x() reflects the latest show calls.
        QCoreApplication::processEvents();
        std::vector<int> result;
        for (QWidget* item :
             std::initializer_list<QWidget*>{window->B_Visualiza, window->B_Imprime, window->B_Exportar,
                                             window->B_Envia, window->B_Sair, window->ToolButton1}) {
            if (item->isVisible())
                result.push_back(item->x());
        }
        return result;
    };
    EXPECT_EQ(lefts(), (std::vector<int>{0, 65, 130, 195}));

    window->B_Exportar->show();
    window->B_Envia->show();
    EXPECT_EQ(lefts(), (std::vector<int>{0, 65, 130, 195, 260, 325}));
    // Each button checked is 65 by 26 and takes no keyboard focus.
    for (forms::SpeedButton* button : {window->B_Visualiza, window->B_Exportar, window->B_Sair}) {
        EXPECT_EQ(button->size(), QSize(65, 26));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(window->B_Exportar->text(), "E&xportar");
    EXPECT_EQ(window->B_Visualiza->font().pixelSize(), 11);
    EXPECT_TRUE(window->B_Visualiza->font().bold());
}

// One row per language, holding the expected caption, button texts and hints.
struct LanguageCase {
    int language;
    const char* caption;
    const char* visualiza;
    const char* imprime;
    const char* sair;
    const char* sairHint;
    const char* visualizaHint;

    // gtest prints parameters through this, so a failing case is named by its language number.
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "language " << c.language; }
};

class PrintForm5LanguageTest : public PrintForm5Test, public ::testing::WithParamInterface<LanguageCase> {};

// Both the window created before the language was set and one created after it must show that
// language's texts, so a change also reaches windows already open. Switching back to 1 updates the
// open window again, and the export caption and font family stay the same in every language.
TEST_P(PrintForm5LanguageTest, CaptionsAndHintsFollowTheActiveLanguage) {
    ui::LanguageDispatcher siLangDispatcher_Main;
    ui::LanguageDispatcher::setCurrent(&siLangDispatcher_Main);
    siLangDispatcher_Main.setActiveLanguage(GetParam().language);
    ReportWindow later;

    for (TF_Print_Form5* form :
         {static_cast<TF_Print_Form5*>(window.get()), static_cast<TF_Print_Form5*>(&later)}) {
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(GetParam().caption));
        EXPECT_EQ(form->B_Visualiza->text(), QString::fromUtf8(GetParam().visualiza));
        EXPECT_EQ(form->B_Imprime->text(), QString::fromUtf8(GetParam().imprime));
        EXPECT_EQ(form->B_Sair->text(), QString::fromUtf8(GetParam().sair));
        EXPECT_EQ(form->B_Sair->toolTip(), QString::fromUtf8(GetParam().sairHint));
        EXPECT_EQ(form->B_Visualiza->toolTip(), QString::fromUtf8(GetParam().visualizaHint));
        EXPECT_EQ(form->B_Exportar->text(), "E&xportar");
        EXPECT_EQ(form->B_Visualiza->font().family(), "MS Sans Serif");
    }

    siLangDispatcher_Main.setActiveLanguage(1);
    EXPECT_EQ(window->B_Visualiza->text(), "&Visualiza");
}

// Language 7 is expected to give the same texts as language 1.
INSTANTIATE_TEST_SUITE_P(Languages, PrintForm5LanguageTest,
                         ::testing::Values(LanguageCase{1, "Relatorio", "&Visualiza", "&Imprime", "&Sair",
                                                        "Fechar a janela", "Exibir o relatório em vídeo"},
                                           LanguageCase{2, "Reporte", "&Ver", "&Imprime", "&Salir",
                                                        "Cierre la ventana", "Vea el informe en video"},
                                           LanguageCase{3, "Report", "&View", "&Print", "E&xit",
                                                        "Close the window", "View the report on video"},
                                           LanguageCase{7, "Relatorio", "&Visualiza", "&Imprime", "&Sair",
                                                        "Fechar a janela", "Exibir o relatório em vídeo"}));

} // namespace
