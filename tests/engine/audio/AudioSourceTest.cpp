#include "support/WorldFixture.h"

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/data/TypeRegistry.h"

#include <cmath>

using namespace engine;

namespace {

class AudioSourceTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        speaker = &world->createObject("Speaker");
        source = &speaker->addComponent<AudioSource>();
        source->setPlayOnAwake(false);
    }
    void TearDown() override {
        AudioListener::setVolume(1.0f);
        AudioMix::reset();
        WorldFixture::TearDown();
    }
    // The frame in which the source is first heard to have stopped, counting frames of `dt`.
    int framesUntilStopped(float dt, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            world->step(dt);
            if (!source->isPlaying()) return n;
        }
        return -1;
    }
    const std::vector<AudioVoice>& voices() { return world->system<AudioSystem>().voices(); }

    std::shared_ptr<const AudioClip> oneSecond = AudioClip::tone("Beep", 1.0f, 440.0f, 0.5f);
    SceneObject* speaker = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipStopsAtItsEndInRealTimeTimesPitchWhateverTheTimeScale) {
    Time::setTimeScale(0.01f); // the paused game
    struct Case {
        float pitch;
        int frames; // of 0.1 s for a 1 s clip
    };
    for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}}) {
        SCOPED_TRACE(c.pitch);
        source->setClip(oneSecond);
        source->setPitch(c.pitch);
        source->play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(framesUntilStopped(0.1f), c.frames);
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
    }
    EXPECT_EQ(world->system<AudioSystem>().playingSourceCount(), 0u);
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingAndWrapsItsTime) {
    source->setClip(oneSecond);
    source->setLoop(true);
    source->play();
    frames(25, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);

    // Paused: no time passes and nothing is handed to the backend.
    source->pause();
    frames(3, 0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(voices().empty());
    source->unPause();
    frames(1, 0.1f);
    EXPECT_NEAR(source->time(), 0.6f, 1e-4f);
    source->setLoop(false);
    EXPECT_EQ(framesUntilStopped(0.1f), 4);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndEndOnTheirOwn) {
    auto click = AudioClip::silent("Click", 0.25f);
    source->setClip(oneSecond);
    source->play();
    source->playOneShot(click, 0.5f);
    frames(1, 0.1f);
    ASSERT_EQ(voices().size(), 2u);
    EXPECT_TRUE(voices()[1].oneShot);
    EXPECT_FLOAT_EQ(voices()[1].volume, 0.5f);
    frames(2, 0.1f);
    EXPECT_EQ(voices().size(), 1u); // the click has ended, the clip goes on

    // A source with only one-shots plays until the last ends; stop ends everything.
    source->stop();
    source->playOneShot(click);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(framesUntilStopped(0.1f), 3);

    // More one-shots than a source holds: the oldest give way.
    for (int i = 0; i < AudioSource::maxOneShots + 3; ++i) {
        source->playOneShot(click);
        frames(1, 0.01f);
    }
    EXPECT_EQ(voices().size(), static_cast<std::size_t>(AudioSource::maxOneShots));
    source->stop();
    frames(1);
    EXPECT_TRUE(voices().empty());
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeDisablingStopsAndADisabledSourcePlaysNothing) {
    source->setClip(oneSecond);
    source->setLoop(true);
    source->setPlayOnAwake(true);
    source->setEnabled(false);
    source->play();
    source->playOneShot(oneSecond);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(logged("Can not play a disabled audio source ('/Speaker')"));

    source->setEnabled(true); // as the enemy's gun does: enabling starts its sound
    EXPECT_TRUE(source->isPlaying());
    frames(3, 0.1f);
    speaker->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    speaker->setActive(true);
    EXPECT_FLOAT_EQ(source->time(), 0.0f); // from the start again
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheBackendHearsVolumeTimesGlobalVolumeAndNothingWhileMuted) {
    auto backend = std::make_shared<NullAudioBackend>();
    world->system<AudioSystem>().setBackend(backend);
    source->setClip(oneSecond);
    source->setVolume(0.8f);
    source->setSpatialBlend(1.0f);
    speaker->transform().setPosition({1, 2, 3});
    source->play();
    AudioListener::setVolume(0.5f);
    frames(1);
    ASSERT_EQ(backend->lastVoiceCount(), 1u);
    EXPECT_FLOAT_EQ(voices()[0].volume, 0.4f);
    EXPECT_EQ(voices()[0].worldPosition, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(voices()[0].spatialBlend, 1.0f);
    source->setMute(true);
    AudioListener::setVolume(1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(voices()[0].volume, 0.0f);
    EXPECT_TRUE(source->isPlaying()); // muted sources keep time
}

TEST_F(AudioSourceTest, ASourceIsHeardAtItsBusVolumeTimesTheMasterVolume) {
    // The settings' three sliders: each source is on Music or Effects, and Master scales both.
    struct Case {
        AudioBus bus;
        float master, music, effects;
        float heard; // for a source at volume 0.8
    };
    const Case cases[] = {
        {AudioBus::Effects, 1.0f, 1.0f, 1.0f, 0.8f},
        {AudioBus::Effects, 1.0f, 0.0f, 0.5f, 0.4f},  // the music slider leaves effects alone
        {AudioBus::Music, 0.5f, 0.5f, 1.0f, 0.2f},
        {AudioBus::Music, 0.0f, 1.0f, 1.0f, 0.0f},    // master down: nothing at all
        {AudioBus::Music, 2.0f, -1.0f, 1.0f, 0.0f},   // out of range: clamped to 1 and 0
        {AudioBus::Master, 0.5f, 0.0f, 0.0f, 0.4f},   // a source on Master hears it once
    };
    source->setClip(oneSecond);
    source->setVolume(0.8f);
    source->setLoop(true);
    source->play();
    for (const Case& c : cases) {
        source->setBus(c.bus);
        AudioMix::setBusVolume(AudioBus::Master, c.master);
        AudioMix::setBusVolume(AudioBus::Music, c.music);
        AudioMix::setBusVolume(AudioBus::Effects, c.effects);
        frames(1);
        ASSERT_EQ(voices().size(), 1u);
        EXPECT_FLOAT_EQ(voices()[0].volume, c.heard) << "master " << c.master << " music " << c.music;
        EXPECT_EQ(voices()[0].bus, c.bus);
    }
    AudioMix::setBusVolume(AudioBus::Effects, std::nanf(""));
    EXPECT_EQ(AudioMix::busVolume(AudioBus::Effects), 0.0f) << "not a number mutes";
    AudioMix::setBusVolume(static_cast<AudioBus>(7), 0.5f); // no such bus: nothing changes
    EXPECT_EQ(AudioMix::busVolume(static_cast<AudioBus>(7)), 0.0f);
}

TEST_F(AudioSourceTest, ANewWorldStartsEveryBusAtFullVolume) {
    registerAudioTypes(TypeRegistry::instance()); // which adds the volumes' reset
    AudioMix::setBusVolume(AudioBus::Music, 0.25f);
    AudioMix::setBusVolume(AudioBus::Master, 0.5f);
    world.reset();
    world = std::make_unique<World>();
    for (const AudioBus bus : {AudioBus::Master, AudioBus::Music, AudioBus::Effects})
        EXPECT_EQ(AudioMix::busVolume(bus), 1.0f);
}

TEST_F(AudioSourceTest, ASoundThatDoesNotLoopPlaysOnToItsEndWhenItsSceneGoesAndALoopStops) {
    // The click of a button that loads the next scene: cut with the old scene it would be heard
    // for a frame at most.
    const auto click = AudioClip::tone("Click", 0.5f, 1200.0f, 0.5f);
    loadBuiltScene("Menu", [&](Scene& scene) {
        auto& menuSource = scene.createRoot("Managers").addComponent<AudioSource>();
        menuSource.setPlayOnAwake(false);
    });
    AudioSource* menuSource = world->find("Managers")->getComponent<AudioSource>();
    menuSource->setClip(oneSecond);
    menuSource->setLoop(true);
    menuSource->play();
    menuSource->playOneShot(click);
    frames(1);
    ASSERT_EQ(voices().size(), 2u);
    const std::uint64_t clickId = voices()[1].id;
    loadBuiltScene("Next", [](Scene& scene) { scene.createRoot("Nothing"); });
    AudioMix::setBusVolume(AudioBus::Effects, 0.5f); // the volumes still apply to what plays on
    frames(1);
    ASSERT_EQ(voices().size(), 1u) << "the loop went with its scene";
    EXPECT_EQ(voices()[0].id, clickId) << "the same sound goes on, where it was";
    EXPECT_FLOAT_EQ(voices()[0].volume, 0.5f);
    EXPECT_GT(voices()[0].position, 0.0);
    frames(30); // half a second in all
    EXPECT_TRUE(voices().empty());
    EXPECT_EQ(world->system<AudioSystem>().tailCount(), 0u);
}

} // namespace
