/*
 * Checks that the default raycast mask holds layer 0 but not 2, and that layers 32 and -1 give
 * empty masks.
 */
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

using engine::physics::PhysicsLayers;

TEST(PhysicsLayers, MasksAndBadLayers) {
    EXPECT_TRUE(PhysicsLayers::contains(PhysicsLayers::kDefaultRaycastLayers, 0));
    EXPECT_FALSE(PhysicsLayers::contains(PhysicsLayers::kDefaultRaycastLayers, 2));
    EXPECT_EQ(PhysicsLayers::maskOf(32), 0u);
    EXPECT_EQ(PhysicsLayers::maskOf(-1), 0u);
}
