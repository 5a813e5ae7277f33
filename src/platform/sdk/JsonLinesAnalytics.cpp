/*
 * Appends progression events to a file that is opened at the first event and kept open while
 * writing succeeds. After a failure it is closed, and the next event tries again.
 */
#include "platform/sdk/JsonLinesAnalytics.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <ctime>

namespace platform {

JsonLinesAnalytics::JsonLinesAnalytics(const DataDirectory& directory, Log& log)
    : directory_(directory), log_(log), file_(directory.file("analytics.jsonl")) {}

void JsonLinesAnalytics::initialise() {
    if (initialised_)
        return;
    initialised_ = true;
    log_.info(fmt::format("analytics: events go to {}", file_.string()));
}

void JsonLinesAnalytics::send(const ProgressionEvent& event) {
    // ordered_json keeps the keys in the order given here.
    nlohmann::ordered_json line = {
        {"time", fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(std::time(nullptr)))},
        {"event", "progression"},
        {"status", event.status == ProgressionStatus::Start ? "start" : "complete"},
        {"id", event.id},
    };
    // Invalid UTF-8 in an id is replaced rather than refused: the event still counts.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Flushed for each event, so that a failed write shows up now and not at some later event.
    bool written = openFile() && (out_ << text << '\n').flush().good();
    // Warns only at the first of several failures in a row; a successful write arms the warning
    // again.
    if (!written && !writeFailing_)
        log_.warning(fmt::format("analytics: cannot write {}; events are kept in memory only",
                                 file_.string()));
    writeFailing_ = !written;
    if (!written) {
        // Opened again for the next event.
        out_.close();
        out_.clear();
    }
}

bool JsonLinesAnalytics::openFile() {
    if (out_.is_open())
        return true;
    // create() returns an error text, so empty means success.
    if (!directory_.create().empty())
        return false;
    out_.open(file_, std::ios::app);
    return out_.is_open();
}

} // namespace platform
