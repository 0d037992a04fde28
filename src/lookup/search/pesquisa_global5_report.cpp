/*
 * Lets the user search the rows of a caller's SELECT statement by one field and operator,
 * optionally limited to active or inactive rows, and returns the accepted row's values or, in
 * multiple selection, one column of every ticked row. Open reads parametrosPesquisa, opens the
 * wrapped statement once to learn its fields, offers them to the search panel and runs the modal
 * loop. showEvent queues the first Search, which reopens the query with the user's condition and
 * accepts at once when exactly one row matches. After the loop, Open gathers the result, resets
 * parametrosPesquisa and closes the query, so the parameters must be filled before every Open.
 */
#include "lookup/search/pesquisa_global5_report.h"

#include "platform/ui/abort.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/hourglass_cursor.h"
#include "platform/ui/message_box.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <climits>
#include <stdexcept>
#include <string>

namespace varno {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Pixel width of the tick column. FitColumns fixes it at this width whether the other columns
// stretch or fit their contents.
constexpr int kTickColumnWidth = 41;
// Background of selected grid rows. The constructor pairs it with white highlighted text.
const QColor kSelectedRowBackground(10, 36, 106);

// Turns each statement line into a std::string for setSql, keeping the order. An empty list gives
// an empty statement.
std::vector<std::string> sqlOf(const QStringList& lines) {
    std::vector<std::string> sql;
    for (const QString& line : lines)
        sql.push_back(line.toStdString());
    return sql;
}

// Tool button for the marking bar. It has no focus and is auto-raised, and it is parented on the
// panel and appended to the given layout.
QToolButton* bottomButton(QWidget* panel, QBoxLayout* layout, const char* name, const QString& caption,
                          const QString& hint) {
    auto* button = new QToolButton(panel);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner)
    : SearchDialog(owner, QStringLiteral("F_PesquisaGlobal5Report"), QStringLiteral("cxGrid1"),
                   QSize(526, 380)) {
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    // The inherited toolbar holds OK, Cancela and a stretch. Index 2 puts the divider right after
    // Cancela, and B_Localiza, which addToolButton appended after the stretch, is moved to index
    // 3, just after the divider.
    toolBarLayout()->insertWidget(2, divider);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    toolBarLayout()->removeWidget(B_Localiza);
    toolBarLayout()->insertWidget(3, B_Localiza);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // B_Localiza stays disabled until the search box holds text; the textChanged connection below
    // toggles it.
    B_Localiza->setEnabled(false);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    auto* searchRow = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    auto* row = new QHBoxLayout;
    // The field and operator row takes the spare width and the option column sits at its right;
    // FieldSearchPanel fills both layouts.
    searchRow->addLayout(row, 1);
    searchRow->addLayout(options);
    panelLayout->addLayout(searchRow);
    m_search = std::make_unique<FieldSearchPanel>(Panel1, row, options, operatorsFromIniciado());

    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    activeLayout->addStretch();
    panelLayout->addWidget(pnlAtivo);

    // The marking bar is parented on the dialog and appended to m_layout, so it sits below the
    // grid that SearchDialog added earlier. Open shows it only in multiple selection.
    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* markLayout = new QHBoxLayout(pnlMultiplasSelecao);
    markLayout->setContentsMargins(4, 2, 4, 2);
    QToolButton* all = bottomButton(pnlMultiplasSelecao, markLayout, "btnSelecionarTodos",
                                    QStringLiteral("\u2611"), QStringLiteral("Selecionar Todos"));
    QToolButton* none = bottomButton(pnlMultiplasSelecao, markLayout, "btnDesmarcarTodos",
                                     QStringLiteral("\u2610"), QStringLiteral("Desmarcar Todos"));
    QToolButton* invert = bottomButton(pnlMultiplasSelecao, markLayout, "btnInverterSelecao",
                                       QStringLiteral("\u21C4"), QStringLiteral("Inverter Seleção"));
    markLayout->addStretch();
    m_layout->addWidget(pnlMultiplasSelecao);

    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Highlight, kSelectedRowBackground);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    DBGrid1->setPalette(palette);
    // Rows are black unless an active column is known. In that case a row whose flag reads "1"
    // stays black and any other value draws it red. For example, ATIVO = 0 gives a red row. The
    // flag column is hidden but stays in the model, so it can still be read here.
    DBGrid1->Model().RowColour = [this](int row) {
        if (!ActiveFilterShown() || m_activeColumn < 0)
            return QColor(Qt::black);
        const db::Variant& flag = DBGrid1->Model().Value(row, m_activeColumn);
        return flag.toString() == "1" ? QColor(Qt::black) : QColor(Qt::red);
    };

