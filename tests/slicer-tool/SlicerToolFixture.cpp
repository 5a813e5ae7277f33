/*
 * Runs the tool as a shell command in the test's folder and gives access to what it leaves there.
 * Both run functions build a command line and hand it to runCommand(), which collects the output
 * and the exit code. The other functions read files, list or record the whole folder, or pick
 * nodes and vertices out of a model that has been read.
 */
#include "SlicerToolFixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

// The exit code stays -1 when the shell cannot be started or does not end normally, so it cannot
// be taken for one of the tool's own codes.
ToolRun runCommand(const std::string& command) {
    ToolRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer;
    // Reads to the end of the output before pclose(), so a tool that prints a lot is not cut off.
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), read);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

// `arguments` and `environment` go in unquoted: the shell splits them into words, so a value with
// special characters needs quotes of its own. An empty `environment` leaves plain env, which runs
// the tool unchanged.
ToolRun SlicerToolFixture::run(const std::string& arguments, const std::string& environment) const {
    return runCommand("cd '" + folder_.path().string() + "' && env " + environment +
                      " '" SLICER_TOOL "' " + arguments + " 2>&1");
}

// For `kib` = 2 the limit is 4 blocks, 4 × 512 = 2048 bytes. It holds for each file the tool
// writes, not for their sum.
ToolRun SlicerToolFixture::runWithFileSizeLimit(const std::string& arguments, int kib) const {
    // With the signal ignored, a write past the limit fails instead of ending the process; the
    // shell's ulimit counts blocks of 512 bytes.
    return runCommand("cd '" + folder_.path().string() + "' && { trap '' XFSZ; ulimit -f " +
                      std::to_string(2 * kib) + "; '" SLICER_TOOL "' " + arguments + "; } 2>&1");
}

// Binary, so that bytes compare exactly. A file that cannot be opened gives an empty string.
std::string SlicerToolFixture::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SlicerToolFixture::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        names.push_back(entry.path().filename().string());
    // A folder is iterated in no fixed order; sorting lets tests compare with a written list.
    std::ranges::sort(names);
    return names;
}

std::map<std::string, std::string> SlicerToolFixture::snapshot() const {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
        std::string name = entry.path().lexically_relative(folder_.path()).string();
        // symlink_status() does not follow links, so a link is recorded as one. Only regular files
        // are opened: reading a FIFO that nobody writes to would block.
        fs::file_type type = entry.symlink_status().type();
        if (type == fs::file_type::regular)
            entries[name] = read(name);
        else if (type == fs::file_type::symlink)
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else
            entries[name] = "kind " + std::to_string(static_cast<int>(type));
    }
    return entries;
}

// Searches depth first, a node before its children. The pointer leads into the caller's tree, so
// the model must outlive it.
const ModelNode* SlicerToolFixture::findNode(const ModelNode& node, const std::string& name) {
    if (node.name == name)
        return &node;
    for (const ModelNode& child : node.children) {
        if (const ModelNode* found = findNode(child, name))
            return found;
    }
    return nullptr;
}

std::vector<ReadVertex> SlicerToolFixture::vertices(const ModelNode& node) {
    std::vector<ReadVertex> out;
    if (!node.mesh)
        return out;
    std::vector<platform::Vec2> uvs;
    node.mesh->getUVs(0, uvs);
    // A vertex without texture coordinates gets (0, 0).
    for (size_t i = 0; i < node.mesh->vertices().size(); ++i)
        out.push_back({node.mesh->vertices()[i], node.mesh->normals()[i],
                       i < uvs.size() ? uvs[i] : platform::Vec2(0.0f)});
    return out;
}
