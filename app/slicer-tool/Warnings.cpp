/*
 * Groups items by exact cause text with a linear search, keeping repeats, and formats the groups
 * only when asked.
 */
#include "Warnings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <span>

namespace {

constexpr size_t itemsNamed = 5;

} // namespace

void Warnings::add(const std::string& cause, const std::string& item) {
    auto found = std::ranges::find(causes_, cause, &Cause::text);
    if (found == causes_.end()) {
        causes_.push_back({cause, {}});
        // The push may have reallocated the vector, so the iterator is taken afresh.
        found = causes_.end() - 1;
    }
    found->items.push_back(item);
}

std::vector<std::string> Warnings::lines() const {
    std::vector<std::string> out;
    for (const Cause& cause : causes_) {
        // Capped because first() must not exceed the span's size.
        size_t named = std::min(cause.items.size(), itemsNamed);
        std::string line = fmt::format("{} ({}): {}", cause.text, cause.items.size(),
                                       fmt::join(std::span(cause.items).first(named), ", "));
        // Seven items give "(7)", five names, then " and 2 more".
        if (named < cause.items.size())
            line += fmt::format(" and {} more", cause.items.size() - named);
        out.push_back(std::move(line));
    }
    return out;
}
