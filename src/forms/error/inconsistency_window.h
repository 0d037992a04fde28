#pragma once

#include "forms/base/query_pipeline.h"
#include "forms/base/single_form5.h"
#include "platform/bands/report.h"
#include "platform/db/query.h"

#include <functional>
#include <string>

class QFrame;
class QLabel;
class QTableWidget;

namespace varno {

// The inconsistencies the server's online accounting recorded in
// VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO, in a grid with a row count, and printed with "&Imprime".
// Caption "Inconsistências Contábeis", client area 885 x 560, resizable, minimise and maximise boxes.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);

    db::Query Q_Inconsistencia;
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    QFrame* ToolButton1;
    forms::SpeedButton* B_Imprime;
    QTableWidget* cxGrid1;
    QLabel* L_Total;
    bands::Report Relatorio;

    // Shows a window modally; tests replace it to read the window without a person.
    static std::function<void(TF_ProcessarContabilizacaoInconsistencia&)> showModal;

protected:
    // Shows the rows of Q_Inconsistencia in the grid, and their count under it.
    void FormShow(QObject* Sender) override;
    // Prints the report on the printer, without a preview.
    virtual void B_ImprimeClick(QObject* Sender);
    // Writes the company and the period into the report's header.
    virtual void RelatorioBeforePrint();

    void resizeEvent(QResizeEvent* event) override;

private:
    TQueryPipeline m_pipeline;
    QWidget* m_client;
};

} // namespace varno
