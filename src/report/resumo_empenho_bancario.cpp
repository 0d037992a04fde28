/*
 * Turns the controls of the bank movement report window into MovementFilters and back, checks each
 * code field as focus leaves it, and runs MovementReport with the result. The tables kCheckBoxes,
 * kCodeEdits and kDateEdits pair window members with filter fields, so Filters and SetFilters read
 * and write the same pairs. Each check asks filter_check, writes the description label and, on a
 * problem, goes through Refuse, which shows the message, returns focus and cancels the action.
 * B_VisualizaClick repeats every check before m_report.run, so the report starts only with filters
 * that pass them all.
 */
#include "report/resumo_empenho_bancario.h"

#include "data/shared_routines.h"
#include "forms/base/speed_button.h"
#include "forms/error/erro.h"
#include "lookup/dateedit/date_time_edit.h"
#include "lookup/numedit/num_edit.h"
#include "lookup/search/pesquisa_global.h"
#include "platform/ui/abort.h"
#include "platform/ui/day_count.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cmath>
#include <stdexcept>

namespace varno {

// Global pointer to the window. The destructor resets it only while it still points at the
// instance being destroyed.
TF_RResumoEmpenhoBancario* F_RResumoEmpenhoBancario = nullptr;

namespace {

// Pixels that the options group box and the window gain when the cost object list is shown, and
// lose when it is hidden again.
constexpr double CostObjectHeightStep = 40;

// Runs `action` when F3 is pressed in a control.
class F3Key : public QObject {
public:
    // The filter is a child of the control, so the control destroys it. That is why BindHandlers
    // can create these with a bare new and never keep the pointer.
    F3Key(QWidget* control, std::function<void()> action) : QObject(control), m_action(std::move(action)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // F3 is consumed, so the control never handles the key itself. Every other event passes
        // through untouched.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            ui::HandlerDispatch::run(watched, m_action);
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// A code as the edits hold it: a whole number written out, never any other text.
QString codeText(const TNumEdit* edit) {
    // Rounds the edit's value to the nearest integer before writing it out. For example, 12.6
    // becomes "13" and -3.4 becomes "-3", so only digits and a sign are added to SQL text.
    return QString::number(qint64(std::llround(double(edit->Value()))));
}

// What each control of the window stands for in the report's filters.
using Window = TF_RResumoEmpenhoBancario;

// Each entry pairs a window check box with a function that returns a reference to its flag in
// MovementFilters. Capture-free lambdas convert to these function pointers. Filters and SetFilters
// walk the same table, so adding a box here keeps both directions in step.
struct CheckBoxMeaning {
    QCheckBox* Window::*control;
    bool& (*filter)(MovementFilters&);
};
const CheckBoxMeaning kCheckBoxes[] = {
    {&Window::cbContasAtivas, [](MovementFilters& f) -> bool& { return f.onlyActiveAccounts; }},
    {&Window::CbBancario, [](MovementFilters& f) -> bool& { return f.origins.bank; }},
    {&Window::CbTransferencia, [](MovementFilters& f) -> bool& { return f.origins.transfers; }},
    {&Window::CbPagar, [](MovementFilters& f) -> bool& { return f.origins.payables; }},
    {&Window::CbReceber, [](MovementFilters& f) -> bool& { return f.origins.receivables; }},
    {&Window::CbEstorno, [](MovementFilters& f) -> bool& { return f.origins.reversals; }},
    {&Window::CheckBox3, [](MovementFilters& f) -> bool& { return f.display.accounts; }},
    {&Window::CheckBox4, [](MovementFilters& f) -> bool& { return f.display.lines; }},
    {&Window::ckbQuebraCContabil, [](MovementFilters& f) -> bool& { return f.display.accountBreak; }},
    {&Window::CheckBox1, [](MovementFilters& f) -> bool& { return f.display.demonstrative; }},
    {&Window::ckbxObjetoCusto, [](MovementFilters& f) -> bool& { return f.display.costObjectBreak; }},
};

struct CodeEditMeaning {
    TNumEdit* Window::*control;
    double MovementFilters::*filter;
};
// NumEdit3 must come before Seq_Conta_Corrente. SetFilters sets the edits in this order, and
// setting NumEdit3 fires textChanged, which zeroes Seq_Conta_Corrente. With the order reversed,
// the key just written would be lost.
const CodeEditMeaning kCodeEdits[] = {
    {&Window::NumEdit3, &MovementFilters::bankAccountNumber},
    {&Window::Seq_Conta_Corrente, &MovementFilters::bankAccountKey},
    {&Window::NumEdit1, &MovementFilters::financialGroup},
    {&Window::NumEdit2, &MovementFilters::accountingAccount},
};

struct DateEditMeaning {
    TDateTimeEdit* Window::*control;
    std::optional<double> MovementFilters::*filter;
};
const DateEditMeaning kDateEdits[] = {
    {&Window::VeraduDateTimeEdit1, &MovementFilters::start},
    {&Window::VeraduDateTimeEdit2, &MovementFilters::end},
    {&Window::VeraduDateTimeEdit3, &MovementFilters::cutOff},
};

} // namespace

// The report's query and layouts are bound as references to m_report's parts. The base constructor
// has already created the designed controls that BuildControls places relative to, such as
// GroupBox1. BindHandlers comes last because it connects widgets that only BuildControls creates.
TF_RResumoEmpenhoBancario::TF_RResumoEmpenhoBancario(QWidget* owner)
    : TCF_RResumoEmpenhoBancario(owner), Q_Relatorio(m_report.movementQuery()),
      ppReport2(m_report.portraitLayout()), ppRelQuebraCContabil(m_report.landscapeLayout()) {
    setObjectName(QStringLiteral("F_RResumoEmpenhoBancario"));
    BuildControls();
    BindHandlers();
}

TF_RResumoEmpenhoBancario::~TF_RResumoEmpenhoBancario() {
    if (F_RResumoEmpenhoBancario == this)
        F_RResumoEmpenhoBancario = nullptr;
}

// Adds the controls the design layer lacks, places them and sets the window's tab order.
void TF_RResumoEmpenhoBancario::BuildControls() {
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(104, 52, 356, 21);

    cbContasAtivas = new QCheckBox(QStringLiteral("Filtrar somente contas correntes Ativas"), this);
    cbContasAtivas->setObjectName(QStringLiteral("cbContasAtivas"));
    cbContasAtivas->setGeometry(104, 125, 207, 17);
    fitToCaption(cbContasAtivas);

    CbEstorno = new QCheckBox(QStringLiteral("Estornos"), this);
    CbEstorno->setObjectName(QStringLiteral("CbEstorno"));
    CbEstorno->setGeometry(455, 220, 64, 17);
    fitToCaption(CbEstorno);
    // Starts checked, like the four origin boxes of the design layer.
    CbEstorno->setChecked(true);

    // Option boxes sit inside GroupBox1, whose bold font the children would inherit, so each box
    // is reset to a regular font.
    const auto optionBox = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* box = new QCheckBox(caption, GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        QFont regular = box->font();
        regular.setBold(false);
        box->setFont(regular);
        box->setGeometry(left, top, width, 17);
        fitToCaption(box);
        return box;
    };
    ckbQuebraCContabil =
        optionBox("ckbQuebraCContabil", QStringLiteral("Quebrar por Conta Contábil"), 42, 49, 164);
    ckbQuebraCContabil->setChecked(true);
    CheckBox1 = optionBox("CheckBox1", QStringLiteral("Exibir Lançamentos Demonstrativos"), 25, 98, 193);
    ckbxObjetoCusto =
        optionBox("ckbxObjetoCusto", QStringLiteral("Quebrar por Objeto de Custo"), 25, 124, 168);

    // The list stands right of its box's caption, in the regular font of the codes typed into it.
    MemoObjetoCusto = new QPlainTextEdit(GroupBox1);
    MemoObjetoCusto->setObjectName(QStringLiteral("MemoObjetoCusto"));
    QFont codes = MemoObjetoCusto->font();
    codes.setBold(false);
    MemoObjetoCusto->setFont(codes);
    // The list starts at least 6 px right of the checkbox's right edge. With the designed left of
    // 25 and width 168, right() is 192, so memoLeft is max(185, 198) = 198. A wider caption pushes
    // it further right.
    const int memoLeft = std::max(185, ckbxObjetoCusto->geometry().right() + 6);
    MemoObjetoCusto->setGeometry(memoLeft, 121, 73, 55);
    MemoObjetoCusto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the list instead of inserting a tab character, so the list fits the tab order
    // below.
    MemoObjetoCusto->setTabChangesFocus(true);
    // Hidden until ckbxObjetoCusto is checked; ckbxObjetoCustoClick shows both the list and its
    // button.
    MemoObjetoCusto->setVisible(false);
    // The button sits 76 px from the list's left edge: the list's 73 px width plus a 3 px gap.
    btnObjetoCusto = newSearchButton(GroupBox1, QStringLiteral("btnObjetoCusto"), memoLeft + 76, 121);
    btnObjetoCusto->setVisible(false);

    // Holds the key of the chosen bank account; 0 means none. It is hidden and takes no focus, so
    // only code sets it.
    Seq_Conta_Corrente = new TNumEdit(this);
    Seq_Conta_Corrente->setObjectName(QStringLiteral("Seq_Conta_Corrente"));
    Seq_Conta_Corrente->setDecimals(0);
    Seq_Conta_Corrente->setToolTip(QStringLiteral("Usado somente em tempo de projeto (debug)"));
    Seq_Conta_Corrente->setFocusPolicy(Qt::NoFocus);
    Seq_Conta_Corrente->setVisible(false);
    Seq_Conta_Corrente->setValue(0);

    // Tab order of the window.
    QWidget* order[] = {DBLookupComboBox1,
                        VeraduDateTimeEdit1,
                        VeraduDateTimeEdit2,
                        NumEdit3,
                        cbContasAtivas,
                        NumEdit1,
                        NumEdit2,
                        VeraduDateTimeEdit3,
                        CbBancario,
                        CbTransferencia,
                        CbPagar,
                        CbReceber,
                        CbEstorno,
                        CheckBox3,
                        CheckBox4,
                        CheckBox1,
                        ckbxObjetoCusto,
                        MemoObjetoCusto,
                        ckbQuebraCContabil};
    // Chains setTabOrder pairwise: 19 widgets give 18 calls, each linking a widget to the next.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TF_RResumoEmpenhoBancario::BindHandlers() {
    // Both toolbar buttons run the same handler, which tells them apart by the sender.
    BindVisualizaClick([this](QObject* sender) { B_VisualizaClick(sender); });
    BindImprimeClick([this](QObject* sender) { B_VisualizaClick(sender); });

    // Any change to the account number, whether typed or set by code, drops the previously
    // resolved key.
    connect(NumEdit3, &QLineEdit::textChanged, this, [this] { NumEdit3Change(); });
    // Leaving a code edit runs its check, which fills the description label or refuses the value.
    ui::FieldExit::SetOnExit(NumEdit3, [this] { NumEdit3Exit(NumEdit3); });
    ui::FieldExit::SetOnExit(NumEdit1, [this] { NumEdit1Exit(NumEdit1); });
    ui::FieldExit::SetOnExit(NumEdit2, [this] { NumEdit2Exit(NumEdit2); });
    ui::bindHandler(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(SpeedButton2); });
    ui::bindHandler(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(SpeedButton8); });
    ui::bindHandler(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    ui::bindHandler(btnObjetoCusto, &QToolButton::clicked, this, [this] { btnObjetoCustoClick(); });
    ui::bindHandler(ckbxObjetoCusto, &QCheckBox::clicked, this, [this] { ckbxObjetoCustoClick(); });
    // F3 clicks the search button rather than calling its handler directly, so the button's own
    // path runs, including SpeedButton2Click's enabled test.
    new F3Key(NumEdit3, [this] { SpeedButton2->click(); });
    new F3Key(NumEdit1, [this] { SpeedButton8->click(); });
    new F3Key(NumEdit2, [this] { SpeedButton1->click(); });
    new F3Key(MemoObjetoCusto, [this] { btnObjetoCusto->click(); });
}

int TF_RResumoEmpenhoBancario::CompanyKey() const {
    // An index below 0, from an empty list or a key that findData did not match, yields 0, the
    // "all companies" value.
    return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
}

void TF_RResumoEmpenhoBancario::SetCompanyKey(int key) {
    // findData returns -1 for an unknown key, which clears the selection, so CompanyKey then
    // reports 0.
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(key));
}

// Runs the base show first. The list is cleared before refilling so that showing the window again
// does not duplicate entries, then the current company is selected.
void TF_RResumoEmpenhoBancario::FormShow(QObject* Sender) {
    TCF_RResumoEmpenhoBancario::FormShow(Sender);
    VeraduDateTimeEdit3->setDate(ui::dayCount(QDate::currentDate()));
    DBLookupComboBox1->clear();
    for (const CompanyChoice& company : ReadCompanies())
        DBLookupComboBox1->addItem(company.name, company.key);
    SetCompanyKey(int(EmpresaAtual().toInt64()));
}

// Reads the company list. Only online accounting errors are handled here; any other exception
// propagates. After the error window, the second read is unguarded, so a failure there propagates
// too.
std::vector<CompanyChoice> TF_RResumoEmpenhoBancario::ReadCompanies() {
    try {
        return filter_check::companies();
    } catch (const std::exception& error) {
        // The list is the window's first statement on business data. When the server's online
        // accounting refuses it, the error window lists the inconsistencies (the server clears
        // them), and the list is read again so that the window opens whole.
        if (!isOnlineAccountingError(error))
            throw;
        ui::HandlerDispatch::handleException(this, std::current_exception());
        return filter_check::companies();
    }
}

MovementFilters TF_RResumoEmpenhoBancario::Filters() const {
    MovementFilters filters;
    filters.company = CompanyKey();
    for (const DateEditMeaning& date : kDateEdits)
        filters.*date.filter = (this->*date.control)->Date();
    for (const CodeEditMeaning& code : kCodeEdits)
        filters.*code.filter = double((this->*code.control)->Value());
    for (const CheckBoxMeaning& box : kCheckBoxes)
        box.filter(filters) = (this->*box.control)->isChecked();
    const QString costObjects = MemoObjetoCusto->toPlainText();
    // An empty list yields no cost objects rather than one empty code. Otherwise each line is one
    // code, and empty lines are kept: "12\n\n7" gives "12", "" and "7".
    if (!costObjects.isEmpty())
        filters.costObjects = costObjects.split(QLatin1Char('\n'));
    return filters;
}

// Writes filters back into the controls. The order matters: the cost object box before its list
// text, and the account number before its key.
void TF_RResumoEmpenhoBancario::SetFilters(const MovementFilters& filters) {
    SetCompanyKey(filters.company);
    for (const DateEditMeaning& date : kDateEdits)
        (this->*date.control)->setDate(filters.*date.filter);
    if (filters.display.costObjectBreak != ckbxObjetoCusto->isChecked())
        ckbxObjetoCusto->click(); // shows or hides the list as a click does
    // Copied because the table's functions take a non-const reference.
    MovementFilters values = filters;
    for (const CheckBoxMeaning& box : kCheckBoxes)
        (this->*box.control)->setChecked(box.filter(values));
    // Mirrors CheckBox3Click's coupling of the two options to "show accounts", since setChecked
    // emits no click.
    CheckBox4->setEnabled(filters.display.accounts);
    ckbQuebraCContabil->setEnabled(filters.display.accounts);
    // The number first: changing it clears the key.
    for (const CodeEditMeaning& code : kCodeEdits)
        (this->*code.control)->setValue(filters.*code.filter);
    // Set last because turning the cost object box on clears the list; setting the text earlier
    // would lose it.
    MemoObjetoCusto->setPlainText(filters.costObjects.join(QLatin1Char('\n')));
}

// Maps the refused field to its control, shows the message as an error or a warning, and cancels
// the running action. A financial group problem is thrown instead, for the error window to show.
void TF_RResumoEmpenhoBancario::Refuse(const FilterProblem& problem) {
    QWidget* field = nullptr;
    switch (problem.field) {
    case FilterField::Company:
        field = DBLookupComboBox1;
        break;
    case FilterField::CostObjects:
        field = MemoObjetoCusto;
        break;
    case FilterField::FinancialGroup:
        // An unknown group is an error of the window, for the error window to show.
        NumEdit1->setFocus();
        throw std::runtime_error(problem.message.toStdString());
    case FilterField::AccountingAccount:
        field = NumEdit2;
        break;
    case FilterField::BankAccount:
        field = NumEdit3;
        break;
    }
    ui::messageDlg(problem.message,
                   problem.severity == FilterProblem::Severity::Error ? ui::MsgDlgType::Error
                                                                      : ui::MsgDlgType::Warning,
                   {ui::MsgDlgBtn::OK});
    // A hidden control, such as the cost object list while its box is off, or a disabled one, does
    // not get focus.
    if (field->isEnabled() && field->isVisible())
        field->setFocus();
    ui::abortSilently();
}

void TF_RResumoEmpenhoBancario::NumEdit3Change() {
    Seq_Conta_Corrente->setValue(0);
}

// Opens the bank account search and writes the chosen account's number and key. Afterwards it runs
// NumEdit3Exit, so the label and key match the result.
void TF_RResumoEmpenhoBancario::SpeedButton2Click(QObject* Sender) {
    if (!SpeedButton2->isEnabled())
        return;
    NumEdit3->setFocus();
    QString sql = QStringLiteral(
        "SELECT CC.ROWID,                                                     CC.NUMERO_CONTA \"Número "
        "Conta\",  "
        "                             CC.NOME \"Nome Conta\",                                         "
        "A.CODIGO_BANCO "
        "\"Código Banco\"                            FROM VARNO_FIN.CONTA_CORRENTE CC,                       "
        "    "
        "       VARNO_FIN.AGENCIA A                                     WHERE CC.SEQUENCIAL_AGENCIA = "
        "A.SEQUENCIAL_AGENCIA           ");
    // Only whole numbers the window holds reach the statement's text.
    if (Sender == NumEdit3)
        sql += QStringLiteral("    AND CC.NUMERO_CONTA = ") + codeText(NumEdit3);
    if (CompanyKey() > 0)
        sql += QStringLiteral("    AND CC.CODIGO_EMPRESA = ") + QString::number(CompanyKey());
    if (cbContasAtivas->isChecked())
        sql += QStringLiteral("   AND CC.ATIVA = 'S' ");
    // The returned value serves below as the chosen row's ROWID for both lookups.
    const db::Variant chosen = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    if (!chosen.isEmptyOrNull()) {
        // The number first: changing it clears the key.
        NumEdit3->setText(QString::fromStdString(
            BuscaValor("VARNO_FIN.CONTA_CORRENTE", "NUMERO_CONTA", "ROWID", "", chosen).toString()));
        Seq_Conta_Corrente->setText(QString::fromStdString(
            BuscaValor("VARNO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "ROWID", "", chosen)
                .toString()));
    } else {
        // An empty choice clears both the key and the number.
        Seq_Conta_Corrente->setValue(0);
        NumEdit3->setValue(0);
    }
    NumEdit3Exit(Sender);
}

// Validates the account number with all current filters and updates the account's name, stored
// number and key.
void TF_RResumoEmpenhoBancario::NumEdit3Exit(QObject*) {
    const MovementFilters filters = Filters();
    const BankAccountCheck account = filter_check::bankAccount(filters);
    if (account.problem && account.problem->severity == FilterProblem::Severity::Warning) {
        // Several accounts share the number: the search, limited to it, chooses one.
        ui::messageDlg(account.problem->message, ui::MsgDlgType::Warning, {ui::MsgDlgBtn::OK});
        SpeedButton2Click(NumEdit3);
        return;
    }
    // When the check passes but no key is known yet, the number is rewritten as stored. That
    // setText zeroes the key through NumEdit3Change, which is why the key is written only
    // afterwards.
    if (!account.problem && filters.bankAccountKey <= 0 && filters.bankAccountNumber > 0)
        NumEdit3->setText(account.number); // the number as stored; changing it clears the key
    Label8->setText(account.name);
    Seq_Conta_Corrente->setValue(account.key);
    // Refused only after the label and key are updated, so the window shows what the check found.
    if (account.problem)
        Refuse(*account.problem);
}

void TF_RResumoEmpenhoBancario::NumEdit1Exit(QObject*) {
    // The check's description goes to the label even when it then refuses the code.
    const CodeCheck group = filter_check::financialGroup(double(NumEdit1->Value()));
    Label5->setText(group.description);
    if (group.problem)
        Refuse(*group.problem);
}

void TF_RResumoEmpenhoBancario::SpeedButton8Click(QObject*) {
    NumEdit1->setFocus();
    const db::Variant chosen = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT descricao \"Descrição\",        codigo_grupo_empenho \"Código\"   FROM "
                       "VARNO_GER.grupo_empenho "),
        2, 1, 1, pgSingle, QStringLiteral("Descrição"));
    if (chosen.isEmptyOrNull())
        return;
    // The chosen code goes into the edit and then through the same check as leaving the field.
    NumEdit1->setText(QString::fromStdString(chosen.toString()));
    NumEdit1Exit(NumEdit1);
}

