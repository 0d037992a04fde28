/*
 * Shows the accounting inconsistencies in a read-only grid with a row total, and prints them
 * through the bands report. The constructor builds the toolbar, the grid, the report and the
 * company and period strings, then opens the query. FormShow fetches every row and copies each one
 * into the grid, and RelatorioBeforePrint copies the two strings into the report's header labels
 * before each print. The grid and the report share the one query: the grid reads it with
 * fieldByName, and the report reads it through m_pipeline. showModal runs the dialog, or in
 * unattended mode hands the title and the grid's text to ui::unattended::report instead.
 */
#include "forms/error/inconsistency_window.h"

#include "data/shared_routines.h"
#include "forms/base/speed_button.h"
#include "forms/error/inconsistency_report.h"
#include "platform/bands/value_format.h"
#include "platform/db/format_settings.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/unattended.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace varno {

namespace {

// One grid column: its header caption, the query field whose text fills its cells, and its
// starting width in pixels.
struct GridColumn {
    const char* caption;
    const char* field;
    int width; // 0: the rest of the grid
};

// The array order is the grid's column order. The last entry, DESCRICAO, is the alias the
// constructor's select gives to the first 250 characters of descricao_erro; its width of 0 lets
// setStretchLastSection give it the space that is left.
constexpr GridColumn GridColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 76},
    {"Data", "DATA", 74},
    {"Chave", "CHAVE", 69},
    {"Espécie", "ESPECIE", 126},
    {"Documento", "DOCUMENTO", 146},
    {"Descrição", "DESCRICAO", 0},
};
constexpr int ColumnCount = int(std::size(GridColumns));

// The footer's count of rows.
const bands::NumberFormat& totalFormat() {
    // A function-local static, so the format is built on the first call and reused by every later
    // one.
    static const bands::NumberFormat format(QStringLiteral("Total:,0"));
    return format;
}

std::string serverDate() {
    // std::floor drops the fraction that holds the time of day, so only the date is formatted;
    // 45000.75 becomes 45000.
    return db::formatDate(std::floor(DataHoraServidor()));
}

// The grid's rows, one line each, cells separated by tabs.
QString gridText(const QTableWidget& grid) {
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::function<void(TF_ProcessarContabilizacaoInconsistencia&)>
    TF_ProcessarContabilizacaoInconsistencia::showModal =
        [](TF_ProcessarContabilizacaoInconsistencia& window) {
            // In unattended mode the dialog is never executed; the report gets the window title
            // and the grid text, which starts after a newline.
            if (ui::unattended::active())
                ui::unattended::report(window.windowTitle(),
                                       QStringLiteral("\n") + gridText(*window.cxGrid1));
            else
                window.exec();
        };

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner), m_pipeline(Q_Inconsistencia, QStringLiteral("DBPipelineInconsistencia")) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    ToolButton1 = Toolbar().addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = Toolbar().addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QString::fromUtf8("Imprimir o relatório"), forms::Glyph::Print);
    ui::bindHandler(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    m_client = new QWidget(this);
    cxGrid1 = new QTableWidget(m_client);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setProperty(kPackGridProperty, true);
    cxGrid1->setColumnCount(ColumnCount);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->hide();
    for (int column = 0; column < ColumnCount; ++column) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(GridColumns[column].caption));
        header->setTextAlignment(Qt::AlignCenter);
        cxGrid1->setHorizontalHeaderItem(column, header);
        // A width of 0 leaves the column at its default width until the stretch on the next step
        // widens the last column.
        if (GridColumns[column].width)
            cxGrid1->setColumnWidth(column, GridColumns[column].width);
    }
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    L_Total = new QLabel(m_client);
    L_Total->setObjectName(QStringLiteral("L_Total"));
    auto* layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    layout->addWidget(L_Total);
    SetClientSize(885, 560);

    // From here on the report reads its rows through m_pipeline, which means from the same query
    // the grid shows. The before-print hook refreshes the header captions on every print.
    inconsistency_report::build(Relatorio);
    Relatorio.setDocumentName(QString::fromUtf8("Relação Inconsistências Contabilização"));
    Relatorio.setDataSource(&m_pipeline);
    Relatorio.setBeforePrint([this] { RelatorioBeforePrint(); });

    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The period is the server's date, read twice.
    sPeriodoContabil = serverDate();
    // The two halves come from separate calls to the server clock, so the text reads "date a
    // date".
    sPeriodoContabil += " a " + serverDate();

    Q_Inconsistencia.setDatabaseName("Data_Base");
    // The select returns every column plus the 250-character descricao alias, ordered by date and
    // then by espécie. The grid reads the alias, while the report's rows carry DESCRICAO_ERRO in
    // full.
    Q_Inconsistencia.setSql({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                             "  from varno_fis.inconsistencia_contabilizacao i", "order by i.data,",
                             "         i.especie"});
    // The query is only opened here; its rows are fetched in FormShow.
    Q_Inconsistencia.open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // All rows are fetched first so that fetchedCount gives the total number of rows, and so that
    // moveTo can reach each of them.
    Q_Inconsistencia.fetchAll();
    const int rows = int(Q_Inconsistencia.fetchedCount());
    cxGrid1->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // Positions the query on the row, so fieldByName reads that row's values.
        Q_Inconsistencia.moveTo(std::size_t(row));
        for (int column = 0; column < ColumnCount; ++column) {
            const db::Field& field = Q_Inconsistencia.fieldByName(GridColumns[column].field);
            // The grid takes ownership of each new item.
            cxGrid1->setItem(row, column, new QTableWidgetItem(QString::fromStdString(field.asString())));
        }
    }
    // The label shows the count even when it is 0.
    L_Total->setText(totalFormat().format(rows));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    // The device is set on each click, so the report goes straight to the printer rather than to a
    // preview.
    Relatorio.setDeviceType(bands::kPrinterDevice);
    Relatorio.print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    // The labels are found by the names inconsistency_report::build gave them. Because this runs
    // before each print, the captions always hold the current strings.
    Relatorio.element<bands::Label>(inconsistency_report::EmpresaField)
        .setCaption(QString::fromStdString(sEmpresaContabil));
    Relatorio.element<bands::Label>(inconsistency_report::PeriodoField)
        .setCaption(QString::fromStdString(sPeriodoContabil));
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent* event) {
    TF_Single_Form5::resizeEvent(event);
    // m_client is placed by hand: it starts below the toolbar strip, which is kHeight pixels high,
    // and fills the rest of the window on every resize.
    m_client->setGeometry(0, forms::ToolbarStrip::kHeight, width(), height() - forms::ToolbarStrip::kHeight);
}

} // namespace varno
