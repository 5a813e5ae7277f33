// The thread split of a platform without threads: the range is halved as on a pool, and the
// pieces run one after another, in order, on the calling thread, so that every piece's bounds
// are the ones a pool would see.

#include "slicer/core/ThreadSplit.h"

namespace slicer {

namespace {

void runHalves(size_t begin, size_t end, size_t grain, void (*call)(const void*, size_t, size_t),
               const void* piece) {
    if (end - begin > grain) {
        size_t middle = begin + (end - begin) / 2;
        runHalves(begin, middle, grain, call, piece);
        runHalves(middle, end, grain, call, piece);
        return;
    }
    call(piece, begin, end);
}

} // namespace

void ThreadSplit::run(size_t count, size_t grain, Call call, const void* piece) {
    if (count > 0)
        runHalves(0, count, grain, call, piece);
}

} // namespace slicer
