#pragma once

#include "forms/base/print_form5.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TNumEdit;
class TDateTimeEdit;

namespace varno {

// The design layer of the bank movement report window: the labels, the three code edits with
// their search buttons, the origin boxes, the three date edits and the display options.
class TCF_RResumoEmpenhoBancario : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TCF_RResumoEmpenhoBancario(QWidget* owner = nullptr);

    TDateTimeEdit* VeraduDateTimeEdit1;
    TDateTimeEdit* VeraduDateTimeEdit2;
    TDateTimeEdit* VeraduDateTimeEdit3;
    TNumEdit* NumEdit3;
    QToolButton* SpeedButton2;
    QLabel* Label8;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton8;
    QLabel* Label5;
    TNumEdit* NumEdit2;
    QToolButton* SpeedButton1;
    QLabel* Label6;
    QCheckBox* CbBancario;
    QCheckBox* CbTransferencia;
    QCheckBox* CbPagar;
    QCheckBox* CbReceber;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;

    // Widens a control whose caption needs more room than its designed width, never narrows it.
    static void fitToCaption(QWidget* control);

protected:
    // Couples "Exibir Lançamentos" to "Exibir Contas Contábeis".
    virtual void CheckBox3Click(QObject* Sender);

    // A caption right-aligned to the left of a control.
    QLabel* addCaption(const QString& name, const QString& text, int right, int top);
    static QToolButton* newSearchButton(QWidget* parent, const QString& name, int left, int top);
    static TNumEdit* newCodeEdit(QWidget* parent, const QString& name, int left, int top, int width);
    static QLabel* newDescriptionLabel(QWidget* parent, const QString& name, int left, int top);
};

} // namespace varno
