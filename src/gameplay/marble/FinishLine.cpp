/*
 * Turns a marble's collision with the line into income and sends the marble round again. The
 * handler ignores objects without TheBall, reads the income once so that pop-up and payment agree,
 * and hands the marble to MarbleLoop, which activates it again. The singletons it calls must have
 * set their instance before the first marble arrives.
 */
#include "gameplay/marble/FinishLine.h"

#include "feedback/HapticManager.h"
#include "gameplay/marble/MarbleLoop.h"
#include "gameplay/marble/TheBall.h"
#include "platform/core/ComponentKind.h"
#include "platform/engine/Scenes.h"
#include "platform/physics/Collision.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "progression/CalcUtils.h"
#include "progression/ProgressionSaver.h"
#include "progression/StoredValue.h"
#include "progression/UiManager.h"

#include <fmt/format.h>

namespace game {

using namespace platform;

const ComponentKind& FinishLine::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<FinishLine>("FinishLine")
            .field("popUpText", &FinishLine::popUpText)
            .field("incomeUpgradeBase", &FinishLine::incomeUpgradeBase);
    return kind;
}

void FinishLine::onCollisionEnter(const Collision& collision) {
    GameObject& marble = *collision.gameObject;
    if (!marble.getComponent<TheBall>())
        return;
    // Inactive until it is moved, so that it cannot cross the line twice.
    marble.setActive(false);
    PrefsStore& prefs = PrefsStore::current();
    int income = prefs.get(incomeUpgradeBase->nameOfUpgrade);
    // Has to come before transportUp, which overwrites the position the pop-up is placed at.
    showPopUp(marble.transform().position(), income);
    // After the level has ended marbles still circulate and show their amount, but no money is
    // added.
    if (!ProgressionSaver::levelEnded()) {
        StoredValue::addMoney(prefs, income);
        UiManager::instance->UpdateMoney();
    }
    MarbleLoop::instance->transportUp(marble);
    if (auto* tweens = gameObject().getComponent<TweenAnimation>())
        tweens->restart("Feedback");
    HapticManager::instance->playTheLightHaptics();
}

void FinishLine::showPopUp(Vec3 marblePosition, int income) {
    // Z comes from the template, so pop-ups share one depth whatever the marble's own Z.
    Vec3 position{marblePosition.x, marblePosition.y, popUpText->transform().position().z};
    GameObject* copy = Scenes::current().instantiate(*popUpText, position, Quat(1, 0, 0, 0));
    Text* label = copy->transform().child(0)->gameObject().getComponent<Text>();
    label->text = fmt::format("${}", CalcUtils::FormatNumber(income));
    copy->setActive(true);
}

} // namespace game
