#pragma once

#include <QString>

#include <stdexcept>

namespace bands {

// A failure of the report engine: a layout that names something missing, an output that cannot be written.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace bands
