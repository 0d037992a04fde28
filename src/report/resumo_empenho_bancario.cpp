#include "report/resumo_empenho_bancario.h"

#include "data/shared_routines.h"
#include "data/temporary_query.h"
#include "forms/base/speed_button.h"
#include "forms/export/spreadsheet_export.h"
#include "lookup/dateedit/date_time_edit.h"
#include "lookup/numedit/num_edit.h"
#include "lookup/search/pesquisa_global.h"
#include "platform/db/format_settings.h"
#include "platform/ui/abort.h"
#include "platform/ui/day_count.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/message_box.h"
#include "report/movement_query.h"
#include "report/report_layouts.h"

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

TF_RResumoEmpenhoBancario* F_RResumoEmpenhoBancario = nullptr;

namespace {

constexpr double CostObjectHeightStep = 40;

// Runs `action` when F3 is pressed in a control.
class F3Key : public QObject {
public:
    F3Key(QWidget* control, std::function<void()> action) : QObject(control), m_action(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            ui::HandlerDispatch::Run(watched, m_action);
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// A code as the edits hold it: a whole number written out, never any other text.
QString codeText(const TNumEdit* edit) { return QString::number(qint64(std::llround(double(edit->Value())))); }

void refuse(const QString& message, ui::MsgDlgType type, QWidget* field)
{
    ui::MessageDlg(message, type, {ui::MsgDlgBtn::OK});
    if (field->isEnabled() && field->isVisible())
        field->setFocus();
    ui::Abort();
}

QString dateText(const TDateTimeEdit* edit)
{
    const auto date = edit->Date();
    return date ? QString::fromStdString(db::formatDate(*date)) : QString();
}

// Closes the movement query when a run ends, however it ends.
struct ClosedOnReturn {
    db::Query& query;
    ~ClosedOnReturn() { query.close(); }
};

void setLabel(bands::Report& layout, const char* name, const QString& text)
{
    layout.element<bands::Label>(QString::fromLatin1(name)).setCaption(text);
}

} // namespace

// The names of one layout's elements that the before-print step fills.
struct TF_RResumoEmpenhoBancario::LayoutNames {
    int logoSlot;
    const char* empresa;
    const char* periodo;
    const char* grupo;
    const char* contaContabil;
    const char* contaCorrente;
    const char* usuario;
    const char* logo;
    const char* marks[5];
    const char* costObjectGroup;
};

TF_RResumoEmpenhoBancario::TF_RResumoEmpenhoBancario(QWidget* owner)
    : TCF_RResumoEmpenhoBancario(owner), ppRelatorio(Q_Relatorio, QStringLiteral("Relatorio"))
{
    setObjectName(QStringLiteral("F_RResumoEmpenhoBancario"));
    BuildControls();

    Q_Empresa.setDatabaseName("Data_Base");
    Q_Empresa.setSql(CompanyListQueryLines());
    Q_Relatorio.setDatabaseName("Data_Base");
    Q_Relatorio.setSql(MovementQueryLines());
    Q_Relatorio.beforeOpen = [this](db::Query& query) { Q_RelatorioBeforeOpen(query); };
    Q_ObjetoCusto.setDatabaseName("Data_Base");
    Q_ObjetoCusto.setSql({"SELECT *", "FROM (SELECT O.CODIGO_OBJETO_CUSTO,", "O.DESCRICAO",
                          "FROM VARNO_GER.OBJETO_CUSTO O", "WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO",
                          "AND O.ATIVO               = 1 )", "ORDER BY DESCRICAO"});

    BuildPortraitLayout(ppReport2);
    BuildLandscapeLayout(ppRelQuebraCContabil);
    for (bands::Report* layout : {&ppReport2, &ppRelQuebraCContabil})
        layout->setDataSource(&ppRelatorio);
    ppReport2.setBeforePrint([this] {
        LayoutBeforePrint(ppReport2, {0,
                                      "L_Empresa",
                                      "L_DataBase",
                                      "ppLabel15",
                                      "ppLabel16",
                                      "ppLabel11",
                                      "ppNomeUsuario",
                                      "ppImage2",
                                      {"ppBancario", "ppTransferencia", "ppPagar", "ppReceber", "ppEstorno"},
                                      "ppGroup3"});
        ppReport2Visibility();
    });
    ppRelQuebraCContabil.setBeforePrint([this] {
        LayoutBeforePrint(ppRelQuebraCContabil,
                          {1,
                           "ppLabel19",
                           "ppLabel21",
                           "ppLabel35",
                           "ppLabel36",
                           "ppLabel34",
                           "ppLabel49",
                           "ppImage1",
                           {"ckBancario", "ckTransferencia", "ckContasPagar", "ckContasReceber", "ckEstorno"},
                           "ppGroup6"});
    });
    BindBalances();
    BindHandlers();
}

TF_RResumoEmpenhoBancario::~TF_RResumoEmpenhoBancario()
{
    if (F_RResumoEmpenhoBancario == this)
        F_RResumoEmpenhoBancario = nullptr;
}

void TF_RResumoEmpenhoBancario::BuildControls()
{
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(104, 52, 356, 21);

    cbContasAtivas = new QCheckBox(QStringLiteral("Filtrar somente contas correntes Ativas"), this);
    cbContasAtivas->setObjectName(QStringLiteral("cbContasAtivas"));
    cbContasAtivas->setGeometry(104, 125, 207, 17);

    CbEstorno = new QCheckBox(QStringLiteral("Estornos"), this);
    CbEstorno->setObjectName(QStringLiteral("CbEstorno"));
    CbEstorno->setGeometry(455, 220, 64, 17);
    CbEstorno->setChecked(true);

    const auto optionBox = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* box = new QCheckBox(caption, GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        QFont regular = box->font();
        regular.setBold(false);
        box->setFont(regular);
        box->move(left, top);
        if (width > 0)
            box->resize(width, 17);
        else
            box->adjustSize();
        return box;
    };
    ckbQuebraCContabil = optionBox("ckbQuebraCContabil", QStringLiteral("Quebrar por Conta Contábil"), 42, 49, 164);
    ckbQuebraCContabil->setChecked(true);
    CheckBox1 = optionBox("CheckBox1", QStringLiteral("Exibir Lançamentos Demonstrativos"), 25, 98, 193);
    ckbxObjetoCusto = optionBox("ckbxObjetoCusto", QStringLiteral("Quebrar por Objeto de Custo"), 25, 124, 168);

    MemoObjetoCusto = new QPlainTextEdit(GroupBox1);
    MemoObjetoCusto->setObjectName(QStringLiteral("MemoObjetoCusto"));
    MemoObjetoCusto->setGeometry(185, 121, 73, 55);
    MemoObjetoCusto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoObjetoCusto->setTabChangesFocus(true);
    MemoObjetoCusto->setVisible(false);
    btnObjetoCusto = NewSearchButton(GroupBox1, QStringLiteral("btnObjetoCusto"), 261, 121);
    btnObjetoCusto->setVisible(false);

    Seq_Conta_Corrente = new TNumEdit(this);
    Seq_Conta_Corrente->setObjectName(QStringLiteral("Seq_Conta_Corrente"));
    Seq_Conta_Corrente->setDecimals(0);
    Seq_Conta_Corrente->setToolTip(QStringLiteral("Usado somente em tempo de projeto (debug)"));
    Seq_Conta_Corrente->setFocusPolicy(Qt::NoFocus);
    Seq_Conta_Corrente->setVisible(false);
    Seq_Conta_Corrente->setValue(0);

    // Tab order of the window.
    QWidget* order[] = {DBLookupComboBox1, VeraduDateTimeEdit1, VeraduDateTimeEdit2, NumEdit3, cbContasAtivas,
                        NumEdit1, NumEdit2, VeraduDateTimeEdit3, CbBancario, CbTransferencia, CbPagar, CbReceber,
                        CbEstorno, CheckBox3, CheckBox4, CheckBox1, ckbxObjetoCusto, MemoObjetoCusto,
                        ckbQuebraCContabil};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TF_RResumoEmpenhoBancario::BindHandlers()
{
    // Both toolbar buttons run the same handler, which tells them apart by the sender.
    BindVisualizaClick([this](QObject* sender) { B_VisualizaClick(sender); });
    BindImprimeClick([this](QObject* sender) { B_VisualizaClick(sender); });

    connect(NumEdit3, &QLineEdit::textChanged, this, [this] { NumEdit3Change(); });
    ui::FieldExit::SetOnExit(NumEdit3, [this] { NumEdit3Exit(NumEdit3); });
    ui::FieldExit::SetOnExit(NumEdit1, [this] { NumEdit1Exit(NumEdit1); });
    ui::FieldExit::SetOnExit(NumEdit2, [this] { NumEdit2Exit(NumEdit2); });
    ui::BindHandler(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(SpeedButton2); });
    ui::BindHandler(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(SpeedButton8); });
    ui::BindHandler(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    ui::BindHandler(btnObjetoCusto, &QToolButton::clicked, this, [this] { btnObjetoCustoClick(); });
    ui::BindHandler(ckbxObjetoCusto, &QCheckBox::clicked, this, [this] { ckbxObjetoCustoClick(); });
    new F3Key(NumEdit3, [this] { SpeedButton2->click(); });
    new F3Key(NumEdit1, [this] { SpeedButton8->click(); });
    new F3Key(NumEdit2, [this] { SpeedButton1->click(); });
    new F3Key(MemoObjetoCusto, [this] { btnObjetoCusto->click(); });
}

int TF_RResumoEmpenhoBancario::CompanyKey() const
{
    return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
}

void TF_RResumoEmpenhoBancario::SetCompanyKey(int key)
{
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(key));
}

void TF_RResumoEmpenhoBancario::FormShow(QObject* Sender)
{
    TCF_RResumoEmpenhoBancario::FormShow(Sender);
    Q_Empresa.open();
    DBLookupComboBox1->clear();
    for (Q_Empresa.first(); !Q_Empresa.eof(); Q_Empresa.next())
        DBLookupComboBox1->addItem(QString::fromStdString(Q_Empresa.fieldByName("RAZAO_SOCIAL").asString()),
                                   int(Q_Empresa.fieldByName("CODIGO_EMPRESA").asInteger()));
    SetCompanyKey(int(EmpresaAtual().toInt64()));
    VeraduDateTimeEdit3->setDate(ui::DayCount(QDate::currentDate()));
}

void TF_RResumoEmpenhoBancario::NumEdit3Change() { Seq_Conta_Corrente->setValue(0); }

void TF_RResumoEmpenhoBancario::SpeedButton2Click(QObject* Sender)
{
    if (!SpeedButton2->isEnabled())
        return;
    NumEdit3->setFocus();
    QString sql = QStringLiteral(
        "SELECT CC.ROWID,                                                     CC.NUMERO_CONTA \"Número Conta\",  "
        "                             CC.NOME \"Nome Conta\",                                         A.CODIGO_BANCO "
        "\"Código Banco\"                            FROM VARNO_FIN.CONTA_CORRENTE CC,                           "
        "       VARNO_FIN.AGENCIA A                                     WHERE CC.SEQUENCIAL_AGENCIA = "
        "A.SEQUENCIAL_AGENCIA           ");
    // Only whole numbers the window holds reach the statement's text.
    if (Sender == NumEdit3)
        sql += QStringLiteral("    AND CC.NUMERO_CONTA = ") + codeText(NumEdit3);
    if (CompanyKey() > 0)
        sql += QStringLiteral("    AND CC.CODIGO_EMPRESA = ") + QString::number(CompanyKey());
    if (cbContasAtivas->isChecked())
        sql += QStringLiteral("   AND CC.ATIVA = 'S' ");
    const db::Variant chosen = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    if (!chosen.isEmptyOrNull()) {
        // The number first: changing it clears the key.
        NumEdit3->setText(QString::fromStdString(
            BuscaValor("VARNO_FIN.CONTA_CORRENTE", "NUMERO_CONTA", "ROWID", "", chosen).toString()));
        Seq_Conta_Corrente->setText(QString::fromStdString(
            BuscaValor("VARNO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "ROWID", "", chosen).toString()));
    } else {
        Seq_Conta_Corrente->setValue(0);
        NumEdit3->setValue(0);
    }
    NumEdit3Exit(Sender);
}

void TF_RResumoEmpenhoBancario::NumEdit3Exit(QObject*)
{
    auto query = TemporaryQuery();
    query->setSql({"SELECT CC.SEQUENCIAL_CONTA_CORRENTE, CC.NUMERO_CONTA, CC.NOME",
                   "  FROM VARNO_FIN.CONTA_CORRENTE CC",
                   " WHERE (CC.ATIVA = 'S' OR :CONTAS_ATIVAS = 'N')"});
    const auto bindActiveOnly = [&] { query->paramByName("CONTAS_ATIVAS").setAsString(cbContasAtivas->isChecked() ? "S" : "N"); };

    if (Seq_Conta_Corrente->Value() > 0) {
        query->addLine("AND CC.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE");
        bindActiveOnly();
        query->paramByName("SEQUENCIAL_CONTA_CORRENTE").setAsFloat(double(Seq_Conta_Corrente->Value()));
        query->open();
        Label8->setText(query->eof() ? QString() : QString::fromStdString(query->fieldByName("NOME").asString()));
        return;
    }
    if (NumEdit3->Value() <= 0) {
        Seq_Conta_Corrente->setValue(0);
        Label8->setText(QStringLiteral("<Todas>"));
        return;
    }
    query->addLine("AND CC.NUMERO_CONTA = :NUMERO_CONTA");
    query->addLine("AND CC.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, CC.CODIGO_EMPRESA, :CODIGO_EMPRESA)");
    bindActiveOnly();
    query->paramByName("NUMERO_CONTA").setAsFloat(double(NumEdit3->Value()));
    query->paramByName("CODIGO_EMPRESA").setAsFloat(CompanyKey());
    query->open();
    if (query->eof()) {
        Label8->setText(QString());
        Seq_Conta_Corrente->setValue(-1);
        refuse(QStringLiteral("ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."), ui::MsgDlgType::Error,
               NumEdit3);
    }
    const std::string number = query->fieldByName("NUMERO_CONTA").asString();
    const std::string name = query->fieldByName("NOME").asString();
    const double key = query->fieldByName("SEQUENCIAL_CONTA_CORRENTE").asFloat();
    query->next();
    if (query->eof()) {
        NumEdit3->setText(QString::fromStdString(number));
        Label8->setText(QString::fromStdString(name));
        Seq_Conta_Corrente->setValue(key);
        return;
    }
    query.reset();
    ui::MessageDlg(QStringLiteral("ATENÇÃO: Existem mais de uma Conta Corrente cadastrada com este número. Por favor "
                                  "selecione a Conta Desejada na Pesquisa."),
                   ui::MsgDlgType::Warning, {ui::MsgDlgBtn::OK});
    SpeedButton2Click(NumEdit3);
}

void TF_RResumoEmpenhoBancario::NumEdit1Exit(QObject*)
{
    if (NumEdit1->Value() == 0) {
        Label5->setText(QStringLiteral("< Todos >"));
        return;
    }
    Label5->setText(QString::fromStdString(BuscaValor("varno_ger.grupo_empenho", "descricao", "codigo_grupo_empenho",
                                                      "", db::Variant::fromDouble(double(NumEdit1->Value())))
                                               .toString()));
    if (Label5->text().isEmpty()) {
        NumEdit1->setFocus();
        throw std::runtime_error("Grupo de Financeiro inválido !");
    }
}

void TF_RResumoEmpenhoBancario::SpeedButton8Click(QObject*)
{
    NumEdit1->setFocus();
    const db::Variant chosen = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT descricao \"Descrição\",        codigo_grupo_empenho \"Código\"   FROM "
                       "VARNO_GER.grupo_empenho "),
        2, 1, 1, pgSingle, QStringLiteral("Descrição"));
    if (chosen.isEmptyOrNull())
        return;
    NumEdit1->setText(QString::fromStdString(chosen.toString()));
    NumEdit1Exit(NumEdit1);
}

void TF_RResumoEmpenhoBancario::NumEdit2Exit(QObject*)
{
    if (NumEdit2->Value() == 0) {
        Label6->setText(QStringLiteral("< Todos >"));
        return;
    }
    auto query = TemporaryQuery();
    query->setSql({"Select ativo, tipo_empenho_financeiro, codigo_grupo_empenho, descricao from varno_ger.empenho ",
                   " Where codigo_empenho = :codigo_empenho "});
    query->paramByName("codigo_empenho").setAsFloat(double(NumEdit2->Value()));
    query->open();
    Label6->setText(query->eof() ? QString() : QString::fromStdString(query->fieldByName("descricao").asString()));
    const auto check = [this](bool failed, const char* message) {
        if (failed)
            refuse(QString::fromUtf8(message), ui::MsgDlgType::Warning, NumEdit2);
    };
    check(query->eof(), "Conta Contábil inexistente!!");
    check(query->fieldByName("ativo").asInteger() == 0, "Conta Contábil Desativada!!");
    check(query->fieldByName("tipo_empenho_financeiro").asInteger() == 0, "Conta Contábil não ativada para Financeiro!!");
    check(NumEdit1->Value() != 0 && query->fieldByName("codigo_grupo_empenho").asFloat() != double(NumEdit1->Value()),
          "Conta Contábil não pertence ao grupo financeiro informado!!");
}

void TF_RResumoEmpenhoBancario::SpeedButton1Click(QObject*)
{
    if (NumEdit1->text().trimmed().isEmpty())
        NumEdit1->setText(QStringLiteral("0"));
    NumEdit2->setFocus();
    QString sql = QStringLiteral("SELECT descricao \"Descrição\",        codigo_empenho \"Código\"   FROM "
                                 "VARNO_GER.empenho  WHERE ativo = 1    And tipo_empenho_financeiro = 1 ");
    if (NumEdit1->text() != QStringLiteral("0"))
        sql += QStringLiteral(" and codigo_grupo_empenho = ") + codeText(NumEdit1);
    const db::Variant chosen = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, QStringLiteral("Descrição"));
    if (chosen.isEmptyOrNull())
        return;
    NumEdit2->setText(QString::fromStdString(chosen.toString()));
    NumEdit2Exit(NumEdit2);
}

void TF_RResumoEmpenhoBancario::CheckBox3Click(QObject* Sender)
{
    TCF_RResumoEmpenhoBancario::CheckBox3Click(Sender);
    ckbQuebraCContabil->setChecked(CheckBox3->isChecked());
    ckbQuebraCContabil->setEnabled(CheckBox3->isChecked());
}

void TF_RResumoEmpenhoBancario::ckbxObjetoCustoClick()
{
    const bool on = ckbxObjetoCusto->isChecked();
    if (on)
        MemoObjetoCusto->clear();
    MemoObjetoCusto->setVisible(on);
    btnObjetoCusto->setVisible(on);
    const int step = int(on ? CostObjectHeightStep : -CostObjectHeightStep);
    GroupBox1->resize(GroupBox1->width(), GroupBox1->height() + step);
    SetClientSize(width(), height() + step);
}

void TF_RResumoEmpenhoBancario::btnObjetoCustoClick()
{
    MemoObjetoCusto->setFocus();
    const db::Variant chosen = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT descricao \"Descrição\",        codigo_objeto_custo \"Código\"   FROM "
                       "VARNO_GER.objeto_custo  Where ativo = 1 "),
        2, 1, 1, pgWordSearch, QStringLiteral("Descrição"));
    if (!chosen.isEmptyOrNull())
        MemoObjetoCusto->appendPlainText(QString::fromStdString(chosen.toString()));
}

