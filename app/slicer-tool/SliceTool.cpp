/*
 * Carries one model from the input file to the output file. run() refuses bad paths, reads the
 * file into a Model, builds objects from it in a World, lets the slicer components work for one
 * frame and exports the resulting tree. The order matters: texture paths are rebased before the
 * tree is built, the first count is taken before the frame, and normals are recomputed after it.
 * Results are printed to `out`, warnings and errors to `err`.
 */
#include "SliceTool.h"

#include "InputFiles.h"
#include "ModelFormat.h"
#include "ModelObjects.h"
#include "ModelWriter.h"
#include "StagedFileSystem.h"
#include "Warnings.h"

#include "ModelReader.h"
#include "platform/core/SceneError.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshNormals.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerController.h"
#include "slicer/core/MeshUtility.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::MeshFilter;
using platform::MeshRenderer;

// Rounds to six significant digits and drops trailing zeros, so 2.0 prints as 2 and 0.33333334 as
// 0.333333.
std::string vector(platform::Vec3 v) {
    return fmt::format("{:g}, {:g}, {:g}", v.x, v.y, v.z);
}

std::string box(const platform::OptionalAabb& bounds) {
    if (!bounds)
        return "none";
    return fmt::format("min ({}) max ({}) size ({})", vector(bounds->min()), vector(bounds->max()),
                       vector(bounds->size()));
}

// Refuses an output that cannot be written before anything is read.
std::string outputProblem(const std::filesystem::path& output) {
    // This test comes first because the code after it dereferences ModelFormat::of(output) without
    // looking; an extension that gets past here would crash there.
    if (!ModelFormat::of(output)) {
        std::vector<std::string_view> extensions;
        for (const ModelFormat& format : ModelFormat::all())
            extensions.push_back(format.extension);
        return fmt::format("{}: unknown output extension \"{}\"; expected one of {}",
                           output.string(), output.extension().string(),
                           fmt::join(extensions, ", "));
    }
    // A bare name such as "out.obj" has an empty parent path, which would not pass as a directory;
    // it means the current folder.
    std::filesystem::path folder = output.parent_path().empty() ? "." : output.parent_path();
    // With an error code, is_directory() answers false instead of throwing. That refuses a folder
    // that cannot be looked at, and lets through an output that does not exist yet.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return fmt::format("{}: the folder {} does not exist", output.string(), folder.string());
    if (std::filesystem::is_directory(output, error))
        return fmt::format("{}: is a folder", output.string());
    // Makes and removes a real file, which also catches what permission bits do not show, such as
    // a read-only file system.
    if (std::string reason = StagedFileSystem::cannotStage(output); !reason.empty())
        return fmt::format("{}: cannot be written in the folder {}: {}", output.string(),
                           folder.string(), reason);
    return {};
}

// Refuses to write over the input: the output, or a file written beside it, that is one of the
// input's files.
std::string overwrittenInput(const InputFiles& inputs,
                             const std::vector<std::filesystem::path>& writes,
                             const std::filesystem::path& output) {
    // `writes` contains the output too, as its last entry. Testing it here first gives it the
    // plainer message instead of the one about a file beside it.
    if (std::optional<std::filesystem::path> input = inputs.sameAs(output))
        return fmt::format("{}: is the input file {}; the output must be another file",
                           output.string(), input->string());
    for (const std::filesystem::path& file : writes) {
        if (std::optional<std::filesystem::path> input = inputs.sameAs(file))
            return fmt::format("{}: writes {} beside it, which is the input file {}; the output "
                               "must be another file",
                               output.string(), file.string(), input->string());
    }
    return {};
}

// The materials and images are not known yet, so this covers just the files that a model without
// them would write. readInput() repeats the check with the real ones. outputProblem() has to pass
// before the format is dereferenced.
std::string refusalBeforeReading(const ToolOptions& options) {
    if (std::string problem = outputProblem(options.output); !problem.empty())
        return problem;
    return overwrittenInput(
        InputFiles(options.input),
        ModelWriter::files({}, {}, options.output, *ModelFormat::of(options.output)),
        options.output);
}

// Reads the input into `model`; why it cannot be read, or why the output would write over one
// of the files it was read from, when so.
std::string readInput(const ToolOptions& options, Model& model) {
    // Only a SceneError becomes a refusal; other exceptions pass through to the caller of run().
    try {
        model = ModelReader::read(options.input);
    } catch (const platform::SceneError& error) {
        return error.what();
    }
    // The list of written files is complete only now: a format that holds no images may add
    // "crate-0.png" beside "crate.obj", and that name could belong to the input.
    InputFiles inputs(options.input);
    inputs.add(model);
    return overwrittenInput(inputs,
                            ModelWriter::files(model.materials, model.images, options.output,
                                               *ModelFormat::of(options.output)),
                            options.output);
}

