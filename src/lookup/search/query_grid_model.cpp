/*
 * Presents a db::Query to a Qt grid as a table model that fetches rows lazily. Reload starts over
 * with a first batch, and FetchUpTo and fetchMore grow the row count as the query reads more rows.
 * TakeFetchedRows keeps one tick entry per known row. Value moves the query's cursor to the row
 * before reading, so reading a cell changes the query's position.
 */
#include "lookup/search/query_grid_model.h"

#include "platform/db/query.h"
#include "platform/ui/handler_dispatch.h"

#include <QString>

namespace varno {

namespace {

// Rows fetched at a time when the grid scrolls past the rows it has.
constexpr int kFetchBatch = 256;

// An empty or null value shows as a blank cell instead of text.
QVariant displayValue(const db::Variant& value) {
    if (value.isEmptyOrNull())
        return {};
    return QString::fromStdString(value.toString());
}

} // namespace

bool isOpen(const db::Query& query) {
    return !query.fields().empty();
}

QueryGridModel::QueryGridModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), m_query(query) {}

void QueryGridModel::Reload() {
    // A first page of rows, so that the grid opens filled; the rest comes as it scrolls.
    if (!m_query.allFetched())
        m_query.moveTo(std::size_t(kFetchBatch - 1));
    beginResetModel();
    m_columns = isOpen(m_query) ? int(m_query.fields().size()) : 0;
    m_rows = 0;
    m_ticks.clear();
    m_currentRow = -1;
    TakeFetchedRows();
    endResetModel();
}

// Only rows beyond the existing tick entries are added, so ticks the user set on earlier rows
// survive when more rows arrive. A new row starts ticked when its tick field reads "1". Callers
// run this inside a model reset or row insertion.
void QueryGridModel::TakeFetchedRows() {
    const int fetched = isOpen(m_query) ? int(m_query.fetchedCount()) : 0;
    for (int row = int(m_ticks.size()); row < fetched; ++row) {
        m_ticks.push_back(m_tickColumn >= 0 && m_tickColumn < m_columns &&
                          Value(row, m_tickColumn).toString() == "1");
    }
    m_rows = fetched;
}

QString QueryGridModel::FieldName(int column) const {
    if (column < 0 || column >= m_columns)
        return {};
    return QString::fromStdString(m_query.fields().at(std::size_t(column)).fieldName());
}

const db::Variant& QueryGridModel::Value(int row, int column) const {
    m_query.moveTo(std::size_t(row));
    return m_query.fields().at(std::size_t(column)).value();
}

// A request at or below the current count returns without touching the query. For example, with
// 256 rows and a request for 512, the query moves to row 511. If it then holds only 400 rows, rows
// 256 to 399 are inserted.
int QueryGridModel::FetchUpTo(int rows) {
    if (rows <= m_rows || !isOpen(m_query))
        return m_rows;
    m_query.moveTo(std::size_t(rows - 1));
    const int before = m_rows;
    const int after = int(m_query.fetchedCount());
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        TakeFetchedRows();
        endInsertRows();
    }
    return m_rows;
}

// Both the old and the new row header are refreshed so the indicator moves. A row outside the
// known rows is stored but not signalled.
void QueryGridModel::SetCurrentRow(int row) {
    const int previous = m_currentRow;
    m_currentRow = row;
    if (previous >= 0 && previous < m_rows)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < m_rows)
        emit headerDataChanged(Qt::Vertical, row, row);
}

void QueryGridModel::SetTickColumn(int column) {
    m_tickColumn = column;
    Reload();
}

bool QueryGridModel::Ticked(int row) const {
    return row >= 0 && row < int(m_ticks.size()) && m_ticks[row];
}

// No signal is sent when the row is out of range or the state is unchanged.
void QueryGridModel::SetTicked(int row, bool ticked) {
    if (row < 0 || row >= int(m_ticks.size()) || bool(m_ticks[row]) == ticked)
        return;
    m_ticks[row] = ticked;
    const QModelIndex cell = index(row, m_tickColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

int QueryGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int QueryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant QueryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    // The tick column shows only its check box, never the field's text.
    const bool tick = index.column() == m_tickColumn;
    switch (role) {
    case Qt::DisplayRole:
        return tick ? QVariant() : displayValue(Value(index.row(), index.column()));
    case Qt::CheckStateRole:
        return tick ? QVariant(Ticked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole:
        if (RowColour) {
            const QColor colour = RowColour(index.row());
            if (colour.isValid())
                return colour;
        }
        return {};
    default:
        return {};
    }
}

bool QueryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != m_tickColumn || role != Qt::CheckStateRole)
        return false;
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags QueryGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == m_tickColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section == m_currentRow ? QStringLiteral("\u25B6") : QString();
    // The tick column has no caption.
    return section == m_tickColumn ? QString() : FieldName(section);
}

// More can be fetched until the query reports that every row has been read.
bool QueryGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_query.allFetched();
}

void QueryGridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // The grid asks from inside Qt's event handling: a server failure goes to the error window.
    ui::HandlerDispatch::run(this, [this] { FetchUpTo(m_rows + kFetchBatch); });
}

} // namespace varno
