#include "forms/error/inconsistency_window.h"

#include "data/shared_routines.h"
#include "platform/db/format_settings.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varno {

namespace {

struct Column {
    const char* caption;
    const char* field;
    int width; // 0: the rest of the grid
};

constexpr Column Columns[] = {
    {"Empresa", "CODIGO_EMPRESA", 76}, {"Data", "DATA", 74},           {"Chave", "CHAVE", 69},
    {"Espécie", "ESPECIE", 126},       {"Documento", "DOCUMENTO", 146}, {"Descrição", "DESCRICAO", 0},
};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName("F_ProcessarContabilizacaoInconsistencia");
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(885, 560);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName("cxGrid1");
    m_grid->setColumnCount(int(std::size(Columns)));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(Columns[i].caption));
        header->setTextAlignment(Qt::AlignCenter);
        m_grid->setHorizontalHeaderItem(i, header);
        if (Columns[i].width)
            m_grid->setColumnWidth(i, Columns[i].width);
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    m_footer = new QLabel(this);
    m_footer->setObjectName("Footer");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    layout->addWidget(m_footer);

    sEmpresaContabil = NomeEmpresa(double(EmpresaAtual().toInt64()));
    sPeriodoContabil = db::formatDate(int(DataHoraServidor())) + " a " + db::formatDate(int(DataHoraServidor()));

    Q_Inconsistencia.setDatabaseName("Data_Base");
    Q_Inconsistencia.setSql({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                             "  from varno_fis.inconsistencia_contabilizacao i", "order by i.data,",
                             "         i.especie"});
    Q_Inconsistencia.open();

    showModal = [](TF_ProcessarContabilizacaoInconsistencia& window) {
        window.FillGrid();
        window.exec();
    };
}

QString TF_ProcessarContabilizacaoInconsistencia::footerText() const { return m_footer->text(); }

void TF_ProcessarContabilizacaoInconsistencia::FillGrid()
{
    Q_Inconsistencia.fetchAll();
    const int rows = int(Q_Inconsistencia.fetchedCount());
    m_grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        Q_Inconsistencia.moveTo(std::size_t(row));
        for (int column = 0; column < int(std::size(Columns)); ++column) {
            const db::Field& field = Q_Inconsistencia.fieldByName(Columns[column].field);
            m_grid->setItem(row, column, new QTableWidgetItem(QString::fromStdString(field.asString())));
        }
    }
    m_footer->setText(QStringLiteral("Total:%1").arg(QLocale().toString(rows)));
}

} // namespace varno
