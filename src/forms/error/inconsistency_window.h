#pragma once

#include "platform/db/query.h"

#include <QDialog>

#include <functional>
#include <string>

class QTableWidget;
class QLabel;

namespace varno {

// The inconsistencies of the server's online accounting, in a grid.
class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);

    db::Query Q_Inconsistencia;
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    // Shows the window modally; tests replace it to read the window without a person.
    std::function<void(TF_ProcessarContabilizacaoInconsistencia&)> showModal;

    QTableWidget* grid() const { return m_grid; }
    QString footerText() const;

private:
    void FillGrid();

    QTableWidget* m_grid;
    QLabel* m_footer;
};

} // namespace varno
