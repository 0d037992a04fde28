#include "platform/bands/memory_data_source.h"

#include "platform/bands/report_error.h"

namespace bands {

MemoryDataSource::MemoryDataSource(QStringList columns) : columns_(std::move(columns)) {}

void MemoryDataSource::addRow(QVariantList values) {
    if (values.size() != columns_.size())
        throw ReportError(
            QStringLiteral("Linha com %1 valores para %2 colunas").arg(values.size()).arg(columns_.size()));
    rows_.push_back(std::move(values));
}

void MemoryDataSource::first() {
    open_ = true;
    current_ = 0;
}

void MemoryDataSource::next() {
    if (current_ < rows_.size())
        ++current_;
}

bool MemoryDataSource::eof() const {
    return !open_ || current_ >= rows_.size();
}

QVariant MemoryDataSource::value(const QString& field) const {
    const qsizetype column = columns_.indexOf(field, Qt::CaseInsensitive);
    if (column < 0)
        throw ReportError(QStringLiteral("Campo não encontrado: %1").arg(field));
    if (eof())
        return QVariant();
    return rows_[current_][column];
}

void MemoryDataSource::close() {
    open_ = false;
    ++closeCount_;
}

} // namespace bands
