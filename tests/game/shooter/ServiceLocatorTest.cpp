/*
 * Pins down what the service locator does when it is used correctly and when it is misused,
 * judging by the logged errors as well as by return values and exceptions. The locator is reached
 * through static calls and so is shared by the whole process, which is why the fixture resets it
 * on both sides of a test. A test then calls Initialize, registers services under their interface
 * types, and compares the captured error messages as a complete list, so an extra line fails as
 * surely as a missing one.
 */
#include "support/WorldFixture.h"

#include <memory>

#include "game/shooter/GameModeService.h"
#include "game/shooter/IAudioManagerService.h"
#include "game/shooter/ServiceLocator.h"

using game::GameModeService;
using game::IAudioManagerService;
using game::IGameModeService;
using game::ServiceLocator;

namespace {

class ServiceLocatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ServiceLocator::Reset();
    }
    void TearDown() override {
        // The reverse of the order in SetUp: the locator is emptied while the base fixture is
        // still up, and no registration is carried into the next test.
        ServiceLocator::Reset();
        WorldFixture::TearDown();
    }
    // Messages at level Error, in order.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& m : capture->messages())
            if (m.level == engine::LogLevel::Error) out.push_back(m.text);
        return out;
    }
};

// An audio service that is a component, as the real one is.
class SilentAudio : public engine::Behaviour, public IAudioManagerService {
public:
    void PlayOneShot(std::shared_ptr<const engine::AudioClip>, game::AudioSettings) override {}
    void PlayOneShotDelayed(std::shared_ptr<const engine::AudioClip>, game::AudioSettings, float) override {}
};

TEST_F(ServiceLocatorTest, SecondRegistrationUnderAnInterfaceLogsOneLineAndKeepsTheFirst) {
    ServiceLocator::Initialize();
    auto first = std::make_shared<GameModeService>();
    ServiceLocator::Current().Register<IGameModeService>(first);
    // Both objects have the same concrete type, but the interface given as template argument is
    // what clashes, and it is the interface that the error names.
    ServiceLocator::Current().Register<IGameModeService>(std::make_shared<GameModeService>());

    EXPECT_EQ(errors(), std::vector<std::string>{"You have been warned that: Attempted to register service of type "
                                                 "IGameModeService which is already registered with the "
                                                 "ServiceLocator."});
    // Comparing addresses tells the two services apart, as nothing else about them differs.
    EXPECT_EQ(&ServiceLocator::Current().Get<IGameModeService>(), first.get());
}

TEST_F(ServiceLocatorTest, MissingServiceIsReportedThenThrows) {
    // Before start-up, after start-up with nothing registered, and after the component that was
    // registered has been destroyed: the same line, then the exception.
    enum class Case { BeforeStartUp, NeverRegistered, ComponentDestroyed };
    for (const Case c : {Case::BeforeStartUp, Case::NeverRegistered, Case::ComponentDestroyed}) {
        SCOPED_TRACE(static_cast<int>(c));
        ServiceLocator::Reset();
        // Without this, the line logged by one case would still be in the capture during the next,
        // and the comparison with a single message would fail.
        capture->clear();
        if (c != Case::BeforeStartUp) ServiceLocator::Initialize();
        if (c == Case::ComponentDestroyed) {
            engine::SceneObject& object = world->createObject("Audio");
            // Here a component is registered by reference, where the other tests hand over a
            // shared_ptr; the world decides when it dies, so the locator has to notice that by
            // itself.
            ServiceLocator::Current().Register<IAudioManagerService>(object.addComponent<SilentAudio>());
            // Proves the service was there first; otherwise this case could pass merely because
            // the registration had not worked.
            ASSERT_TRUE(ServiceLocator::Current().Has<IAudioManagerService>());
            world->destroyImmediate(object);
        }
        try {
            ServiceLocator::Current().Get<IAudioManagerService>();
            ADD_FAILURE() << "expected game::ServiceNotRegistered";
        } catch (const game::ServiceNotRegistered& e) {
            // The exception carries the bare sentence, while the logged line has a warning prefix
            // in front of it.
            EXPECT_STREQ(e.what(), "IAudioManagerService not registered with ServiceLocator");
        }
        EXPECT_EQ(errors(),
                  std::vector<std::string>{"You have been warned that: IAudioManagerService not registered with "
                                           "ServiceLocator"});
    }
}

TEST_F(ServiceLocatorTest, RegisteringBeforeStartUpIsRefusedAloud) {
    ServiceLocator::Current().Register<IGameModeService>(std::make_shared<GameModeService>());
    // Current() can already be called before Initialize; only the registration is refused, with
    // one error and no exception.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(ServiceLocator::Current().Has<IGameModeService>());
}

TEST_F(ServiceLocatorTest, UnregisterRemovesAndReportsWhatIsNotThere) {
    ServiceLocator::Initialize();
    ServiceLocator& services = ServiceLocator::Current();
    services.Register<IGameModeService>(std::make_shared<GameModeService>());
    services.Unregister<IGameModeService>();
    EXPECT_FALSE(services.Has<IGameModeService>());
    // The first removal is silent, so the single error expected below can only come from the
    // second one.
    EXPECT_TRUE(errors().empty());
    services.Unregister<IGameModeService>();
    EXPECT_EQ(errors(), std::vector<std::string>{"You have been warned that: Attempted to unregister service of type "
                                                 "IGameModeService which is not registered with the "
                                                 "ServiceLocator."});
}

} // namespace
