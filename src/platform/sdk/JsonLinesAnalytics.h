#pragma once
// The desktop analytics: each event is appended as one JSON object per line to analytics.jsonl
// in the data directory, e.g. {"time":"2025-01-31T12:00:00Z","event":"progression",
// "status":"start","id":"level1"}.

#include "platform/sdk/Analytics.h"

#include <filesystem>
#include <fstream>

namespace platform {

class DataDirectory;
class Log;

class JsonLinesAnalytics : public Analytics {
public:
    JsonLinesAnalytics(const DataDirectory& directory, Log& log);

    void initialise() override;
    const std::filesystem::path& file() const { return file_; }

protected:
    void send(const ProgressionEvent& event) override;

private:
    bool openFile();

    const DataDirectory& directory_;
    Log& log_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool initialised_ = false;
    bool writeFailing_ = false;
};

} // namespace platform
