// The thread split of a platform without threads: the whole range is one piece, run on the
// calling thread.

#include "slicer/core/ThreadSplit.h"

namespace slicer {

void ThreadSplit::run(size_t count, size_t /*grain*/, Call call, const void* piece) {
    call(piece, 0, count);
}

} // namespace slicer
