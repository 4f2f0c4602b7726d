#pragma once

#include "support/WorldFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflection.h"

#include <memory>
#include <string>

namespace anim_testing {

// A fresh world with the animation types registered, and helpers to put an animator on an object.
class AnimatorFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::registerAnimTypes(engine::TypeRegistry::instance());
    }

    static std::shared_ptr<const engine::AnimatorController> controller(const std::string& yaml) {
        std::vector<engine::LoadError> errors;
        auto c = engine::AnimatorControllerReader::fromText(yaml, "test.yaml", &errors);
        for (const auto& e : errors) ADD_FAILURE() << e.text();
        return c;
    }

    engine::Animator& animated(const std::string& yaml, const std::string& name = "Avatar") {
        engine::SceneObject& o = world->createObject(name);
        auto& a = o.addComponent<engine::Animator>();
        a.setRuntimeAnimatorController(controller(yaml));
        return a;
    }

    // Advances the world by `seconds` in frames of `dt`.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        frames(n, dt);
    }
};

} // namespace anim_testing
