/*
 * Covers clips read from sound files and the sources that play them, with no audio device. Because
 * simulated frames move playback on, a test can step to just before and just after the moment a
 * sound should end. Sources report whether they are playing, and the engine's audio keeps a count
 * and the details of the last play.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneError.h"
#include "support/SceneFixture.h"
#include "support/WavFile.h"

#include <gmock/gmock.h>

#include <cstring>

using namespace platform;

namespace {

// With the 1 s clip that open() writes, pitch 2 makes a play last 0.5 s; most timings below rest
// on that.
const std::string sourceScene = R"({"objects": [
  {"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "sounds/pop.wav", "pitch": 2, "volume": 0.5}]}
]})";

class Sounds : public SceneFixture {
protected:
    void open() {
        // Arguments are channels, rate and frames: pop lasts 8000 / 8000 = 1 s and chime 11025 /
        // 22050 = 0.5 s. Both files are written before the scene that uses them is opened.
        assets_.write("sounds/pop.wav", wavFile(1, 8000, 8000));
        assets_.write("sounds/chime.wav", wavFile(2, 22050, 11025));
        start({{"scenes/audio.json", sourceScene}});
        engine().scenes().open(0);
    }
    AudioSource& speaker() {
        return *engine().world().find("Speaker")->getComponent<AudioSource>();
    }
    AudioClip& chime() { return *engine().assets().load<AudioClip>("sounds/chime.wav"); }
};

} // namespace

TEST_F(Sounds, AClipsLengthFollowsItsFramesAndRate) {
    // A frame holds one sample for each channel, so the stereo clip of 11025 frames at 22050 lasts
    // 0.5 s, not half of that. A file with no frames is accepted and has length 0.
    const struct {
        int channels, frequency, frames;
        float seconds;
    } cases[] = {{1, 8000, 8000, 1.0f}, {2, 22050, 11025, 0.5f}, {2, 44100, 0, 0.0f}};
    TempDirectory dir;
    for (const auto& c : cases) {
        auto clip =
            AudioClip::read(dir.write("clip.wav", wavFile(c.channels, c.frequency, c.frames)));
        EXPECT_FLOAT_EQ(clip->length(), c.seconds);
        EXPECT_EQ(clip->channels(), c.channels);
    }
}

TEST_F(Sounds, AnUnreadableSoundFileIsASceneErrorNamingIt) {
    TempDirectory dir;
    const std::pair<std::string, std::string> cases[] = {
        {"broken.wav", "RIFF, but not really"},
        {"broken.ogg", "OggS, but not really"},
        {"noise.mp3", "ID3"},
    };
    for (const auto& [name, bytes] : cases) {
        try {
            AudioClip::read(dir.write(name, bytes));
            // Reached only when read() returns without throwing.
            ADD_FAILURE() << name << " was accepted";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(name + ": cannot read the sound"));
        }
    }
}

TEST_F(Sounds, ASourcePlaysSilentlyForItsClipsLengthOverItsPitch) {
    open();
    AudioSource& source = speaker();
    EXPECT_FALSE(engine().audio().hasDevice());
    EXPECT_FLOAT_EQ(source.clip->length(), 1.0f);

    source.play();
    EXPECT_EQ(engine().audio().playCount(), 1);
    EXPECT_EQ(engine().audio().lastPlay().clip, "pop");
    EXPECT_EQ(engine().audio().lastPlay().pitch, 2.0f);
    EXPECT_EQ(engine().audio().lastPlay().volume, 0.5f);
    simulate(0.45f);
    EXPECT_TRUE(source.isPlaying());
    simulate(0.1f);
    EXPECT_FALSE(source.isPlaying()) << "1 s at pitch 2 lasts 0.5 s";
}

TEST_F(Sounds, SoundsRunOnUnscaledTime) {
    open();
    // At scale 0 a sound driven by game time would never finish. Pitch goes back to 1, so the clip
    // lasts its full second and must be over at 1.05 s.
    engine().world().time().setTimeScale(0.0f);
    speaker().pitch = 1.0f;
    speaker().play();
    simulate(1.05f);
    EXPECT_FALSE(speaker().isPlaying());
}

TEST_F(Sounds, APausedSoundWaitsWhereItWas) {
    open();
    speaker().play();
    simulate(0.25f);
    engine().audio().pause();
    // Longer than the whole sound, so it would have ended if the pause did not hold it. The play
    // time adds up to 0.25 + 0.2 = 0.45 s at the next check and 0.55 s at the last.
    simulate(1.0f);
    EXPECT_TRUE(speaker().isPlaying()) << "held while the game is in the background";
    engine().audio().resume();
    simulate(0.2f);
    EXPECT_TRUE(speaker().isPlaying());
    simulate(0.1f);
    EXPECT_FALSE(speaker().isPlaying()) << "its last 0.25 s played after the pause";
}

TEST_F(Sounds, PlayRestartsTheClipAndOneShotsOverlapIt) {
    open();
    AudioSource& source = speaker();
    source.play();
    simulate(0.4f);
    source.play();
    // 0.8 s after the first play, which would have ended at 0.5 s; the restart at 0.4 s runs until
    // 0.9 s.
    simulate(0.4f);
    EXPECT_TRUE(source.isPlaying()) << "the restart runs a full 0.5 s";
    source.playOneShot(chime(), 0.5f);
    EXPECT_EQ(engine().audio().lastPlay().clip, "chime");
    // The one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(engine().audio().lastPlay().volume, 0.25f);
    EXPECT_TRUE(source.isPlaying()) << "a one-shot leaves the clip playing";
    EXPECT_EQ(engine().audio().playCount(), 3);
}

TEST_F(Sounds, DisablingOrDestroyingASourceStopsItsSounds) {
    open();
    AudioSource& source = speaker();
    source.play();
    source.setEnabled(false);
    // No step runs in between, so disabling has to stop the sound at once.
    EXPECT_FALSE(source.isPlaying());

    source.setEnabled(true);
    source.play();
    source.playOneShot(chime());
    // Read straight after the one-shot, while the count is still that voice's number. The voice is
    // asked for through the engine because the source no longer exists after the step below.
    Audio::Voice oneShot = engine().audio().playCount(); // voices are numbered in order of play
    engine().world().destroy(source.gameObject());
    engine().step(frame);
    EXPECT_FALSE(engine().audio().isPlaying(oneShot));
}

TEST_F(Sounds, AFieldlessSourcePlaysNothing) {
    open();
    auto* quiet = engine().world().createObject("Quiet")->addComponent<AudioSource>();
    quiet->play();
    EXPECT_FALSE(quiet->isPlaying());
    // A play without a clip is not even counted.
    EXPECT_EQ(engine().audio().playCount(), 0);
}

TEST_F(Sounds, TheListenerVolumeIsKeptWithinZeroAndOne) {
    open();
    // Each pair is the volume given and the volume kept: 3 is cut to 1 and -1 is raised to 0.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.5f, 0.5f}, {3.0f, 1.0f}, {-1.0f, 0.0f}};
    for (auto [given, kept] : cases) {
        engine().audio().setListenerVolume(given);
        EXPECT_EQ(engine().audio().listenerVolume(), kept);
    }
}
