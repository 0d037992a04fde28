#pragma once

#include "platform/oracle/sql/translator.h"
#include "platform/oracle/value.h"

#include <vector>

namespace oracle {

// An open query on the server: rows are fetched one at a time, as the client asks for them.
class Cursor {
public:
    virtual ~Cursor() = default;

    virtual const std::vector<sql::ColumnInfo>& columns() const = 0;

    // Moves to the next row; false once the rows are exhausted.
    virtual bool fetch() = 0;
    // The current row's value of a column, typed by the column's type.
    virtual Value value(std::size_t column) const = 0;
};

} // namespace oracle