    buildGridMenu(QStringLiteral("&Localizar"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking anywhere in the dialog, not only on the grid, opens the same grid menu.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* localizar = PopupMenu2->addAction(QStringLiteral("Localizar\tEnter"));
    m_search->Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_search->Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(m_search->Word_Search->mapToGlobal(at)); });
    // The search box's Localizar entry replays Return through keyPressed, so it behaves exactly
    // like pressing Enter in the box.
    connect(localizar, &QAction::triggered, this,
            [this] { keyPressed(m_search->Word_Search, Qt::Key_Return); });

    connect(m_search->Word_Search, &QLineEdit::textChanged, B_Localiza,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
    // Every search trigger goes to Search through ui::bindHandler: the button, the F3 menu action
    // and either check box. Clicking a box therefore re-runs the search at once.
    ui::bindHandler(B_Localiza, &QToolButton::clicked, this, [this] { Search(); });
    ui::bindHandler(Pesquisar1, &QAction::triggered, this, [this] { Search(); });
    ui::bindHandler(chkAtivos, &QCheckBox::clicked, this, [this] { Search(); });
    ui::bindHandler(chkInativos, &QCheckBox::clicked, this, [this] { Search(); });
    ui::bindHandler(all, &QToolButton::clicked, this, [this] { SelecionarTodos(); });
    ui::bindHandler(none, &QToolButton::clicked, this, [this] { DesmarcarTodos(); });
    ui::bindHandler(invert, &QToolButton::clicked, this, [this] { InverterSelecao(); });
}

// Any exception from setup, the modal loop or Gathered is swallowed, and gathered then stays
// empty. The reset and closeQuery after the try run in every case.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> gathered;
    try {
        TParametrosPesquisa& parameters = parametrosPesquisa;
        m_multiple = parameters.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multiple);
        // The check is case-insensitive and matches ATIVO anywhere in the statement, even inside
        // another word. For example, "SELECT CODIGO, ATIVO FROM X" gives nomeCampoAtivo "ATIVO".
        // OfferFields compares it with upper-case field names, so a name given by the caller must
        // be in capitals.
        if (parameters.nomeCampoAtivo.isEmpty() && parameters.Sql.toUpper().contains(u"ATIVO"))
            parameters.nomeCampoAtivo = QStringLiteral("ATIVO");
        // The panel follows nomeCampoAtivo. When EscondeCheckAtivoInativo hides the boxes, their
        // states still filter each Search, and showEvent starts them as Ativos only.
        pnlAtivo->setVisible(ActiveFilterShown());
        chkAtivos->setVisible(!parameters.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!parameters.EscondeCheckAtivoInativo);

        // This first open carries no search condition. Its purpose is to read the fields so they
        // can be offered; the filtered search starts from showEvent.
        m_query.setSql(sqlOf(BaseStatement()));
        openQuery();
        Panel1->setVisible(true);
        B_Localiza->setVisible(true);
        Pesquisar1->setEnabled(true);
        OfferFields();
        // Preselection runs after setFields, since the panel needs the offered fields before it
        // can pick one.
        m_search->preselect(parameters.DefaultField, parameters.DefaultOperator);

        // done keeps parametrosPesquisa on acceptance, so Gathered can still read ResultField
        // here.
        if (exec() == QDialog::Accepted)
            gathered = Gathered();
    } catch (...) {
        // The caller gets what was gathered; a statement the database refuses leaves it with no list.
    }
    parametrosPesquisa = TParametrosPesquisa();
    closeQuery();
    return gathered;
}

// The caller's statement becomes the derived table T, so a search condition can name any column it
// yields, including aliases.
QStringList TF_PesquisaGlobal5Report::BaseStatement() const {
    return {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
            kWhereMarker, kOrderByMarker};
}

