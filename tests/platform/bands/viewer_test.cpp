/*
 * Drives the Viewer widget, shown at 800 × 600, over LongReport reports of up to thousands of
 * rows; it needs the QApplication made by the global test environment. regenerate() lays out the
 * first page at once and leaves the rest to the event loop, so the tests wait with
 * QTest::qWaitFor. Navigation, lastPage, stopProduction and print all act on a production that may
 * still be running. The tests also cover zoom and scroll bars, failures during background
 * production, and painting.
 */
#include "report_fixture.h"

#include "platform/bands/viewer.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace bands {
namespace {

// A report of `rows` detail lines of 5 mm: about 55 rows a page.
struct LongReport {
    MemoryDataSource source{{"N"}};
    Report report;

    // Row values run from 0 to rows − 1, and the page footer shows page-of-pages.
    explicit LongReport(int rows) {
        report.setDataSource(&source);
        report.detail().setHeight(5);
        report.detail().add<DBText>("n", QRectF(0, 0, 30, 5), "N");
        report.pageFooter().setHeight(5);
        report.pageFooter().add<SystemVariable>("pagina", QRectF(0, 0, 40, 5),
                                                SystemVariable::Kind::PageOfPages);
        for (int row = 0; row < rows; ++row)
            source.addRow({row});
    }
};

class ViewerTest : public ::testing::Test {
protected:
    Viewer viewer;

    void SetUp() override {
        viewer.resize(800, 600);
        viewer.show();
    }
};

TEST_F(ViewerTest, ShowsTheFirstPageAtOnceAndProducesTheRestFromTheEventLoop) {
    LongReport layout(5000);
    QSignalSpy pageChanges(&viewer, &Viewer::pageChanged);
    viewer.setReport(&layout.report);
    viewer.regenerate();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(viewer.isProducing());
    // Only a few pages exist right after regenerate; the rest of the 5000 rows are still to come.
    EXPECT_LT(viewer.pageCount(), 20);
    EXPECT_EQ(pageChanges.count(), 1);
    // While the total is unknown, page 1's page-of-pages text ends in "...".
    EXPECT_EQ(viewer.document()->pageText(PageText::PageOfPages, 0), "Página 1 de ...");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isProducing(); }, 20000));
    // (5000 + 54) / 55 is the ceiling of 5000 rows at 55 a page, which is 91 pages.
    EXPECT_EQ(viewer.pageCount(), (5000 + 54) / 55);
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 1 de %1").arg(viewer.pageCount()));
    // Read again after the run, the same page text now shows the final count.
    EXPECT_EQ(viewer.document()->pageText(PageText::PageOfPages, 0),
              QStringLiteral("Página 1 de %1").arg(viewer.pageCount()));
    EXPECT_EQ(layout.source.closeCount(), 1);
}

TEST_F(ViewerTest, NavigationClampsAndLastPageCompletesProduction) {
    LongReport layout(1000);
    viewer.setReport(&layout.report);
    viewer.regenerate();
    viewer.gotoPage(5);
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 6);
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    // Here lastPage returns with production finished and the last page shown.
    viewer.lastPage();
    EXPECT_FALSE(viewer.isProducing());
    EXPECT_EQ(viewer.absolutePageNo(), viewer.pageCount());
    // Page numbers past either end are clamped to the last page or to page 1.
    viewer.gotoPage(10000);
    EXPECT_EQ(viewer.absolutePageNo(), viewer.pageCount());
    viewer.gotoPage(-3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
}

// A page far ahead is waited for from the event loop, not by freezing the window; a stopped run keeps
// its pages and closes its rows.
TEST_F(ViewerTest, APageFarAheadShowsWhenReadyAndAStoppedRunKeepsItsPages) {
    LongReport layout(20000);
    layout.report.detail().setBeforePrint([] { QThread::usleep(400); }); // about 20 ms a page
    viewer.setReport(&layout.report);
    viewer.regenerate();
    // gotoPage returns at once: the page is kept as pending while production continues.
    viewer.gotoPage(40);
    EXPECT_EQ(viewer.pendingPage(), 40) << "the wait goes on in the background";
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // The status names the page being processed, one past those already made, and the target page.
    EXPECT_EQ(viewer.status(),
              QStringLiteral("Processando página %1 (indo para a página 40)").arg(viewer.pageCount() + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.absolutePageNo() == 40; }, 20000));
    // Reaching the target clears the pending page, but production goes on.
    EXPECT_EQ(viewer.pendingPage(), 0);
    EXPECT_TRUE(viewer.isProducing());

    viewer.lastPage();
    EXPECT_EQ(
        viewer.status(),
        QStringLiteral("Processando página %1 (indo para a última página)").arg(viewer.pageCount() + 1));
    // Stopping ends production and closes the rows once. Because the wait for the last page was
    // pending, the view moves to the last page made.
    viewer.stopProduction();
    EXPECT_FALSE(viewer.isProducing());
    EXPECT_TRUE(viewer.isStopped());
    EXPECT_EQ(layout.source.closeCount(), 1);
    const int made = viewer.pageCount();
    // This must be fewer than the (20000 + 54) / 55 = 364 pages a full run would make.
    EXPECT_LT(made, (20000 + 54) / 55);
    EXPECT_EQ(viewer.absolutePageNo(), made) << "the wait for the last page ends on the last one made";
    EXPECT_EQ(
        viewer.status(),
        QStringLiteral("Página %1 de %1 (relatório interrompido: só as páginas já processadas)").arg(made));
    // After 50 ms of event loop the page count must be unchanged.
    QTest::qWait(50);
    EXPECT_EQ(viewer.pageCount(), made) << "nothing more is laid out";
    viewer.gotoPage(3);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
}

