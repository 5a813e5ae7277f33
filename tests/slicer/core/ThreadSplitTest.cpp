// The thread split hands out pieces that cover the range once, none larger than the grain and,
// where the range was cut, none under half of it, whichever implementation the build picked.

#include "slicer/core/ThreadSplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

using slicer::ThreadSplit;

namespace {

struct SplitCase {
    size_t count;
    size_t grain;
};

class ThreadSplitPieces : public testing::TestWithParam<SplitCase> {};

std::vector<std::pair<size_t, size_t>> piecesOf(size_t count, size_t grain) {
    std::mutex mutex;
    std::vector<std::pair<size_t, size_t>> pieces;
    ThreadSplit::forEachPiece(count, grain, [&](size_t begin, size_t end) {
        std::lock_guard lock(mutex);
        pieces.emplace_back(begin, end);
    });
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

} // namespace

TEST_P(ThreadSplitPieces, CoverTheRangeOnceInPiecesNoLargerThanTheGrain) {
    auto [count, grain] = GetParam();
    auto pieces = piecesOf(count, grain);
    size_t next = 0;
    for (auto [begin, end] : pieces) {
        EXPECT_EQ(begin, next) << "pieces neither overlap nor leave a gap";
        EXPECT_LT(begin, end) << "no piece is empty";
        EXPECT_LE(end - begin, grain);
        if (count > grain) {
            EXPECT_GE(2 * (end - begin), grain) << "a range is halved only while above the grain";
        }
        next = end;
    }
    EXPECT_EQ(next, count);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ThreadSplitPieces,
                         testing::Values(SplitCase{0, 4}, SplitCase{1, 4}, SplitCase{4, 4},
                                         SplitCase{5, 4}, SplitCase{1000, 7}, SplitCase{1024, 1},
                                         SplitCase{100000, 4096}));
