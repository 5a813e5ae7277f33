#pragma once
// Turns a model read from a file into scene objects: one object per node (the file's root node
// on top), each node's mesh shown through a mesh filter and a renderer with the node's
// materials. The meshes, materials and textures are adopted by the world.

#include "Model.h"
#include "platform/core/World.h"

class ModelObjects {
public:
    /// The object of `model`'s root node, under `parent`; takes the model's meshes.
    static platform::GameObject* build(platform::World& world, Model& model,
                                       platform::Transform* parent);
};
