// Figures of the band report engine on the shape of the bank movement report (portrait layout):
// pages per second to PDF and to the viewer, time to the first preview page, peak memory and display-list
// bytes per page, for 1,000 and 100,000 detail rows; next to them the ReportLab peer drawing the same page
// shape on the same row count.
//
// usage: varno_bands_bench [ROWS...]          (default 1000 100000)
// Each row count is measured in a child process of its own, so that its peak memory is its own.
#include "platform/bands/memory_data_source.h"
#include "platform/bands/page_producer.h"
#include "platform/bands/pdf_writer.h"
#include "platform/bands/report.h"
#include "platform/bands/viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using namespace bands;

// Shared by the detail's money fields, the group and account sums and the balance, so every amount
// in the report prints alike.
const QString kAmount = QStringLiteral("#,0.00;(#,0.00)");

// Builds the detail rows in memory under the report's fourteen column names, one value per column
// in the same order. The generator is seeded with 7, so a given count yields the same rows in
// every run and in every child process.
std::unique_ptr<MemoryDataSource> movementRows(int count) {
    auto source = std::make_unique<MemoryDataSource>(
        QStringList{"CODIGO_GRUPO_EMPENHO", "DESCRICAO_GRUPO", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO",
                    "ORIGEM", "DATA", "CODIGO_EMPRESA", "SEQUENCIAL_MOVIMENTO_BANCARIO", "DOCUMENTO",
                    "NUMERO_CONTA", "DESCRICAO", "VALOR_DEBITO", "VALOR_CREDITO", "VALOR"});
    std::mt19937 random(7);
    // Up to 8 groups, each with up to 40 accounts. Sequences are drawn independently, so two rows
    // may share a sequence; that only repeats a row.
    std::uniform_int_distribution<int> group(1, 8), account(1, 40), sequence(1, 1000000);
    std::vector<std::tuple<int, int, int>> keys(static_cast<std::size_t>(count));
    for (auto& key : keys)
        key = {group(random), account(random), sequence(random)};
    // Tuples sort by group, then account, then sequence, so the rows arrive in the order that the
    // group and account breaks below expect.
    std::sort(keys.begin(), keys.end());
    const QDate date(2026, 3, 15);
    for (const auto& [g, a, seq] : keys) {
        // The sequence's last five digits, read as cents: sequence 234567 gives 34567, which is
        // 345.67.
        const double value = (seq % 100000) / 100.0;
        // Odd sequences are debits and even ones credits. The other money column holds 0, so each
        // footer's debit and credit sums count every row once, while VALOR always holds the
        // amount.
        const bool debit = seq % 2 == 1;
        source->addRow({g, QStringLiteral("GRUPO FINANCEIRO %1").arg(g), a,
                        QStringLiteral("CONTA CONTABIL %1").arg(a), "P", date, 1, seq,
                        QStringLiteral("DOC%1").arg(seq), "12345-6",
                        QStringLiteral("FORNECEDOR %1 LTDA - NF %2").arg(seq % 977).arg(seq),
                        debit ? value : 0.0, debit ? 0.0 : value, value});
    }
    return source;
}

// Adds a T holding content and sets its font size and alignment. Content is a caption for a Label
// and a field name for a DBText. The reference it returns lets a caller keep setting the element,
// as the title does with its bold font.
template <typename T>
T& text(Band& band, const QString& name, QRectF geometry, double points, Align align,
        const QString& content) {
    T& element = band.add<T>(name, geometry, content);
    element.setFont(FontSpec{"Arial", points});
    element.setAlignment(align);
    return element;
}

// A right-aligned, 8-point money sum over field. group is the name whose break resets the sum; the
// summary passes an empty name, so its totals run over the whole report.
DBCalc& sum(Band& band, const QString& name, QRectF geometry, const QString& field, const QString& group) {
    auto& calc = band.add<DBCalc>(name, geometry, field, group);
    calc.setFont(FontSpec{"Arial", 8});
    calc.setAlignment(Align::Right);
    calc.setDisplayFormat(kAmount);
    return calc;
}

