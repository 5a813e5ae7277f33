// The thread split on oneTBB's pool: the range is halved while a half holds more than the grain,
// and the pieces run on the threads of the caller's task arena.

#include "slicer/core/ThreadSplit.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

namespace slicer {

void ThreadSplit::run(size_t count, size_t grain, Call call, const void* piece) {
    tbb::parallel_for(
        tbb::blocked_range<size_t>(0, count, grain),
        [&](const tbb::blocked_range<size_t>& range) { call(piece, range.begin(), range.end()); },
        tbb::simple_partitioner());
}

} // namespace slicer
