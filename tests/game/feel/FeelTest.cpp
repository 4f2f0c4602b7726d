#include "support/WorldFixture.h"

#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/data/Reflection.h"

#include "game/feel/Feel.h"
#include "game/shooter/AHashes.h"

using game::Feel;
using game::FeelState;

namespace {

// Stands in for the arms' animation controller: answers only the parameters it was given, by the
// identifier of their names, and any other identifier fails the test, so a wrong parameter shows up here.
class ArmsController {
public:
    ArmsController(bool running, bool aim, bool crouching)
        : bools_{{game::AHashes::Hash("Running"), running},
                 {game::AHashes::Hash("Aim"), aim},
                 {game::AHashes::Hash("Crouching"), crouching}} {}

    bool getBool(int id) const {
        const auto it = bools_.find(id);
        if (it == bools_.end()) {
            ADD_FAILURE() << "unknown parameter " << id;
            return false;
        }
        return it->second;
    }

private:
    std::map<int, bool> bools_;
};

enum class Stance { Standing, Crouching, Aiming, Running };

struct StanceCase {
    bool running, aim, crouching;
    Stance expected;
};

class FeelGetState : public ::testing::TestWithParam<StanceCase> {};

TEST_P(FeelGetState, FirstTrueParameterDecides) {
    const Feel feel;
    const StanceCase& c = GetParam();
    const FeelState* expected = nullptr;
    switch (c.expected) {
    case Stance::Standing: expected = &feel.Standing(); break;
    case Stance::Crouching: expected = &feel.Crouching(); break;
    case Stance::Aiming: expected = &feel.Aiming(); break;
    case Stance::Running: expected = &feel.Running(); break;
    }
    EXPECT_EQ(&feel.GetState(ArmsController(c.running, c.aim, c.crouching)), expected);
}

// Every combination of the three bools: running beats aiming, aiming beats crouching.
INSTANTIATE_TEST_SUITE_P(Feel, FeelGetState,
                         ::testing::Values(StanceCase{false, false, false, Stance::Standing},
                                           StanceCase{false, false, true, Stance::Crouching},
                                           StanceCase{false, true, false, Stance::Aiming},
                                           StanceCase{false, true, true, Stance::Aiming},
                                           StanceCase{true, false, false, Stance::Running},
                                           StanceCase{true, false, true, Stance::Running},
                                           StanceCase{true, true, false, Stance::Running},
                                           StanceCase{true, true, true, Stance::Running}));

} // namespace

namespace {

// The same rule on the engine's own animation controller, whose parameters are authored by name: the
// table's identifiers must be the ones the controller hashes the names to.
class FeelGetStateOnAnimator : public testing_support::WorldFixture {};

TEST_F(FeelGetStateOnAnimator, ReadsTheArmsBoolsByTheirNames) {
    std::vector<engine::LoadError> errors;
    const auto controller = engine::AnimatorControllerReader::fromText(R"(
parameters:
  - { name: Running, type: bool }
  - { name: Aim, type: bool }
  - { name: Crouching, type: bool }
layers:
  - name: Base Layer
    states:
      - name: Idle
)",
                                                                       "arms.yaml", &errors);
    ASSERT_TRUE(controller) << (errors.empty() ? "" : errors[0].text());
    auto& arms = world->createObject("Arms").addComponent<engine::Animator>();
    arms.setRuntimeAnimatorController(controller);
    frames(1);

    const Feel feel;
    EXPECT_EQ(&feel.GetState(arms), &feel.Standing());
    arms.setBool("Crouching", true);
    EXPECT_EQ(&feel.GetState(arms), &feel.Crouching());
    arms.setBool("Aim", true);
    EXPECT_EQ(&feel.GetState(arms), &feel.Aiming());
    arms.setBool("Running", true);
    EXPECT_EQ(&feel.GetState(arms), &feel.Running());
    EXPECT_FALSE(logged("parameter")) << "every parameter was found";
}

} // namespace