void TF_RResumoEmpenhoBancario::NumEdit2Exit(QObject*) {
    // The accounting account is checked together with the current financial group.
    const CodeCheck account =
        filter_check::accountingAccount(double(NumEdit2->Value()), double(NumEdit1->Value()));
    Label6->setText(account.description);
    if (account.problem)
        Refuse(*account.problem);
}

void TF_RResumoEmpenhoBancario::SpeedButton1Click(QObject*) {
    // An empty group is written as "0", so the test below treats it as no group and the search
    // lists all active accounts.
    if (NumEdit1->text().trimmed().isEmpty())
        NumEdit1->setText(QStringLiteral("0"));
    NumEdit2->setFocus();
    QString sql = QStringLiteral("SELECT descricao \"Descrição\",        codigo_empenho \"Código\"   FROM "
                                 "VARNO_GER.empenho  WHERE ativo = 1    And tipo_empenho_financeiro = 1 ");
    if (NumEdit1->text() != QStringLiteral("0"))
        sql += QStringLiteral(" and codigo_grupo_empenho = ") + codeText(NumEdit1);
    const db::Variant chosen =
        F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, QStringLiteral("Descrição"));
    if (chosen.isEmptyOrNull())
        return;
    NumEdit2->setText(QString::fromStdString(chosen.toString()));
    NumEdit2Exit(NumEdit2);
}