void TF_RResumoEmpenhoBancario::StoreCostObjects()
{
    const QString text = MemoObjetoCusto->toPlainText();
    if (text.isEmpty())
        return;
    ApagaClausulaIn(1);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        Q_ObjetoCusto.close();
        Q_ObjetoCusto.paramByName("CODIGO_OBJETO_CUSTO").setAsString(line.toStdString());
        Q_ObjetoCusto.open();
        if (Q_ObjetoCusto.eof())
            refuse(QStringLiteral("Ojeto de Custo (") + line + QStringLiteral(") não cadastrado!"),
                   ui::MsgDlgType::Error, MemoObjetoCusto);
        InsereClausulaIn(1, db::Variant::fromDouble(Q_ObjetoCusto.fieldByName("CODIGO_OBJETO_CUSTO").asFloat()));
    }
    Q_ObjetoCusto.close();
}

void TF_RResumoEmpenhoBancario::Q_RelatorioBeforeOpen(db::Query& DataSet)
{
    const auto yesNo = [](const QCheckBox* box) { return std::string(box->isChecked() ? "S" : "N"); };
    const auto bindDate = [&DataSet](const char* name, const TDateTimeEdit* edit) {
        db::Param& param = DataSet.paramByName(name);
        if (const auto date = edit->Date())
            param.setAsDateTime(std::floor(*date));
        else
            param.clear();
    };
    DataSet.paramByName("empresa").setAsFloat(CompanyKey());
    DataSet.paramByName("grupo").setAsFloat(double(NumEdit1->Value()));
    DataSet.paramByName("empenho").setAsFloat(double(NumEdit2->Value()));
    bindDate("data_inicial", VeraduDateTimeEdit1);
    bindDate("data_final", VeraduDateTimeEdit2);
    bindDate("data_base", VeraduDateTimeEdit3);
    const QString firstLine = MemoObjetoCusto->toPlainText().section(QLatin1Char('\n'), 0, 0);
    if (!firstLine.isEmpty())
        DataSet.paramByName("codigo_objeto_custo").setAsFloat(db::Variant::fromString(firstLine.toStdString()).toDouble());
    else
        DataSet.paramByName("codigo_objeto_custo").clear();
    DataSet.paramByName("bancario").setAsString(yesNo(CbBancario));
    DataSet.paramByName("transferencia").setAsString(yesNo(CbTransferencia));
    DataSet.paramByName("pagar").setAsString(yesNo(CbPagar));
    DataSet.paramByName("receber").setAsString(yesNo(CbReceber));
    DataSet.paramByName("estorno").setAsString(yesNo(CbEstorno));
    DataSet.paramByName("conta").setAsFloat(NumEdit3->Value() != 0 ? double(Seq_Conta_Corrente->Value()) : 0.0);
    DataSet.paramByName("demonstrativo").setAsString(yesNo(CheckBox1));
    DataSet.paramByName("SOMENTE_ATIVA").setAsInteger(cbContasAtivas->isChecked() ? 1 : 0);
}

