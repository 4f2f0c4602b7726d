/*
 * Steps a world in small fixed frames to check the timing of scripted sounds: sequences, repeated
 * effects, single effects and background clips. The scene is built in code, with one source for
 * effects and another on an inactive child for the background. Sequences, repeats and single
 * effects share the effects source, so a test tells what started by watching that source's clip
 * and play position. Times are measured from the moment a routine is started.
 */
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "game/audio/Register.h"
#include "game/audio/SoundsHandler.h"

using namespace engine;
using game::Audio_Type;
using game::SoundsHandler;

namespace {

// Waits end on a frame boundary, so the tolerances below are given as multiples of this step.
constexpr float dt = 0.01f;

class ScriptedSounds : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto& registry = TypeRegistry::instance();
        registerEngineTypes(registry);
        game::registerScriptedSoundTypes(registry);
        door = AudioClip::tone("Door", 1.5f, 200.0f, 0.5f);
        scream = AudioClip::tone("Scream", 2.0f, 900.0f, 0.5f);
        click = AudioClip::tone("Click", 0.1f, 1400.0f, 0.5f);
        loadBuiltScene("Sounds", [&](Scene& s) {
            SceneObject& holder = s.createRoot("Sounds");
            handler = &holder.addComponent<SoundsHandler>();
            SceneObject& background = holder.createChild("Background");
            // Starts switched off so that a test can see the handler switch it on.
            background.setActive(false);
            for (AudioSource* source : {&holder.addComponent<AudioSource>(), &background.addComponent<AudioSource>()})
                source->setPlayOnAwake(false);
            handler->audioSource = holder.getComponent<AudioSource>();
            handler->mainAudioSource = background.getComponent<AudioSource>();
            // Scream is listed twice with different clips on purpose, and Freezing not at all; the
            // lookup tests need both.
            handler->soundsDetails = {{Audio_Type::DoorOpenSound, door},
                                      {Audio_Type::Scream, scream},
                                      {Audio_Type::Multi_Media_Btn, click},
                                      {Audio_Type::Scream, click}};
            // Sequence 0 plays the door for 1.5 s, waits 0.5 s, then plays the scream for 2 s.
            // Sequence 1 is a single click.
            handler->soundsAnimations = {{true, 0.5f, {Audio_Type::DoorOpenSound, Audio_Type::Scream}},
                                         {false, 0.0f, {Audio_Type::Multi_Media_Btn}}};
            handler->soundsLoopsAnim = {{Audio_Type::Scream, 3}};
        });
    }
    AudioSource& effects() { return *handler->audioSource; }
    double now() const { return Time::state().unscaledTime; }
    // Steps until the effects source is given `clip` (its start), returning the seconds from `from`.
    double whenStarts(const std::shared_ptr<AudioClip>& clip, double from) {
        while (effects().clip() != clip && now() - from < 30) world->step(dt);
        // Gives up after 30 s, so a clip that never starts fails the caller's check instead of
        // hanging the test. If the clip is already set, it returns without stepping.
        return now() - from;
    }

    std::shared_ptr<AudioClip> door, scream, click;
    SoundsHandler* handler = nullptr;
};

TEST_F(ScriptedSounds, ASequenceOfOneAndAHalfAndTwoSecondsWithAHalfSecondGap) {
    const double started = now();
    handler->playAnimationOfSounds(0);
    EXPECT_TRUE(handler->isInAnim);
    EXPECT_EQ(effects().clip(), door);
    EXPECT_TRUE(effects().isPlaying());
    EXPECT_NEAR(whenStarts(scream, started), 2.0, dt + 1e-6);
    // The wait now running is the scream's 2 s plus the gap of 0.5 s. Added to the first wait of
    // 1.5 + 0.5 s, that makes the 4.5 s expected below.
    EXPECT_NEAR(handler->currentGapTime, 2.5f, 1e-6);
    while (handler->isInAnim && now() - started < 30) world->step(dt);
    // Each of the two waits ends at the first frame past it.
    EXPECT_NEAR(now() - started, 4.5, 2 * dt + 1e-6);
}