void warnAboutMissingFiles(const Model& model, const std::filesystem::path& input, std::FILE* err) {
    // The files share one cause, so they end up in one warning however many are missing.
    Warnings missing;
    for (const std::filesystem::path& file : model.missingFiles)
        missing.add(fmt::format("{} refers to files that are missing and is read without them",
                                input.string()),
                    file.string());
    for (const std::string& line : missing.lines())
        fmt::print(err, "warning: {}\n", line);
}

// The one frame in which the controller's first-frame hook slices.
void runOneFrame(platform::World& world) {
    // No second frame follows, so work that a component puts off to a later frame does not happen
    // before the model is written.
    world.beginFrame(1.0f / 60.0f);
    world.runStarts();
    world.runUpdates();
    world.resumeFrameWaits();
    world.endFrame();
}

// `bounds` stays unset until a mesh with vertices is counted; box() prints that as "none".
struct Shown {
    int meshes = 0;
    int64_t vertices = 0;
    platform::OptionalAabb bounds;
};

// "1 mesh, 3 vertices", "2 meshes, 32 vertices".
std::string counts(const Shown& shown) {
    return fmt::format("{} {}, {} {}", shown.meshes, shown.meshes == 1 ? "mesh" : "meshes",
                       shown.vertices, shown.vertices == 1 ? "vertex" : "vertices");
}

// The meshes the tree shows now, and their box in the root's space.
Shown shownMeshes(const GameObject& root) {
    Shown shown;
    std::vector<MeshFilter*> filters;
    root.getComponentsInChildren(filters, true);
    for (const MeshFilter* filter : filters) {
        const platform::Mesh* mesh = filter->sharedMesh();
        // Filters without a mesh or with an empty one neither count nor widen the box. A mesh used
        // by two filters counts twice: 24 vertices under two nodes give "2 meshes, 48 vertices".
        if (!mesh || mesh->vertexCount() == 0)
            continue;
        ++shown.meshes;
        shown.vertices += mesh->vertexCount();
        // The boxes need a common frame before they are united: in their own spaces, two equal
        // cubes under different nodes would give the box of a single cube.
        shown.bounds = platform::unite(
            shown.bounds,
            slicer::MeshUtility::CalculateBounds(*mesh, filter->transform(), root.transform()));
    }
    return shown;
}

// UV slicing scales only where the main texture repeats the same way on both axes.
void warnAboutUnslicedUvs(const GameObject& root, std::FILE* err) {
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers, true);
    // Materials already handled, compared by address: one shared by several renderers is named
    // once, while two that merely have the same name are both looked at.
    std::vector<const platform::Material*> told;
    std::vector<platform::Material*> materials;
    Warnings unsliced;
    for (const MeshRenderer* renderer : renderers) {
        renderer->getSharedMaterials(materials);
        for (const platform::Material* material : materials) {
            if (!material || std::ranges::find(told, material) != told.end())
                continue;
            told.push_back(material);
            const platform::Texture* texture = material->mainTexture();
            std::string name = fmt::format("\"{}\"", material->name());
            // The first case that fits decides. Repeat on U with Clamp on V is reported as a
            // difference, Clamp on both as clamping, and Repeat on both not at all. The texture's
            // modes may be read only after the null test.
            if (!texture)
                unsliced.add("materials without a main texture", name);
            else if (texture->wrapModeU() != texture->wrapModeV())
                unsliced.add("materials whose main texture wraps differently on its two axes",
                             name);
            else if (texture->wrapModeU() == platform::WrapMode::Clamp ||
                     texture->wrapModeU() == platform::WrapMode::MirrorOnce)
                unsliced.add("materials whose main texture clamps instead of repeating",
                             fmt::format("{} ({})", name, texture->name()));
        }
    }
    for (const std::string& line : unsliced.lines())
        fmt::print(err, "warning: --slice-uvs: the texture coordinates stay as they were in {}\n",
                   line);
}

void recalculateNormals(const GameObject& root) {
    std::vector<MeshFilter*> filters;
    root.getComponentsInChildren(filters, true);
    for (MeshFilter* filter : filters) {
        // This is the mesh the filter holds, not a copy, so the new normals are what the writer
        // finds later. A mesh that is not readable keeps its old ones.
        platform::Mesh* mesh = filter->sharedMesh();
        if (!mesh || !mesh->isReadable())
            continue;
        // Noted before anything changes, so that a mesh without tangents does not gain them.
        // Normals are redone first because a tangent lies at right angles to its normal.
        bool tangents = !mesh->tangents().empty();
        platform::MeshNormals::recalculateNormals(*mesh);
        if (tangents)
            platform::MeshNormals::recalculateTangents(*mesh);
    }
}

