/*
 * Packs row values into one byte buffer and reads them back. Each value is a kind byte followed by
 * an 8-byte number, or by a 4-byte length and that many bytes. A parallel vector of start offsets
 * lets any value be found by its index. RowFile stores each batch in an unnamed temporary file as
 * a header (byte count, row count) followed by the bytes, and read rebuilds the offsets by walking
 * the packed values. compareKey orders two values, placing NULLs and applying the key's direction.
 */
#include "platform/oracle/packed_rows.h"

#include "platform/oracle/error.h"

#include <cstring>
#include <utility>

namespace oracle {

namespace {

// SQLite's order of two values that are not NULL: numbers, then texts (byte by byte), then blobs.
int compareValues(const StoredValue& a, const StoredValue& b) {
    using Kind = StoredValue::Kind;
    auto rank = [](Kind kind) {
        // Integers and reals share rank 0, so they compare as numbers across the two kinds.
        return kind == Kind::Integer || kind == Kind::Real ? 0 : kind == Kind::Text ? 1 : 2;
    };
    if (rank(a.kind) != rank(b.kind))
        return rank(a.kind) < rank(b.kind) ? -1 : 1;
    if (rank(a.kind) == 0) {
        // Two integers compare exactly. If a real is involved, the integer is converted to double;
        // for example, 3 against 2.5 gives 1.
        if (a.kind == Kind::Integer && b.kind == Kind::Integer)
            return a.integer < b.integer ? -1 : a.integer > b.integer;
        const double x = a.kind == Kind::Integer ? double(a.integer) : a.real;
        const double y = b.kind == Kind::Integer ? double(b.integer) : b.real;
        return x < y ? -1 : x > y;
    }
    // The byte comparison's result is clamped to -1, 0 or 1.
    const int order = a.bytes.compare(b.bytes);
    return order < 0 ? -1 : order > 0;
}

[[noreturn]] void temporaryFileFailed() {
    throw Error(codes::TemporarySpace, "unable to extend temp segment (a temporary file for an open query)");
}

} // namespace

int compareKey(const StoredValue& x, const StoredValue& y, const sql::MergeKey& key) {
    int order;
    if (x.kind == StoredValue::Kind::Integer && y.kind == StoredValue::Kind::Integer) { // the usual case
        order = x.integer < y.integer ? -1 : x.integer > y.integer;
    } else {
        const bool nullX = x.kind == StoredValue::Kind::Null, nullY = y.kind == StoredValue::Kind::Null;
        // NULLs are settled before the direction is applied. Two NULLs are equal, and a lone NULL
        // comes first when nullsFirst is set and last otherwise, whether the key is ascending or
        // descending.
        if (nullX || nullY)
            return nullX == nullY ? 0 : (nullX == key.nullsFirst ? -1 : 1);
        order = compareValues(x, y);
    }
    // Descending flips the sign of an order between two non-NULL values.
    return key.descending ? -order : order;
}

// Clearing keeps the vectors' capacity, so a batch that is filled again does not reallocate.
void RowBatch::clear() {
    m_bytes.clear();
    m_starts.clear();
    m_rows = 0;
}

void RowBatch::reserve(std::size_t bytes, std::size_t values) {
    m_bytes.reserve(bytes);
    m_starts.reserve(values);
}

void RowBatch::shrinkToFit() {
    m_bytes.shrink_to_fit();
    m_starts.shrink_to_fit();
}

void RowBatch::append(sqlite3_stmt* statement, const std::vector<std::size_t>& columns) {
    for (std::size_t column : columns)
        add(storedValue(statement, column));
    // Only rows are counted; how many values a row has is not stored, so callers pass it to
    // appendRow, at and assign.
    ++m_rows;
}

void RowBatch::append(const std::vector<StoredValue>& row) {
    for (const StoredValue& value : row)
        add(value);
    ++m_rows;
}

void RowBatch::appendRow(const RowBatch& from, std::size_t row, std::size_t values) {
    // The row's values are first to first + values - 1 of the source. Its bytes end where the next
    // row begins, or at the end of the buffer for the last row.
    const std::size_t first = row * values;
    const std::size_t begin = from.m_starts[first];
    const std::size_t end =
        first + values < from.m_starts.size() ? from.m_starts[first + values] : from.m_bytes.size();
    const std::size_t base = m_bytes.size();
    // Offsets are moved from the source buffer to this one. For example, a value at 130 in a row
    // that begins at 120, appended where this buffer holds 40 bytes, starts at 50.
    for (std::size_t value = first; value < first + values; ++value)
        m_starts.push_back(std::uint32_t(base + from.m_starts[value] - begin));
    m_bytes.insert(m_bytes.end(), from.m_bytes.begin() + std::ptrdiff_t(begin),
                   from.m_bytes.begin() + std::ptrdiff_t(end));
    ++m_rows;
}

void RowBatch::assign(std::vector<char> bytes, std::size_t values, std::size_t rows) {
    m_bytes = std::move(bytes);
    m_starts.clear();
    // Walks the packed values from offset 0, taking each value's size from its kind byte, until
    // `values` offsets are found.
    for (std::size_t offset = 0; m_starts.size() < values; offset += packedSize(offset))
        m_starts.push_back(std::uint32_t(offset));
    m_rows = rows;
}

void RowBatch::add(const StoredValue& value) {
    m_starts.push_back(std::uint32_t(m_bytes.size()));
    // The kind byte comes first, so that packedSize and at know how many bytes follow it.
    m_bytes.push_back(char(value.kind));
    switch (value.kind) {
    case StoredValue::Kind::Null:
        break;
    case StoredValue::Kind::Integer:
        put(value.integer);
        break;
    case StoredValue::Kind::Real:
        put(value.real);
        break;
    case StoredValue::Kind::Text:
    case StoredValue::Kind::Blob:
        // Text and blob put a 4-byte length before their bytes.
        put(std::uint32_t(value.bytes.size()));
        m_bytes.insert(m_bytes.end(), value.bytes.begin(), value.bytes.end());
        break;
    }
}

template <typename T> void RowBatch::put(T value) {
    const auto* bytes = reinterpret_cast<const char*>(&value);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof value);
}