TEST_F(ScriptedSounds, ASecondSequenceCutsTheFirstAndItsRepeatedEffects) {
    handler->startSoundLoop(0);
    handler->playAnimationOfSounds(0);
    // Half a second in, the door clip is still playing and both routines are waiting.
    frames(50, dt);
    handler->playAnimationOfSounds(1);
    EXPECT_EQ(effects().clip(), click);
    // Six more seconds reach past the scream due at 2 s and the loop's end due at 6 s, so either
    // would have shown up if it were still running.
    frames(600, dt);
    // Neither the first sequence's scream nor the loop came back; the loop never finished.
    EXPECT_EQ(effects().clip(), click);
    EXPECT_FALSE(logged("End"));
    EXPECT_FALSE(handler->isInAnim);
}

TEST_F(ScriptedSounds, ARepeatedEffectPlaysThreeTimesAndLogsEndAtSixSeconds) {
    const double started = now();
    handler->startSoundLoop(0);
    // The first play begins inside startSoundLoop, before any frame, so it is entered by hand; the
    // loop below can only notice later ones.
    std::vector<double> starts{now() - started};
    double lastTime = effects().time();
    bool wasPlaying = effects().isPlaying();
    while (!logged("End") && now() - started < 30) {
        world->step(dt);
        // A start shows as playing again, or as the play position jumping back while playing.
        const bool playing = effects().isPlaying();
        if (playing && (!wasPlaying || effects().time() < lastTime)) starts.push_back(now() - started);
        lastTime = effects().time();
        wasPlaying = playing;
    }
    // Must stop the test on a mismatch, because the next lines index the second and third start.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1], 2.0, 2 * dt);
    EXPECT_NEAR(starts[2], 4.0, 2 * dt);
    // Three plays of 2 s each. Every wait can end up to a frame late and the delays add up, hence
    // three steps of tolerance.
    EXPECT_NEAR(now() - started, 6.0, 3 * dt + 1e-6);
}

TEST_F(ScriptedSounds, AClickDuringASequenceCutsTheEffectButNotTheSequencesTiming) {
    const double started = now();
    handler->playAnimationOfSounds(0);
    frames(50, dt);
    handler->playClip(handler->getAudioClipOfType(Audio_Type::Multi_Media_Btn));
    EXPECT_EQ(effects().clip(), click);
    // The click lasts only 0.1 s, yet the scream still comes at 2 s: the sequence waits by the
    // clock and not for the source to fall silent.
    EXPECT_NEAR(whenStarts(scream, started), 2.0, dt + 1e-6);
}

TEST_F(ScriptedSounds, TheFirstCatalogueEntryOfATypeCounts) {
    EXPECT_EQ(handler->getAudioClipOfType(Audio_Type::Scream), scream);
    EXPECT_EQ(handler->getAudioClipOfType(Audio_Type::Freezing), nullptr);
}

TEST_F(ScriptedSounds, ATypeWithoutAClipPlaysNothingAndLeavesThePlayingEffect) {
    handler->playAudio(Audio_Type::DoorOpenSound);
    handler->playAudio(Audio_Type::Freezing);
    EXPECT_EQ(effects().clip(), door);
    EXPECT_TRUE(effects().isPlaying());
}

TEST_F(ScriptedSounds, ABackgroundClipSwitchesItsSourceOnAndPlays) {
    handler->mainAudioClips = {door, scream};
    handler->setRandomAudioClip();
    EXPECT_TRUE(handler->mainAudioSource->sceneObject().activeSelf());
    EXPECT_TRUE(handler->mainAudioSource->isPlaying());
    const auto played = handler->mainAudioSource->clip();
    // The choice is random, so either clip is right.
    EXPECT_TRUE(played == door || played == scream);
}

TEST_F(ScriptedSounds, StopAllSoundsSilencesEverythingAndEndsTheRoutines) {
    handler->mainAudioClips = {door};
    handler->setRandomAudioClip();
    handler->playAnimationOfSounds(0);
    handler->stopAllSounds();
    EXPECT_FALSE(effects().isPlaying());
    EXPECT_FALSE(handler->mainAudioSource->isPlaying());
    EXPECT_FALSE(handler->isInAnim);
    // 3 s pass, beyond the 2 s at which the scream was due. Stopping keeps the door as the
    // source's clip, so finding it there shows that the sequence did not go on.
    frames(300, dt);
    EXPECT_EQ(effects().clip(), door);
}

} // namespace
