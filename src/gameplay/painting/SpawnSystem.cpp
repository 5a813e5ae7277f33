/*
 * Runs a conveyor of loop copies that share one parent, so that moving and turning the parent
 * carries them all. start launches delayedSpawn, which lays the loops out over time; until it sets
 * canMove, update does nothing. Later loops are placed relative to lastSpawned, which each spawn
 * replaces. PictureManager also waits for canMove before it completes the picture and calls
 * onPictureComplete, which clears the flag again.
 */
#include "gameplay/painting/SpawnSystem.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/engine/Scenes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenManager.h"
#include "progression/PictureData.h"
#include "progression/ProgressionSaver.h"
#include "progression/UiManager.h"
#include "progression/UpgradeListeners.h"

#include <algorithm>

namespace game {

using namespace platform;

const ComponentKind& SpawnSystem::staticKind() {
    using S = SpawnSystem;
    static const ComponentKind kind =
        ComponentKind::define<S>("SpawnSystem")
            .field("objToSpawn", &S::objToSpawn)
            .field("blade", &S::blade)
            .field("pipe", &S::pipe)
            .field("vfx", &S::vfx)
            .field("spawnLoopsUnder", &S::spawnLoopsUnder)
            .field("distanceBetweenLoops", &S::distanceBetweenLoops)
            .field("delayBetweenSpawn", &S::delayBetweenSpawn)
            .field("minMoveSpeed", &S::minMoveSpeed)
            .field("minRotationSpeed", &S::minRotationSpeed)
            .field("moveSpeedToIncreasePerUpgrade", &S::moveSpeedToIncreasePerUpgrade)
            .field("rotationSpeedToIncreasePerUpgrade", &S::rotationSpeedToIncreasePerUpgrade)
            .field("startingLoopsToSpawn", &S::startingLoopsToSpawn);
    return kind;
}

void SpawnSystem::awake() {
    instance = this;
    // Slot 1 here and upgradeBases[1] in start have to stay the same upgrade, or the effect would
    // play for a different purchase than the one that sets the speed.
    UpgradeListeners::listen(1, *this, [this] { OnSuccessfulUpgrading(); });
}

void SpawnSystem::start() {
    speedNameBase = ProgressionSaver::instance->upgradeBases[1];
    auto* pipeRenderer = pipe->transform().child(0)->gameObject().getComponent<MeshRenderer>();
    if (Material* own = pipeRenderer->material())
        own->setColor(PictureData::instance->ReturnPipeColor());
    startSequence(delayedSpawn());
}

Sequence SpawnSystem::delayedSpawn() {
    for (int i = 0; i < startingLoopsToSpawn; ++i) {
        SpawnALoop(true);
        // The wait follows the last loop too: 5 loops with a delay of 0.1 s start the conveyor
        // after about 0.5 s.
        co_await waitSeconds(delayBetweenSpawn);
    }
    canMove = true;
    bringInTheBlade();
    UiManager::instance->showUI();
}

void SpawnSystem::bringInTheBlade() {
    blade->setActive(true);
    Transform& bladeTransform = blade->transform();
    // The blade's own local scale is the end value, so it grows from nothing to its authored size
    // rather than to 1.
    TweenManager::current()
        .scale(bladeTransform, bladeTransform.localScale(), 0.4f)
        .from(Vec3(0.0f))
        .setEase(Ease::OutBack);
}

void SpawnSystem::SpawnALoop(bool staringSpawn) {
    Transform& loopTemplate = objToSpawn->transform();
    Vec3 position = loopTemplate.position();
    Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (!staringSpawn) {
        // The last loop has travelled and turned with the holder, so the row now ends at its
        // present pose, not at the template's. lastSpawned must be a live loop here, which means a
        // starting spawn has to come first.
        position = lastSpawned->transform().position() + Vec3(distanceBetweenLoops, 0.0f, 0.0f);
        rotation = lastSpawned->transform().rotation();
    }
    GameObject* loop =
        Scenes::current().instantiate(*objToSpawn, position, rotation, spawnLoopsUnder.get());
    // Steps the template on for the next starting spawn: with a spacing of 2 and a template at X
    // 0, the starting loops are placed at 0, 2 and 4.
    loopTemplate.translate(Vec3(distanceBetweenLoops, 0.0f, 0.0f));
    loop->setActive(true);
    TweenManager::current()
        .scale(loop->transform(), Vec3(1.0f), 0.2f)
        .from(Vec3(0.0f))
        .setEase(Ease::OutBack);
    lastSpawned = loop;
}

void SpawnSystem::update() {
    if (!canMove)
        return;
    int level = PrefsStore::current().get(speedNameBase->nameOfUpgrade);
    level = std::min(level, speedNameBase->maxLimit);
    // The level is read every frame, so a purchase takes effect without a restart. A minimum of 1
    // with 0.2 per level gives a speed of 2 at level 5.
    currentMoveSpeed = minMoveSpeed + moveSpeedToIncreasePerUpgrade * static_cast<float>(level);
    currentRotationSpeed =
        minRotationSpeed + rotationSpeedToIncreasePerUpgrade * static_cast<float>(level);
    float dt = World::current().time().deltaTime();
    spawnLoopsUnder->translate(Vec3(-currentMoveSpeed * dt, 0.0f, 0.0f));
    // The turn is about X, the axis of travel, so spinning does not bend the path; the pipe takes
    // the same turn and stays in step with the loops.
    Vec3 turn(currentRotationSpeed * dt, 0.0f, 0.0f);
    spawnLoopsUnder->rotate(turn);
    pipe->transform().rotate(turn);
}

void SpawnSystem::OnSuccessfulUpgrading() {
    Transform& place = vfx->transform();
    GameObject* effect = Scenes::current().instantiate(*vfx, place.position(), place.rotation());
    effect->setActive(true);
    World::current().destroy(*effect, 2.0f);
}

void SpawnSystem::onPictureComplete() {
    canMove = false;
    // The callback uses this component, so the tween is given it as owner.
    TweenManager::current().moveZBy(transform(), 10.0f, 0.5f).setOwner(*this).onComplete([this] {
        spawnLoopsUnder->gameObject().setActive(false);
    });
}

} // namespace game