// The base first enables or disables "show entries". Then the account break option follows
// CheckBox3, both in its tick and in whether it can be changed.
void TF_RResumoEmpenhoBancario::CheckBox3Click(QObject* Sender) {
    TCF_RResumoEmpenhoBancario::CheckBox3Click(Sender);
    ckbQuebraCContabil->setChecked(CheckBox3->isChecked());
    ckbQuebraCContabil->setEnabled(CheckBox3->isChecked());
}

// Turning the option on clears the list and shows it with its button. Each toggle adds or removes
// 40 px: from the designed sizes, the group box goes from 183 to 223 and the window from 445 to
// 485, and toggling off restores them.
void TF_RResumoEmpenhoBancario::ckbxObjetoCustoClick() {
    const bool on = ckbxObjetoCusto->isChecked();
    if (on)
        MemoObjetoCusto->clear();
    MemoObjetoCusto->setVisible(on);
    btnObjetoCusto->setVisible(on);
    const int step = int(on ? CostObjectHeightStep : -CostObjectHeightStep);
    GroupBox1->resize(GroupBox1->width(), GroupBox1->height() + step);
    SetClientSize(width(), height() + step);
}

// Each chosen code is appended as a new line, which is the one-code-per-line form that Filters
// splits.
void TF_RResumoEmpenhoBancario::btnObjetoCustoClick() {
    MemoObjetoCusto->setFocus();
    const db::Variant chosen = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT descricao \"Descrição\",        codigo_objeto_custo \"Código\"   FROM "
                       "VARNO_GER.objeto_custo  Where ativo = 1 "),
        2, 1, 1, pgWordSearch, QStringLiteral("Descrição"));
    if (!chosen.isEmptyOrNull())
        MemoObjetoCusto->appendPlainText(QString::fromStdString(chosen.toString()));
}

