#pragma once
// The slicer tool's command line: the model to read, the file to write, and the slicer's
// settings for it. parse() refuses a malformed line with a message naming the argument.

#include "platform/core/Math.h"

#include <filesystem>
#include <optional>
#include <string>

struct ToolOptions {
    std::filesystem::path input;
    std::filesystem::path output;
    platform::Vec3 size{1.0f};
    platform::Vec3 slices{1.0f};
    platform::Vec3 offset{0.0f};
    bool sliceUvs = false;
    bool recalcNormals = false;

    /// The options of `argv`; on a malformed or asking-for-help line, nothing, with `exitCode`
    /// set (0 for help, 2 for a refused line) after the message went to stdout or stderr.
    static std::optional<ToolOptions> parse(int argc, const char* const* argv, int& exitCode);
    /// "X,Y,Z" of three finite numbers; nothing for anything else.
    static std::optional<platform::Vec3> parseVector(const std::string& text);
};
