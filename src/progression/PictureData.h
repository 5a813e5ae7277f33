#pragma once
// The painting level's table of pictures: per picture, the balls that complete it, the gradient
// that tints the balls, the picture itself, the ground colour and the pipe colour. Which
// picture is current is the stored "PICTUREX", read again at every call. On its first frame it
// gives the ground the current picture's colour.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Gradient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace game {

class PictureData : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The PictureData of the loaded scene; set on creation.
    static inline platform::Ref<PictureData> instance;

    /// Sets instance; logs an error for a table shorter than allPictures.
    void awake() override;
    /// Colours the ground renderer's own material with ReturnLevelColor().
    void start() override;

    /// The stored "PICTUREX" (0 when absent).
    int getCurrentIndex() const;
    float ReturnBallsToWin() const;
    const platform::Gradient& ReturnGradient() const;
    platform::Sprite* ReturnCurrentPicture() const;
    platform::Rgba ReturnLevelColor() const;
    platform::Rgba ReturnPipeColor() const;
    int ReturnTotalPictures() const;

    std::vector<float> ballToWin;
    std::vector<platform::Gradient> allGradients;
    std::vector<platform::Ref<platform::Sprite>> allPictures;
    std::vector<platform::Rgba> levelColor;
    std::vector<platform::Rgba> pipeColor;
    platform::Ref<platform::MeshRenderer> groundMeshRend;

private:
    /// The entry of `table` at the current index. A stored index outside the pictures (a store
    /// from another build) wraps around them; a table too short gives a default entry.
    template <class T>
    const T& current(const std::vector<T>& table) const;
};

} // namespace game
