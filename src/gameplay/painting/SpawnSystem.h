#pragma once
// The conveyor of the painting level: colours the pipe, lays out the starting loops one by one,
// then brings in the blade and the upgrade panel and from then on moves the loop holder along
// world -X and spins it (and the pipe) at the speeds of the speed upgrade. Loops that leave the
// screen ask it for a replacement behind the last one. At the end of the picture it stops and
// slides away.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "progression/UpgradeBase.h"

namespace game {

class SpawnSystem : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The SpawnSystem of the loaded scene; set on creation.
    static inline platform::Ref<SpawnSystem> instance;

    /// Sets instance and listens to purchases of the speed upgrade (slot 1).
    void awake() override;
    /// Takes the speed upgrade, colours the pipe and starts laying out the starting loops.
    void start() override;
    /// Moves and spins the holder and the pipe while canMove.
    void update() override;

    /// A copy of the loop template under the holder: at the template (starting spawns, which
    /// then move the template on) or distanceBetweenLoops behind lastSpawned, turned like it.
    void SpawnALoop(bool staringSpawn);
    /// Shows a copy of vfx for 2 s.
    void OnSuccessfulUpgrading();
    /// Stops the conveyor, slides the spawner away along +Z and then hides the holder.
    void onPictureComplete();

    platform::Ref<platform::GameObject> objToSpawn;
    platform::Ref<platform::GameObject> blade;
    /// Child 0 carries the renderer that takes the pipe colour.
    platform::Ref<platform::GameObject> pipe;
    platform::Ref<platform::GameObject> vfx;
    platform::Ref<platform::Transform> spawnLoopsUnder;
    float distanceBetweenLoops = 0.0f;
    float delayBetweenSpawn = 0.0f;
    float minMoveSpeed = 0.0f;
    float minRotationSpeed = 0.0f;
    float moveSpeedToIncreasePerUpgrade = 0.0f;
    float rotationSpeedToIncreasePerUpgrade = 0.0f;
    int startingLoopsToSpawn = 0;

    platform::Ref<UpgradeBase> speedNameBase;
    platform::Ref<platform::GameObject> lastSpawned;
    float currentMoveSpeed = 0.0f;
    float currentRotationSpeed = 0.0f;
    bool canMove = false;

private:
    platform::Sequence delayedSpawn();
    void bringInTheBlade();
};

} // namespace game