bands::Report& TF_RResumoEmpenhoBancario::ChosenLayout()
{
    if (CheckBox3->isChecked() && !ckbQuebraCContabil->isChecked())
        return ppRelQuebraCContabil;
    return ppReport2;
}

void TF_RResumoEmpenhoBancario::B_VisualizaClick(QObject* Sender)
{
    TCF_RResumoEmpenhoBancario::B_VisualizaClick(Sender);
    Run(Sender == B_Visualiza ? bands::kScreenDevice : bands::kPrinterDevice, Sender, {});
}

void TF_RResumoEmpenhoBancario::GerarPDF(const QString& fileName) { Run(bands::kPdfFileDevice, nullptr, fileName); }

void TF_RResumoEmpenhoBancario::ExportarPlanilha(const QString& fileName)
{
    StoreCostObjects();
    const ClosedOnReturn closed{Q_Relatorio};
    Q_Relatorio.open();
    ExportToSpreadsheet(Q_Relatorio, fileName.toStdString());
}

void TF_RResumoEmpenhoBancario::Run(const QString& device, QObject* Sender, const QString& fileName)
{
    StoreCostObjects();
    const ClosedOnReturn closed{Q_Relatorio};
    Q_Relatorio.open();
    bands::Report& layout = ChosenLayout();
    layout.setDeviceType(device);
    if (device == bands::kScreenDevice) {
        Preview(Sender, layout);
        return;
    }
    if (device == bands::kPdfFileDevice)
        layout.setOutputFileName(fileName);
    layout.print();
}

