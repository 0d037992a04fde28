#pragma once

#include "forms/base/consult_form5.h"

#include <QPointer>

class QComboBox;
class QFileDialog;
class QLineEdit;
class QToolButton;
class TF_Print_Form5;

namespace bands {
class Report;
}

namespace db {
class Query;
}

// The export dialog of the report windows: writes the rows of a query to a spreadsheet ("Excel") or a
// report to a PDF file ("PDF") at the path typed or chosen, through a hidden print window. Caption
// "Exportar", client area 489 x 168; the dialog stays open after each save.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before showing.
    db::Query* Q_Registro = nullptr;
    bands::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    QComboBox* cxComboFormaExportar;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QFileDialog* SaveDialog1;

    // Where the exports run; released with the dialog.
    QPointer<TF_Print_Form5> F_Print_Form5;

protected:
    void FormShow(QObject* Sender) override;
    void B_LocalizaClick(QObject* Sender) override;
    void b_arquivoClick(QObject* Sender);
};
