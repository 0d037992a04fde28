#pragma once

#include <QString>
#include <QVariant>

namespace bands {

// The rows a report walks through. The report calls first() once per run (which opens the source
// again when an earlier run closed it), reads fields by name while eof() is false, moves with next(),
// and calls close() when the run ends.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value of `field`; an unknown field is an error (ReportError).
    virtual QVariant value(const QString& field) const = 0;
    virtual void close() = 0;
};

} // namespace bands
