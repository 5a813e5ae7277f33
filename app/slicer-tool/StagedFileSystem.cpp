/*
 * Lets an exporter write its files under temporary names and puts them in place together at the
 * end. Open() stages each planned file and returns a stream that records failures in the file's
 * entry; commit() checks those entries and then renames. The exporter must have closed its streams
 * before commit(), because closing writes out the last buffered bytes and may itself fail.
 * Temporaries still listed when the object dies are deleted.
 */
#include "StagedFileSystem.h"

#include <assimp/IOStream.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// A stream on a staged file that remembers a short write or a failed close in `failed`, which
// assimp's exporters do not check.
class CheckedFileStream : public Assimp::IOStream {
public:
    // Takes over `file` and closes it on destruction. `failed` belongs to the staged entry, which
    // must still exist then.
    CheckedFileStream(std::FILE* file, bool& failed) : file_(file), failed_(failed) {}
    ~CheckedFileStream() override {
        // Buffered data may reach the disk only here, so a full disk can first show up in this
        // result.
        if (std::fclose(file_) != 0)
            failed_ = true;
    }

    size_t Read(void* buffer, size_t size, size_t count) override {
        return std::fread(buffer, size, count, file_);
    }
    size_t Write(const void* buffer, size_t size, size_t count) override {
        size_t written = std::fwrite(buffer, size, count, file_);
        if (written != count)
            failed_ = true;
        return written;
    }
    aiReturn Seek(size_t offset, aiOrigin origin) override {
        int whence = origin == aiOrigin_SET   ? SEEK_SET
                     : origin == aiOrigin_CUR ? SEEK_CUR
                                              : SEEK_END;
        return std::fseek(file_, static_cast<long>(offset), whence) == 0 ? aiReturn_SUCCESS
                                                                         : aiReturn_FAILURE;
    }
    size_t Tell() const override { return static_cast<size_t>(std::ftell(file_)); }
    size_t FileSize() const override {
        struct stat status {};
        return ::fstat(::fileno(file_), &status) == 0 ? static_cast<size_t>(status.st_size) : 0;
    }
    void Flush() override {
        if (std::fflush(file_) != 0)
            failed_ = true;
    }

private:
    std::FILE* file_;
    bool& failed_;
};

// Makes a new file beside `file` under a name of its own ("out.obj.part-PID-N"), never opening
// one that stands there already; the umask gives its permissions, as for any new file.
int createTemporaryBeside(const std::filesystem::path& file, std::filesystem::path& temporary) {
    // Goes up with each try, so if "out.obj.part-812-0" is taken, the next try is
    // "out.obj.part-812-1".
    static unsigned made = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = fmt::format("{}.part-{}-{}", file.string(), ::getpid(), made++);
        int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Another name helps only against EEXIST; other errors are returned at once, with errno
        // left for the caller.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

StagedFileSystem::~StagedFileSystem() {
    for (const std::unique_ptr<Staged>& staged : staged_) {
        std::error_code ignored;
        std::filesystem::remove(staged->temporary, ignored);
    }
}

Assimp::IOStream* StagedFileSystem::Open(const char* file, const char* mode) {
    if (std::string_view(mode).find_first_of("wa") == std::string_view::npos)
        return DefaultIOSystem::Open(file, mode);
    // Paths are compared by their parts, not on disk: "a/./b.bin" does not match a planned
    // "a/b.bin".
    if (std::ranges::find(planned_, std::filesystem::path(file)) == planned_.end()) {
        if (unplanned_.empty())
            unplanned_ = file;
        return nullptr;
    }
    auto staged = std::make_unique<Staged>();
    staged->final = file;
    int descriptor = createTemporaryBeside(file, staged->temporary);
    if (descriptor < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) {
        ::close(descriptor);
        // No stream took over the descriptor, and the entry is not in `staged_` yet, so both the
        // descriptor and the file are cleaned up by hand.
        std::filesystem::remove(staged->temporary);
        return nullptr;
    }
    // Entries are held by pointer so that the stream's reference to `failed` stays valid when the
    // vector grows or is reordered.
    staged_.push_back(std::move(staged));
    return new CheckedFileStream(stream, staged_.back()->failed);
}

void StagedFileSystem::commit(const std::filesystem::path& main) {
    // Model last, the others in their old order: model.gltf, model.bin becomes model.bin,
    // model.gltf. The model then appears once the files it refers to are there.
    std::stable_partition(
        staged_.begin(), staged_.end(),
        [&main](const std::unique_ptr<Staged>& staged) { return staged->final != main; });
    // Looks at all entries before the first rename, so a short write leaves the existing files
    // untouched.
    for (const std::unique_ptr<Staged>& staged : staged_) {
        if (staged->failed)
            throw std::runtime_error(
                fmt::format("{}: cannot be written whole", staged->final.string()));
    }
    for (const std::unique_ptr<Staged>& staged : staged_) {
        std::error_code error;
        std::filesystem::rename(staged->temporary, staged->final, error);
        if (error)
            throw std::runtime_error(
                fmt::format("{}: cannot be written: {}", staged->final.string(), error.message()));
    }
    // The temporary names are gone, so the destructor has nothing left to remove.
    staged_.clear();
}

std::string StagedFileSystem::cannotStage(const std::filesystem::path& file) {
    std::filesystem::path temporary;
    int descriptor = createTemporaryBeside(file, temporary);
    if (descriptor < 0)
        return std::strerror(errno);
    ::close(descriptor);
    std::filesystem::remove(temporary);
    return {};
}
