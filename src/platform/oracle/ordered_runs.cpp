/*
 * Puts rows in order in bounded memory. RunBuilder gathers appended rows into a chunk, and each
 * time the chunk reaches its byte size it is stable-sorted by the RowOrder keys into a run, which
 * is written to a temporary file in batches of kRowsPerBatch rows; finish closes the last chunk.
 * RunMerge keeps a heap of run indexes ordered by each run's current keys, and next pops the first
 * of them. The popped run is advanced only on the following call, so value reads the row that was
 * just popped. Runs are read back one batch at a time, so memory holds one batch per run.
 */
#include "platform/oracle/ordered_runs.h"

#include <algorithm>
#include <cstdint>

namespace oracle {

namespace {

constexpr std::size_t kRowsPerBatch = 512; // rows of a run written to and read back from its file at once

} // namespace

// The keys sit at positions firstKey onwards in each row, at row * values + firstKey + k. For
// example, with 5 values and firstKey 3, row 2's first key is at 13.
void RowOrder::readKeys(const RowBatch& batch, std::size_t row, StoredValue* rowKeys) const {
    for (std::size_t k = 0; k < keys.size(); ++k)
        rowKeys[k] = batch.at(row * values + firstKey + k);
}

// Compares key by key and stops at the first difference, so later keys only break ties.
int RowOrder::compare(const StoredValue* x, const StoredValue* y) const {
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (const int order = compareKey(x[k], y[k], keys[k]); order != 0)
            return order;
    return 0;
}

RunBuilder::RunBuilder(const RowOrder& order, std::size_t chunkBytes)
    : m_order(order), m_chunkBytes(chunkBytes) {
    // The chunk is filled to its size again and again: room for a last row past it, so that it never
    // has to move to twice its size.
    m_chunk.reserve(chunkBytes + (std::size_t(64) << 10), chunkBytes / 8);
}

void RunBuilder::append(sqlite3_stmt* statement, const std::vector<std::size_t>& columns) {
    m_chunk.append(statement, columns);
    closeFullChunk();
}

void RunBuilder::append(const std::vector<StoredValue>& row) {
    m_chunk.append(row);
    closeFullChunk();
}

void RunBuilder::closeFullChunk() {
    if (m_chunk.bytes().size() >= m_chunkBytes) {
        // A full chunk always goes to a file, since more rows may follow it.
        m_runs.push_back(orderedRun(true));
        m_chunk.clear();
    }
}

std::vector<OrderedRun> RunBuilder::finish() {
    // The last chunk stays in memory only when it is the arm's only run and holds at most
    // kLargestRunInMemory bytes. A second run, or a single 2 MiB chunk, goes to a file.
    if (!m_chunk.empty())
        m_runs.push_back(orderedRun(!m_runs.empty() || m_chunk.bytes().size() > kLargestRunInMemory));
    m_chunk.clear();
    return std::move(m_runs);
}

OrderedRun RunBuilder::orderedRun(bool toFile) const {
    const std::size_t keyCount = m_order.keys.size();
    // Each row's keys are unpacked once, so the sort's many comparisons never decode the packed
    // batch.
    std::vector<StoredValue> keys(m_chunk.size() * keyCount);
    for (std::size_t row = 0; row < m_chunk.size(); ++row)
        m_order.readKeys(m_chunk, row, &keys[row * keyCount]);
    std::vector<std::uint32_t> order(m_chunk.size());
    for (std::uint32_t row = 0; row < order.size(); ++row)
        order[row] = row;
    // The stable sort keeps rows with equal keys in the order they were appended, which the
    // merge's tie rule needs.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return m_order.compare(&keys[a * keyCount], &keys[b * keyCount]) < 0;
    });
    OrderedRun run;
    if (toFile)
        run.file = std::make_unique<RowFile>();
    RowBatch& batch = run.merging;
    for (std::uint32_t row : order) {
        batch.appendRow(m_chunk, row, m_order.values);
        // A run going to a file writes out every kRowsPerBatch rows, so it holds only one batch at
        // a time. An in-memory run keeps all its rows in merging.
        if (run.file && batch.size() == kRowsPerBatch) {
            run.file->write(batch);
            batch.clear();
        }
    }
    if (run.file) {
        if (!batch.empty())
            run.file->write(batch);
        // After the last write merging is left empty, so the merge's first advance reads the first
        // batch from the file.
        batch.clear();
        run.file->rewind();
    }
    // Gives back the room of the sorted copy; for a file run this frees it entirely.
    batch.shrinkToFit();
    return run;
}

RunMerge::RunMerge(const RowOrder& order, std::vector<OrderedRun> runs)
    : m_order(order), m_runs(std::move(runs)) {
    for (std::size_t run = 0; run < m_runs.size(); ++run) {
        OrderedRun& each = m_runs[run];
        each.keys.resize(m_order.keys.size());
        // size_t(-1) plus one wraps to 0. The first advance therefore lands on row 0 of an
        // in-memory batch, or finds the empty batch and reads the first one from the file.
        each.next = std::size_t(-1); // before its first row
        if (advance(each))
            push(run);
    }
}

bool RunMerge::next() {
    // The run popped by the previous call is advanced only now, so value could read its row until
    // this call.
    if (m_current) {
        if (advance(m_runs[*m_current]))
            push(*m_current);
        m_current.reset();
    }
    if (m_heap.empty())
        return false;
    // With later as the comparison, the top of the heap is the run whose row comes first; pop_heap
    // moves it to the back.
    std::pop_heap(m_heap.begin(), m_heap.end(), [this](std::size_t a, std::size_t b) { return later(a, b); });
    m_current = m_heap.back();
    m_heap.pop_back();
    return true;
}

bool RunMerge::advance(OrderedRun& run) {
    // Past the batch's last row, a file run reads its next batch and starts again at row 0. An
    // in-memory run, or a file with no batches left, ends here, and its batch is cleared to free
    // it.
    if (++run.next >= run.merging.size()) {
        run.next = 0;
        if (!run.file || !run.file->read(run.merging, m_order.values)) {
            run.merging.clear();
            return false;
        }
    }
    m_order.readKeys(run.merging, run.next, run.keys.data());
    return true;
}

StoredValue RunMerge::value(std::size_t position) const {
    const OrderedRun& run = m_runs[*m_current];
    return run.merging.at(run.next * m_order.values + position);
}

// Whether run a's row comes after run b's: by the keys, ties to the earlier run.
bool RunMerge::later(std::size_t a, std::size_t b) const {
    const int order = m_order.compare(m_runs[a].keys.data(), m_runs[b].keys.data());
    // Equal keys go to the lower run index, so equal rows come out in the order of their runs.
    return order != 0 ? order > 0 : a > b;
}

void RunMerge::push(std::size_t run) {
    m_heap.push_back(run);
    std::push_heap(m_heap.begin(), m_heap.end(),
                   [this](std::size_t a, std::size_t b) { return later(a, b); });
}

} // namespace oracle
