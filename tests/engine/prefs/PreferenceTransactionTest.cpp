#include "engine/prefs/PreferenceStore.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::PreferenceStore;

namespace {

// A purchase: coins taken and the vehicle owned, both or neither, also after the app restarts.
TEST(PreferenceTransaction, WritesLandTogetherOrNotAtAllAndSurviveAReopenAsTheyLanded) {
    const TempDirectory dir;
    const auto file = dir / "prefs.sqlite";
    {
        auto store = PreferenceStore::open(file);
        store->setInt("TotalCoins", 3000);
        store->transaction([&] {
            store->setInt("UnlockedVehicle1", 1);
            store->setInt("TotalCoins", 1000);
        });
        EXPECT_THROW(store->transaction([&] {
            store->setInt("UnlockedVehicle2", 1);
            store->setInt("TotalCoins", -4000);
            store->transaction([&] { store->setString("Nested", "x"); }); // joins the outer one
            throw std::runtime_error("the purchase was interrupted");
        }),
                     std::runtime_error);
        // Every value reads as before the failed transaction.
        EXPECT_EQ(store->getInt("TotalCoins"), 1000);
        EXPECT_FALSE(store->hasKey("UnlockedVehicle2"));
        EXPECT_FALSE(store->hasKey("Nested"));
        // And the store goes on taking plain writes.
        store->setInt("SelectedVehicle", 1);
    }
    auto reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 1000);
    EXPECT_EQ(reopened->getInt("UnlockedVehicle1"), 1);
    EXPECT_FALSE(reopened->hasKey("UnlockedVehicle2"));
    EXPECT_FALSE(reopened->hasKey("Nested"));
    EXPECT_EQ(reopened->getInt("SelectedVehicle"), 1);
}

} // namespace
