// The steps heard are those of the ground underfoot: known by its tag, else by its material, else
// the default ground's.
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/shooter/FootstepPlayer.h"
#include "game/shooter/FootstepSurfaces.h"
#include "game/shooter/Register.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each call makes a new object, so a tile and a surface that name the same path hold different
// instances. The match at x = 20 therefore rests on the path and not on pointer equality.
std::shared_ptr<Material> material(const std::string& path) {
    auto m = std::make_shared<Material>(path);
    m->setAssetPath(path);
    return m;
}

class FootstepSurfacesTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        game::registerShooterTypes(TypeRegistry::instance());
        // The locals rig, player and surfaces inside this builder hide the members of the same
        // names, which stay null until the scene has loaded.
        loadBuiltScene("S", [this](Scene& s) {
            // Four floor tiles along x, 10 units apart, and a gap with nothing underfoot at x = 40.
            auto tile = [&](const char* name, float x, const char* tag, const char* materialPath) {
                SceneObject& t = s.createRoot(name);
                // A box one unit high centred at y = -0.5 has its top at y = 0, where the rig
                // stands. Each tile reaches 5 units to either side, so neighbours touch: Boardwalk
                // covers x from 15 to 25, which includes the case at 22, and the last tile ends at
                // 35.
                t.transform().setPosition({x, -0.5f, 0});
                t.addComponent<BoxCollider>().setSize({10, 1, 10});
                // A null tag or path leaves that part out, so a tile without a tag can only be
                // recognised by its material.
                if (tag) t.setTag(tag);
                if (materialPath) t.addComponent<MeshRenderer>().setSharedMaterial(material(materialPath));
            };
            tile("Meadow", 0, nullptr, "materials/Grass.yaml");
            tile("Deck", 10, "Metal", "materials/Planks.yaml"); // the tag counts before the material
            tile("Boardwalk", 20, nullptr, "materials/Planks.yaml");
            tile("Unknown", 30, nullptr, "materials/Glass.yaml");
            SceneObject& rig = s.createRoot("Player");
            rig.transform().setPosition({0, 0, 0});
            auto& player = rig.addComponent<game::FootstepPlayer>();
            player.setEnabled(false); // only the clips it is given matter here
            auto& surfaces = rig.addComponent<game::FootstepSurfaces>();
            surfaces.footstepPlayer = engine::Ref<game::FootstepPlayer>(player);
            // With all bits set, the tiles count as ground whatever layer they are on.
            surfaces.layerMask = LayerMask{~0u};
            auto surface = [&](const char* name, std::vector<std::string> tags, std::vector<std::string> materials) {
                game::FootstepSurface f;
                f.name = name;
                f.tags = std::move(tags);
                for (const auto& m : materials) f.materials.push_back(material(m));
                // Clip names are built from the surface name, so "Grass" gives "GrassWalk" and
                // "GrassRun", the strings that the cases compare.
                f.audioClipWalking = clip(std::string(name) + "Walk");
                f.audioClipRunning = clip(std::string(name) + "Run");
                surfaces.surfaces.push_back(std::move(f));
            };
            // The order of these calls fixes the indices that the cases expect: Grass 0, Wood 1,
            // Metal 2. Grass also serves as the default ground, so putting another surface first
            // would change the result for the Unknown tile.
            surface("Grass", {"Dirt"}, {"materials/Grass.yaml"});
            surface("Wood", {"Wood"}, {"materials/Wood.yaml", "materials/Planks.yaml"});
            surface("Metal", {"Metal"}, {});
        });
        rig = world->find("Player");
        player = rig->getComponent<game::FootstepPlayer>();
        surfaces = rig->getComponent<game::FootstepSurfaces>();
    }
    std::shared_ptr<const AudioClip> clip(const std::string& name) {
        // The fixture's list shares ownership of the clip, which keeps it alive for the whole test
        // whatever the components do with it.
        auto c = AudioClip::silent(name, 0.5f);
        clips.push_back(c);
        return c;
    }
    // A missing clip reads as "none", so a failed comparison prints a word instead of
    // dereferencing null.
    std::string walking() const { return player->audioClipWalking ? player->audioClipWalking->name() : "none"; }
    std::string running() const { return player->audioClipRunning ? player->audioClipRunning->name() : "none"; }

    std::vector<std::shared_ptr<const AudioClip>> clips;
    SceneObject* rig = nullptr;
    game::FootstepPlayer* player = nullptr;
    game::FootstepSurfaces* surfaces = nullptr;
};

TEST_F(FootstepSurfacesTest, TheGroundUnderfootGivesItsStepsByTagThenMaterialElseTheDefaultGround) {
    struct Case {
        float x;
        const char* walk;
        const char* run;
        int surface;
    };
    // The rows share one rig and run in order. The last row expects the clips left by the row
    // before it, so a new row between them must also end on wood or the last expectation must
    // change.
    const Case cases[] = {
        {0, "GrassWalk", "GrassRun", 0},   // by material
        {10, "MetalWalk", "MetalRun", 2},  // by tag, though its material is wood's
        {20, "WoodWalk", "WoodRun", 1},    // by the second material of the list
        {30, "GrassWalk", "GrassRun", 0},  // a material no surface lists: the default ground
        {22, "WoodWalk", "WoodRun", 1},
        {40, "WoodWalk", "WoodRun", 1},    // nothing underfoot (a jump off the edge): unchanged
    };
    for (const Case& c : cases) {
        rig->transform().setPosition({c.x, 0, 0});
        // The new position only takes effect as the world advances, so frames must run before the
        // clips are read.
        frames(2);
        EXPECT_EQ(walking(), c.walk) << "at x = " << c.x;
        EXPECT_EQ(running(), c.run) << "at x = " << c.x;
        EXPECT_EQ(surfaces->current, c.surface) << "at x = " << c.x;
    }
}

TEST_F(FootstepSurfacesTest, WithoutSurfacesThePlayersClipsStayAndWithoutAPlayerItSaysSo) {
    player->audioClipWalking = clip("Authored");
    // With no surfaces there is not even a default ground to fall back on, so the authored clip
    // has to survive the frames and the lookup gives -1.
    surfaces->surfaces.clear();
    frames(2);
    EXPECT_EQ(walking(), "Authored");
    EXPECT_EQ(surfaces->surfaceOf(*rig), -1);
    // The reference is emptied after the first checks, and a single further frame is enough for
    // the message to be logged.
    surfaces->footstepPlayer.reset();
    frames(1);
    EXPECT_TRUE(logged("Component FootstepSurfaces on SceneObject Player has missing references"));
}

} // namespace