// Refuses the cost object list as a whole when filter_check finds a problem in it.
void TF_RResumoEmpenhoBancario::CheckCostObjects() {
    if (const auto problem = filter_check::costObjects(Filters().costObjects).problem)
        Refuse(*problem);
}

// Both toolbar buttons come here. Each check may end the action through Refuse, so the report runs
// only after all of them pass.
void TF_RResumoEmpenhoBancario::B_VisualizaClick(QObject* Sender) {
    TCF_RResumoEmpenhoBancario::B_VisualizaClick(Sender);
    // The checks in the order the run meets them, each shown as its field shows it.
    CheckCostObjects();
    NumEdit1Exit(NumEdit1);
    NumEdit2Exit(NumEdit2);
    NumEdit3Exit(NumEdit3);
    // The preview button selects the screen; any other sender prints.
    const bool preview = Sender == B_Visualiza;
    try {
        m_report.run(Filters(), [this, preview, Sender](bands::Report& layout) {
            // The device type is set on the layout that run hands over, before it is previewed or
            // printed.
            layout.setDeviceType(preview ? bands::kScreenDevice : bands::kPrinterDevice);
            if (preview)
                Preview(Sender, layout);
            else
                layout.print();
        });
    } catch (const FilterRefused& refused) {
        // A filter refused while the report runs is shown the same way as a field's check.
        Refuse(refused.problem());
    }
}

} // namespace varno
