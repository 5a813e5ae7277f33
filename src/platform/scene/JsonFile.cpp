#include "platform/scene/JsonFile.h"

#include "platform/core/SceneError.h"

#include <fmt/format.h>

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

} // namespace

nlohmann::json JsonFile::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SceneError(fmt::format("{}: cannot open the file", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

nlohmann::json JsonFile::parse(const std::string& text, const std::filesystem::path& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        auto [line, column] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        if (auto colon = what.find("parse error"); colon != std::string::npos)
            what = what.substr(colon);
        throw SceneError(
            fmt::format("{}:{}:{}: malformed JSON: {}", file.string(), line, column, what));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double ("1e999"); the parser gives no place for it.
        throw SceneError(fmt::format("{}: malformed JSON: {}", file.string(), e.what()));
    }
}

void JsonFile::write(const std::filesystem::path& file, const nlohmann::json& json) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out)
            throw SceneError(fmt::format("{}: cannot write the file", temporary.string()));
    }
    std::filesystem::rename(temporary, file);
}

} // namespace platform
