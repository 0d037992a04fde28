/*
 * Implements three lookup dialogs on SearchDialog. The two field-search dialogs share
 * FieldSearchDialog, configured by Traits. OpenWith wraps the caller's select in an outer
 * statement with marker lines, Search rewrites its WHERE line from the FieldSearchPanel and
 * reopens the query, and title clicks rewrite its ORDER BY line. TF_PesquisaGlobal instead takes a
 * statement the caller already placed in the query, sets its :WordSearch parameter and reopens it.
 * Each Open closes the query on return through OnReturn, and keyPressed routes Escape, F3 and
 * other keys to cancelling, searching or accepting.
 */
#include "lookup/search/pesquisa_global.h"

#include "platform/ui/abort.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/hourglass_cursor.h"
#include "platform/ui/message_box.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <stdexcept>
#include <string>

namespace varno {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// Copies the query's SQL lines into Qt strings so withWhereLine and withOrderLine can edit them;
// setLines writes the edited list back.
QStringList linesOf(const db::Query& query) {
    QStringList lines;
    for (const std::string& line : query.sql())
        lines << QString::fromStdString(line);
    return lines;
}

void setLines(db::Query& query, const QStringList& lines) {
    std::vector<std::string> sql;
    sql.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        sql.push_back(line.toStdString());
    query.setSql(std::move(sql));
}

// Closes the dialog's query when the opening call returns, however it returns.
template <typename Close> struct OnReturn {
    Close close;
    // Running the close in the destructor covers accept, cancel and an exception leaving exec
    // alike.
    ~OnReturn() { close(); }
};
// Deduction guide, so `OnReturn queryCloser{lambda}` deduces the lambda's type.
template <typename Close> OnReturn(Close) -> OnReturn<Close>;

QFrame* toolBarDivider(QWidget* parent) {
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    return divider;
}

} // namespace

// ----- the field-search dialogs ---------------------------------------------------------------------