// Rules, debit and credit sums reset at `group` and the balance set just before the band prints.
void addTotals(Band& band, const QString& suffix, const QString& group, double top) {
    // Three rules sit just above the three total columns. The left edge is part of each name, so
    // the names stay distinct within the band, and the suffix keeps them distinct across bands.
    for (double left : {115.1, 142.1, 169.3})
        band.add<Line>("regua" + suffix + QString::number(left), QRectF(left, 0, 26.5, 0));
    auto& debit = sum(band, "debito" + suffix, QRectF(114.8, top, 26.5, 3.5), "VALOR_DEBITO", group);
    auto& credit = sum(band, "credito" + suffix, QRectF(142.1, top, 26.5, 3.5), "VALOR_CREDITO", group);
    // The balance is a Variable rather than a field, because its value comes from the two sums and
    // not from any row.
    auto& balance = band.add<Variable>("saldo" + suffix, QRectF(169.6, top, 25.9, 3.5));
    balance.setAlignment(Align::Right);
    balance.setFont(FontSpec{"Arial", 9});
    balance.setDisplayFormat(kAmount);
    // The lambda holds references to elements the band owns, so it stays valid as long as the band
    // does. It runs before each print of the band: a debit sum of 150.00 and a credit sum of
    // 200.00 print a balance of 50.00.
    band.setBeforePrint([&balance, &debit, &credit] { balance.setValue(credit.value() - debit.value()); });
}