// Texture files are named relative to the input's folder; the output names them relative to
// its own folder, so that it still finds them. "*N" names an image inside the input, and a
// URI or an absolute path stays as it is.
void rebaseTexturePaths(Model& model, const ToolOptions& options) {
    namespace fs = std::filesystem;
    // Made absolute first, since a bare file name has no parent path. Normalizing removes "." and
    // ".." steps, which the comparison by name below could not see through; symbolic links are not
    // resolved.
    fs::path from = fs::absolute(options.input).parent_path().lexically_normal();
    fs::path to = fs::absolute(options.output).parent_path().lexically_normal();
    for (ModelMaterial& material : model.materials) {
        // A reference to the field that is assigned at the end of the loop, so `name` must not be
        // used as the old path after that.
        const std::string& name = material.mainTexture;
        if (name.empty() || name[0] == '*' || name.find("://") != std::string::npos ||
            fs::path(name).is_absolute())
            continue;
        // With input /a/in/crate.obj and output /a/out/crate.obj, "wood.png" becomes
        // /a/in/wood.png here and "../in/wood.png" relative to /a/out.
        fs::path file = (from / name).lexically_normal();
        fs::path relative = file.lexically_relative(to);
        // An empty result means that no relative path leads there, as between two drives; the full
        // path is used then. The relative form is written with forward slashes.
        material.mainTexture = relative.empty() ? file.string() : relative.generic_string();
    }
}

} // namespace

int SliceTool::run(const ToolOptions& options, std::FILE* out, std::FILE* err) {
    if (std::string problem = refusalBeforeReading(options); !problem.empty()) {
        fmt::print(err, "error: {}\n", problem);
        return 2;
    }
    Model model;
    if (std::string problem = readInput(options, model); !problem.empty()) {
        fmt::print(err, "error: {}\n", problem);
        return 2;
    }
    // Has to come before the tree is built: the writer gets the tree and the images but not
    // `model.materials`, so a later change to them would not reach the output.
    rebaseTexturePaths(model, options);
    platform::Log log;
    log.setEcho(false);
    // Declared after `log`, so that it is destroyed before the log it was given.
    platform::World world(log, 1, true);
    // The controller slices only what lies below its object: it gets an object of its own, in
    // the file's frame, above the file's root node.
    GameObject* root = world.createObject("Slicer");
    GameObject* modelRoot = ModelObjects::build(world, model, &root->transform());
    // Taken before the frame, which changes the meshes that the tree shows.
    Shown before = shownMeshes(*root);
    fmt::print(out, "read {}: {}\n", options.input.string(), counts(before));
    std::fflush(out); // the warnings follow what was printed so far
    warnAboutMissingFiles(model, options.input, err);

    auto* controller = root->addComponent<slicer::SlicerController>();
    // The settings must be in place before the frame runs, because the controller slices in it.
    controller->Size = options.size;
    controller->Slices = options.slices;
    controller->Offset = options.offset;
    root->addComponent<slicer::MeshSlicerComponent>()->SkipUvs = !options.sliceUvs;
    runOneFrame(world);
    std::fflush(out); // the warnings follow what was printed so far
    if (options.sliceUvs)
        warnAboutUnslicedUvs(*root, err);
    // Done after slicing, since normals computed earlier would describe the unstretched shape.
    if (options.recalcNormals)
        recalculateNormals(*root);

    Shown after = shownMeshes(*root);
    fmt::print(out, "sliced with size ({}), slices ({}), offset ({})\n", vector(options.size),
               vector(options.slices), vector(options.offset));
    fmt::print(out, "complete bounds before: {}\n", box(controller->CompleteBounds()));
    fmt::print(out, "complete bounds after:  {}\n", box(after.bounds));

    try {
        // Exports the file's own root node, so the added "Slicer" object does not appear in the
        // output. The notes are printed once write() has returned; if it throws, the error stands
        // alone.
        for (const std::string& note : ModelWriter::write(*modelRoot, model.images, options.output,
                                                          *ModelFormat::of(options.output)))
            fmt::print(err, "warning: {}\n", note);
    } catch (const std::runtime_error& error) {
        fmt::print(err, "error: {}\n", error.what());
        return 1;
    }
    // These counts come from the tree in memory; the written file is not read back.
    fmt::print(out, "wrote {}: {}\n", options.output.string(), counts(after));
    return 0;
}
