#pragma once
// Runs the slicer tool on model files that a test writes into a fresh folder, and reads back
// what it wrote.

#include "Model.h"
#include "platform/core/Math.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;
    /// Standard output and standard error together.
    std::string output;
};

/// One vertex of a read model, in its node's space.
struct ReadVertex {
    platform::Vec3 position;
    platform::Vec3 normal;
    platform::Vec2 uv;
};

class SlicerToolFixture : public ::testing::Test {
protected:
    /// Runs the tool in the test's folder with `arguments` (file names relative to it), with
    /// `environment` (NAME=value words) added to its environment.
    ToolRun run(const std::string& arguments, const std::string& environment = "") const;
    /// Runs the tool as run() does, allowed to write files of at most `kib` KiB: a longer write
    /// fails, as on a full disk.
    ToolRun runWithFileSizeLimit(const std::string& arguments, int kib) const;
    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }
    void write(const std::string& name, const std::string& text) const {
        folder_.write(name, text);
    }
    /// The bytes of the file `name` in the test's folder.
    std::string read(const std::string& name) const;
    /// The names of the files in the test's folder.
    std::vector<std::string> files() const;
    /// Every entry below the test's folder with what it holds: a regular file's bytes, else
    /// its kind (a link with its target), so that comparing two shows any entry changed, added
    /// or removed.
    std::map<std::string, std::string> snapshot() const;
    /// The first node called `name` in `model`'s tree, or nullptr.
    static const ModelNode* findNode(const ModelNode& node, const std::string& name);
    /// The vertices of a node's mesh, in index order of the mesh.
    static std::vector<ReadVertex> vertices(const ModelNode& node);

private:
    TempDirectory folder_;
};