// The portrait layout of the bank movement report, with its bands, fonts and positions.
void buildLayout(Report& report) {
    // The full-width rules below are 195.65 wide; with this 8.0 left margin and 6.35 right margin
    // they add up to 210.
    report.pageSetup().margins = QMarginsF(8.0, 6.35, 6.35, 6.35);
    Band& header = report.pageHeader();
    // The height covers everything down to the lower caption rule at 36.0.
    header.setHeight(36.8);
    header.add<Image>("ppImage2", QRectF(0, 0.3, 42.9, 14.8));
    // The chained setFont replaces the plain 14-point font set by text<> with a bold one.
    text<Label>(header, "ppLabel1", QRectF(94.2, 9.0, 100.8, 6), 14, Align::Right,
                "Movimento Bancário por Conta Contábil")
        .setFont(FontSpec{"Arial", 14, true});
    header.add<Line>("ppLine4", QRectF(0, 15.3, 195.65, 0));
    text<Label>(header, "L_Empresa", QRectF(0.5, 16.9, 84.9, 4), 8, Align::Left,
                "Empresa: (01) EMPRESA MODELO LTDA");
    // Each check mark sits at its left edge, with its caption 4.5 to the right at the same height;
    // all of them are checked.
    const std::pair<double, const char*> marks[] = {{86.5, "Bancário"},
                                                    {103.7, "Transferência"},
                                                    {128.1, "Contas Pagar"},
                                                    {151.3, "Contas Receber"},
                                                    {178.9, "Estorno"}};
    for (const auto& [left, caption] : marks) {
        // Prefixing the caption gives each check mark and its label a distinct element name.
        header.add<CheckMark>(QString("ck") + caption, QRectF(left, 16.4, 3, 3)).setChecked(true);
        text<Label>(header, QString("lb") + caption, QRectF(left + 4.5, 16.4, 20, 4), 8, Align::Left,
                    caption);
    }
    text<Label>(header, "ppLabel15", QRectF(0.5, 21.2, 85, 4), 8, Align::Left, "Grupo: <Todos>");
    text<Label>(header, "L_DataBase", QRectF(87.0, 21.2, 100, 4), 8, Align::Left,
                "Período: 01/03/2026 a 31/03/2026                    Data Base: 31/03/2026");
    text<Label>(header, "ppLabel16", QRectF(0.5, 25.4, 85, 4), 8, Align::Left, "Conta Contábil: <Todas>");
    text<Label>(header, "ppLabel11", QRectF(87.0, 25.4, 100, 4), 8, Align::Left,
                "Conta Corrente: 0 - <Todas>");
    header.add<Line>("ppLine1", QRectF(0, 31.5, 195.65, 0));
    header.add<Line>("ppLine2", QRectF(0, 36.0, 195.65, 0));
    // These captions form the row at 32.0, between the rules at 31.5 and 36.0. Left-aligned
    // captions share their left edge with the detail field below them. The right-aligned money
    // captions share the right edge instead: Débito ends at 129.4 + 11.9 = 141.3, exactly where
    // VALOR_DEBITO ends at 120.1 + 21.2.
    const std::tuple<double, double, const char*, Align> captions[] = {
        {0, 6, "Org.", Align::Left},
        {6.9, 13, "Data", Align::Left},
        {21.2, 6, "Emp.", Align::Left},
        {27.8, 9, "Chave", Align::Left},
        {37.8, 19, "Documento", Align::Left},
        {58.2, 6.1, "C / C", Align::Right},
        {73.3, 40, "Descrição", Align::Left},
        {129.4, 11.9, "Débito", Align::Right},
        {155.6, 13.0, "Crédito", Align::Right},
        {178.1, 17.5, "Valor Total", Align::Right}};
    for (const auto& [left, width, caption, align] : captions)
        text<Label>(header, QString("cap") + caption, QRectF(left, 32.0, width, 4), 8, align, caption);

    // The group's name, "grupo", is what the group footer's sums reset on. The rows are sorted by
    // group and then by account, the same order in which the two groups are added.
    Group& group = report.addGroup("grupo", "CODIGO_GRUPO_EMPENHO");
    group.header().setHeight(5.8);
    group.header().add<Shape>("ppShape1", QRectF(0, 1.1, 195.65, 4.8), QColor(192, 192, 192));
    text<Label>(group.header(), "ppLabel8", QRectF(1.1, 1.3, 10.3, 4.5), 10, Align::Right, "Grupo:");
    text<DBText>(group.header(), "ppDBText2", QRectF(7.9, 1.3, 13.0, 4.5), 10, Align::Right,
                 "CODIGO_GRUPO_EMPENHO");
    text<DBText>(group.header(), "ppDBText3", QRectF(21.7, 1.3, 95.8, 4.5), 10, Align::Left,
                 "DESCRICAO_GRUPO");
    // Named "conta" so that the account footer's sums reset at each account break.
    Group& account = report.addGroup("conta", "CODIGO_EMPENHO");
    account.header().setHeight(4.8);
    account.header().add<Shape>("ppShape3", QRectF(0, 0, 195.65, 4.8), QColor(230, 230, 230));
    text<Label>(account.header(), "ppLabel9", QRectF(0, 1.1, 19.5, 3.5), 8, Align::Right, "Conta Contábil:");
    text<DBText>(account.header(), "ppDBText4", QRectF(20.4, 1.1, 9.8, 3.5), 8, Align::Right,
                 "CODIGO_EMPENHO");
    text<DBText>(account.header(), "ppDBText5", QRectF(30.7, 1.1, 101.3, 3.5), 8, Align::Left,
                 "DESCRICAO_EMPENHO");

    Band& detail = report.detail();
    // Equal to the height of every detail field, so each field fills one detail line.
    detail.setHeight(3.7);
    const std::tuple<const char*, double, double, Align> fields[] = {
        {"ORIGEM", 0, 5.3, Align::Center},
        {"DATA", 6.9, 13.0, Align::Left},
        {"CODIGO_EMPRESA", 21.2, 5.0, Align::Center},
        {"SEQUENCIAL_MOVIMENTO_BANCARIO", 27.8, 9.0, Align::Left},
        {"DOCUMENTO", 37.8, 19.1, Align::Left},
        {"NUMERO_CONTA", 58.2, 13.2, Align::Left},
        {"DESCRICAO", 73.3, 46.8, Align::Left},
        {"VALOR_DEBITO", 120.1, 21.2, Align::Right},
        {"VALOR_CREDITO", 147.4, 21.2, Align::Right},
        {"VALOR", 174.6, 20.9, Align::Right}};
    for (const auto& [field, left, width, align] : fields) {
        // The field name serves both as the element's name and as its bound field, which is why
        // find("DESCRICAO") below reaches the description.
        auto& element = text<DBText>(detail, field, QRectF(left, 0, width, 3.7), 7, align, field);
        // Only VALOR_DEBITO, VALOR_CREDITO and VALOR start with VALOR, so exactly these three get
        // the money format.
        if (QString(field).startsWith("VALOR"))
            element.setDisplayFormat(kAmount);
    }
    // The element was added through text<DBText>, so the cast matches its type. Word wrap lets
    // long supplier descriptions use the 46.8-wide field.
    static_cast<DBText*>(detail.find("DESCRICAO"))->setWordWrap(true);

    account.footer().setHeight(4.5);
    // Account totals go at 0.5, group totals at 0.3 and grand totals at 2.4, each inside the
    // height of its own band.
    addTotals(account.footer(), "Conta", "conta", 0.5);
    group.footer().setHeight(4.8);
    addTotals(group.footer(), "Grupo", "grupo", 0.3);
    report.summary().setHeight(7.1);
    // The empty group name means the grand totals never reset.
    addTotals(report.summary(), "Total", QString(), 2.4);

    Band& footer = report.pageFooter();
    footer.setHeight(5.3);
    footer.add<Line>("ppLine8", QRectF(0, 0, 195.65, 0));
    text<Label>(footer, "ppLabel12", QRectF(1.3, 0.8, 45, 3.5), 8, Align::Left,
                "VARNO - Sistemas Corporativos");
    text<Label>(footer, "ppNomeUsuario", QRectF(48.7, 0.8, 60, 3.5), 8, Align::Left, "Usuário: VARNO");
    text<Label>(footer, "ppLabel13", QRectF(141.0, 0.8, 10, 3.5), 8, Align::Left, "Emissão");
    // The print time and the page-of-pages counter, both 8 point; the page counter is
    // right-aligned to the page's right edge.
    auto& printed = footer.add<SystemVariable>("ppSystemVariable1", QRectF(152.1, 0.8, 26.2, 3.5),
                                               SystemVariable::Kind::PrintDateTime);
    printed.setFont(FontSpec{"Arial", 8});
    auto& page = footer.add<SystemVariable>("ppSystemVariable2", QRectF(178.7, 0.8, 17, 3.5),
                                            SystemVariable::Kind::PageOfPages);
    page.setFont(FontSpec{"Arial", 8});
    page.setAlignment(Align::Right);
}