void TF_RResumoEmpenhoBancario::LayoutBeforePrint(bands::Report& layout, const LayoutNames& names)
{
    setLabel(layout, names.empresa, QStringLiteral("Empresa: ") + DBLookupComboBox1->currentText());
    setLabel(layout, names.periodo,
             QStringLiteral("Período: ") + dateText(VeraduDateTimeEdit1) + QStringLiteral(" a ") +
                 dateText(VeraduDateTimeEdit2) + QStringLiteral("                    Data Base: ") +
                 dateText(VeraduDateTimeEdit3));
    const QCheckBox* origins[] = {CbBancario, CbTransferencia, CbPagar, CbReceber, CbEstorno};
    for (int i = 0; i < 5; ++i)
        layout.element<bands::CheckMark>(QString::fromLatin1(names.marks[i])).setChecked(origins[i]->isChecked());

    NumEdit1Exit(NumEdit1);
    NumEdit2Exit(NumEdit2);
    NumEdit3Exit(NumEdit3);

    setLabel(layout, names.grupo, QStringLiteral("Grupo: ") + Label5->text());
    setLabel(layout, names.contaContabil, QStringLiteral("Conta Contábil: ") + Label6->text());
    const QString account = NumEdit3->text() + QStringLiteral(" - ") + Label8->text();
    if (!cbContasAtivas->isChecked() || NumEdit3->Value() != 0)
        setLabel(layout, names.contaCorrente, QStringLiteral("Conta Corrente: ") + account);
    else
        setLabel(layout, names.contaCorrente, QStringLiteral("Conta Corrente (somente ativas): ") + account);

    auto& logo = layout.element<bands::Image>(QString::fromLatin1(names.logo));
    if (logo.isVisible() && !m_logoLoaded[names.logoSlot]) {
        m_logoLoaded[names.logoSlot] = true;
        if (auto picture = LogotipoEmpresa())
            logo.setPicture(*picture);
    }
    setLabel(layout, names.usuario, QStringLiteral("Usuário: ") + QString::fromStdString(UsuarioBanco()));

    bands::Group& costObject = layout.group(QString::fromLatin1(names.costObjectGroup));
    costObject.header().setVisible(ckbxObjetoCusto->isChecked());
    costObject.footer().setVisible(ckbxObjetoCusto->isChecked());
}

