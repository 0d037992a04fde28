#pragma once

#include "lookup/search/query_grid_model.h"

#include <QTableView>

namespace varno {

// A read-only data grid over a query: bold column titles that can be clicked, a row indicator, resizable
// columns, column and row lines, whole-row selection and the Tab key moving between cells.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    DataGrid(db::Query& query, QWidget* parent = nullptr);

    QueryGridModel& Model() { return m_model; }

    // Shows the query's rows afresh (after it was opened or closed), the first row current.
    void Reload();
    // Fields (names in capitals) whose columns stay hidden, whatever the query shows.
    void SetHiddenFields(const QStringList& names);
    // The current row, -1 when the grid is empty.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // The name of the field shown in a grid column.
    QString FieldName(int column) const;

signals:
    // A column title was clicked: the grid column.
    void TitleClicked(int column);

private:
    QueryGridModel m_model;
    QStringList m_hiddenFields;
};

} // namespace varno
