#pragma once

// Scenes from YAML text for the physics and navigation component tests: a fresh world with a
// temporary asset folder, the engine's types registered, scenes made live with run(), authored
// calls made as a scene's event (or the scenario runner's `call`) would make them, and a
// behaviour that records the physics callbacks it receives.

#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/scene/World.h"

#include "engine/data/YamlDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace physics_test {

// Records every physics callback as "<moment> <other object>(<its tag>)", in order.
class ContactLog : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    engine::Collision lastCollision;
    std::vector<engine::ControllerColliderHit> hits;
    bool throwOnEnter = false;        // a faulty script: throws before recording
    bool destroyOtherOnEnter = false; // a script that destroys what enters it

    static void describe(engine::TypeBuilder<ContactLog>& t) {
        t.field("throwOnEnter", &ContactLog::throwOnEnter).field("destroyOtherOnEnter", &ContactLog::destroyOtherOnEnter);
    }

    void onTriggerEnter(engine::Collider& other) override {
        if (throwOnEnter) throw std::runtime_error("faulty trigger script");
        add("enter", other.sceneObject());
        if (destroyOtherOnEnter) engine::World::current().destroyImmediate(other.sceneObject());
    }
    void onTriggerStay(engine::Collider& other) override { add("stay", other.sceneObject()); }
    void onTriggerExit(engine::Collider& other) override { add("exit", other.sceneObject()); }
    void onCollisionEnter(const engine::Collision& c) override {
        lastCollision = c;
        add("collisionEnter", *c.gameObject);
    }
    void onCollisionExit(const engine::Collision& c) override { add("collisionExit", *c.gameObject); }
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override {
        hits.push_back(hit);
        add("hit", *hit.gameObject);
    }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

private:
    void add(const char* moment, const engine::SceneObject& other) {
        calls.push_back(std::string(moment) + " " + other.name() + "(" + other.tag() + ")");
    }
};

class YamlSceneFixture : public testing_support::AssetFolderFixture {
protected:
    void SetUp() override {
        AssetFolderFixture::SetUp();
        auto& registry = engine::TypeRegistry::instance();
        engine::registerEngineTypes(registry);
        registry.add<ContactLog>();
    }

    // Loads the scene and runs the frame that makes it live.
    void run(const std::string& yaml) { runScene(yaml, kStep); }

    engine::SceneObject& at(const std::string& path) const {
        engine::SceneObject* o = world->activeScene()->find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) const {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component at " + path);
        return *c;
    }

    // An authored call on the object at `path`: "Transform.setPosition" with "[0, 0, 0]".
    void call(const std::string& path, const std::string& operation, const std::string& arg = {}) {
        engine::EventCall resolved;
        engine::LoadContext ctx("test");
        const engine::YamlDocument document = engine::YamlDocument::parse(arg, ctx);
        ASSERT_TRUE(document.ok()) << arg;
        const engine::YamlNode node = document.root();
        std::string message;
        ASSERT_TRUE(engine::resolveCall(at(path), operation, arg.empty() ? nullptr : &node, resolved, ctx, message))
            << message;
        engine::runCall(resolved);
    }

    // Frames of exactly one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->step(kStep);
    }

    static constexpr float kStep = 0.02f;
};

} // namespace physics_test
