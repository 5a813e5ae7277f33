#pragma once
// The file system assimp's exporter writes through: every file goes to a temporary file of its
// own beside its place, made afresh, and is renamed into place only when every file was written
// whole. It writes only the files it was told of; what is not committed is removed.

#include <assimp/DefaultIOSystem.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class StagedFileSystem : public Assimp::DefaultIOSystem {
public:
    /// Writing any file but `planned` fails.
    explicit StagedFileSystem(std::vector<std::filesystem::path> planned)
        : planned_(std::move(planned)) {}
    StagedFileSystem(const StagedFileSystem&) = delete;
    StagedFileSystem& operator=(const StagedFileSystem&) = delete;
    ~StagedFileSystem() override;

    Assimp::IOStream* Open(const char* file, const char* mode) override;
    /// Renames the staged files into place, those beside `main` first and `main` last. Throws
    /// std::runtime_error naming the file when one was not written whole or cannot be renamed.
    void commit(const std::filesystem::path& main);
    /// The first file the exporter tried to write that was not planned; empty for none.
    const std::filesystem::path& unplanned() const { return unplanned_; }
    /// Why no file can be staged for `file` (its folder takes no new file); empty when one can.
    static std::string cannotStage(const std::filesystem::path& file);

private:
    struct Staged {
        std::filesystem::path final;
        std::filesystem::path temporary;
        /// Set by the stream when a write or its closing failed.
        bool failed = false;
    };
    std::vector<std::filesystem::path> planned_;
    std::filesystem::path unplanned_;
    std::vector<std::unique_ptr<Staged>> staged_;
};