void TF_RResumoEmpenhoBancario::ppReport2Visibility()
{
    bands::Report& layout = ppReport2;
    const bool lines = CheckBox4->isChecked();
    const bool accounts = CheckBox3->isChecked();
    const auto show = [&](std::initializer_list<const char*> names, bool visible) {
        for (const char* name : names)
            layout.findElement(QString::fromLatin1(name)).setVisible(visible);
    };
    show({"ppLabelChave", "ppLabelDocumento", "ppLabelCC", "ppLabelDescricao", "ppLabelEmp", "ppLabelData"}, lines);
    layout.detail().setVisible(lines);
    layout.group(QStringLiteral("ppGroup2")).header().setVisible(lines);
    show({"ppLine6", "ppLine7", "ppLine11"}, lines);
    show({"ppDBText13", "ppDBText14"}, !lines);

    const bool groupLinesOnly = !lines && !accounts;
    layout.group(QStringLiteral("ppGroup2")).footer().setVisible(!groupLinesOnly);
    layout.group(QStringLiteral("ppGroup1")).header().setVisible(!groupLinesOnly);
    show({"ppShape2"}, !groupLinesOnly);
    show({"ppDBText15", "ppDBText16"}, groupLinesOnly);

    show({"ppShape3", "ppShape4"}, ckbxObjetoCusto->isChecked());
}