// Each pass reads the open query's fields and records the active column and, in multiple
// selection, the SEL tick column. For example, with multiple selection and fields CODIGO, SEL,
// NOME, ATIVO with nomeCampoAtivo ATIVO, the tick column is 1, m_activeColumn is 3 and the offered
// fields are CODIGO and NOME. SEL is left out of the offered fields even without multiple
// selection.
void TF_PesquisaGlobal5Report::OfferFields() {
    QStringList names;
    int tickColumn = -1;
    m_activeColumn = -1;
    for (const db::Field& field : m_query.fields()) {
        const QString name = QString::fromStdString(field.fieldName());
        if (name.toUpper() == parametrosPesquisa.nomeCampoAtivo)
            m_activeColumn = int(names.size());
        if (m_multiple && name.toUpper() == u"SEL")
            tickColumn = int(names.size());
        names << name;
    }
    DataGrid& grid = *DBGrid1;
    // SetTickColumn reloads the model, so the ticks start again from each row's SEL value.
    grid.Model().SetTickColumn(tickColumn);
    grid.SetHiddenFields(m_activeColumn >= 0 ? QStringList{parametrosPesquisa.nomeCampoAtivo}
                                             : QStringList{});
    grid.Reload();

    QStringList offered;
    for (int i = 0; i < names.size(); ++i) {
        if (i != m_activeColumn && names[i].toUpper() != u"SEL")
            offered << names[i];
    }
    m_search->setFields(offered);
    FitColumns();
}

// Sizing follows the count of offered fields in ComboBox1, not the grid's column count. With more
// than 3, columns are sized to their contents and stay user-resizable; otherwise they stretch to
// fill. For example, 3 offered fields give stretched columns.
void TF_PesquisaGlobal5Report::FitColumns() {
    QHeaderView* titles = DBGrid1->horizontalHeader();
    const int dataColumns = m_search->ComboBox1->count();
    const int tickColumn = DBGrid1->Model().TickColumn();
    if (dataColumns > 3) {
        titles->setSectionResizeMode(QHeaderView::Interactive);
        DBGrid1->resizeColumnsToContents();
    } else {
        titles->setSectionResizeMode(QHeaderView::Stretch);
    }
    if (tickColumn >= 0) {
        titles->setSectionResizeMode(tickColumn, QHeaderView::Fixed);
        titles->resizeSection(tickColumn, kTickColumnWidth);
    }
}

void TF_PesquisaGlobal5Report::Search() {
    // A search is refused when the active filter applies and neither box is ticked, even if the
    // boxes are hidden.
    if (ActiveFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                       ui::MsgDlgType::Information, {ui::MsgDlgBtn::OK}, this);
        return;
    }
    {
        // The hourglass lasts only while the statement is built and opened, because it goes out of
        // scope at the end of this block.
        ui::HourglassCursor hourglass;
        QStringList lines = withWhereLine(BaseStatement(), SearchLine());
        if (ActiveFilterShown()) {
            const QString& column = parametrosPesquisa.nomeCampoAtivo;
            // Exactly one ticked box adds an equality on the flag column. With both ticked, an
            // empty line is added and no filter applies. For example, with only Inativos ticked
            // and the column ATIVO, the added line is " AND ATIVO = 0 ".
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines << QStringLiteral(" AND ") + column + QStringLiteral(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines << QStringLiteral(" AND ") + column + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        m_query.setSql(sqlOf(lines));
        openQuery();
        FitColumns();
    }
    // With no rows the dialog stays open on an empty grid. With exactly one row it accepts at
    // once, even on the first search queued by showEvent. With more rows the first row becomes
    // current for the user to choose.
    if (!hasRows())
        return;
    if (!hasSecondRow()) {
        accept();
        return;
    }
    DBGrid1->SetCurrentRow(0);
    ui::abortSilently();
}

// Gives one text per model column in column order, including the hidden active column. For the
// tick column it gives the model's tick state as "1" or "0", not the stored SEL value, so the
// user's ticking shows.
QStringList TF_PesquisaGlobal5Report::RowTexts(int row) {
    QStringList texts;
    QueryGridModel& model = DBGrid1->Model();
    for (int column = 0; column < model.columnCount(); ++column) {
        if (column == model.TickColumn())
            texts << (model.Ticked(row) ? QStringLiteral("1") : QStringLiteral("0"));
        else
            texts << QString::fromStdString(model.Value(row, column).toString());
    }
    return texts;
}

// In single selection, or when fewer than two rows came back, it returns the current row's texts,
// or an empty list when no row is current. In multiple selection it returns the ResultField column
// of each ticked row among the fetched rows, in row order. For example, with columns SEL, CODIGO,
// NOME, ResultField 1 and rows 2 and 5 ticked, it returns their two CODIGO texts. An out-of-range
// ResultField throws, and Open turns that into no list.
QStringList TF_PesquisaGlobal5Report::Gathered() {
    const int current = DBGrid1->CurrentRow();
    if (!m_multiple || !hasSecondRow())
        return current < 0 ? QStringList() : RowTexts(current);
    QStringList keys;
    QueryGridModel& model = DBGrid1->Model();
    const int column = parametrosPesquisa.ResultField;
    if (column < 0 || column >= model.columnCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(column) + ")");
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.Ticked(row))
            keys << RowTexts(row).at(column);
    }
    return keys;
}

