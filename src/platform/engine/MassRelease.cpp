#include "platform/engine/MassRelease.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

#if defined(__GLIBC__)

namespace {

// glibc's default for the largest block it sets aside (M_MXFAST): 128 bytes with 64-bit sizes.
constexpr int defaultSetAside = 64 * sizeof(size_t) / 4;

} // namespace

MassRelease::MassRelease() {
    mallopt(M_MXFAST, 0);
}

MassRelease::~MassRelease() {
    mallopt(M_MXFAST, defaultSetAside);
}

#else

MassRelease::MassRelease() = default;
MassRelease::~MassRelease() = default;

#endif

} // namespace platform
