#pragma once
// The error log: messages kept in memory, so that tests can read them, and echoed to stderr.

#include <string>
#include <vector>

namespace platform {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Entry {
        Level level;
        std::string message;
    };

    void info(std::string message) { add(Level::Info, std::move(message)); }
    void warning(std::string message) { add(Level::Warning, std::move(message)); }
    void error(std::string message) { add(Level::Error, std::move(message)); }

    const std::vector<Entry>& entries() const { return entries_; }
    /// Number of entries of `level`.
    size_t count(Level level) const;
    void clear() { entries_.clear(); }
    /// When off, messages are only kept (tests keep stderr quiet this way).
    void setEcho(bool echo) { echo_ = echo; }

private:
    void add(Level level, std::string message);

    std::vector<Entry> entries_;
    bool echo_ = true;
};

} // namespace platform
