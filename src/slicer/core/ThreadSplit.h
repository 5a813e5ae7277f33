#pragma once
// Runs pieces of a range of work on the threads the platform gives the slicer. The build picks
// the implementation (CMake option SLICER_THREADS): oneTBB's pool, the pieces running on the
// threads of the caller's task arena, or the calling thread alone, for a platform without
// threads, the pieces then running one after another in order.

#include <cstddef>

namespace slicer {

class ThreadSplit {
public:
    /// Calls piece(begin, end) for pieces that cover [0, count) once, found by halving the range
    /// while it holds more than `grain` (at least 1) items: each of at most `grain` items, and of
    /// at least half as many where the range was cut. Returns once every piece is done.
    template <class Piece>
    static void forEachPiece(size_t count, size_t grain, const Piece& piece) {
        run(count, grain, &callPiece<Piece>, &piece);
    }

private:
    using Call = void (*)(const void* piece, size_t begin, size_t end);
    template <class Piece>
    static void callPiece(const void* piece, size_t begin, size_t end) {
        (*static_cast<const Piece*>(piece))(begin, end);
    }
    static void run(size_t count, size_t grain, Call call, const void* piece);
};

} // namespace slicer