// Linux's VmHWM line in /proc/self/status holds this process's peak resident memory, in kB. The
// function returns -1 when the file cannot be opened or has no such line.
long peakMemoryKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression peak("VmHWM:\\s+(\\d+) kB");
    const auto match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

// Seconds since the clock last started or restarted, from its nanosecond count.
double seconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e9;
}

// One row count, in this process: PDF, then viewer, then memory.
int measure(int rows, const QString& pdfPath) {
    // The peak before any rows exist. It is printed as "start", so the report's own share is the
    // difference from the final peak.
    const long baseKb = peakMemoryKb();

    // The rows are generated before the clock starts, so their generation is not timed. The PDF
    // report and the viewer's report read the same source.
    auto source = movementRows(rows);
    Report pdfReport;
    buildLayout(pdfReport);
    pdfReport.setDataSource(source.get());
    QElapsedTimer clock;
    clock.start();
    PageProducer producer(pdfReport);
    producer.produceAll();
    // Producing every page only; the clock is not restarted, so pdfSeconds below covers both
    // layout and writing.
    const double layoutSeconds = seconds(clock);
    writePdfFile(*producer.document(), pdfPath);
    const double pdfSeconds = seconds(clock);
    // The page count from the PDF run also sets how many pages the viewer steps through.
    const int pages = producer.document()->pageCount();
    // The display-list bytes of the whole document, shared out evenly over its pages.
    const double bytesPerPage = double(producer.document()->bytesUsed()) / pages;

    // A second report with the same layout, so the viewer produces its own pages instead of
    // drawing those made for the PDF.
    Report screenReport;
    buildLayout(screenReport);
    screenReport.setDataSource(source.get());
    Viewer viewer;
    viewer.resize(1000, 760);
    // The viewer is shown so that grabbing its viewport paints for real.
    viewer.show();
    clock.restart();
    viewer.setReport(&screenReport);
    viewer.regenerate();
    // Grabbing forces a paint, so the first-page time includes drawing the page and not only
    // producing it.
    viewer.viewport()->grab();
    const double firstPageSeconds = seconds(clock);
    // Page 1 is already on screen. viewerSeconds is read from the same clock, so it includes the
    // first page.
    for (int page = 2; page <= pages; ++page) {
        viewer.gotoPage(page);
        viewer.viewport()->grab();
    }
    const double viewerSeconds = seconds(clock);

    // The parent reads pdf_pages_per_s from this line, so that key has to keep its spelling. %.0f
    // prints no fraction, which the parent's digits-only pattern relies on.
    std::printf("engine rows=%d pages=%d pdf_pages_per_s=%.0f (layout %.2fs, pdf total %.2fs) "
                "viewer_pages_per_s=%.0f first_page_ms=%.1f display_list_bytes_per_page=%.0f "
                "peak_rss_mb=%.1f (start %.1f)\n",
                rows, pages, pages / pdfSeconds, layoutSeconds, pdfSeconds, pages / viewerSeconds,
                firstPageSeconds * 1000, bytesPerPage, peakMemoryKb() / 1024.0, baseKb / 1024.0);
    return 0;
}

