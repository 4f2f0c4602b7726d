#include "support/WorldFixture.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using ::testing::UnorderedElementsAreArray;

namespace {

using RenderWorldTest = testing_support::WorldFixture;

std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const auto& r : RenderWorld::current()->renderers.items()) out.push_back(r ? r->name() : "<dead>");
    return out;
}

// The presenter draws from these lists, so they must follow every way a renderer stops or starts
// being drawn, in any order.
TEST_F(RenderWorldTest, ListsFollowEnablingActivationAndDestruction) {
    std::vector<MeshRenderer*> r;
    for (const char* name : {"A", "B", "C", "D", "E"}) r.push_back(&world->createObject(name).addComponent<MeshRenderer>());
    SceneObject& parent = world->createObject("Parent");
    auto& child = parent.createChild("Child").addComponent<MeshRenderer>();
    EXPECT_THAT(listed(), UnorderedElementsAreArray({"A", "B", "C", "D", "E", "Child"}));

    r[1]->setEnabled(false);       // from the middle: the last entry moves into its place
    r[4]->sceneObject().setActive(false); // that moved entry leaves next
    parent.setActive(false);
    EXPECT_THAT(listed(), UnorderedElementsAreArray({"A", "C", "D"}));

    world->destroy(r[0]->sceneObject());
    frames(1);
    r[1]->setEnabled(true);
    parent.setActive(true);
    EXPECT_THAT(listed(), UnorderedElementsAreArray({"B", "C", "D", "Child"}));
    world->destroyImmediate(child.sceneObject());
    r[4]->sceneObject().setActive(true);
    EXPECT_THAT(listed(), UnorderedElementsAreArray({"B", "C", "D", "E"}));
}

TEST_F(RenderWorldTest, SwitchedOffLightsLeaveTheList) {
    auto& flash = world->createObject("Flash").addComponent<Light>();
    EXPECT_EQ(RenderWorld::current()->lights.size(), 1u);
    flash.setEnabled(false);
    EXPECT_EQ(RenderWorld::current()->lights.size(), 0u);
}

} // namespace
