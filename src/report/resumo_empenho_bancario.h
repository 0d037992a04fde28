#pragma once

#include "platform/bands/report.h"
#include "platform/db/query.h"
#include "forms/base/query_pipeline.h"
#include "report/resumo_empenho_bancario_design.h"

#include <QString>

#include <memory>

class QComboBox;
class QPlainTextEdit;

namespace varno {

// The report window "Movimento Bancário por Conta Contábil": filters, the movement query, the
// portrait and landscape layouts and the cost-object list.
class TF_RResumoEmpenhoBancario : public TCF_RResumoEmpenhoBancario {
    Q_OBJECT

public:
    explicit TF_RResumoEmpenhoBancario(QWidget* owner = nullptr);
    ~TF_RResumoEmpenhoBancario() override;

    db::Query Q_Empresa;
    db::Query Q_Relatorio;
    db::Query Q_ObjetoCusto;
    TQueryPipeline ppRelatorio;
    bands::Report ppReport2;
    bands::Report ppRelQuebraCContabil;

    QComboBox* DBLookupComboBox1;
    QCheckBox* CbEstorno;
    QCheckBox* cbContasAtivas;
    QCheckBox* CheckBox1;
    QCheckBox* ckbQuebraCContabil;
    QCheckBox* ckbxObjetoCusto;
    QPlainTextEdit* MemoObjetoCusto;
    QToolButton* btnObjetoCusto;
    TNumEdit* Seq_Conta_Corrente;

    // The company key of the list (0 for "<Todas>").
    int CompanyKey() const;
    void SetCompanyKey(int key);

    // The run of "&Visualiza" and "&Imprime", sending the layout to a PDF file instead: the same
    // checks, query and layout, for batch runs.
    void GerarPDF(const QString& fileName);
    // The rows of the same run, written to a spreadsheet file instead of laid out.
    void ExportarPlanilha(const QString& fileName);

    // The layout the display options choose.
    bands::Report& ChosenLayout();

    // The field checks, as leaving each field runs them.
    void NumEdit3Exit(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit2Exit(QObject* Sender);

protected:
    void FormShow(QObject* Sender) override;
    void CheckBox3Click(QObject* Sender) override;
    void B_VisualizaClick(QObject* Sender) override;

private:
    void BuildControls();
    void BindHandlers();
    void NumEdit3Change();
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton8Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void ckbxObjetoCustoClick();
    void btnObjetoCustoClick();
    void Q_RelatorioBeforeOpen(db::Query& DataSet);
    void StoreCostObjects();
    void Run(const QString& device, QObject* Sender, const QString& fileName);

    // Before-print steps of the layouts and the balances of their footers.
    struct LayoutNames;
    void LayoutBeforePrint(bands::Report& layout, const LayoutNames& names);
    void ppReport2Visibility();
    void SetBalance(bands::Report& layout, const char* variable, const char* credit, const char* debit);
    void BindBalances();

    bool m_logoLoaded[2] = {false, false};
};

extern TF_RResumoEmpenhoBancario* F_RResumoEmpenhoBancario;

} // namespace varno
