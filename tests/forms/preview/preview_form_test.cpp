/*
 * Drives the preview window TF_Preview through keys, buttons and zoom choices against an in-memory
 * report of 660 rows, checking that the viewer's page, scroll position and zoom stay in step with
 * the page field NumEdit1. The fixture installs an exception handler that collects error texts and
 * a print routine that only counts calls, then attaches the report and shows the window, waiting
 * until the page field has focus. TearDown puts the previous exception handler back. A last test
 * covers the presenter that opens the window modally and clears F_Preview once it closes.
 */
#include "forms/preview/preview_form.h"

#include "forms/base/report_preview.h"
#include "forms/base/speed_button.h"
#include "lookup/numedit/num_edit.h"
#include "platform/bands/memory_data_source.h"
#include "platform/bands/report.h"
#include "platform/bands/viewer.h"
#include "platform/ui/handler_dispatch.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A report of 12 pages (55 rows of 5 mm a page) that counts how often it is produced.
struct PagedReport {
    // One column, N, which the detail band's text field reads row by row.
    bands::MemoryDataSource source{{"N"}};
    bands::Report report;
    int productions = 0;

    PagedReport() {
        report.setDataSource(&source);
        // Counts every production of the report, so the tests can tell a fresh production from
        // focus moving in and out of the page field.
        report.setBeforePrint([this] { ++productions; });
        report.detail().setHeight(5);
        report.detail().add<bands::DBText>("n", QRectF(0, 0, 30, 5), "N");
        report.pageFooter().setHeight(5);
        // 12 × 55 = 660 rows.
        for (int row = 0; row < 12 * 55; ++row)
            source.addRow({row});
    }
};

class PreviewWindow : public ::testing::Test {
protected:
    PagedReport paged;
    TF_Preview window;
    // Filled by the exception handler installed in SetUp; tests that expect no error check that it
    // stays empty.
    QStringList errors;
    int printed = 0;
    // Kept so TearDown can reinstall it: the installed lambda captures this fixture, which is
    // destroyed after each test.
    ui::ExceptionHandler previousHandler;

    void SetUp() override {
        previousHandler =
            ui::HandlerDispatch::setExceptionHandler([this](QObject*, const std::exception& error) {
                errors.append(QString::fromUtf8(error.what()));
            });
        // Replaces real printing, so Ctrl+P and B_Imprime only raise the count and report success.
        window.ppViewer1->setPrintRoutine([this](const bands::Document&, bool) {
            ++printed;
            return true;
        });
        window.AttachReport(paged.report);
        window.resize(979, 692);
        show();
    }

    void TearDown() override { ui::HandlerDispatch::setExceptionHandler(previousHandler); }

    // Waits for the window to be active and then for the page field to take focus; the report is
    // produced on that entry, and the reopen test calls this a second time.
    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.NumEdit1->hasFocus(); }));
    }

    int page() const { return window.ppViewer1->absolutePageNo(); }
    QScrollBar& vertical() const { return *window.ppViewer1->verticalScrollBar(); }
    // Keys go to NumEdit1 because it holds the focus; the tests rely on the window turning them
    // into viewer scrolls, page moves and menu shortcuts.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.NumEdit1, Qt::Key(key), modifiers);
    }
    // setCurrentText alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is emitted by hand to make the window apply the zoom.
    void chooseZoom(const QString& text) {
        window.VeraduComboBox1->setCurrentText(text);
        emit window.VeraduComboBox1->activated(window.VeraduComboBox1->currentIndex());
    }
};

TEST_F(PreviewWindow, ShowingProducesTheReportOnEntryIntoThePageField) {
    EXPECT_TRUE(window.Executed());
    EXPECT_EQ(paged.productions, 1);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window.NumEdit1->Value(), 1);
    EXPECT_EQ(window.VeraduComboBox1->currentText(), "Largura da Página");
    EXPECT_EQ(window.ppViewer1->zoomSetting(), bands::Viewer::ZoomSetting::PageWidth);
    // The status line gives the page count only once production has ended.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.ppViewer1->isProducing(); }));
    EXPECT_EQ(window.L_Status->text(), "Página 1 de 12");
}

