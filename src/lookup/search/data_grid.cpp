/*
 * Sets up a read-only QTableView over a QueryGridModel built on the given query, with single
 * whole-row selection and bold clickable titles whose clicks are re-emitted as TitleClicked. Every
 * change of the view's current row is pushed into the model. Reload and SetHiddenFields apply the
 * hidden-field list column by column, since reloading can change the model's columns.
 */
#include "lookup/search/data_grid.h"

#include <QHeaderView>

namespace varno {

DataGrid::DataGrid(db::Query& query, QWidget* parent) : QTableView(parent), m_model(query) {
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);
    setAlternatingRowColors(false);

    QHeaderView* titles = horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setMouseTracking(true); // hot-tracked titles
    // Signal-to-signal connection: the clicked section index is forwarded unchanged as the grid
    // column.
    connect(titles, &QHeaderView::sectionClicked, this, &DataGrid::TitleClicked);

    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height, four pixels above the font's line height.
    indicator->setDefaultSectionSize(fontMetrics().height() + 4);
    indicator->setMinimumWidth(12);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setSectionsClickable(false);

    // Keeps the model's current row in step with the view; an invalid index, as after a reset,
    // sends -1.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                m_model.SetCurrentRow(current.isValid() ? current.row() : -1);
            });
}

void DataGrid::Reload() {
    m_model.Reload();
    for (int column = 0; column < m_model.columnCount(); ++column)
        setColumnHidden(column, m_hiddenFields.contains(FieldName(column).toUpper()));
    resizeColumnsToContents();
    // With no rows there is no index to make current, so the current row is left alone.
    if (m_model.rowCount() > 0)
        SetCurrentRow(0);
}

void DataGrid::SetHiddenFields(const QStringList& names) {
    m_hiddenFields = names;
    for (int column = 0; column < m_model.columnCount(); ++column)
        setColumnHidden(column, m_hiddenFields.contains(FieldName(column).toUpper()));
}

int DataGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::SetCurrentRow(int row) {
    int column = 0;
    // Starts at the first visible column so the current cell never sits in a hidden one; with
    // every column hidden the index is past the end and invalid.
    while (column < m_model.columnCount() && isColumnHidden(column))
        ++column;
    setCurrentIndex(m_model.index(row, column));
}

QString DataGrid::FieldName(int column) const {
    return m_model.FieldName(column);
}

} // namespace varno
