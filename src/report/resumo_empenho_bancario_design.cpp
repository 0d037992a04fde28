/*
 * Builds the designed controls of the report window at fixed pixel positions: captions, date
 * edits, code edits with search buttons and description labels, origin boxes and display options.
 * Small helpers give each kind of control its common settings. The derived window adds more
 * controls in its own constructor after this one, and overrides CheckBox3Click, which the click
 * binding here reaches virtually.
 */
#include "report/resumo_empenho_bancario_design.h"

#include "lookup/dateedit/date_time_edit.h"
#include "lookup/numedit/num_edit.h"
#include "platform/ui/handler_dispatch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace varno {

namespace {

QCheckBox* newCheckBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                       int width = 0) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Height comes from the size hint. The default width of 0 is then widened to the caption by
    // fitToCaption.
    box->setGeometry(left, top, width, box->sizeHint().height());
    TCF_RResumoEmpenhoBancario::fitToCaption(box);
    return box;
}

TDateTimeEdit* newDateEdit(QWidget* parent, const QString& name, int left, int top) {
    auto* edit = new TDateTimeEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, 140, 21);
    return edit;
}

} // namespace

void TCF_RResumoEmpenhoBancario::fitToCaption(QWidget* control) {
    // Takes the larger of the current and the hinted width. A box of 64 px whose caption needs 70
    // becomes 70; one needing 50 stays 64.
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

QToolButton* TCF_RResumoEmpenhoBancario::newSearchButton(QWidget* parent, const QString& name, int left,
                                                         int top) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setText(QStringLiteral("…"));
    button->setToolTip(QStringLiteral("Consulta ..."));
    // Search buttons take no focus, so Tab skips them; F3 in the edits reaches them instead.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, top, 20, 20);
    return button;
}

TNumEdit* TCF_RResumoEmpenhoBancario::newCodeEdit(QWidget* parent, const QString& name, int left, int top,
                                                  int width) {
    auto* edit = new TNumEdit(parent);
    edit->setObjectName(name);
    // Code edits hold whole numbers and start at 0, meaning no code.
    edit->setDecimals(0);
    edit->setGeometry(left, top, width, 21);
    edit->setValue(0);
    return edit;
}

QLabel* TCF_RResumoEmpenhoBancario::newDescriptionLabel(QWidget* parent, const QString& name, int left,
                                                        int top) {
    // "." stands until a check writes a description.
    auto* label = new QLabel(QStringLiteral("."), parent);
    label->setObjectName(name);
    label->setGeometry(left, top, 300, 16);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    return label;
}

QLabel* TCF_RResumoEmpenhoBancario::addCaption(const QString& name, const QString& text, int right, int top) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption is 100 px wide and ends at `right`. With right = 100 it spans x 0 to 99 and,
    // right-aligned, sits beside controls placed at 104.
    label->setGeometry(right - 100, top, 100, 21);
    return label;
}

TCF_RResumoEmpenhoBancario::TCF_RResumoEmpenhoBancario(QWidget* owner) : TF_Print_Form5(owner) {
    setObjectName(QStringLiteral("CF_RResumoEmpenhoBancario"));
    setWindowTitle(QStringLiteral("Movimento Bancário por Conta Contábil"));
    // Starting size; ckbxObjetoCustoClick in the derived window grows and shrinks the height from
    // here.
    SetClientSize(545, 445);

    addCaption(QStringLiteral("Label1"), QStringLiteral("Empresa"), 100, 52);
    addCaption(QStringLiteral("Label2"), QStringLiteral("Período"), 100, 76);
    VeraduDateTimeEdit1 = newDateEdit(this, QStringLiteral("VeraduDateTimeEdit1"), 104, 76);
    VeraduDateTimeEdit2 = newDateEdit(this, QStringLiteral("VeraduDateTimeEdit2"), 247, 77);

    addCaption(QStringLiteral("Label3"), QStringLiteral("Conta Corrente"), 100, 100);
    NumEdit3 = newCodeEdit(this, QStringLiteral("NumEdit3"), 104, 100, 91);
    SpeedButton2 = newSearchButton(this, QStringLiteral("SpeedButton2"), 199, 101);
    Label8 = newDescriptionLabel(this, QStringLiteral("Label8"), 224, 104);

    addCaption(QStringLiteral("Label4"), QStringLiteral("Grupo Financeiro"), 100, 149);
    NumEdit1 = newCodeEdit(this, QStringLiteral("NumEdit1"), 104, 149, 45);
    SpeedButton8 = newSearchButton(this, QStringLiteral("SpeedButton8"), 151, 150);
    Label5 = newDescriptionLabel(this, QStringLiteral("Label5"), 177, 153);

    addCaption(QStringLiteral("Label7"), QStringLiteral("Conta Contábil"), 100, 173);
    NumEdit2 = newCodeEdit(this, QStringLiteral("NumEdit2"), 104, 173, 65);
    SpeedButton1 = newSearchButton(this, QStringLiteral("SpeedButton1"), 172, 174);
    Label6 = newDescriptionLabel(this, QStringLiteral("Label6"), 196, 176);

    addCaption(QStringLiteral("Label9"), QStringLiteral("Data Base"), 100, 196);
    VeraduDateTimeEdit3 = newDateEdit(this, QStringLiteral("VeraduDateTimeEdit3"), 104, 196);

    auto* origem = new QLabel(QStringLiteral("Origem"), this);
    origem->setObjectName(QStringLiteral("Label10"));
    origem->move(67, 221);
    CbBancario = newCheckBox(this, QStringLiteral("CbBancario"), QStringLiteral("Bancário"), 104, 220);
    CbTransferencia =
        newCheckBox(this, QStringLiteral("CbTransferencia"), QStringLiteral("Transferência"), 169, 220);
    CbPagar = newCheckBox(this, QStringLiteral("CbPagar"), QStringLiteral("Contas Pagar"), 262, 220);
    CbReceber = newCheckBox(this, QStringLiteral("CbReceber"), QStringLiteral("Contas Receber"), 352, 220);
    // All origins start selected.
    for (QCheckBox* box : {CbBancario, CbTransferencia, CbPagar, CbReceber})
        box->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral(" Opções de Impressão "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(23, 254, 496, 183);
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    // Children inherit the group box's bold font, so each option below is reset to regular.
    GroupBox1->setFont(bold);
    CheckBox3 = newCheckBox(GroupBox1, QStringLiteral("CheckBox3"), QStringLiteral("Exibir Contas Contábeis"),
                            25, 28);
    CheckBox4 =
        newCheckBox(GroupBox1, QStringLiteral("CheckBox4"), QStringLiteral("Exibir Lançamentos"), 25, 72);
    for (QCheckBox* box : {CheckBox3, CheckBox4}) {
        QFont regular = box->font();
        regular.setBold(false);
        box->setFont(regular);
        box->setChecked(true);
    }
    // The lambda makes a virtual call, so the derived window's override runs when the box is
    // clicked.
    ui::bindHandler(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(CheckBox3); });
}

// Unchecking "show accounts" also unchecks "show entries" and disables it; checking only
// re-enables it.
void TCF_RResumoEmpenhoBancario::CheckBox3Click(QObject*) {
    if (CheckBox3->isChecked()) {
        CheckBox4->setEnabled(true);
    } else {
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
    }
}

} // namespace varno
