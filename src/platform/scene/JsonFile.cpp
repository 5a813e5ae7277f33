/*
 * Reads and writes JSON files and turns each fault of the text into a message with a line and
 * column. read() checks and loads the file, then parse() measures the nesting before the library
 * parses it. Only when that parse throws is the text parsed again with FaultFinder, which supplies
 * the place and the wording. write() goes through a temporary file beside the target.
 */
#include "platform/scene/JsonFile.h"

#include "platform/core/SceneError.h"
#include "platform/scene/InputFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Line and column (both from 1) of a byte offset.
std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Follows a parse only to where it fails. Unlike the exceptions that parse() throws, the
// parser's report to its event handler has a place for every fault, a number out of the range
// of a double included.
class FaultFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Returning true tells the parser to go on; the values are dropped, since only parse_error()
    // matters here.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::json::exception& error) override {
        // The library's exception id for a number that overflows a double.
        constexpr int numberOverflow = 406;
        if (error.id == numberOverflow) {
            // Here `position` is just past the number, so stepping back by its length finds its
            // start: in "[1e999]" position 6 less 5 gives offset 1, which is column 2. The min
            // keeps the unsigned subtraction from wrapping.
            offset = position - std::min(position, token.size());
            what = fmt::format("the number {} is out of range: expected a number within the "
                               "range of a double",
                               token);
            return false;
        }
        // `position` is one past the character that stopped the parse.
        offset = position > 0 ? position - 1 : 0;
        what = error.what();
        // Cuts the library's "[json.exception...] " prefix; text without one stays whole.
        if (size_t start = what.find("] "); start != std::string::npos)
            what = what.substr(start + 2);
        return false;
    }

    size_t offset = 0;
    std::string what;
};

// The offset of the first bracket that opens more than `limit` levels, or npos. Brackets inside
// strings do not count.
size_t tooDeep(const std::string& text, int limit) {
    // Brackets are counted without being matched, since the parse that follows refuses unbalanced
    // text. With a limit of 2, "[[[1]]]" gives offset 2, while "[[1]]" passes.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

} // namespace

nlohmann::json JsonFile::read(const std::filesystem::path& file) {
    if (std::string problem = InputFile::problem(file); !problem.empty())
        throw SceneError(fmt::format("{}: {}", file.string(), problem));
    // Binary mode keeps the bytes unconverted, so that offsets, and the columns made from them,
    // match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SceneError(fmt::format("{}: cannot open the file", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw SceneError(fmt::format("{}: cannot read the file", file.string()));
    return parse(text.str(), file);
}

nlohmann::json JsonFile::parse(const std::string& text, const std::filesystem::path& file) {
    // This must come before the parse: the scan is a flat loop, and it keeps deep values from
    // being built at all.
    if (size_t offset = tooDeep(text, maxDepth); offset != std::string::npos) {
        auto [line, column] = lineAndColumn(text, offset);
        throw SceneError(fmt::format("{}:{}:{}: nested deeper than {} levels (JsonFile::maxDepth)",
                                     file.string(), line, column, maxDepth));
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        FaultFinder fault;
        nlohmann::json::sax_parse(text, &fault);
        auto [line, column] = lineAndColumn(text, fault.offset);
        throw SceneError(
            fmt::format("{}:{}:{}: malformed JSON: {}", file.string(), line, column, fault.what));
    }
}

void JsonFile::write(const std::filesystem::path& file, const nlohmann::json& json) {
    std::filesystem::path temporary = file;
    // += adds to the file name, so build.json becomes build.json.tmp in the same folder, where a
    // rename need not cross file systems.
    temporary += ".tmp";
    {
        // The block closes the stream before the rename, so that the file moved into place is no
        // longer open for writing.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out)
            throw SceneError(fmt::format("{}: cannot write the file", temporary.string()));
    }
    std::error_code error;
    // Replaces an existing target. With the error_code, a failure is reported as SceneError
    // instead of a filesystem_error.
    std::filesystem::rename(temporary, file, error);
    if (error)
        throw SceneError(
            fmt::format("{}: cannot write the file: {}", file.string(), error.message()));
}

} // namespace platform
