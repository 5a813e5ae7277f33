/*
 * Gives each test component its one kind, a function-local static made on first call and shared by
 * later calls.
 */
#include "platform/physics/PhysicsFixture.h"

using namespace platform;

const ComponentKind& ContactLog::staticKind() {
    static const ComponentKind kind = ComponentKind::define<ContactLog>("ContactLog");
    return kind;
}

const ComponentKind& Mover::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Mover>("Mover");
    return kind;
}
