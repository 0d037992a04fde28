#pragma once

#include <QStringList>

namespace bands {

// Gives each data field a report reads a slot in the row buffer, once per run; names compare without
// regard to letter case.
class FieldBinder {
public:
    int bind(const QString& field) {
        const qsizetype known = m_fields.indexOf(field, Qt::CaseInsensitive);
        if (known >= 0)
            return int(known);
        m_fields.append(field);
        return int(m_fields.size() - 1);
    }
    const QStringList& fields() const { return m_fields; }

private:
    QStringList m_fields;
};

} // namespace bands
