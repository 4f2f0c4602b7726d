/*
 * Checks the audio service found through the service locator, which plays a clip once by creating
 * a temporary object with its own source in the active scene, either at once or after a delay.
 * SetUp registers the types, runs the start-up and then loads a first scene, in that order. The
 * tests let time pass with wait() and look the temporary object up by name to see whether it
 * exists, still plays or is gone.
 */
#include "support/WorldFixture.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"
#include "game/shooter/AudioManagerService.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/IAudioManagerService.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/Register.h"
#include "game/shooter/ServiceLocator.h"

using game::AudioSettings;
using game::IAudioManagerService;
using game::ServiceLocator;

namespace {

constexpr float kClipLength = 0.25f;
// The object is named after its clip, so this has to match the name "Click" given to the clip in
// SetUp.
const char* const kTemporaryName = "Audio Source -> Click";

// The services as the game starts them: start-up first, then the first scene.
class AudioManagerServiceTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        game::registerShooterTypes(engine::TypeRegistry::instance());
        game::Bootstraper::Initialize();
        clip = engine::AudioClip::silent("Click", kClipLength);
        loadBuiltScene("Level A", [](engine::Scene& scene) { scene.createRoot("Ground"); });
    }
    IAudioManagerService& audio() { return ServiceLocator::Current().Get<IAudioManagerService>(); }
    engine::SceneObject* temporary() const { return world->find(kTemporaryName); }
    // Frames of `dt` seconds of real time.
    void wait(float seconds, float dt = 0.1f) {
        // The small margin absorbs the rounding of the summed dt, which could otherwise add a step
        // when the sum falls just short of the end. A wait of 0.45 s at 0.1 takes five steps.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) world->step(dt);
    }

    std::shared_ptr<engine::AudioClip> clip;
};

TEST_F(AudioManagerServiceTest, StartUpLeavesBothServicesAndASoundManagerThatOutlivesScenes) {
    ServiceLocator& services = ServiceLocator::Current();
    ASSERT_TRUE(services.Has<game::IGameModeService>());
    ASSERT_TRUE(services.Has<IAudioManagerService>());
    engine::SceneObject* manager = world->find("Sound Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->scene(), &world->persistentScene());
    // Compared as interface pointers, because the interface part of an object can have another
    // address than the object itself.
    EXPECT_EQ(dynamic_cast<IAudioManagerService*>(manager->getComponent<game::AudioManagerService>()), &audio());

    loadBuiltScene("Level B", [](engine::Scene&) {});
    EXPECT_EQ(world->find("Sound Manager"), manager);
    EXPECT_EQ(capture->count("not registered"), 0);
}

TEST_F(AudioManagerServiceTest, TemporarySourceIsDestroyedAfterTheSoundOnlyWithAutomaticCleanup) {
    for (const bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        audio().PlayOneShot(clip, AudioSettings(0.4f, 0.7f, cleanup));
        engine::SceneObject* object = temporary();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->scene(), world->activeScene()) << "a root object of the active scene";
        EXPECT_EQ(object->parent(), nullptr);
        const engine::Ref<engine::AudioSource> source = object->getComponent<engine::AudioSource>();
        ASSERT_TRUE(source);
        EXPECT_FLOAT_EQ(source->volume(), 0.4f);
        EXPECT_FLOAT_EQ(source->spatialBlend(), 0.7f);
        EXPECT_TRUE(source->isPlaying());

        // 0.45 s in all, longer than the clip's 0.25 s. From here on source may be read only in
        // the branch without cleanup, since the other one has lost its object.
        wait(kClipLength + 0.2f);
        if (cleanup) {
            EXPECT_EQ(temporary(), nullptr);
        } else {
            ASSERT_NE(temporary(), nullptr) << "stays until its scene is unloaded";
            EXPECT_FALSE(source->isPlaying());
            loadBuiltScene("Next", [](engine::Scene&) {});
            EXPECT_EQ(temporary(), nullptr);
        }
    }
}

TEST_F(AudioManagerServiceTest, DelayedOneShotWaitsInGameTime) {
    // Half a second of game time: half a second of frames at full speed, fifty seconds of real time
    // while the game is paused at 0.01.
    const struct {
        float timeScale;
        float before, after;  // real seconds
    } cases[] = {{1.0f, 0.4f, 0.6f}, {0.01f, 49.0f, 51.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine::Time::setTimeScale(c.timeScale);
        audio().PlayOneShotDelayed(clip, AudioSettings(1.0f, 0.0f, false), 0.5f);
        wait(c.before);
        EXPECT_EQ(temporary(), nullptr);
        wait(c.after - c.before);
        ASSERT_NE(temporary(), nullptr);
        // Automatic cleanup is off, so the object has to be removed by hand, or the next case
        // would find it in its first check.
        world->destroyImmediate(*temporary());
    }
}

// The delay runs on across the load: 0.2 s before it and 0.4 s after it pass the 0.5 s mark. The
// object goes into the scene that is active when the delay ends, not the one where the sound was
// requested.
TEST_F(AudioManagerServiceTest, PendingSoundStillPlaysAfterASceneChange) {
    audio().PlayOneShotDelayed(clip, AudioSettings(), 0.5f);
    wait(0.2f);
    loadBuiltScene("Level B", [](engine::Scene& scene) { scene.createRoot("Ground"); });
    EXPECT_EQ(temporary(), nullptr);
    wait(0.4f);
    engine::SceneObject* object = temporary();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->scene()->name(), "Level B");
}

TEST_F(AudioManagerServiceTest, AbsentClipIsSkippedSilently) {
    // Drops what start-up and the first scene may have logged, so the last check sees only
    // messages from the two calls with no clip.
    capture->clear();
    audio().PlayOneShot(nullptr, AudioSettings());
    audio().PlayOneShotDelayed(nullptr, AudioSettings(), 0.1f);
    wait(0.3f);
    int objects = 0;
    world->forEachObject([&](engine::SceneObject&) { ++objects; });
    EXPECT_EQ(objects, 2) << "only the ground and the sound manager";
    EXPECT_TRUE(capture->messages().empty());
}

} // namespace
