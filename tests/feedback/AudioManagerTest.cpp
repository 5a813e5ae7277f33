/*
 * Runs the sound components in an engine and judges them by the audio service's play count, the
 * pitches they set and whether their objects still exist. SetUp opens the managers scene, so
 * AudioManager::instance is there for the tests. The sound() helper only builds an object; its
 * RandomPitchSound acts when a later frame is stepped, so a test makes its sounds first and then
 * steps. The play count is a running total, so tests with several rounds compare it with a count
 * taken before.
 */
#include "feedback/AudioManager.h"
#include "feedback/FeedbackFixture.h"

#include "feedback/AudioEventPlay.h"
#include "feedback/PlayAudioClip.h"
#include "feedback/RandomPitchSound.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"

using namespace game;

namespace {

class AudioManagerTest : public FeedbackFixture {
protected:
    void SetUp() override {
        FeedbackFixture::SetUp();
        open({{"scenes/managers.json", managersScene}});
        step();
    }
    /// An object playing the one-second clip through a RandomPitchSound.
    GameObject& sound(float pitchRandomMultiplier = 1.0f, bool destroyWhenDone = true) {
        // The fields are set after addComponent, so they must be in place before the frame in
        // which RandomPitchSound uses them. With destroyWhenDone on, the returned reference
        // dangles once the clip's time is up; a test that runs longer holds a Ref instead.
        GameObject* object = engine().world().createObject("Sound");
        auto* source = object->addComponent<AudioSource>();
        source->clip = &pop();
        auto* random = object->addComponent<RandomPitchSound>();
        random->pitchRandomMultiplier = pitchRandomMultiplier;
        random->destroyWhenDone = destroyWhenDone;
        return *object;
    }
    int plays() { return engine().audio().playCount(); }
};

} // namespace

TEST_F(AudioManagerTest, OnlyAStoredSoundOfExactlyOneLeavesTheListenerOn) {
    // The values 2 and -1 show that the stored number is compared with 1, not merely tested for
    // being non-zero.
    const std::pair<int32_t, float> cases[] = {{1, 1.0f}, {0, 0.0f}, {2, 0.0f}, {-1, 0.0f}};
    for (auto [stored, volume] : cases) {
        engine().prefs().set("SOUND", stored);
        AudioManager::instance->updateAudioListner();
        EXPECT_EQ(engine().audio().listenerVolume(), volume) << "SOUND " << stored;
    }
}

TEST_F(AudioManagerTest, TheFirstManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    start({{"scenes/managers.json", managersScene},
           {"scenes/next.json", R"({"objects": [{"id": "copy", "name": "Copy", "components": [
               {"type": "AudioSource"}, {"type": "AudioManager",
                "fxSource": {"ref": "copy", "component": "AudioSource"}}]}]})"}});
    engine().scenes().open(0);
    step();
    Ref<AudioManager> first = AudioManager::instance;
    first->fxSource->clip = &pop();
    first->fxSource->play();

    // One step carries out the request; the second leaves a frame for the copy to go. Two frames
    // take about 0.033 s, so the one-second clip is still running unless the load cut it off.
    engine().scenes().request(1);
    step();
    step();
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_EQ(engine().world().find("Copy"), nullptr) << "the copy's object is destroyed";
    EXPECT_NE(engine().world().find("Audio"), nullptr);
    EXPECT_TRUE(first->fxSource->isPlaying()) << "the first source keeps playing";
}

TEST_F(AudioManagerTest, OfSoundsStartedInOneFrameOnlyTheFirstPlays) {
    Ref<GameObject> sounds[] = {&sound(), &sound(), &sound()};
    step();
    EXPECT_EQ(plays(), 1);
    EXPECT_FALSE(AudioManager::instance->canPlayLoopingSound());
    // One step plus 0.9 s is about 0.92 s, short of the clip's end at pitch 1; the later 0.15 s
    // brings it to about 1.07 s, past the end.
    simulate(0.9f);
    for (const Ref<GameObject>& s : sounds)
        EXPECT_TRUE(s) << "silent ones stay for their clip's length too";
    simulate(0.15f);
    for (const Ref<GameObject>& s : sounds)
        EXPECT_FALSE(s);
}

