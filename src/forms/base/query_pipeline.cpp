/*
 * Adapts a database query to the band engine's data source. first opens or rewinds the query, next
 * advances and counts rows, and value converts a named field of the current row into a QVariant.
 * Field positions are found by a case-insensitive name search once per requested name and are
 * cached until the query is reopened.
 */
#include "forms/base/query_pipeline.h"

#include "platform/bands/report_error.h"
#include "platform/ui/day_count.h"

#include <cmath>

namespace varno {

namespace {

QVariant qtValue(const db::Field& field) {
    const db::Variant& value = field.value();
    // Empty and null values both become an invalid QVariant.
    if (value.isEmptyOrNull())
        return {};
    switch (value.type()) {
    case db::VarType::Date: {
        // A whole day count is a calendar date: no local time to work out (which costs a time-zone
        // look-up per value).
        const double days = value.toDate();
        // For example, 45000.0 takes the quick path of kDayCountZero plus 45000 days, while
        // 45000.5 goes through dateTimeOfDayCount.
        if (days == std::floor(days))
            return ui::kDayCountZero.addDays(qint64(days));
        const QDateTime dateTime = ui::dateTimeOfDayCount(days);
        // A fractional count that lands exactly on midnight still yields a plain date.
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date();
        return dateTime;
    }
    case db::VarType::String:
    case db::VarType::UString:
    case db::VarType::OleStr:
        return QString::fromStdString(value.toString());
    case db::VarType::Blob: {
        const auto& bytes = value.toBlob();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    default:
        // Every type not listed above is returned as a double.
        return value.toDouble();
    }
}

} // namespace

TQueryPipeline::TQueryPipeline(db::Query& query, QString userName)
    : m_query(query), m_userName(std::move(userName)) {}

void TQueryPipeline::first() {
    // The row count restarts whether the query is reopened or rewound.
    m_rowsRead = 0;
    if (!m_query.active()) {
        // The cache is cleared only on reopen, because positions cached for an earlier open may
        // not match the new field list.
        m_fieldIndex.clear();
        m_query.open();
    } else {
        m_query.first();
    }
}

void TQueryPipeline::next() {
    m_query.next();
    ++m_rowsRead;
}

bool TQueryPipeline::eof() const {
    return !m_query.active() || m_query.eof();
}

const db::Field& TQueryPipeline::field(const QString& name) const {
    // Looked up by the name as the report spells it, so that a row's values cost no case folding.
    auto found = m_fieldIndex.constFind(name);
    if (found == m_fieldIndex.constEnd()) {
        const QString key = name.toUpper();
        const auto& fields = m_query.fields();
        int index = -1;
        // There is no break, so when two fields match case-insensitively the last one wins.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (QString::fromStdString(fields[i].fieldName()).toUpper() == key)
                index = int(i);
        if (index < 0)
            throw bands::ReportError(QStringLiteral("Campo %1 não encontrado em %2").arg(name, m_userName));
        // Cached under the name as asked, so "Nome" and "NOME" become separate entries pointing at
        // the same column.
        found = m_fieldIndex.insert(name, index);
    }
    return m_query.fields()[std::size_t(*found)];
}

QVariant TQueryPipeline::value(const QString& name) const {
    return qtValue(field(name));
}

void TQueryPipeline::close() {
    m_query.close();
}

} // namespace varno
