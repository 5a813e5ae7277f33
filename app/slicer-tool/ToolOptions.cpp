/*
 * Turns the command line into ToolOptions or into an exit code. The vector options are first taken
 * as text; validators run parseVector() on them while CLI11 parses, so a bad value is reported
 * like other usage errors. After that, parse() converts the same text again and relies on it being
 * valid.
 */
#include "ToolOptions.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::optional<float> parseNumber(const std::string& text) {
    // strtof() would skip leading blanks, so " 1" is turned away here; "1 " fails below because
    // the blank is left over.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(text.c_str(), &end);
    // "1e50" overflows and sets errno, while "inf" and "nan" parse without an error and are caught
    // by isfinite().
    if (errno != 0 || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CLI::Validator vectorArgument() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // An empty string tells CLI11 that the value is accepted; other text is the error
            // message.
            return ToolOptions::parseVector(text)
                       ? std::string()
                       : "expected three finite numbers X,Y,Z, as 2,1,1; got \"" + text + "\"";
        },
        "X,Y,Z");
}

// A size of 0 would flatten the model and a negative one turn it inside out.
CLI::Validator sizeArgument() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::optional<platform::Vec3> size = ToolOptions::parseVector(text);
            // Strictly above zero on all three axes, so "2,0,1" is refused.
            return size && glm::all(glm::greaterThan(*size, platform::Vec3(0.0f)))
                       ? std::string()
                       : "expected three positive finite numbers X,Y,Z, as 2,1,1; got \"" + text +
                             "\"";
        },
        "X,Y,Z");
}

} // namespace

std::optional<platform::Vec3> ToolOptions::parseVector(const std::string& text) {
    platform::Vec3 vector;
    size_t start = 0;
    for (int axis = 0; axis < 3; ++axis) {
        size_t comma = text.find(',', start);
        bool last = axis == 2;
        // A comma must follow the first two numbers and not the third: "2,1" fails at the second
        // number, "1,2,3,4" at the third.
        if (last != (comma == std::string::npos))
            return std::nullopt;
        // For the third number `comma` is npos, so the count is larger than what is left and
        // substr() stops at the end of the text.
        std::optional<float> number = parseNumber(text.substr(start, comma - start));
        if (!number)
            return std::nullopt;
        vector[axis] = *number;
        start = comma + 1;
    }
    return vector;
}

// `exitCode` is set only when nothing is returned: 0 after printing the help, 2 for a usage error.
std::optional<ToolOptions> ToolOptions::parse(int argc, const char* const* argv, int& exitCode) {
    CLI::App app{"Stretches a model between slice planes and writes the sliced model",
                 "slicer-tool"};
    ToolOptions options;
    std::string size;
    std::string slices;
    std::string offset;
    app.add_option("INPUT", options.input, "Model to read (glTF 2, OBJ, FBX, PLY, STL, ...)")
        ->required();
    app.add_option("OUTPUT", options.output,
                   "File to write; its extension picks the format: .gltf, .glb, .obj, .ply, .stl")
        ->required();
    app.add_option("--size", size,
                   "Final size per axis as a factor of the model's own, X,Y,Z, each above 0")
        ->required()
        ->check(sizeArgument());
    app.add_option("--slices", slices,
                   "Where the slice planes lie per axis, from 0 (the centre) to 1 (the faces); "
                   "1,1,1 when not given")
        ->check(vectorArgument());
    app.add_option("--offset", offset, "Moves the sliced region, X,Y,Z; 0,0,0 when not given")
        ->check(vectorArgument());
    app.add_flag("--slice-uvs", options.sliceUvs,
                 "Scale texture coordinates with the stretch where the main texture repeats");
    app.add_flag("--recalc-normals", options.recalcNormals,
                 "Recompute normals and tangents from the sliced shape");
    try {
        // CallForHelp is itself a ParseError, so its handler has to stand first, or asking for
        // help would be reported as an error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        exitCode = app.exit(help);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        std::string usage = CLI::Formatter().make_usage(&app, app.get_name());
        std::fprintf(stderr, "error: %s\n%sRun with --help for the options.\n", error.what(),
                     usage.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    // There is a value to dereference because --size is required and its validator has accepted
    // this text.
    options.size = *parseVector(size);
    // Empty means that the option was not given, as the validator refuses an empty value; the
    // default in ToolOptions then stays.
    if (!slices.empty())
        options.slices = *parseVector(slices);
    if (!offset.empty())
        options.offset = *parseVector(offset);
    return options;
}