// The ReportLab peer's pages per second for the same row count, or 0 when it could not run.
double runPeer(int rows, const QString& pdfPath) {
    // Runs the Python peer on the same row count, writing its own PDF.
    QProcess peer;
    peer.start("/usr/bin/python3", {QString(VARNO_PEER_SCRIPT), QString::number(rows), pdfPath});
    // Waits up to 600000 ms, ten minutes. A timeout or a non-zero exit prints the peer's error
    // output and returns 0.
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        std::printf("peer failed: %s\n", peer.readAllStandardError().constData());
        return 0;
    }
    const QString line = QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
    std::printf("peer   %s\n", qPrintable(line));
    return QRegularExpression("pages_per_s=(\\d+)").match(line).captured(1).toDouble();
}

// Reads the figure out of the child's forwarded output line.
double enginePagesPerSecond(const QString& output) {
    return QRegularExpression("pdf_pages_per_s=(\\d+)").match(output).captured(1).toDouble();
}

} // namespace

// Works in two modes: with --measure N it measures one count in this process, and otherwise it
// runs itself once per count, so each count's peak memory is its own.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    // Both PDFs are written here. The directory is removed on exit unless the keep variable is
    // set.
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("VARNO_BENCH_KEEP"))
        dir.setAutoRemove(false);
    // Child mode needs exactly two arguments.
    if (arguments.size() == 2 && arguments[0] == "--measure")
        return measure(arguments[1].toInt(), dir.filePath("engine.pdf"));

    QStringList counts = arguments.isEmpty() ? QStringList{"1000", "100000"} : arguments;
    for (const QString& count : counts) {
        QProcess child;
        // The child's error output goes straight to this process's, while its standard output is
        // captured for parsing.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(application.applicationFilePath(), {"--measure", count});
        // -1 waits with no time limit, since a large count may take long.
        child.waitForFinished(-1);
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        std::printf("%s", qPrintable(output));
        // The peer starts only after the child has finished, so the two never compete for the
        // machine.
        const double peer = runPeer(count.toInt(), dir.filePath("peer.pdf"));
        // Only a positive peer figure gives a ratio, which also keeps the division away from 0.
        if (peer > 0)
            std::printf("=> engine/peer PDF speed: %.2fx\n\n", enginePagesPerSecond(output) / peer);
    }
    return 0;
}
