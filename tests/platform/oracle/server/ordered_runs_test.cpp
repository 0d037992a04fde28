// An arm's rows are ordered chunk by chunk into runs, the larger in files, and the runs of every arm
// merged: the rows must come out as one stable sort of all of them would give them.
#include "platform/oracle/ordered_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using oracle::StoredValue;
using Kind = StoredValue::Kind;

// A row of the test: two keys (a number or NULL, going up with NULLs last; a text, going down) and
// the row's place among all rows, which tells whether rows with the same keys kept their order.
struct Row {
    int arm;
    int number; // -1 for NULL
    std::string text;
    int place;
};

std::vector<StoredValue> packed(const Row& row) {
    StoredValue place{Kind::Integer, row.place, 0, {}};
    StoredValue number = row.number < 0 ? StoredValue{} : StoredValue{Kind::Integer, row.number, 0, {}};
    StoredValue text{Kind::Text, 0, 0, row.text};
    return {place, number, text};
}

class OrderedRuns : public ::testing::TestWithParam<std::size_t> {};

TEST_P(OrderedRuns, MergedRunsGiveTheStableOrderOfAllRows) {
    const oracle::RowOrder order{3, 1, {{1, false, false}, {2, true, false}}};
    std::mt19937 random(7);
    std::vector<Row> rows;
    const int arms = 3;
    for (int arm = 0; arm < arms; ++arm) {
        const int count = arm == 1 ? 0 : 700 + 300 * arm; // an arm without rows among them
        for (int i = 0; i < count; ++i)
            rows.push_back(
                {arm, int(random() % 12) - 1, std::string(1, char('a' + random() % 4)), int(rows.size())});
    }

    std::vector<oracle::OrderedRun> runs;
    for (int arm = 0; arm < arms; ++arm) {
        oracle::RunBuilder builder(order, GetParam());
        for (const Row& row : rows)
            if (row.arm == arm)
                builder.append(packed(row));
        for (oracle::OrderedRun& run : builder.finish())
            runs.push_back(std::move(run));
    }
    if (GetParam() < 1000)
        EXPECT_GT(runs.size(), std::size_t(arms)) << "the small chunks were not written to files";

    std::vector<Row> expected = rows; // already arm after arm, each in its reading order
    std::stable_sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
        const int x = a.number < 0 ? 1 << 20 : a.number, y = b.number < 0 ? 1 << 20 : b.number;
        return std::tie(x, b.text) < std::tie(y, a.text);
    });
    std::vector<int> expectedPlaces;
    for (const Row& row : expected)
        expectedPlaces.push_back(row.place);

    oracle::RunMerge merge(order, std::move(runs));
    std::vector<int> places;
    while (merge.next())
        places.push_back(int(merge.value(0).integer));
    EXPECT_EQ(places, expectedPlaces);
}

// Chunks of a few rows (many runs in files, batches of a run read back one after another), chunks
// that hold a whole arm (runs kept in memory).
INSTANTIATE_TEST_SUITE_P(ChunkSizes, OrderedRuns,
                         ::testing::Values(std::size_t(200), std::size_t(30000), std::size_t(1) << 20));

} // namespace
