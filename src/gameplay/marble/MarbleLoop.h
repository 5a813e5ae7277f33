#pragma once
// The marble track's circulation: activates as many marbles as the marble-count upgrade allows
// on the first frame, and puts each marble that crossed the finish line back at a random point
// of the drop zone, in the plane Z = 0, scaling it in. One per marble-track scene.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "progression/UpgradeBase.h"

namespace game {

class MarbleLoop : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The MarbleLoop of the loaded scene; set on creation.
    static inline platform::Ref<MarbleLoop> instance;

    void awake() override { instance = this; }
    void start() override { enableActivateMarbles(); }

    /// Activates the first min(stored marble-count level, maxLimit) children of marbleHolder;
    /// deactivates nothing.
    void enableActivateMarbles();
    /// Moves `objToTransport` to a random point of the drop zone at Z = 0, activates it and
    /// scales it in from 0.1 over 0.5 s.
    void transportUp(platform::GameObject& objToTransport);
    /// A point drawn uniformly from `bounds`, axis by axis (X, Y, Z), ends included.
    static platform::Vec3 RandomPointInBounds(const platform::Aabb& bounds);

    platform::Ref<platform::BoxCollider> _boxCollider;
    platform::Ref<platform::Transform> marbleHolder;
    platform::Ref<UpgradeBase> marbleCountBase;
};

} // namespace game
