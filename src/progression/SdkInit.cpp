/*
 * Both start-up hooks run one routine that starts analytics before the social service and keeps no
 * record of having run.
 */
#include "progression/SdkInit.h"

#include "platform/core/ComponentKind.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SocialSdk.h"

namespace game {

using namespace platform;

const ComponentKind& SdkInit::staticKind() {
    static const ComponentKind kind = ComponentKind::define<SdkInit>("SdkInit");
    return kind;
}

void SdkInit::initialise() {
    Analytics::current().initialise();
    SocialSdk::current().initialise();
}

} // namespace game
