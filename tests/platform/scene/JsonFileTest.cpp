/*
 * Checks the nesting limit of the JSON reader: text at JsonFile::maxDepth levels parses, one level
 * more is refused.
 */
#include "platform/scene/JsonFile.h"
#include "platform/core/SceneError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// Gives the error's message, or an empty string when the text parses.
std::string refusal(const std::string& text) {
    try {
        JsonFile::parse(text, "deep.json");
    } catch (const SceneError& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(JsonFile, NestingIsRefusedPastTheLimitWithItsPlace) {
    EXPECT_EQ(refusal(nested(JsonFile::maxDepth)), "");
    EXPECT_EQ(refusal("{\"a\": " + nested(JsonFile::maxDepth - 1) + "}"), "")
        << "objects and arrays count alike";
    EXPECT_NE(refusal("{\"a\": " + nested(JsonFile::maxDepth) + "}"), "");
    EXPECT_THAT(refusal("\n " + nested(JsonFile::maxDepth + 1)),
                ::testing::HasSubstr("deep.json:2:258: nested deeper than 256 levels"));
}

TEST(JsonFile, BracketsInsideStringsDoNotCountAsNesting) {
    std::string brackets(1000, '[');
    // The escaped quote must not end the string, or the brackets after it would count.
    EXPECT_EQ(refusal("{\"a\": \"" + brackets + "\", \"b\": \"\\\"[[[\"}"), "");
}
