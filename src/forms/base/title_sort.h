#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// The query behind a data grid, as title-click sorting sees it: its statement lines and reopening.
class SortableQuery {
public:
    virtual ~SortableQuery() = default;
    virtual QStringList Lines() const = 0;
    // Replacing the statement closes the query.
    virtual void SetLines(const QStringList& lines) = 0;
    virtual void Open() = 0;
};

// A grid column whose title was clicked: the field it shows and the grid's query.
struct GridColumn {
    QString FieldName;
    SortableQuery* Query = nullptr;
};

// The statement sorted by `fieldName`: the lines from the last "/* Clausula ORDER BY */" on are
// replaced (without that marker, the marker "/* Clausula WHERE */" is added first), then the marker
// and "ORDER BY" with the field name in double quotes (inner double quotes doubled) are appended.
QStringList sortedStatement(QStringList lines, const QString& fieldName);

} // namespace forms
