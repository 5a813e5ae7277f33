#pragma once
// How a SliceHash is written in scene files: its two 64-bit words, [first, second].

#include "platform/core/FieldCodec.h"
#include "slicer/core/SliceHash.h"

#include <cstdint>

template <>
struct platform::FieldCodec<slicer::SliceHash> {
    static void read(const nlohmann::json& j, slicer::SliceHash& out, FieldReader& r) {
        if (!j.is_array() || j.size() != 2)
            r.fail("a hash [first, second] of two unsigned 64-bit integers");
        slicer::SliceHash hash;
        FieldCodec<uint64_t>::read(j[0], hash.first, r);
        FieldCodec<uint64_t>::read(j[1], hash.second, r);
        out = hash;
    }
    static nlohmann::json write(const slicer::SliceHash& hash, FieldWriter&) {
        return {hash.first, hash.second};
    }
};
