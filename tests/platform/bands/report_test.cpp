/*
 * Checks page production of the bands engine through the shared fixtures: group sums and their
 * reset, footer order, hidden bands, pagination of growing and oversize bands, closing of the data
 * source, overflowing sums, layout errors, the printer routine and element drawing. Most tests
 * build a report, call produce() and compare the texts or display items of the resulting Document.
 * Body limits are checked against a 297 mm page height, less the 10 mm margin and the page
 * footer's height.
 */
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace bands {
namespace {

using testing::allTexts;
using testing::findText;
using testing::MovementReport;
using testing::pageTexts;
using testing::produce;
using testing::textsOf;

// The order is the display list across pages: page header, group and account headers, detail
// descriptions, then each footer's debit, credit and balance, with account footers ending in the
// account code. The summary totals are 1.205,00 debit, 72,50 credit (100 + 2,50 − 30), and a
// balance of −1.132,50 shown in parentheses.
TEST(GroupSums, ResetAtTheStartOfTheirGroupAndBalanceComesFromTheHandler) {
    MovementReport layout;
    const QStringList texts = allTexts(*produce(layout.report));
    // Account 10: debit 5, credit 100; account 11: credit 2,50; group 1: both; group 2: 1.200 debit, -30
    // credit.
    const QStringList expected{"Movimento Bancário",
                               "1",
                               "10",
                               "Tarifa",
                               "Depósito",
                               "5,00",
                               "100,00",
                               "95,00",
                               "10",
                               "11",
                               "Juros",
                               "0,00",
                               "2,50",
                               "2,50",
                               "11",
                               "5,00",
                               "102,50",
                               "97,50",
                               "2",
                               "20",
                               "Aluguel",
                               "1.200,00",
                               "0,00",
                               "(1.200,00)",
                               "20",
                               "21",
                               "Estorno",
                               "0,00",
                               "(30,00)",
                               "(30,00)",
                               "21",
                               "1.200,00",
                               "(30,00)",
                               "(1.230,00)",
                               "1.205,00",
                               "72,50",
                               "(1.132,50)",
                               "Página 1 de 1"};
    EXPECT_EQ(texts, expected);
}

// There are eight texts after Juros: account 11's footer takes four (three sums and the code),
// group 1's footer takes three, and the next text is group 2's header.
TEST(GroupFooters, PrintInnermostFirstWithTheLastRowOfTheirGroup) {
    MovementReport layout;
    const auto document = produce(layout.report);
    const QStringList texts = textsOf(*document, 0);
    // After "Juros" (last row of account 11 and group 1): account footer (code 11), then group footer, then
    // the header of group 2.
    const qsizetype juros = texts.indexOf("Juros");
    ASSERT_GE(juros, 0);
    EXPECT_EQ(texts.mid(juros + 1, 4), (QStringList{"0,00", "2,50", "2,50", "11"}));
    EXPECT_EQ(texts.mid(juros + 5, 3), (QStringList{"5,00", "102,50", "97,50"}));
    EXPECT_EQ(texts[juros + 8], "2");
}

TEST(HiddenBands, TakeNoSpaceWhileTheirSumsStillCount) {
    MovementReport layout;
    // The detail rows and the account headers are hidden, but the account footers still print.
    layout.report.detail().setVisible(false);
    layout.report.group("conta").header().setVisible(false);
    const auto document = produce(layout.report);
    const auto texts = pageTexts(*document, 0);
    EXPECT_EQ(findText(texts, "Tarifa"), nullptr);
    // Page header 10 mm from the 10 mm margin, group header 5 mm: the first account footer is at 25 mm.
    const auto* firstFooter = findText(texts, "10");
    ASSERT_NE(firstFooter, nullptr);
    EXPECT_DOUBLE_EQ(firstFooter->y, 25.0);
    // 102,50 is group 1's credit sum, which shows that rows of the hidden detail band were still
    // added up.
    EXPECT_NE(findText(texts, "102,50"), nullptr);
}

TEST(HiddenBands, VisibilitySwitchedByABeforePrintHandlerAppliesPerRow) {
    MovementReport layout;
    auto& description = layout.report.element<DBText>("descricao");
    int rows = 0;
    // The counter increments once per detail row, so rows 1, 3 and 5 show their description while
    // rows 2 and 4 hide it: Tarifa and Juros stay, Depósito goes.
    layout.report.detail().setBeforePrint([&] { description.setVisible(++rows % 2 == 1); });
    const QStringList texts = allTexts(*produce(layout.report));
    EXPECT_TRUE(texts.contains("Tarifa"));
    EXPECT_FALSE(texts.contains("Depósito"));
    EXPECT_TRUE(texts.contains("Juros"));
}

// One group with many rows whose descriptions wrap to several lines.
struct GrowingReport {
    MemoryDataSource source{{"DESCRICAO"}};
    Report report;

    // Each row is its index, a space and the description, so the first word of a wrapped row is a
    // number. The 40 mm text wraps and grows the 4 mm band.
    explicit GrowingReport(int rows, const QString& description) {
        report.pageSetup().margins = QMarginsF(10, 10, 10, 10);
        report.setDataSource(&source);
        report.pageHeader().setHeight(10);
        report.pageFooter().setHeight(8);
        report.pageFooter().add<SystemVariable>("pagina", QRectF(0, 0, 40, 5),
                                                SystemVariable::Kind::PageOfPages);
        report.detail().setHeight(4);
        auto& text = report.detail().add<DBText>("descricao", QRectF(0, 0, 40, 4), "DESCRICAO");
        text.setWordWrap(true);
        for (int row = 0; row < rows; ++row)
            source.addRow({QStringLiteral("%1 %2").arg(row).arg(description)});
    }
};

TEST(Pagination, AGrowingBandThatDoesNotFitMovesWholeToTheNextPage) {
    const QString longText = QStringLiteral("palavra ").repeated(30).trimmed();
    GrowingReport layout(40, longText);
    const auto document = produce(layout.report);
    ASSERT_GT(document->pageCount(), 1);
    // The body bottom is 297 mm page height − 10 mm bottom margin − 8 mm page footer = 279 mm.
    const double bodyBottom = 297 - 10 - 8;
    for (int page = 0; page < document->pageCount(); ++page) {
        const auto texts = pageTexts(*document, page);
        ASSERT_FALSE(texts.empty());
        // Every detail row starts and ends on the same page, inside the body.
        for (const auto& placed : texts) {
            // Page footer texts start with "Página" and lie below the body, so they are skipped.
            if (placed.text.startsWith(u'P'))
                continue;
            EXPECT_LE(placed.y, bodyBottom) << placed.text.toStdString() << " on page " << page + 1;
        }
        // The first text on a page must begin with a row number; a continuation line would start
        // with "palavra" and fail toInt.
        const QString firstWord = texts.front().text.section(u' ', 0, 0);
        bool ok = false;
        firstWord.toInt(&ok);
        EXPECT_TRUE(ok) << "page " << page + 1
                        << " starts inside a row: " << texts.front().text.toStdString();
    }
    // Nothing is lost: every word of every row is printed.
    const QString joined = allTexts(*document).join(u' ');
    // 40 rows × 30 words gives 1200 occurrences.
    EXPECT_EQ(joined.count(QStringLiteral("palavra")), 40 * 30);
}

// A document kept in a temporary file hands back each page as it was laid out, in any order, texts of
// bands split across pages included.
TEST(Pagination, PagesKeptInAFileReadBackAsLaidOut) {
    // 1500 words a row make each band taller than a page, so pages hold parts of split bands.
    GrowingReport layout(3, QStringLiteral("texto ").repeated(1500));
    const auto inMemory = produce(layout.report);
    PageProducer producer(layout.report);
    // keepPagesInFile is called before produceAll, so pages go to the file as they are made.
    producer.document()->keepPagesInFile();
    producer.produceAll();
    const Document& inFile = *producer.document();
    ASSERT_EQ(inFile.pageCount(), inMemory->pageCount());
    ASSERT_GE(inFile.pageCount(), 3);
    // Pages are read out of order, including the last, so each must be found by its own index
    // rather than read in sequence.
    for (int page : {2, 0, inFile.pageCount() - 1, 1}) {
        const auto expected = pageTexts(*inMemory, page);
        const auto found = pageTexts(inFile, page);
        ASSERT_EQ(found.size(), expected.size()) << "page " << page + 1;
        for (std::size_t text = 0; text < found.size(); ++text) {
            EXPECT_EQ(found[text].text, expected[text].text) << "page " << page + 1;
            // This is exact equality: positions must come back from the file unchanged.
            EXPECT_EQ(found[text].y, expected[text].y) << "page " << page + 1;
        }
    }
}

TEST(Pagination, TheLastPageFooterKnowsThePageCount) {
    // 200 single-word rows fill at least three pages.
    GrowingReport layout(200, QStringLiteral("linha"));
    const auto document = produce(layout.report);
    const int pages = document->pageCount();
    ASSERT_GE(pages, 3);
    const QStringList last = textsOf(*document, pages - 1);
    // The footer is the last item of each page, so back() is its page-of-pages text. The first
    // page, made before the total was known, must still show the final count.
    EXPECT_EQ(last.back(), QStringLiteral("Página %1 de %1").arg(pages));
    EXPECT_EQ(textsOf(*document, 0).back(), QStringLiteral("Página 1 de %1").arg(pages));
}

TEST(Pagination, ABandTallerThanAPageContinuesOnTheNextPagesWithNothingLost) {
    GrowingReport layout(3, QStringLiteral("texto ").repeated(1500));
    const auto document = produce(layout.report);
    EXPECT_GE(document->pageCount(), 3);
    // 3 rows × 1500 words gives 4500, so every word of the split bands appears exactly once.
    EXPECT_EQ(allTexts(*document).join(u' ').count(QStringLiteral("texto")), 3 * 1500);
    const double bodyBottom = 297 - 10 - 8;
    for (int page = 0; page < document->pageCount(); ++page) {
        for (const DisplayItem& item : document->page(page).items) {
            if (item.kind == ItemKind::Text) {
                // Each text item must end inside the body; the 1e-3 mm allows for floating-point
                // rounding.
                EXPECT_LE(item.y + item.h, bodyBottom + 1e-3) << "page " << page + 1;
            }
        }
    }
}

TEST(DataPipeline, ClosesTheDataSourceAtTheEndAndOnFailure) {
    MovementReport layout;
    // A successful run closes the source exactly once and leaves it closed.
    produce(layout.report);
    EXPECT_EQ(layout.source->closeCount(), 1);
    EXPECT_FALSE(layout.source->isOpen());

    layout.report.detail().setBeforePrint([] { throw ReportError("falhou"); });
    // The same source is reopened by this second run. The handler's exception passes out of
    // produce, and the source is closed on that path too, raising the count to 2.
    EXPECT_THROW(produce(layout.report), ReportError);
    EXPECT_EQ(layout.source->closeCount(), 2);
}

TEST(DataPipeline, AnEmptySourcePrintsHeaderSummaryAndFooterOnly) {
    MemoryDataSource empty({"VALOR"});
    Report report;
    report.setDataSource(&empty);
    report.pageHeader().setHeight(5);
    report.pageHeader().add<Label>("titulo", QRectF(0, 0, 50, 5), "Título");
    // The group header never prints, because with no rows no group starts.
    report.addGroup("g", "VALOR").header().add<DBText>("g", QRectF(0, 0, 10, 5), "VALOR");
    report.summary().setHeight(5);
    auto& total = report.summary().add<DBCalc>("total", QRectF(0, 0, 30, 5), "VALOR");
    total.setDisplayFormat("#,0.00;(#,0.00)");
    const auto document = produce(report);
    // Only the page header label and the summary sum over no rows, 0,00, appear.
    EXPECT_EQ(allTexts(*document), (QStringList{"Título", "0,00"}));
}

TEST(GroupSums, ASumPastTheLargestAmountIsRefusedNotWrapped) {
    // 93 rows of the largest NUMBER(15,2) already pass what a currency sum holds.
    MemoryDataSource many({"VALOR"});
    for (int row = 0; row < 93; ++row)
        many.addRow({9999999999999.99});
    MemoryDataSource huge({"VALOR"});
    huge.addRow({1e20});
    // Both a sum that grows past the limit across many rows and a single row already past it must
    // be refused.
    for (MemoryDataSource* source : {&many, &huge}) {
        Report report;
        report.setDataSource(source);
        report.summary().setHeight(5);
        report.summary().add<DBCalc>("total", QRectF(0, 0, 30, 5), "VALOR");
        try {
            const auto document = produce(report);
            // Reached only if produce returns normally.
            ADD_FAILURE() << "the overflowing sum printed " << allTexts(*document).join('|').toStdString();
        } catch (const ReportError& error) {
            // The message names the field, VALOR.
            EXPECT_TRUE(error.message().contains("A soma total do campo VALOR passa do maior valor"))
                << error.what();
        }
    }
}

TEST(Layout, RefusesASumResetByAnUnknownGroupAndAnUnknownDevice) {
    MovementReport layout;
    // The unknown reset group is accepted by add and refused only when the report is produced.
    layout.report.summary().add<DBCalc>("x", QRectF(), "DEBITO", "inexistente");
    EXPECT_THROW(produce(layout.report), ReportError);
    EXPECT_THROW(layout.report.setDeviceType("Fax"), ReportError);
    // debitoTotal exists but is a DBCalc, so asking for it as a Label fails.
    EXPECT_THROW(layout.report.element<Label>("debitoTotal"), ReportError);
    EXPECT_THROW(layout.report.findElement("nada"), ReportError);
}

TEST(Devices, PrinterHandsTheWholeDocumentToThePrintRoutineWithTheDialogSetting) {
    MovementReport layout;
    layout.report.setDeviceType(kPrinterDevice);
    layout.report.setShowPrintDialog(false);
    QStringList printed;
    // Stays empty until the routine runs, so a routine that is never called also fails the check
    // below, not only one called with true.
    std::optional<bool> dialog;
    layout.report.setPrintRoutine([&](const Document& document, bool showDialog) {
        EXPECT_TRUE(document.isComplete());
        printed = allTexts(document);
        dialog = showDialog;
        return true;
    });
    // Printing to the printer device produces the whole document first and passes it to the
    // routine along with the report's dialog setting.
    layout.report.print();
    // The printed texts must match those of a separate run of the same report.
    EXPECT_EQ(printed, allTexts(*produce(layout.report)));
    EXPECT_EQ(dialog, false);
}

TEST(Layout, ElementsArePlacedInMillimetresFromTheMarginsAndAligned) {
    MovementReport layout;
    layout.report.pageSetup().orientation = QPageLayout::Landscape;
    auto& title = layout.report.element<Label>("titulo");
    title.setAlignment(Align::Right);
    const auto document = produce(layout.report);
    // Landscape turns the A4 page into 297 × 210 mm.
    EXPECT_EQ(document->paperSize(), QSizeF(297, 210));
    const DisplayPage& page = document->page(0);
    for (const DisplayItem& item : page.items) {
        if (item.kind == ItemKind::Text && page.text(item) == u"Movimento Bancário") {
            // The title sits at 0,0 in its band, so it lands on the 10 mm margins.
            EXPECT_FLOAT_EQ(item.x, 10);
            EXPECT_FLOAT_EQ(item.y, 10);
            EXPECT_EQ(alignmentOf(item.flags), Align::Right);
            EXPECT_GT(item.extra, 20); // width of the text in mm at 8 pt
            EXPECT_LT(item.extra, 35);
        }
    }
}

TEST(Elements, CheckMarksShapesLinesAndImagesBecomeDrawingItems) {
    MemoryDataSource one({"X"});
    one.addRow({1});
    Report report;
    report.setDataSource(&one);
    report.detail().setHeight(10);
    report.detail().add<CheckMark>("marcado", QRectF(0, 0, 3, 3)).setChecked(true);
    report.detail().add<CheckMark>("vazio", QRectF(5, 0, 3, 3));
    report.detail().add<Shape>("barra", QRectF(0, 4, 100, 4), QColor(192, 192, 192));
    report.detail().add<Line>("regua", QRectF(0, 9, 100, 0));
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    report.detail().add<Image>("logo", QRectF(110, 0, 40, 10)).setPicture(logo);
    report.detail().add<Image>("semLogo", QRectF(160, 0, 40, 10));
    const auto document = produce(report);
    std::vector<std::pair<ItemKind, int>> kinds;
    for (const DisplayItem& item : document->page(0).items)
        kinds.emplace_back(item.kind, item.flags);
    // Six elements are added but only five items are expected, because the image without a picture
    // draws nothing. The items follow the order of add, and a check mark's flags are 1 when
    // checked and 0 when not.
    const std::vector<std::pair<ItemKind, int>> expected{{ItemKind::CheckMark, 1},
                                                         {ItemKind::CheckMark, 0},
                                                         {ItemKind::Rect, 0},
                                                         {ItemKind::Line, 0},
                                                         {ItemKind::Image, 0}};
    EXPECT_EQ(kinds, expected);
}

TEST(Elements, LabelsSizeThemselvesWhileAFixedWidthTextIsCutAtItsEdge) {
    MovementReport layout;
    auto& title = layout.report.element<Label>("titulo");
    // A 5 mm width is narrower than the title's text.
    title.setGeometry(QRectF(0, 0, 5, 5));
    // Produces the report anew on each call and takes the first item on page 0, which is the page
    // header's title.
    auto page = [&] { return produce(layout.report)->page(0).items.front(); };
    const DisplayItem autoSized = page();
    // Auto-size widens the label to its text, so nothing is cut.
    EXPECT_FALSE(isClipped(autoSized.flags, autoSized.extra, autoSized.w));
    title.setAutoSize(false);
    const DisplayItem fixed = page();
    // Fixed at 5 mm, the text is wider than its frame and is clipped.
    EXPECT_TRUE(isClipped(fixed.flags, fixed.extra, fixed.w));
}

TEST(Elements, WordWrapBreaksAtSpacesAndSplitsWordsWiderThanTheLine) {
    const FontMetrics font(FontSpec{});
    // The line width is exactly that of "abc def", so "ghi" goes to a second line.
    const double width = font.width(u"abc def");
    EXPECT_EQ(wrapText("abc def ghi", font, width), (QStringList{"abc def", "ghi"}));
    // A newline forces a break even when the width would fit both words.
    EXPECT_EQ(wrapText("primeira\nsegunda", font, 100), (QStringList{"primeira", "segunda"}));
    // A 51-character word wider than the line is split into pieces. Joined again, the pieces give
    // back the word, and each piece fits the width within 1e-9.
    const QStringList pieces = wrapText("x" + QString(50, u'y'), font, width);
    EXPECT_GT(pieces.size(), 1);
    EXPECT_EQ(pieces.join(QString()), "x" + QString(50, u'y'));
    for (const QString& piece : pieces)
        EXPECT_LE(font.width(piece), width + 1e-9);
}

TEST(Elements, SystemVariablesPrintTheDateOfTheRun) {
    MovementReport layout;
    layout.report.pageFooter().add<SystemVariable>("data", QRectF(0, 0, 30, 5),
                                                   SystemVariable::Kind::PrintDate);
    // The expected date is formatted before the report runs.
    const QString today = formatDate(QDate::currentDate());
    EXPECT_TRUE(allTexts(*produce(layout.report)).contains(today));
}

} // namespace
} // namespace bands
