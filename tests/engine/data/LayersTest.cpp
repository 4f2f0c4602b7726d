/*
 * Checks the shared table of layer names: lookups both ways, masks built from names, and bad layer
 * numbers.
 */
#include "engine/data/Layers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Layers;

TEST(Layers, NamesMasksAndBadLayers) {
    Layers::resetToDefaults();
    EXPECT_EQ(Layers::layerToName(0), "Default");
    EXPECT_EQ(Layers::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::nameToLayer("Enemy"), -1);

    Layers::setName(8, "Enemy");
    Layers::setName(31, "Player");
    EXPECT_EQ(Layers::nameToLayer("Enemy"), 8);
    EXPECT_EQ(Layers::nameToLayer("enemy"), -1); // names compare exactly
    // An unknown name adds no bit and raises no error.
    EXPECT_EQ(Layers::mask({"Enemy", "Player", "Nobody"}), (1u << 8) | (1u << 31));

    EXPECT_THROW(Layers::setName(32, "Too far"), std::out_of_range);
    EXPECT_EQ(Layers::layerToName(-1), "");

    // The table is static, so names set here would otherwise reach later tests.
    Layers::resetToDefaults();
    EXPECT_EQ(Layers::nameToLayer("Enemy"), -1);
    EXPECT_EQ(Layers::layerToName(5), "UI");
}
