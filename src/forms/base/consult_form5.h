#pragma once

#include "forms/base/single_form5.h"
#include "forms/base/title_sort.h"

class QFrame;
class QPrintDialog;

// The query windows: search, detail, print and chart buttons, and sorting by a clicked column title.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QFrame* ToolButton1;
    forms::SpeedButton* B_Localiza;
    forms::SpeedButton* b_detalhe;
    forms::SpeedButton* b_imprime;
    forms::SpeedButton* b_grafico;
    // Created when first asked for.
    QPrintDialog* PrintDialog1();

    // Sorts the grid's query by the clicked column and reopens it, with the hourglass meanwhile.
    virtual void CliqueTitulo(const forms::GridColumn& Column);

protected:
    // Takes the focus off the current control (the window keeps it), so that its exit check runs.
    virtual void B_LocalizaClick(QObject* Sender);

private:
    QPrintDialog* m_printDialog = nullptr;
};
