/*
 * Prints the movement report to PDF files in a temporary directory and checks the results with
 * command-line tools: pdftotext for text, pdfinfo for page count and size, qpdf for structure,
 * pdffonts for embedded fonts and pdfimages for pictures. Each test gets a fresh PdfOutput
 * fixture, so its temporary directory and MovementReport are new. printToPdf switches the report
 * to the PDF file device, prints, and returns the path for the tools to read. Two tests also
 * require that a failed print leaves an earlier file at the same path unchanged.
 */
#include "full_disk.h"
#include "report_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bands {
namespace {

// The exit code and the tool's combined output are kept together so that a failed assertion can
// print what the tool said.
struct ToolRun {
    int exitCode;
    QString output;
};

// Starts the program and blocks for up to 60 seconds waiting for it to end, then reads its status
// and output.
ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    // Standard output comes first and standard error is appended, so text searches see both.
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

class PdfOutput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    testing::MovementReport layout;

    // Writes the current layout to a file of the given name inside the temporary directory and
    // returns its full path. The file goes away with the fixture.
    QString printToPdf(const QString& name) {
        const QString path = dir.filePath(name);
        layout.report.setDeviceType(kPdfFileDevice);
        layout.report.setOutputFileName(path);
        layout.report.print();
        return path;
    }
};

// The loop adds 150 rows of group 3, account 30, after the five fixture rows, which keeps break
// order. Their credits add 150 × 1000 to the fixture's 72,50, giving the total 150.072,50. The
// value (1.230,00) is group 2's balance from the fixture rows.
TEST_F(PdfOutput, TextReadsBackWithAccentsAmountsAndPageCount) {
    // Enough rows for several pages, so the page count matters.
    for (int row = 0; row < 150; ++row)
        layout.source->addRow({3, 30, QStringLiteral("Lançamento %1 de conciliação").arg(row), 1.0, 1000.0});
    const QString path = printToPdf("relatorio.pdf");
    const ToolRun text = run("pdftotext", {"-layout", path, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output.toStdString();
    EXPECT_TRUE(text.output.contains("Movimento Bancário"));
    EXPECT_TRUE(text.output.contains("Lançamento 149 de conciliação"));
    EXPECT_TRUE(text.output.contains("(1.230,00)"));
    EXPECT_TRUE(text.output.contains("150.072,50"));
    const ToolRun info = run("pdfinfo", {path});
    // pdfinfo prints a line such as "Pages: N". The text after the first "Pages:" is cut at its
    // line end and trimmed, which leaves N.
    const QString pages = info.output.section("Pages:", 1).section(u'\n', 0, 0).trimmed();
    ASSERT_GT(pages.toInt(), 1) << info.output.toStdString();
    // With N pages, the first footer must read "Página 1 de N" and the last "Página N de N", so
    // the total is known on every page.
    EXPECT_TRUE(text.output.contains(QStringLiteral("Página 1 de %1").arg(pages)));
    EXPECT_TRUE(text.output.contains(QStringLiteral("Página %1 de %1").arg(pages)));
}

TEST_F(PdfOutput, PassesQpdfCheckAndEmbedsItsFonts) {
    // The bold title and the italic description add two styles to the regular text, which is why
    // at least three font rows are required below.
    auto& title = layout.report.element<Label>("titulo");
    title.setFont(FontSpec{"Arial", 14, true, false});
    layout.report.element<DBText>("descricao").setFont(FontSpec{"Arial", 7, false, true});
    // A fixed-width text cut at its edge and a stretched picture exercise clipping and images.
    auto& company = layout.report.pageHeader().add<Label>("empresa", QRectF(120, 0, 20, 5),
                                                          "Empresa: COMPANHIA DE NOME MUITO LONGO");
    // With auto-size off, the long text keeps its 20 mm width and is cut instead of grown.
    company.setAutoSize(false);
    QImage logo(8, 4, QImage::Format_ARGB32);
    logo.fill(QColor(0, 0, 255, 128));
    layout.report.pageHeader().add<Image>("logo", QRectF(150, 0, 30, 8)).setPicture(logo);
    const QString path = printToPdf("fontes.pdf");
    const ToolRun check = run("qpdf", {"--check", path});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const ToolRun fonts = run("pdffonts", {path});
    ASSERT_EQ(fonts.exitCode, 0);
    // pdffonts prints a heading row and a dashed rule before one row per font, so mid(2) leaves
    // only the font rows.
    const QStringList lines = fonts.output.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_GE(lines.size(), 3) << fonts.output.toStdString(); // regular, bold, italic
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();
    const ToolRun images = run("pdfimages", {"-list", path});
    // The picture must be stored at its own 8 × 4 pixels, not resampled to its 30 × 8 mm frame.
    EXPECT_TRUE(images.output.contains("image       8     4  rgb")) << images.output.toStdString();
}

TEST_F(PdfOutput, LandscapePagesAreWiderThanTall) {
    layout.report.pageSetup().orientation = QPageLayout::Landscape;
    const ToolRun info = run("pdfinfo", {printToPdf("paisagem.pdf")});
    // These are A4 landscape dimensions in PDF points: 297 mm / 25.4 × 72 = 841.89 wide, and 210
    // mm gives 595.28 high. The "width x height" text therefore matches only if the width is the
    // longer side.
    EXPECT_TRUE(info.output.contains("841.89 x 595.2")) << info.output.toStdString();
}

TEST_F(PdfOutput, AFileThatCannotBeWrittenIsReportedAndAnExistingOneIsKept) {
    layout.report.setDeviceType(kPdfFileDevice);
    // The folder sem/pasta does not exist inside the fresh temporary directory, so the file cannot
    // be created.
    layout.report.setOutputFileName(dir.filePath("sem/pasta/relatorio.pdf"));
    EXPECT_THROW(layout.report.print(), ReportError);

    // An empty output file name is refused as well.
    layout.report.setOutputFileName(QString());
    EXPECT_THROW(layout.report.print(), ReportError);

    const QString existing = dir.filePath("existente.pdf");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("anterior");
    file.close();
    layout.report.setOutputFileName(existing);
    // A handler that throws on a detail row makes the run fail partway through. The file must
    // still hold the bytes written above.
    layout.report.detail().setBeforePrint([] { throw ReportError("falha no meio"); });
    EXPECT_THROW(layout.report.print(), ReportError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "anterior");
}

TEST_F(PdfOutput, AFullDiskIsReportedWithItsCauseAndTheEarlierFileIsKept) {
    const QString existing = dir.filePath("anterior.pdf");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("anterior");
    file.close();
    layout.report.setDeviceType(kPdfFileDevice);
    layout.report.setOutputFileName(existing);
    try {
        // The FullDisk object lives only inside this block. When print throws, the object is
        // destroyed during unwinding, before the file is reopened below.
        const varno::testing::FullDisk full;
        layout.report.print();
        ADD_FAILURE() << "the report was written past the disk's end";
    } catch (const ReportError& error) {
        // The message must name the file and then give the system's cause text.
        EXPECT_TRUE(
            error.message().startsWith("Não foi possível gravar o arquivo " + existing + ": File too large"))
            << error.what();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "anterior");
}

} // namespace
} // namespace bands
