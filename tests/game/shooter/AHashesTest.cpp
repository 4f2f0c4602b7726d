/*
 * Compares each integer identifier held by the shared AHashes instance with the hash of the text
 * it should stand for. One loop recomputes the hashes and collects the identifiers in a set, so a
 * wrong spelling and a collision both fail with the name that caused them.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/shooter/AHashes.h"

using game::AHashes;

namespace {

// The controllers are authored by name, so each identifier must be the one of exactly this name; and
// no two may meet, or one parameter would silently drive another.
TEST(AHashes, EachIdentifierIsItsNamesAndAllDiffer) {
    const AHashes& h = AHashes::Get();
    const struct {
        int id;
        const char* name;
    } table[] = {
        {h.Leaning, "Leaning"},
        {h.Aim, "Aim"},
        {h.Crouching, "Crouching"},
        {h.LeaningInput, "Leaning Input"},
        {h.Stop, "Stop"},
        {h.Reloading, "Reloading"},
        {h.Inspecting, "Inspecting"},
        {h.Meleeing, "Meleeing"},
        {h.Grenading, "Grenading"},
        {h.Bolt, "Bolt Action"},
        {h.Holstering, "Holstering"},
        {h.Holstered, "Holstered"},
        {h.Running, "Running"},
        {h.Lowered, "Lowered"},
        {h.AlphaActionOffset, "Alpha Action Offset"},
        {h.AlphaIKHandLeft, "Alpha IK Hand Left"},
        {h.AlphaIKHandRight, "Alpha IK Hand Right"},
        {h.AimingAlpha, "Aiming"},
        {h.Movement, "Movement"},
        {h.LeaningForward, "Leaning Forward"},
        {h.AimingSpeedMultiplier, "Aiming Speed Multiplier"},
        {h.Turning, "Turning"},
        {h.Horizontal, "Horizontal"},
        {h.Vertical, "Vertical"},
        {h.PlayRateLocomotionForward, "Play Rate Locomotion Forward"},
        {h.PlayRateLocomotionSideways, "Play Rate Locomotion Sideways"},
        {h.PlayRateLocomotionBackwards, "Play Rate Locomotion Backwards"},
    };
    std::set<int> seen;
    for (const auto& row : table) {
        EXPECT_EQ(row.id, AHashes::Hash(row.name)) << row.name;
        // The second member of insert's result is false when the value is already present, so of
        // two equal identifiers the later row is the one named in the failure.
        EXPECT_TRUE(seen.insert(row.id).second) << row.name << " shares its identifier";
    }
    // Addresses are compared, not contents: Get has to return the same object on a repeated call.
    EXPECT_EQ(&AHashes::Get(), &h) << "one table";
}

} // namespace
