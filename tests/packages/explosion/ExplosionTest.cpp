/*
 * Runs an Explosion in a small built world and checks the two things it does: it pushes nearby
 * rigid bodies, and it sets off a burst of particles with a light that fades. The fixture
 * registers the types and builds one root, under which each test places its blast and, where
 * needed, crates. The blast is created inactive, so a test can set its fields first and then
 * choose the moment it is switched on. Frames must be stepped before velocities and light are read
 * back.
 */
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "packages/explosion/Explosion.h"
#include "packages/explosion/RegisterExplosion.h"

#include <gtest/gtest.h>

using namespace engine;
using packages::Explosion;

namespace {

class ExplosionTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        packages::registerExplosionTypes(TypeRegistry::instance());
        loadBuiltScene("S", [](Scene& s) { s.createRoot("Root"); });
        root = world->find("Root");
    }

    // Gravity is off, so whatever velocity a crate has comes from the blast; that is why the far
    // crate can be compared with exactly zero.
    Rigidbody& crate(const char* name, Vector3 at) {
        SceneObject& o = root->createChild(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        return body;
    }

    // Built switched off, as an explosion waits in a level.
    Explosion& blast(Vector3 at) {
        SceneObject& o = root->createChild("Blast");
        o.setActive(false);
        o.transform().setPosition(at);
        // With its own start switched off, the particles counted later can only come from the
        // explosion.
        o.addComponent<ParticleSystem>().playOnAwake = false;
        Light& flash = o.createChild("Flash").addComponent<Light>();
        flash.type = LightType::Point;
        flash.intensity = 0.0f;
        Explosion& e = o.addComponent<Explosion>();
        e.explosionForce = 20.0f;
        e.radius = 5.0f;
        // No lift, so the push stays on the line from the centre to the body and the z of the
        // right-hand crate stays near zero.
        e.upwardsModifier = 0.0f;
        return e;
    }

    SceneObject* root = nullptr;
};

TEST_F(ExplosionTest, ThrowsTheBodiesInItsRadiusAwayFromItOnceEach) {
    Rigidbody& right = crate("Right", {3, 0, 0});
    Rigidbody& behind = crate("Behind", {0, 0, -2});
    Rigidbody& far = crate("Far", {9, 0, 0});
    // A body with two colliders is one body to push.
    right.sceneObject().createChild("Extra").addComponent<SphereCollider>();
    Explosion& e = blast({0, 0, 0});
    // Otherwise switching the object on would set off a first blast, and the explicit call below
    // would be a second push.
    e.explodeOnEnable = false;
    e.sceneObject().setActive(true);
    frames(2);
    e.Explode();
    frames(2);
    // Right at distance 3 and Behind at 2 lie within the radius of 5, Far at 9 does not. Counting
    // colliders instead of bodies would give 3.
    EXPECT_EQ(e.bodiesPushed(), 2);
    EXPECT_GT(right.velocity().x, 0.5f);
    EXPECT_NEAR(right.velocity().z, 0.0f, 0.05f);
    EXPECT_LT(behind.velocity().z, -0.5f);
    EXPECT_GT(behind.velocity().z, -100.0f);
    EXPECT_FLOAT_EQ(far.velocity().magnitude(), 0.0f) << "beyond the radius";
    // The nearer body goes faster.
    EXPECT_GT(-behind.velocity().z, right.velocity().x);
}

TEST_F(ExplosionTest, BurstsFlashesAndFadesThenGoesOffAgainWhenSwitchedOn) {
    Explosion& e = blast({0, 0, 0});
    e.explosionForce = 0.0f;
    e.particleCount = 40;
    e.flashIntensity = 6.0f;
    e.flashDuration = 0.5f;
    e.sceneObject().setActive(true);
    frames(1);
    auto* particles = e.sceneObject().getComponent<ParticleSystem>();
    auto* light = e.sceneObject().getComponentInChildren<Light>();
    EXPECT_EQ(particles->particleCount(), 40) << "it went off as it was switched on";
    EXPECT_TRUE(light->enabled());
    frames(15); // a quarter of a second
    // Half of the 0.5 s has passed, so half of the intensity of 6 is left; the tolerance covers
    // the extra frame stepped after switching on.
    EXPECT_NEAR(light->intensity, 3.0f, 0.5f);
    // Now about 0.6 s in all, past the end of the flash.
    frames(20);
    EXPECT_FALSE(light->enabled()) << "the flash is over";
    // Explode is not called here: going off again depends on the object being disabled and enabled
    // once more.
    e.sceneObject().setActive(false);
    frames(1);
    e.sceneObject().setActive(true);
    frames(1);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(e.bodiesPushed(), 0) << "no force, no push";
}

} // namespace