FieldSearchDialog::FieldSearchDialog(QWidget* owner, Traits traits)
    : SearchDialog(owner, traits.name, QStringLiteral("DBGrid1"), traits.clientSize),
      m_traits(std::move(traits)) {
    // The search panel stacks the lists-and-text row above the case-option row.
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout;
    auto* options = new QHBoxLayout;
    panelLayout->addLayout(row);
    panelLayout->addLayout(options);
    m_search = std::make_unique<FieldSearchPanel>(Panel1, row, options, m_traits.operators);
    options->addStretch();

    if (m_traits.searchInToolBar) {
        // The divider goes in at tool-bar index 2; addToolButton appends the button, so it is
        // moved to index 3, right after the divider.
        toolBarLayout()->insertWidget(2, toolBarDivider(this));
        B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
        toolBarLayout()->removeWidget(B_Localiza);
        toolBarLayout()->insertWidget(3, B_Localiza);
        B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
        // Disabled until text is typed; the textChanged connection keeps it enabled only while the
        // text is not empty.
        B_Localiza->setEnabled(false);
        connect(m_search->Word_Search, &QLineEdit::textChanged, B_Localiza,
                [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
        ui::bindHandler(B_Localiza, &QToolButton::clicked, this, [this] { Search(); });
    } else {
        B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
        B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
        // Without autoDefault the button cannot become the dialog's default, so Enter is left to
        // keyPressed.
        B_Pesquisa->setAutoDefault(false);
        row->addWidget(B_Pesquisa);
        ui::bindHandler(B_Pesquisa, &QPushButton::clicked, this, [this] { Search(); });
    }

    buildGridMenu(m_traits.searchInToolBar ? QStringLiteral("&Localizar") : QStringLiteral("&Pesquisar"));
    ui::bindHandler(Pesquisar1, &QAction::triggered, this, [this] { Search(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    // The Enter item of the search text (of the whole search panel where the button sits in it).
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* localizar = PopupMenu2->addAction(
        (m_traits.searchInToolBar ? QStringLiteral("Localizar") : QStringLiteral("&Localizar")) +
        QStringLiteral("\tEnter"));
    // With the tool-bar layout the menu belongs to the text alone; otherwise to the whole panel.
    QWidget* menuOwner = m_traits.searchInToolBar ? static_cast<QWidget*>(m_search->Word_Search) : Panel1;
    menuOwner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(menuOwner, &QWidget::customContextMenuRequested, this,
            [this, menuOwner](const QPoint& at) { PopupMenu2->popup(menuOwner->mapToGlobal(at)); });
    // The item replays Enter on the search text, taking keyPressed's search path.
    connect(localizar, &QAction::triggered, this,
            [this] { keyPressed(m_search->Word_Search, Qt::Key_Return); });

    connect(DBGrid1, &DataGrid::TitleClicked, this,
            [this](int column) { run(DBGrid1, [this, column] { TitleClick(column); }); });
    // Only hides the column; OfferFields also takes ROWID out of the field list.
    if (m_traits.hidesRowid)
        DBGrid1->SetHiddenFields({QStringLiteral("ROWID")});
}

db::Variant FieldSearchDialog::OpenWith(const QString& sql, int resultField, int defaultField,
                                        int defaultOperator, pgStyle style, const QString& orderField) {
    // Closed before its SQL lines are replaced.
    m_query.close();
    // The caller's select becomes a subquery followed by the WHERE and ORDER BY marker lines that
    // Search and TitleClick later replace. An orderField of " NOME " appends "ORDER BY " plus the
    // quoted name "NOME".
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kWhereMarker,
                      kOrderByMarker};
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(orderField.trimmed());
    setLines(m_query, lines);
    // Created before openQuery, so the query is closed even when opening throws.
    OnReturn queryCloser{[this] { closeQuery(); }};
    openQuery();

    // Only pgWordSearch shows the panel, the search button and the grid menu's search item; any
    // other style just lists the rows.
    m_withSearch = style == pgWordSearch;
    Panel1->setVisible(m_withSearch);
    (B_Localiza ? static_cast<QWidget*>(B_Localiza) : B_Pesquisa)->setVisible(m_withSearch);
    Pesquisar1->setEnabled(m_withSearch);
    if (m_withSearch)
        OfferFields(defaultField, defaultOperator);

    if (exec() != QDialog::Accepted)
        return db::Variant::null();
    // resultField is 1-based.
    return currentValue(resultField - 1);
}

void FieldSearchDialog::OfferFields(int defaultField, int defaultOperator) {
    QStringList names;
    for (const db::Field& field : m_query.fields())
        names << QString::fromStdString(field.fieldName());
    QComboBox* fields = m_search->ComboBox1;
    m_search->setFields(names);
    m_search->preselect(defaultField, defaultOperator);
    // The ROWID entry goes, the same column staying selected (none when it was ROWID itself).
    if (!m_traits.hidesRowid)
        return;
    // ComboBox1 was filled with names in order, so i is also its combo index. Scanning from the
    // end removes only the last ROWID entry.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (names[i].toUpper() == u"ROWID") {
            const bool wasSelected = fields->currentIndex() == i;
            fields->removeItem(int(i));
            if (wasSelected)
                fields->setCurrentIndex(-1);
            return;
        }
    }
}

void FieldSearchDialog::Search() {
    {
        // Scoped so the cursor is restored before the dialog may be accepted or the action ended
        // below.
        ui::HourglassCursor hourglass;
        setLines(m_query, withWhereLine(linesOf(m_query), SearchLine()));
        openQuery();
    }
    // Only acceptsSingleRow dialogs go on. One row accepts at once; two or more make the first row
    // current, then end the action through ui::abortSilently. No rows leaves the empty list shown.
    if (!m_traits.acceptsSingleRow || !hasRows())
        return;
    if (!hasSecondRow()) {
        accept();
        return;
    }
    DBGrid1->SetCurrentRow(0);
    ui::abortSilently();
}

void FieldSearchDialog::TitleClick(int column) {
    ui::HourglassCursor hourglass;
    // Replaces the ORDER BY line with the clicked column's field name and reopens.
    setLines(m_query, withOrderLine(linesOf(m_query), DBGrid1->FieldName(column)));
    openQuery();
}

bool FieldSearchDialog::InSearchPanel(QWidget* widget) const {
    return widget == Panel1 || Panel1->isAncestorOf(widget);
}

bool FieldSearchDialog::keyPressed(QWidget* target, int key) {
    switch (key) {
    case Qt::Key_Escape:
        // Escape cancels wherever the focus is.
        cancel();
        return true;
    case Qt::Key_F3:
        // Enabled only when opened with pgWordSearch; F3 is consumed either way.
        if (Pesquisar1->isEnabled())
            run(Pesquisar1, [this] { Search(); });
        return true;
    default:
        break;
    }
    // Keys from the search text always search. In dialogs that never accept by themselves, keys
    // from anywhere in the panel search too. Any other target, such as the grid, accepts the
    // current row.
    const bool searches =
        target == m_search->Word_Search || (!m_traits.acceptsSingleRow && InSearchPanel(target));
    if (!searches) {
        accept();
        return true;
    }
    run(target, [this] {
        Search();
        // A search that stays with several rows has ended the action; one that found nothing hands
        // the focus to the grid, as does every search of the dialogs that never accept by themselves.
        if (isVisible())
            DBGrid1->setFocus();
    });
    return true;
}

void FieldSearchDialog::showEvent(QShowEvent* event) {
    SearchDialog::showEvent(event);
    if (m_traits.centred)
        centreOnScreen();
    // isVisibleTo also checks the panel, which OpenWith hides for styles other than pgWordSearch.
    if (m_withSearch && m_search->Word_Search->isVisibleTo(this)) {
        m_search->Word_Search->setFocus();
        // Selecting the old text lets typing replace it.
        if (m_traits.searchInToolBar)
            m_search->Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner)
    : FieldSearchDialog(owner, {QStringLiteral("F_PesquisaGlobal5"), QSize(540, 438), operatorsFromIniciado(),
                                true, true, true, false}) {}

db::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style, const QString& OrderField) {
    return OpenWith(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner)
    : FieldSearchDialog(owner, {QStringLiteral("F_PesquisaGlobal2"), QSize(705, 440), operatorsFromContendo(),
                                false, false, false, true}) {}

db::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style) {
    // No ORDER BY field, so the rows come in the caller's order.
    return OpenWith(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

// ----- the plain search dialog ----------------------------------------------------------------------

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner)
    : SearchDialog(owner, QStringLiteral("F_PesquisaGlobal"), QStringLiteral("DBGrid1"), QSize(426, 336)) {
    // Search-mode options sit above the text-and-button row.
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    auto* modes = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    panelLayout->addLayout(modes);
    panelLayout->addLayout(row);
    modes->addWidget(new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1));
    const auto option = [&](const char* name, const QString& caption, const QString& hint) {
        auto* button = new QRadioButton(caption, Panel1);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        modes->addWidget(button);
        return button;
    };
    RadioButton1 = option("RadioButton1", QStringLiteral("Conteúdo"),
                          QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 = option("RadioButton2", QStringLiteral("Iniciado por"),
                          QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = option("RadioButton3", QStringLiteral("Finalizado por"),
                          QStringLiteral("Considera o final do campo para executar a pesquisa"));
    // Conteúdo is the default match mode.
    RadioButton1->setChecked(true);
    modes->addStretch();
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    row->addWidget(Word_Search, 1);
    row->addWidget(B_Pesquisa);
    ui::bindHandler(B_Pesquisa, &QPushButton::clicked, this, [this] { Search(); });

    buildGridMenu(QStringLiteral("&Pesquisar"));
    ui::bindHandler(Pesquisar1, &QAction::triggered, this, [this] { Search(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* localizar = PopupMenu2->addAction(QStringLiteral("&Localizar\tEnter"));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });
    // Replays Enter on the search text, which lies in Panel1, so keyPressed searches.
    connect(localizar, &QAction::triggered, this, [this] { keyPressed(Word_Search, Qt::Key_Return); });

    connect(DBGrid1, &DataGrid::TitleClicked, this,
            [this](int column) { run(DBGrid1, [this, column] { TitleClick(column); }); });
}

db::Variant TF_PesquisaGlobal::Open() {
    // The caller has already written the statement; it is opened by showEvent and closed when Open
    // returns.
    OnReturn queryCloser{[this] { closeQuery(); }};
    if (exec() != QDialog::Accepted)
        return db::Variant::null();
    // m_results is replaced only on acceptance, so a cancel keeps the previous row's values.
    const db::Variant value = currentValue(ResultField - 1);
    QVector<db::Variant> row;
    for (int column = 0; column < int(m_query.fields().size()); ++column)
        row << currentValue(column);
    m_results = std::move(row);
    return value;
}

db::Variant TF_PesquisaGlobal::GetResults(int index) const {
    // index is 1-based, but the message shows it 0-based: GetResults(0) throws with "(-1)".
    if (index < 1 || index > m_results.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index - 1) + ")");
    return m_results[index - 1];
}

void TF_PesquisaGlobal::SetPatternAndOpen() {
    // Without WordSearch the parameter is left untouched and the query is only reopened.
    if (WordSearch) {
        const MatchMode mode = RadioButton2->isChecked()   ? MatchMode::IniciadoPor
                               : RadioButton3->isChecked() ? MatchMode::FinalizadoPor
                                                           : MatchMode::Conteudo;
        m_query.paramByName("WordSearch")
            .setAsString(wordSearchPattern(Word_Search->text(), mode).toStdString());
    }
    // Closed and reopened so the new parameter value takes effect.
    m_query.close();
    openQuery();
}

void TF_PesquisaGlobal::Search() {
    ui::HourglassCursor hourglass;
    SetPatternAndOpen();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    SearchDialog::showEvent(event);
    centreOnScreen();
    Pesquisar1->setEnabled(WordSearch);
    // The text is cleared on every show, so each opening starts with the pattern of empty text.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
    // The query is first opened here, not in Open, so the list fills once the dialog is shown.
    run(this, [this] { SetPatternAndOpen(); });
}

void TF_PesquisaGlobal::TitleClick(int column) {
    const std::vector<std::string> previous = m_query.sql();
    const std::vector<db::Param> parameters = m_query.params();
    // Copies the saved values back by name into the parameters of the replaced statement, so a
    // :WordSearch pattern set before the click is used again.
    const auto restoreParameters = [&] {
        for (const db::Param& kept : parameters) {
            if (db::Param* param = m_query.findParam(kept.name()))
                *param = kept;
        }
    };
    try {
        ui::HourglassCursor hourglass;
        const QString text = QString::fromStdString(m_query.text());
        // The query becomes a single line holding the whole statement rewritten to sort on the
        // clicked field.
        m_query.setSql({reorderedStatement(text, DBGrid1->FieldName(column)).toStdString()});
        restoreParameters();
        openQuery();
    } catch (const std::exception&) {
        ui::messageDlg(QStringLiteral("Erro no filtro!"), ui::MsgDlgType::Error, {ui::MsgDlgBtn::OK}, this);
        m_query.setSql(previous);
        restoreParameters();
        openQuery();
        ui::abortSilently();
    }
}

bool TF_PesquisaGlobal::keyPressed(QWidget* target, int key) {
    // The grid or any widget inside it counts.
    const bool inGrid = target == DBGrid1 || DBGrid1->isAncestorOf(target);
    switch (key) {
    case Qt::Key_Escape:
        // Escape cancels only from the grid; in the panel it is swallowed.
        if (inGrid)
            cancel();
        return true;
    case Qt::Key_F3:
        // F3 searches only from the grid and only when WordSearch is set.
        if (inGrid && WordSearch)
            run(Pesquisar1, [this] { Search(); });
        return true;
    default:
        break;
    }
    // Other keys accept from the grid and search from the panel, then move the focus to the grid;
    // from elsewhere they are swallowed.
    if (inGrid) {
        accept();
    } else if (target == Panel1 || Panel1->isAncestorOf(target)) {
        run(target, [this] {
            Search();
            DBGrid1->setFocus();
        });
    }
    return true;
}

} // namespace varno
