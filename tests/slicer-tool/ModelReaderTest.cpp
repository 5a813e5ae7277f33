// A model read whole names the files it was read from and those it lacked.

#include "ModelReader.h"

#include "support/TempDirectory.h"

#include "platform/render/ModelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using platform::ModelFile;

// assimp reads an OBJ without the material library it names when that is missing; the model
// says which files it was read from and which it lacked.
TEST(ModelFile, AnObjWhoseMaterialLibraryIsMissingIsReadAndNamesTheMissingFile) {
    TempDirectory dir;
    std::filesystem::path file =
        dir.write("bar.obj", "mtllib bar.mtl\nusemtl Wood\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(ModelFile::readMesh(file, "")->vertexCount(), 3);
    Model model = ModelReader::read(file);
    EXPECT_EQ(model.missingFiles, std::vector<std::filesystem::path>{dir.path() / "bar.mtl"});
    EXPECT_EQ(model.files, std::vector<std::filesystem::path>{file});

    dir.write("bar.mtl", "newmtl Wood\n");
    model = ModelReader::read(file);
    EXPECT_TRUE(model.missingFiles.empty());
    EXPECT_EQ(model.files, (std::vector<std::filesystem::path>{file, dir.path() / "bar.mtl"}));
}
