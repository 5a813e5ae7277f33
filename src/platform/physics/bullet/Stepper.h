#pragma once
// Steps Bullet's world and keeps its bodies and the transforms in step: before a step (or a
// query) every body takes its object's pose and scale, after one the dynamic bodies write
// theirs back.

#include <vector>

namespace platform {

class BodySet;
class BulletWorld;
class GameObject;

class Stepper {
public:
    Stepper(BulletWorld& world, BodySet& bodies) : world_(world), bodies_(bodies) {}

    /// Brings every body to its object's pose; the objects of bodies that cannot take a new
    /// scale in place are queued on the body set for a rebuild.
    void syncTransforms();
    /// One fixed step of the world; the awake dynamic bodies' poses go to their transforms.
    void step();

private:
    BulletWorld& world_;
    BodySet& bodies_;
    // Kept between steps so that a warm step allocates nothing.
    std::vector<GameObject*> rescaled_;
};

} // namespace platform
