#pragma once

#include "report/movement_report.h"
#include "report/resumo_empenho_bancario_design.h"

class QComboBox;
class QPlainTextEdit;

namespace varno {

// The report window "Movimento Bancário por Conta Contábil": its controls are the report's
// filters; each field checks its code on leaving it, and "&Visualiza" and "&Imprime" run the
// report with the filters the controls hold.
class TF_RResumoEmpenhoBancario : public TCF_RResumoEmpenhoBancario {
    Q_OBJECT

    // The report the window runs (first: the references below name its parts).
    MovementReport m_report;

public:
    explicit TF_RResumoEmpenhoBancario(QWidget* owner = nullptr);
    ~TF_RResumoEmpenhoBancario() override;

    MovementReport& report() { return m_report; }
    // The report's query and layouts under the window's own names.
    db::Query& Q_Relatorio;
    bands::Report& ppReport2;
    bands::Report& ppRelQuebraCContabil;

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

    // The report's filters as the controls hold them, and the controls set from filters.
    MovementFilters Filters() const;
    void SetFilters(const MovementFilters& filters);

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
    std::vector<CompanyChoice> ReadCompanies();
    void NumEdit3Change();
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton8Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void ckbxObjetoCustoClick();
    void btnObjetoCustoClick();
    void CheckCostObjects();
    // Shows a refused filter as its field's check does: message, focus back, action cancelled.
    [[noreturn]] void Refuse(const FilterProblem& problem);
};

extern TF_RResumoEmpenhoBancario* F_RResumoEmpenhoBancario;

} // namespace varno