TEST_F(AudioManagerTest, TheGateOpensAgainAfterTheCoolDown) {
    // Frames of 1/60 s: a sound starting two frames (0.033 s) after another is silent; one
    // starting four frames (0.067 s) after it plays, the gate having opened after 0.05 s.
    const std::pair<int, int> cases[] = {{2, 1}, {4, 2}};
    for (auto [framesApart, expected] : cases) {
        // Outlasts the 0.05 s cool-down, so the case before cannot silence this one's first sound.
        simulate(0.2f);
        int before = plays();
        sound();
        for (int i = 0; i < framesApart; ++i)
            step();
        sound();
        step();
        EXPECT_EQ(plays() - before, expected) << framesApart << " frames apart";
    }
}

TEST_F(AudioManagerTest, ARandomPitchLowersOrRaisesByAtMostTheMultiplier) {
    // A multiplier and its inverse span the same pitches, so both cases share the limits 0.5 and
    // 2.
    for (float multiplier : {2.0f, 0.5f}) {
        std::vector<GameObject*> sounds;
        for (int i = 0; i < 40; ++i)
            sounds.push_back(&sound(multiplier));
        step();
        int lower = 0;
        int higher = 0;
        for (GameObject* s : sounds) {
            float pitch = s->getComponent<AudioSource>()->pitch;
            EXPECT_GE(pitch, 0.5f);
            EXPECT_LE(pitch, 2.0f);
            // The strict bounds leave out 1 and both limits, so a pitch that only jumped between
            // those values would count on neither side.
            lower += pitch > 0.5f && pitch < 1.0f;
            higher += pitch > 1.0f && pitch < 2.0f;
        }
        EXPECT_GT(lower, 5) << "multiplier " << multiplier << ": draws spread below 1";
        EXPECT_GT(higher, 5) << "multiplier " << multiplier << ": draws spread above 1";
        // At the lowest pitch, 0.5, the one-second clip takes 2 s, so this wait clears the batch
        // away before the next.
        simulate(2.1f);
    }
}

TEST_F(AudioManagerTest, ASoundIsDestroyedWhenItsClipHasPlayedAtItsNewPitch) {
    GameObject& s = sound(2.0f);
    step();
    float pitch = s.getComponent<AudioSource>()->pitch;
    Ref<GameObject> alive(s);
    // At pitch 2 the clip lasts 0.5 s, so the object must be there after about 0.45 s more and
    // gone after about 0.55 s.
    simulate(1.0f / pitch - 0.05f);
    EXPECT_TRUE(alive);
    simulate(0.1f);
    EXPECT_FALSE(alive);

    Ref<GameObject> kept(sound(1.0f, false));
    simulate(2.0f);
    EXPECT_TRUE(kept);
}

TEST_F(AudioManagerTest, PlayAudioClipPlaysItsClipADelayAfterEachEnable) {
    GameObject* object = engine().world().createObject("Delayed");
    // Switched off before the component is added, so the delay cannot start until the clip and the
    // delay are set.
    object->setActive(false);
    auto* delayed = object->addComponent<PlayAudioClip>();
    delayed->audioClip = &pop();
    delayed->delay = 0.2f;
    for (int enable = 1; enable <= 2; ++enable) {
        int before = plays();
        object->setActive(true);
        // 0.15 s lies within the 0.2 s delay and 0.25 s beyond it. The second round shows that
        // enabling starts the delay over.
        simulate(0.15f);
        EXPECT_EQ(plays(), before);
        simulate(0.1f);
        EXPECT_EQ(plays(), before + 1) << "enable " << enable;
        object->setActive(false);
    }
    delayed->audioClip = nullptr;
    int before = plays();
    object->setActive(true);
    simulate(0.3f);
    EXPECT_EQ(plays(), before) << "without a clip nothing plays";
}

TEST_F(AudioManagerTest, AudioEventPlayPlaysTheClipItsAuthoredEventNames) {
    open({{"scenes/managers.json", managersScene}, {"scenes/events.json", R"({"objects": [
              {"id": "events", "name": "Events", "components": [{"type": "AudioEventPlay"}]},
              {"name": "Button", "components": [{"type": "Button", "onClick": [
                  {"target": {"ref": "events", "component": "AudioEventPlay"},
                   "method": "playTheClip", "argument": "sounds/pop.wav"}]}]}]})"}});
    step();
    engine().scenes().request(1);
    step();
    int before = plays();
    // The click plays the clip at once, with no step before the count is read. The event's
    // argument is the asset's path, while the recorded play gives the clip's name without folder
    // or extension.
    engine().world().find("Button")->getComponent<Button>()->click();
    EXPECT_EQ(plays(), before + 1);
    EXPECT_EQ(engine().audio().lastPlay().clip, "pop");
}
