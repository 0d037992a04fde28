/*
 * Keeps rows in memory and walks them with a cursor. first opens the source and rewinds it, next
 * moves on to at most one past the last row, and eof is true while the source is closed or past
 * its end. close only marks the source closed and counts the calls.
 */
#include "platform/bands/memory_data_source.h"

#include "platform/bands/report_error.h"

namespace bands {

MemoryDataSource::MemoryDataSource(QStringList columns) : m_columns(std::move(columns)) {}

void MemoryDataSource::addRow(QVariantList values) {
    // Each row must have exactly one value per column; a mismatch throws ReportError and the row
    // is not added.
    if (values.size() != m_columns.size())
        throw ReportError(
            QStringLiteral("Linha com %1 valores para %2 colunas").arg(values.size()).arg(m_columns.size()));
    m_rows.push_back(std::move(values));
}

void MemoryDataSource::first() {
    m_open = true;
    m_current = 0;
}

void MemoryDataSource::next() {
    if (m_current < m_rows.size())
        ++m_current;
}

bool MemoryDataSource::eof() const {
    return !m_open || m_current >= m_rows.size();
}

QVariant MemoryDataSource::value(const QString& field) const {
    const qsizetype column = m_columns.indexOf(field, Qt::CaseInsensitive);
    // An unknown field throws even at end of data, because this check comes before the eof test.
    if (column < 0)
        throw ReportError(QStringLiteral("Campo não encontrado: %1").arg(field));
    if (eof())
        return QVariant();
    return m_rows[m_current][column];
}

void MemoryDataSource::close() {
    m_open = false;
    ++m_closeCount;
}

} // namespace bands
