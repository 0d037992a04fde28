#pragma once

#include "platform/bands/data_source.h"
#include "platform/db/query.h"

#include <QHash>

namespace varno {

// The report's data pipeline over a query: the report walks the query's rows and reads its
// fields by name; the query is opened when the report starts and closed when it is done.
class TQueryPipeline : public bands::DataSource {
public:
    TQueryPipeline(db::Query& query, QString userName);

    const QString& userName() const { return m_userName; }
    // Rows walked since the pipeline was last opened.
    qint64 rowsRead() const { return m_rowsRead; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    void close() override;

private:
    const db::Field& field(const QString& name) const;

    db::Query& m_query;
    QString m_userName;
    mutable QHash<QString, int> m_fieldIndex; // name as asked for to column, for the open query
    qint64 m_rowsRead = 0;
};

} // namespace varno
