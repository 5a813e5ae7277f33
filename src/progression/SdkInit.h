#pragma once
// Starts the analytics and social-platform services, on creation and again on the first frame
// (both tolerate the second start).

#include "platform/core/Component.h"

namespace game {

class SdkInit : public platform::Component {
public:
    DECLARE_COMPONENT()

    void awake() override { initialise(); }
    void start() override { initialise(); }

private:
    static void initialise();
};

} // namespace game