TEST_F(PreviewWindow, TypingAPageNumberAndEnterShowsThatPageAndKeepsTheFocus) {
    QTest::keyClicks(window.NumEdit1, "5");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 5);
    EXPECT_TRUE(window.NumEdit1->hasFocus());
    EXPECT_EQ(window.NumEdit1->Value(), 5);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PreviewWindow, PageDownAtTheBottomGoesToTheTopOfTheNextPageAndPageUpBack) {
    window.ppViewer1->gotoPage(2);
    ASSERT_GT(vertical().maximum(), 0);
    vertical().setValue(0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    // From the top, PageDown scrolls ten single steps within the same page, capped at the scroll
    // maximum when the page is shorter than that.
    EXPECT_EQ(vertical().value(), std::min(vertical().maximum(), 10 * vertical().singleStep()));

    // At the bottom of a page, PageDown moves on to the top of the next page, and PageUp returns
    // to the bottom of the previous one.
    vertical().setValue(vertical().maximum());
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(vertical().value(), 0);
    EXPECT_EQ(window.NumEdit1->Value(), 3);

    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(vertical().value(), vertical().maximum());
}

TEST_F(PreviewWindow, CtrlEndShowsTheLastPageWhileEndAndCtrlShiftEndOnlyScroll) {
    key(Qt::Key_End);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical().value(), vertical().maximum());
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 1);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 12);
    EXPECT_EQ(window.NumEdit1->Value(), 12);
    key(Qt::Key_Home);
    EXPECT_EQ(page(), 12);
    EXPECT_EQ(vertical().value(), 0);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
}

TEST_F(PreviewWindow, ArrowKeysScrollByTheLineIncrement) {
    window.VeraduComboBox1->setCurrentText("150%");
    chooseZoom("150%");
    auto& horizontal = *window.ppViewer1->horizontalScrollBar();
    // At 150% the page is wider than the viewport, so Left and Right have room to scroll.
    ASSERT_GT(horizontal.maximum(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(vertical().value(), 2 * vertical().singleStep());
    key(Qt::Key_Up);
    EXPECT_EQ(vertical().value(), vertical().singleStep());
    key(Qt::Key_Right);
    EXPECT_EQ(horizontal.value(), horizontal.singleStep());
    key(Qt::Key_Left);
    EXPECT_EQ(horizontal.value(), 0);
}

TEST_F(PreviewWindow, NormalSizeAndHundredPercentGiveTheSameZoom) {
    chooseZoom("Tamanho Normal");
    const double normal = window.ppViewer1->pixelsPerMm();
    EXPECT_EQ(window.ppViewer1->zoomPercentage(), 100);
    chooseZoom("50%");
    EXPECT_NE(window.ppViewer1->pixelsPerMm(), normal);
    chooseZoom("100%");
    EXPECT_EQ(window.ppViewer1->pixelsPerMm(), normal);
    chooseZoom("Página Inteira");
    EXPECT_EQ(window.ppViewer1->zoomSetting(), bands::Viewer::ZoomSetting::WholePage);
    EXPECT_TRUE(window.NumEdit1->hasFocus());
}

TEST_F(PreviewWindow, MenuShortcutsPrintMoveTheFocusAndClose) {
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window.VeraduComboBox1->hasFocus());
    QTest::keyClick(window.VeraduComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(window.NumEdit1->hasFocus());
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindow, NavigationButtonsMoveBetweenPagesAndTheFieldFollows) {
    window.SpeedButton5->click();
    EXPECT_EQ(page(), 2);
    window.SpeedButton6->click();
    EXPECT_EQ(page(), 12);
    window.SpeedButton4->click();
    EXPECT_EQ(page(), 11);
    EXPECT_EQ(window.NumEdit1->Value(), 11);
    window.SpeedButton3->click();
    EXPECT_EQ(page(), 1);
    window.B_Imprime->click();
    EXPECT_EQ(printed, 1);
}

TEST_F(PreviewWindow, APageNumberWithDecimalsIsAnErrorAndThePageStays) {
    window.ppViewer1->gotoPage(3);
    // With one decimal the field can hold 2.5, which Enter reports through the exception handler
    // as not a whole page number.
    window.NumEdit1->setDecimals(1);
    window.NumEdit1->setValue(2.5L);
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 3);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains("não é um valor inteiro válido")) << errors.front().toStdString();
}