// The bytes of the packed value that begins at an offset.
std::size_t RowBatch::packedSize(std::size_t offset) const {
    switch (StoredValue::Kind(m_bytes[offset])) {
    case StoredValue::Kind::Null:
        return 1;
    case StoredValue::Kind::Integer:
    case StoredValue::Kind::Real:
        return 1 + 8;
    case StoredValue::Kind::Text:
    case StoredValue::Kind::Blob:
        break;
    }
    // A text or blob is the kind byte, a 4-byte length and that many bytes; for example, a 5-byte
    // text takes 10 bytes.
    std::uint32_t length = 0;
    std::memcpy(&length, m_bytes.data() + offset + 1, sizeof length);
    return 1 + sizeof length + length;
}

// tmpfile opens an unnamed file that is removed when it is closed. If it cannot be opened, the
// temporary-space error is raised.
RowFile::RowFile() : m_file(std::tmpfile()) {
    if (!m_file)
        temporaryFileFailed();
}

RowFile::~RowFile() {
    std::fclose(m_file);
}

void RowFile::write(const RowBatch& batch) {
    const std::vector<char>& bytes = batch.bytes();
    // Each batch is preceded by its byte count and row count as two 64-bit words, so read knows
    // how much to take.
    const std::uint64_t header[2] = {bytes.size(), batch.size()};
    if (std::fwrite(header, sizeof header, 1, m_file) != 1 ||
        std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        temporaryFileFailed();
}

void RowFile::rewind() {
    // Flushes the written batches before going back to the start, so the reads see all of them.
    if (std::fflush(m_file) != 0)
        temporaryFileFailed();
    std::rewind(m_file);
}

bool RowFile::read(RowBatch& batch, std::size_t values) {
    std::uint64_t header[2] = {0, 0};
    // Finding no full header left marks the end after the last batch. A short body after a header
    // is a failure instead.
    if (std::fread(header, sizeof header, 1, m_file) != 1)
        return false;
    std::vector<char> bytes(header[0]);
    if (std::fread(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        temporaryFileFailed();
    // The file does not record how many values a row has, so the caller's count times the rows
    // gives the number of offsets to rebuild.
    batch.assign(std::move(bytes), values * header[1], header[1]);
    return true;
}

} // namespace oracle