void TF_RResumoEmpenhoBancario::SetBalance(bands::Report& layout, const char* variable, const char* credit,
                                           const char* debit)
{
    layout.element<bands::Variable>(QString::fromLatin1(variable))
        .setValue(layout.element<bands::DBCalc>(QString::fromLatin1(credit)).value() -
                  layout.element<bands::DBCalc>(QString::fromLatin1(debit)).value());
}

void TF_RResumoEmpenhoBancario::BindBalances()
{
    struct Balance {
        bands::Report* layout;
        bands::Band* band;
        const char* variable;
        const char* credit;
        const char* debit;
    };
    const Balance balances[] = {
        {&ppReport2, &ppReport2.group("ppGroup1").footer(), "ppVariable3", "ppDBCalc7", "ppDBCalc8"},
        {&ppReport2, &ppReport2.group("ppGroup2").footer(), "ppVariable2", "ppDBCalc5", "ppDBCalc6"},
        {&ppReport2, &ppReport2.group("ppGroup3").footer(), "ppVariable1", "ppDBCalc1", "ppDBCalc2"},
        {&ppRelQuebraCContabil, &ppRelQuebraCContabil.group("ppGroup4").footer(), "ppVariable6", "ppDBCalc9",
         "ppDBCalc10"},
        {&ppRelQuebraCContabil, &ppRelQuebraCContabil.group("ppGroup5").footer(), "ppVariable7", "ppDBCalc13",
         "ppDBCalc14"},
        {&ppRelQuebraCContabil, &ppRelQuebraCContabil.group("ppGroup6").footer(), "ppVariable8", "ppDBCalc15",
         "ppDBCalc16"},
        {&ppReport2, &ppReport2.summary(), "ppVariable4", "ppDBCalc11", "ppDBCalc12"},
        {&ppRelQuebraCContabil, &ppRelQuebraCContabil.summary(), "ppVariable5", "ppDBCalc3", "ppDBCalc4"},
    };
    for (const Balance& balance : balances)
        balance.band->setBeforePrint(
            [this, balance] { SetBalance(*balance.layout, balance.variable, balance.credit, balance.debit); });
}

} // namespace varno
