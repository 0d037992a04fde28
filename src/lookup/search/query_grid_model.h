#pragma once

#include "platform/db/variant.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

namespace db {
class Query;
}

namespace varno {

// Whether a query is open. The engine's active() turns false as soon as the last row has been read,
// while the rows stay readable, so an open query is told by its fields.
bool isOpen(const db::Query& query);

// The rows of a query as a read-only grid sees them: one grid column per field, titled with the field
// name. Rows come from the server only as the grid asks for them (scrolling down fetches the next
// batch), so a long list opens at once. A tick column, when set, shows a field as a check box whose
// state lives only in this model: ticking never writes to the database.
class QueryGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit QueryGridModel(db::Query& query, QObject* parent = nullptr);

    // To be called after the query was opened or closed: the grid starts over with a first batch of rows.
    void Reload();

    // The name of the field in a column; empty outside the columns.
    QString FieldName(int column) const;
    // The value of a field in a row; the row must be one the grid has (below rowCount()).
    const db::Variant& Value(int row, int column) const;
    // Makes sure the query holds at least `rows` rows, or all of them; returns rowCount() afterwards.
    int FetchUpTo(int rows);

    // The row the grid marks with its row indicator.
    void SetCurrentRow(int row);
    int CurrentRow() const { return m_currentRow; }

    // The tick column (-1 for none). Ticks start from the field's value ("1" ticked) at each Reload.
    void SetTickColumn(int column);
    int TickColumn() const { return m_tickColumn; }
    bool Ticked(int row) const;
    void SetTicked(int row, bool ticked);

    // The text colour of a row that is not selected; none for the grid's default.
    std::function<QColor(int row)> RowColour;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void TakeFetchedRows();

    db::Query& m_query;
    int m_rows = 0;
    int m_columns = 0;
    int m_currentRow = -1;
    int m_tickColumn = -1;
    std::vector<char> m_ticks;
};

} // namespace varno
