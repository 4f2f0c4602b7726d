/*
 * Checks the listing of a parent's children as an array with one slot per direct child. Children
 * that qualify are packed to the front in their order, and the slots of the skipped ones stay
 * empty at the end. The parameterised cases build a parent from a list of active flags, and two
 * more tests settle what counts as inactive and how deep the listing goes.
 */
#include "support/WorldFixture.h"

#include "game/app/HelperFunctions.h"

using engine::SceneObject;
using game::HelperFunctions;

namespace {

class HelperFunctionsTest : public testing_support::WorldFixture {};

struct ChildCase {
    const char* label;
    std::vector<bool> active; // the children's own active flags
    bool includeInActive;
    std::vector<int> expected; // child index per slot, -1 for an empty slot
};

class ChildListing : public HelperFunctionsTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildListing, KeepsOneSlotPerChildWithSkippedOnesEmptyAtTheEnd) {
    const ChildCase& c = GetParam();
    SceneObject& parent = world->createObject("Parent");
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < c.active.size(); ++i) {
        SceneObject& child = parent.createChild("Child" + std::to_string(i));
        child.setActive(c.active[i]);
        // Kept in creation order, because the expected slots name children by index.
        children.push_back(&child);
    }
    const auto slots = HelperFunctions::GetAllChildSceneObjects(parent, c.includeInActive);
    // Must stop on a mismatch, as the loop uses the slot index on the expected list as well.
    ASSERT_EQ(slots.size(), c.expected.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (c.expected[i] < 0) EXPECT_FALSE(slots[i]) << "slot " << i;
        else EXPECT_EQ(slots[i].get(), children[c.expected[i]]) << "slot " << i;
    }
}

// In inactiveMiddleSkipped, Child0 and Child2 take slots 0 and 1 and slot 2 is empty, hence {0, 2,
// -1}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildListing,
    ::testing::Values(ChildCase{"inactiveMiddleSkipped", {true, false, true}, false, {0, 2, -1}},
                      ChildCase{"inactiveMiddleIncluded", {true, false, true}, true, {0, 1, 2}},
                      ChildCase{"allInactive", {false, false}, false, {-1, -1}},
                      ChildCase{"noChildren", {}, false, {}},
                      ChildCase{"inactiveFirst", {false, true, true}, false, {1, 2, -1}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HelperFunctionsTest, AChildUnderAnInactiveParentCountsByItsOwnFlag) {
    SceneObject& parent = world->createObject("Parent");
    parent.createChild("A");
    parent.setActive(false);
    const auto slots = HelperFunctions::GetAllChildSceneObjects(parent, false);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_TRUE(slots[0]);
}

TEST_F(HelperFunctionsTest, OnlyDirectChildrenAreListed) {
    SceneObject& parent = world->createObject("Parent");
    parent.createChild("A").createChild("Grandchild");
    // Inactive children are included, so the grandchild's absence can only come from its depth.
    const auto slots = HelperFunctions::GetAllChildSceneObjects(parent, true);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->name(), "A");
}

} // namespace
