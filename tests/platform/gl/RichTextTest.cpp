// Rich-text tags split a text into coloured and bold runs; anything else stays text.

#include "platform/gl/RichText.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The base colour handed to the parser, expected wherever no colour tag applies.
const Rgba ink{0.2f, 0.2f, 0.2f, 1.0f};
const Rgba navy{0, 0, 128 / 255.0f, 1};
const Rgba red{1, 0, 0, 1};

struct RunsCase {
    const char* text;
    std::vector<RichText::Run> runs;
};

} // namespace

TEST(RichText, TagsSplitTheTextIntoRuns) {
    // Tags nest, so red inside bold stays bold, and closing the colour returns to the one before.
    // An unclosed tag lasts to the end of the text, a closing tag that does not match the open one
    // is kept as text, and a pair around nothing yields no run.
    const RunsCase cases[] = {
        {"plain", {{"plain", ink, false}}},
        {"a <color=navy>Mesh Slicer</color> b",
         {{"a ", ink, false}, {"Mesh Slicer", navy, false}, {" b", ink, false}}},
        {"<b>big <color=#ff0000>red</color></b>!",
         {{"big ", ink, true}, {"red", red, true}, {"!", ink, false}}},
        {"<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}, false}}},
        {"<color=plaid>x</color>", {{"<color=plaid>x</color>", ink, false}}},
        {"<i>x</i> < y", {{"<i>x</i> < y", ink, false}}},
        {"<b>x</color>y</b>", {{"x</color>y", ink, true}}},
        {"<b>open", {{"open", ink, true}}},
        {"<b></b>", {}},
    };
    for (const RunsCase& c : cases)
        EXPECT_EQ(RichText::parse(c.text, ink), c.runs) << c.text;
}
