#include "platform/render/Material.h"

std::unique_ptr<Material> Material::duplicate() const {
    auto copy = std::make_unique<Material>();
    copy->setName(name());
    copy->color_ = color_;
    copy->mainTexture_ = mainTexture_;
    return copy;
}
