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

    bool isOpen() const { return open_; }
    int closeCount() const { return closeCount_; }

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
    std::size_t current_ = 0;
    bool open_ = false;
    int closeCount_ = 0;
};

} // namespace bands
