#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::physics::PhysicsLayers;

TEST(PhysicsLayers, NamesMasksAndBadLayers) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.name(0), "Default");
    EXPECT_EQ(layers.layerFromName("Ignore Raycast"), 2);
    EXPECT_EQ(layers.layerFromName("Enemy"), -1);

    layers.setName(8, "Enemy");
    layers.setName(31, "Player");
    EXPECT_EQ(layers.layerFromName("Enemy"), 8);
    EXPECT_EQ(layers.layerFromName("enemy"), -1); // names compare exactly
    EXPECT_EQ(layers.mask({"Enemy", "Player", "Nobody"}), (1u << 8) | (1u << 31));
    EXPECT_TRUE(PhysicsLayers::contains(PhysicsLayers::kDefaultRaycastLayers, 0));
    EXPECT_FALSE(PhysicsLayers::contains(PhysicsLayers::kDefaultRaycastLayers, 2));
    EXPECT_EQ(PhysicsLayers::maskOf(32), 0u);

    EXPECT_THROW(layers.setName(32, "Too far"), std::out_of_range);
    EXPECT_THROW(layers.name(-1), std::out_of_range);

    layers.reset();
    EXPECT_EQ(layers.layerFromName("Enemy"), -1);
    EXPECT_EQ(layers.name(5), "UI");
}