// Every row is fetched first, so the marking covers the whole result and not just the batch
// already shown. The current row is then set back.
void TF_PesquisaGlobal5Report::Mark(Marking marking) {
    if (!isOpen(m_query))
        openQuery();
    if (!hasRows())
        return;
    QueryGridModel& model = DBGrid1->Model();
    const int current = DBGrid1->CurrentRow();
    model.FetchUpTo(INT_MAX);
    for (int row = 0; row < model.rowCount(); ++row) {
        switch (marking) {
        case Marking::Tick:
            model.SetTicked(row, true);
            break;
        case Marking::Untick:
            model.SetTicked(row, false);
            break;
        case Marking::Invert:
            model.SetTicked(row, !model.Ticked(row));
            break;
        }
    }
    DBGrid1->SetCurrentRow(current);
}

void TF_PesquisaGlobal5Report::SelecionarTodos() {
    Mark(Marking::Tick);
}

void TF_PesquisaGlobal5Report::DesmarcarTodos() {
    Mark(Marking::Untick);
}

void TF_PesquisaGlobal5Report::InverterSelecao() {
    Mark(Marking::Invert);
}

// A double-click in multiple selection ticks the current row before accepting; it never unticks
// one. With no current row nothing happens.
void TF_PesquisaGlobal5Report::rowDoubleClicked() {
    const int current = DBGrid1->CurrentRow();
    if (current < 0)
        return;
    if (m_multiple)
        DBGrid1->Model().SetTicked(current, true);
    accept();
}

// eventFilter calls this only for Return (with Enter mapped to it), Escape and F3 without
// modifiers. Return in any widget but the search box accepts. Return in the search box searches
// and moves focus to the grid unless that search already closed the dialog. Returning true
// consumes the key each time.
bool TF_PesquisaGlobal5Report::keyPressed(QWidget* target, int key) {
    switch (key) {
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_F3:
        run(Pesquisar1, [this] { Search(); });
        return true;
    default:
        break;
    }
    if (target != m_search->Word_Search) {
        accept();
        return true;
    }
    run(target, [this] {
        Search();
        if (isVisible())
            DBGrid1->setFocus();
    });
    return true;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    SearchDialog::showEvent(event);
    centreOnScreen();
    m_search->Word_Search->setFocus();
    m_search->Word_Search->selectAll();
    // The boxes go back to Ativos only on every show, before the queued first search reads them.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // The first search runs once the dialog's own loop runs, so that a single row can accept it.
    QTimer::singleShot(0, this, [this] {
        // When the dialog was closed before the queued call runs, no search starts.
        if (isVisible())
            run(this, [this] { Search(); });
    });
}

// A rejection clears the parameters here. An acceptance leaves them for Gathered, and Open clears
// them afterwards either way.
void TF_PesquisaGlobal5Report::done(int result) {
    if (result != QDialog::Accepted)
        parametrosPesquisa = TParametrosPesquisa();
    SearchDialog::done(result);
}

} // namespace varno
