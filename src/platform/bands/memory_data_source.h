#pragma once

#include "platform/bands/data_source.h"

#include <QStringList>

#include <vector>

namespace bands {

// Rows held in memory: named columns, one list of values per row. Field names compare without regard
// to letter case, as the database layer's do.
class MemoryDataSource : public DataSource {
public:
    explicit MemoryDataSource(QStringList columns);

    void addRow(QVariantList values);

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    void close() override;

    bool isOpen() const { return m_open; }
    int closeCount() const { return m_closeCount; }

private:
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    std::size_t m_current = 0;
    bool m_open = false;
    int m_closeCount = 0;
};

} // namespace bands
