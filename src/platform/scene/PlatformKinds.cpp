#include "platform/scene/PlatformKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/KindRegistry.h"

void registerPlatformKinds(KindRegistry& kinds) {
    kinds.add(Transform::staticKind());
    kinds.add(MeshFilter::staticKind());
    kinds.add(MeshRenderer::staticKind());
}

void registerPlatformLoaders(Assets& /*assets*/) {}
