#pragma once
// Internal to the server stand-in (varno_oracle).
//
// Rows put in a query's order in bounded memory: rows read in any order are ordered a chunk at a time
// into runs (in a temporary file, unless the run is an arm's only one and small), and the runs of
// every arm are merged into one sequence.

#include "platform/oracle/packed_rows.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace oracle {

// How rows of packed values are ordered: each row has `values` values, the order's keys at positions
// `firstKey` onwards.
struct RowOrder {
    std::size_t values = 0;
    std::size_t firstKey = 0;
    std::vector<sql::MergeKey> keys;

    // A row's keys, read out of the batch once for the many comparisons of a sort or a merge.
    void readKeys(const RowBatch& batch, std::size_t row, StoredValue* rowKeys) const;
    // The order of two rows by their keys as readKeys gives them: negative, zero or positive.
    int compare(const StoredValue* x, const StoredValue* y) const;
};

// Rows of one arm in the order, in a batch held in memory or in batches in a file.
struct OrderedRun {
    std::unique_ptr<RowFile> file; // null when all the rows are in `merging`
    RowBatch merging;              // the batch being merged
    std::size_t next = 0;          // its current row
    std::vector<StoredValue> keys; // the current row's keys
};

// Takes an arm's rows as they come and hands them back as ordered runs.
class RunBuilder {
public:
    // A run kept in memory until it is merged holds at most this many bytes; larger runs go to files.
    static constexpr std::size_t kLargestRunInMemory = std::size_t(1) << 20;

    // Chunks of chunkBytes bytes of packed rows.
    RunBuilder(const RowOrder& order, std::size_t chunkBytes);

    // Appends the statement's current row (the given result columns, in that order) or a row of values.
    void append(sqlite3_stmt* statement, const std::vector<std::size_t>& columns);
    void append(const std::vector<StoredValue>& row);
    // The arm's runs, in the order their rows were read.
    std::vector<OrderedRun> finish();

private:
    // Orders the chunk into a run once it has reached its size.
    void closeFullChunk();
    OrderedRun orderedRun(bool toFile) const;

    const RowOrder& m_order;
    const std::size_t m_chunkBytes;
    RowBatch m_chunk;
    std::vector<OrderedRun> m_runs;
};

// The rows of every run in the order; rows the keys cannot tell apart come in the order of their runs
// and, within a run, in the order they were appended.
class RunMerge {
public:
    RunMerge(const RowOrder& order, std::vector<OrderedRun> runs);

    bool next();
    // A value of the current row.
    StoredValue value(std::size_t position) const;

private:
    bool later(std::size_t a, std::size_t b) const;
    // Moves a run to its next row, reading the next batch from its file when needed; false at its end.
    bool advance(OrderedRun& run);
    void push(std::size_t run);

    const RowOrder& m_order;
    std::vector<OrderedRun> m_runs;
    std::vector<std::size_t> m_heap; // runs with a row waiting, the first in the order on top
    std::optional<std::size_t> m_current;
};

} // namespace oracle
