#pragma once

#include <QStringList>

namespace bands {

// Gives each data field a report reads a slot in the row buffer, once per run; names compare without
// regard to letter case.
class FieldBinder {
public:
    int bind(const QString& field) {
        const qsizetype known = fields_.indexOf(field, Qt::CaseInsensitive);
        if (known >= 0)
            return int(known);
        fields_.append(field);
        return int(fields_.size() - 1);
    }
    const QStringList& fields() const { return fields_; }

private:
    QStringList fields_;
};

} // namespace bands