TEST_F(ViewerTest, ZoomSettingsScaleThePage) {
    LongReport layout(10);
    viewer.setReport(&layout.report);
    viewer.regenerate();
    const double pageWidthScale = viewer.pixelsPerMm();
    // The default zoom fits the 210 mm page width into the viewport less a margin on each side,
    // within one pixel.
    EXPECT_NEAR(pageWidthScale * 210, viewer.viewport()->width() - 2 * Viewer::kPageMargin, 1.0);
    viewer.setZoomSetting(Viewer::ZoomSetting::WholePage);
    // The whole-page setting fits the 297 mm height in the same way.
    EXPECT_LE(viewer.pixelsPerMm() * 297, viewer.viewport()->height() - 2 * Viewer::kPageMargin + 1.0);
    viewer.setZoomPercentage(100);
    const double normal = viewer.pixelsPerMm();
    // At 100 % a millimetre takes logical DPI / 25.4 pixels.
    EXPECT_NEAR(normal, viewer.logicalDpiX() / 25.4, 1e-9);
    viewer.setZoomPercentage(50);
    EXPECT_NEAR(viewer.pixelsPerMm(), normal / 2, 1e-9);
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
}

// The vertical scroll bar shows exactly when the page is taller than the window.
TEST_F(ViewerTest, VerticalScrollBarOnlyWhenThePageDoesNotFit) {
    LongReport layout(10);
    viewer.setReport(&layout.report);
    viewer.regenerate();
    const auto barShown = [&] {
        // Pending events are processed first so that the scroll bar reflects the new zoom.
        QCoreApplication::processEvents();
        return viewer.verticalScrollBar()->isVisible();
    };
    EXPECT_TRUE(barShown()) << "a page as wide as the window is taller than it";
    // At 10 % and at whole page the page fits; at 150 % and at page width it does not.
    viewer.setZoomPercentage(10);
    EXPECT_FALSE(barShown());
    viewer.setZoomSetting(Viewer::ZoomSetting::WholePage);
    EXPECT_FALSE(barShown());
    viewer.setZoomPercentage(150);
    EXPECT_TRUE(barShown());
    viewer.setZoomSetting(Viewer::ZoomSetting::PageWidth);
    EXPECT_TRUE(barShown());
    EXPECT_NEAR(viewer.pixelsPerMm() * 210, viewer.viewport()->width() - 2 * Viewer::kPageMargin, 1.0);
}

TEST_F(ViewerTest, AFailureWhileProducingInTheBackgroundIsReportedNotThrown) {
    LongReport layout(3000);
    int rows = 0;
    // The handler throws on the 2000th row, well after the first page, so the failure happens
    // during background production.
    layout.report.detail().setBeforePrint([&] {
        if (++rows == 2000)
            throw ReportError("linha inválida");
    });
    QSignalSpy failures(&viewer, &Viewer::productionFailed);
    viewer.setReport(&layout.report);
    viewer.regenerate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isProducing(); }, 20000));
    ASSERT_EQ(failures.count(), 1);
    // The signal's first argument is the error's message.
    EXPECT_EQ(failures.front().front().toString(), "linha inválida");
    EXPECT_GT(viewer.pageCount(), 1); // the pages produced before the failure stay
    EXPECT_EQ(layout.source.closeCount(), 1);
}

TEST_F(ViewerTest, PrintsTheCompleteReportWithTheReportsDialogSetting) {
    LongReport layout(500);
    layout.report.setShowPrintDialog(false);
    int printedPages = 0;
    bool dialog = true;
    viewer.setPrintRoutine([&](const Document& document, bool showDialog) {
        printedPages = document.pageCount();
        dialog = showDialog;
        return true;
    });
    viewer.setReport(&layout.report);
    viewer.regenerate();
    // print() is called right after regenerate, yet the routine must receive all (500 + 54) / 55 =
    // 10 pages.
    viewer.print();
    EXPECT_EQ(printedPages, (500 + 54) / 55);
    EXPECT_FALSE(dialog);
}

TEST_F(ViewerTest, PaintsThePageOnceTheReportIsProduced) {
    // Grabbed before any report is set, to serve as the baseline.
    QImage before = viewer.viewport()->grab().toImage();
    LongReport layout(3);
    viewer.setReport(&layout.report);
    viewer.regenerate();
    QImage after = viewer.viewport()->grab().toImage();
    // After regenerate the first page is drawn, so the viewport image must change.
    EXPECT_NE(before, after);
}

} // namespace
} // namespace bands
