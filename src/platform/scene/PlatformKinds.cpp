#include "platform/scene/PlatformKinds.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Assets.h"
#include "platform/scene/KindRegistry.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void registerPlatformKinds(KindRegistry& kinds) {
    kinds.add(Transform::staticKind());
    for (const ComponentKind* kind :
         {&Collider::staticKind(), &BoxCollider::staticKind(), &SphereCollider::staticKind(),
          &MeshCollider::staticKind(), &RigidBody::staticKind(), &RectTransform::staticKind(),
          &Canvas::staticKind(), &Image::staticKind(), &Text::staticKind(), &Slider::staticKind(),
          &Button::staticKind(), &Outline::staticKind(), &AudioSource::staticKind(),
          &TweenAnimation::staticKind()})
        kinds.add(*kind);
}

void registerPlatformLoaders(Assets& assets) {
    assets.addLoader(typeid(AudioClip), [](const std::string&, const std::filesystem::path& file) {
        return file.empty() ? nullptr : std::unique_ptr<Object>(AudioClip::read(file));
    });
}