TEST_F(PreviewWindow, ReopeningProducesTheReportAgainOnTheFirstEntryIntoTheField) {
    ASSERT_EQ(paged.productions, 1);
    // Moving the focus away and back within one showing must not produce the report again.
    window.VeraduComboBox1->setFocus();
    window.NumEdit1->setFocus();
    EXPECT_EQ(paged.productions, 1); // once per showing
    window.close();
    show();
    EXPECT_EQ(paged.productions, 2);
    EXPECT_TRUE(window.Executed());
}

// While pages are still being laid out the status strip offers to stop; stopping keeps the pages made.
TEST_F(PreviewWindow, TheStatusStripStopsARunStillLayingOutPages) {
    // 11,660 rows in all at 300 µs of sleep each keep production running for about 3.5 s, long
    // enough for the stop button to show.
    for (int row = 0; row < 200 * 55; ++row)
        paged.source.addRow({row});
    paged.report.detail().setBeforePrint([] { QThread::usleep(300); });
    window.ppViewer1->regenerate();
    auto* stop = window.findChild<QToolButton*>(QStringLiteral("stopButton"));
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stop->isVisible(); }));
    EXPECT_TRUE(window.L_Status->text().startsWith(QStringLiteral("Processando página")))
        << window.L_Status->text().toStdString();
    QTest::mouseClick(stop, Qt::LeftButton);
    // The click ends production before it returns, and the pages made so far remain.
    EXPECT_FALSE(window.ppViewer1->isProducing());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(window.L_Status->text().contains(QStringLiteral("relatório interrompido")))
        << window.L_Status->text().toStdString();
    EXPECT_GE(window.ppViewer1->pageCount(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PreviewWindow, ThePopupMenuHoldsItsItemsInOrder) {
    QStringList items;
    for (const QAction* item : window.PopupMenu1->actions())
        items.append(item->objectName() + " " + item->text() + " " + item->shortcut().toString());
    // Separators appear as an object name followed by empty text and an empty shortcut.
    EXPECT_EQ(items, (QStringList{"Imprime1 Imprime Ctrl+P", "N1  ", "Irparapgina1 Ir para página ... Ctrl+G",
                                  "Zoom1 Zoom Ctrl+Z", "N3  ", "Sair1 Sair Esc"}));
    EXPECT_EQ(window.windowTitle(), "Visualização");
    EXPECT_EQ(window.VeraduComboBox1->count(), 9);
}

TEST(PreviewPresenter, PrintFormPreviewOpensAModalPreviewAndReleasesIt) {
    PagedReport paged;
    forms::installPreviewWindow();
    bool shown = false;
    // presentPreview returns only after the window closes, so the check and the closing click run
    // from its event loop through a zero-delay timer; ASSERT_NE here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(F_Preview, nullptr);
        shown = F_Preview->isVisible() && F_Preview->isModal();
        F_Preview->B_Sair->click();
    });
    forms::presentPreview(nullptr, paged.report);
    EXPECT_TRUE(shown);
    EXPECT_EQ(F_Preview, nullptr);
    // Clears the presenter installed above.
    forms::setPreviewPresenter({});
}

} // namespace
