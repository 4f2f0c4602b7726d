/*
 * Exercises the process-wide preference calls in both of their states: with no store attached,
 * when values live in memory, and with a file-backed store attached, when reads and writes go to
 * that store instead. Because this state outlives a test, the fixture resets it before and after
 * each one. The typed keys tested at the end are another way to the same values that the string
 * calls reach.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/PreferenceStore.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using engine::PreferenceStore;
using engine::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        // Detaching has to come first: calls made while a store is attached go to that store, and
        // the values to clear here are the in-memory ones.
        Prefs::detach();
        Prefs::deleteAll();  // the in-memory store outlives a test
    }
};

TEST_F(PrefsTest, WithoutAStoreReadsGiveTheDefaultUntilWrittenThenTheValue) {
    EXPECT_EQ(Prefs::attached(), nullptr);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 0);
    EXPECT_EQ(Prefs::getInt("TotalLevels", 9), 9);
    EXPECT_EQ(Prefs::getFloat("Volume", 0.75f), 0.75f);
    EXPECT_EQ(Prefs::getString("SceneToLoad", "MainMenu"), "MainMenu");
    EXPECT_FALSE(Prefs::hasKey("TotalCoins"));

    Prefs::setInt("TotalCoins", 40);
    Prefs::setFloat("Volume", 0.25f);
    Prefs::setString("SceneToLoad", "Garage");
    Prefs::save();
    EXPECT_EQ(Prefs::getInt("TotalCoins", 9), 40);
    EXPECT_EQ(Prefs::getFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(Prefs::getString("SceneToLoad", "MainMenu"), "Garage");

    Prefs::deleteKey("TotalCoins");
    EXPECT_EQ(Prefs::getInt("TotalCoins", 9), 9);
}

TEST_F(PrefsTest, KeyHoldingAnotherKindGivesTheDefault) {
    Prefs::setString("CodeSafe_Lock", "4821");
    // The key exists but holds text, so a numeric read gives the caller's default and does not
    // parse the digits, while hasKey still reports the key.
    EXPECT_EQ(Prefs::getInt("CodeSafe_Lock", -1), -1);
    EXPECT_EQ(Prefs::getFloat("CodeSafe_Lock", -1.0f), -1.0f);
    EXPECT_TRUE(Prefs::hasKey("CodeSafe_Lock"));
}

TEST_F(PrefsTest, AttachedStoreTakesTheWritesAndKeepsThemOnDisk) {
    TempDirectory dir;
    const auto file = dir / "prefs.sqlite";
    Prefs::setInt("TotalCoins", 1);  // in memory, before the store is attached
    {
        auto store = PreferenceStore::open(file);
        Prefs::attach(store.get());
        // Memory holds 1 and the new file holds nothing, so a 0 shows that attaching neither
        // copies the memory values nor falls back to them.
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 0) << "the memory store leaked into the file's store";
        Prefs::setInt("TotalCoins", 120);
        Prefs::setString("SceneToLoad", "Garage");
        EXPECT_EQ(store->getInt("TotalCoins"), 120);
        Prefs::detach();
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 1);
    }
    // The block above has destroyed the first store, so these values can only come from the file.
    auto reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 120);
    EXPECT_EQ(reopened->getString("SceneToLoad"), "Garage");
}

TEST_F(PrefsTest, StoreDestroyedWhileAttachedDetachesItself) {
    TempDirectory dir;
    auto store = PreferenceStore::open(dir / "prefs.sqlite");
    Prefs::attach(store.get());
    // Prefs was handed a plain pointer and the local smart pointer owns the store, so the store's
    // destruction has to clear what Prefs holds.
    store.reset();
    EXPECT_EQ(Prefs::attached(), nullptr);
    Prefs::setInt("TotalCoins", 3);  // goes to memory, not to freed storage
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 3);
}

} // namespace

namespace {

TEST_F(PrefsTest, TypedKeysReadTheirOwnDefaultWhileAbsentOrHoldingAnotherKind) {
    constexpr engine::PrefKey<int> levels{"TotalLevels", 0};
    // whenAbsent gives a key of the same name with another default: absent, the two keys read 0
    // and 9, but once 4 is stored it is read through either.
    constexpr engine::PrefKey<int> levelsCounted = levels.whenAbsent(9);
    constexpr engine::PrefKey<float> volume{"Volume", 0.75f};
    constexpr engine::PrefKey<std::string_view> scene{"SceneToLoad", "MainMenu"};
    EXPECT_EQ(Prefs::get(levels), 0);
    EXPECT_EQ(Prefs::get(levelsCounted), 9);
    EXPECT_EQ(Prefs::get(volume), 0.75f);
    EXPECT_EQ(Prefs::get(scene), "MainMenu");

    Prefs::set(levels, 4);
    Prefs::set(scene, "Garage");
    EXPECT_EQ(Prefs::get(levelsCounted), 4) << "one key, whatever a reader counts with while it is absent";
    EXPECT_EQ(Prefs::getInt("TotalLevels"), 4);
    EXPECT_EQ(Prefs::get(scene), "Garage");

    Prefs::setString("Volume", "loud");
    EXPECT_EQ(Prefs::get(volume), 0.75f) << "a key holding text reads as absent for a number";
    Prefs::remove(levels);
    EXPECT_FALSE(Prefs::has(levels));
    EXPECT_EQ(Prefs::get(levelsCounted), 9);
}

TEST_F(PrefsTest, AKeyFamilyNamesEachMemberByPrefixAndSuffix) {
    constexpr engine::PrefKeyFamily<int> unlocked{"UnlockedVehicle", 0};
    Prefs::set(unlocked("3"), 1);
    EXPECT_EQ(Prefs::getInt("UnlockedVehicle3"), 1);
    // Names must match in full: setting "UnlockedVehicle3" leaves "UnlockedVehicle30" absent, so
    // it reads its default of 0.
    EXPECT_EQ(Prefs::get(unlocked("30")), 0);
    EXPECT_EQ(unlocked("").name, "UnlockedVehicle");
}

} // namespace
