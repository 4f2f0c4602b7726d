/*
 * Loads feel data from YAML through an asset database and checks the objects that come out. Two
 * tests write small files into the fixture's folder: one follows the references from a preset down
 * to curves and springs, the other expects a refusal whose error names the file. The last test
 * replaces the database with one rooted at the source tree's assets and walks the authored
 * folders. SetUp registers the feel types before any test body loads a file.
 */
#include "support/AssetFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "game/feel/AnimationCurveUtilities.h"
#include "game/feel/FeelPreset.h"
#include "game/feel/LeaningData.h"
#include "game/feel/RecoilData.h"
#include "game/feel/Register.h"

using engine::AssetDatabase;
using engine::LoadContext;
using engine::Vector3;
using game::AnimationCurveUtilities;
using game::FeelPreset;
using game::MotionType;
using game::SpringSettings;

namespace {

// Checks axis by axis, so a failure shows which one differs. The 1e-5 tolerance absorbs rounding
// in curve evaluation.
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class FeelAssetLoading : public testing_support::AssetFolderFixture {
protected:
    // The tests that write files put them all under data/, the folder named to the base here.
    FeelAssetLoading() : AssetFolderFixture({"data"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        // The registry is a shared instance and SetUp runs before each test, so registering the
        // same types again must be harmless.
        game::registerFeelTypes(engine::TypeRegistry::instance());
    }
    // Turns each load error into a non-fatal failure and still returns the result, so callers must
    // assert on the pointer before using it. The context is new for each call, which keeps one
    // file's errors from being reported again for the next.
    template <class T>
    std::shared_ptr<const T> load(const std::string& path) {
        LoadContext ctx(path, db.get());
        auto asset = db->load<T>(path, ctx);
        for (const auto& e : ctx.errors()) ADD_FAILURE() << e.text();
        return asset;
    }

};

TEST_F(FeelAssetLoading, PresetWithItsStatesCurvesAndSprings) {
    write("data/Preset.yaml", "type: FeelPreset\ncameraFeel: data/Camera.yaml\n");
    // Offset.yaml serves two stances and Jump.yaml two slots, which lets the checks below compare
    // pointers for sharing. Crouching is left out to show that an unauthored stance has null
    // assets.
    write("data/Camera.yaml", R"(type: Feel
standing:
  offset: data/Offset.yaml
  swayData: data/Sway.yaml
  jumpingCurves: data/Jump.yaml
  landingCurves: data/Jump.yaml
running:
  offset: data/Offset.yaml
)");
    // Only the damping of the location spring is authored: the rest keeps 15, 150, 1, 1.
    write("data/Offset.yaml", R"(type: FeelStateOffset
offsetLocation: [0.1, -0.2, 0.3]
springSettingsLocation: { damping: 20 }
offsetRotation: { y: 5 }
)");
    // Two-number keys give time and value; four-number keys add two tangents. The second location
    // curve rises from 0 to 2 with slope 2, so it is 2t, and the third has a single key and stays
    // at -1. The location spring and rotation multiplier are omitted and must keep their defaults.
    write("data/Jump.yaml", R"(type: ACurves
locationMultiplier: 2
locationCurves:
  - { keys: [[0, 0], [1, 1]] }
  - [[0, 0, 2, 2], [1, 2, 2, 2]]
  - { keys: [[0, -1]] }
rotationSpring: { damping: 10, stiffness: 100, mass: 2, speed: 0.5 }
rotationCurves:
  - { keys: [[0, 0]] }
  - { keys: [[0, 0]] }
)");
    write("data/Sway.yaml", "type: SwayData\nlook: data/Look.yaml\n");
    // The horizontal x curve runs from (-1, -1) to (1, 1) with slope 1, so it returns its own
    // time, negative input included.
    write("data/Look.yaml", R"(type: SwayType
horizontal:
  locationMultiplier: 0.5
  locationCurves: [{ keys: [[-1, -1, 1, 1], [1, 1, 1, 1]] }, { keys: [[0, 0]] }, { keys: [[0, 0]] }]
)");

    const auto preset = load<FeelPreset>("data/Preset.yaml");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->GetFeel(MotionType::Item), nullptr) << "not authored, so absent";
    const auto& feel = preset->GetFeel(MotionType::Camera);
    ASSERT_TRUE(feel);

    const game::FeelState& standing = feel->Standing();
    ASSERT_TRUE(standing.offset);
    expectNear(standing.offset->OffsetLocation(), {0.1f, -0.2f, 0.3f});
    expectNear(standing.offset->OffsetRotation(), {0.0f, 5.0f, 0.0f});
    EXPECT_EQ(standing.offset->SpringSettingsLocation(), (SpringSettings{20.0f, 150.0f, 1.0f, 1.0f}));
    EXPECT_EQ(standing.offset->SpringSettingsRotation(), SpringSettings::Default());
    EXPECT_EQ(feel->Running().offset, standing.offset) << "one file, one shared asset";
    EXPECT_EQ(standing.landingCurves, standing.jumpingCurves);
    EXPECT_EQ(standing.fallingCurves, nullptr);
    EXPECT_EQ(feel->Crouching().offset, nullptr);

    const game::ACurves& jump = *standing.jumpingCurves;
    EXPECT_EQ(jump.LocationMultiplier(), 2.0f);
    EXPECT_EQ(jump.RotationMultiplier(), 1.0f);
    EXPECT_EQ(jump.LocationSpring(), SpringSettings::Default());
    EXPECT_EQ(jump.RotationSpring(), (SpringSettings{10.0f, 100.0f, 2.0f, 0.5f}));
    // Both key forms; the flat-tangent line and the straight one meet at t = 1.
    expectNear(AnimationCurveUtilities::EvaluateCurves(jump.LocationCurves(), 1.0f), {1.0f, 2.0f, -1.0f});
    // At 0.5 the straight line gives 0.5, 2t gives 1 and the single key -1. The authored
    // multiplier of 2 is not part of the evaluation.
    expectNear(AnimationCurveUtilities::EvaluateCurves(jump.LocationCurves(), 0.5f), {0.5f, 1.0f, -1.0f});
    // A list of two curves loads without an error; it is the evaluation that needs three and
    // otherwise returns zero.
    EXPECT_EQ(jump.RotationCurves().size(), 2u);
    expectNear(AnimationCurveUtilities::EvaluateCurves(jump.RotationCurves(), 0.5f), {0.0f, 0.0f, 0.0f});

    ASSERT_TRUE(standing.swayData && standing.swayData->Look());
    EXPECT_EQ(standing.swayData->Movement(), nullptr);
    EXPECT_EQ(standing.swayData->SpringSettings(), SpringSettings::Default());
    const game::SwayDirection& horizontal = standing.swayData->Look()->Horizontal();
    EXPECT_EQ(horizontal.locationMultiplier, 0.5f);
    EXPECT_EQ(horizontal.rotationMultiplier, 0.0f);
    EXPECT_NEAR(AnimationCurveUtilities::EvaluateCurves(horizontal.locationCurves, -0.5f).x, -0.5f, 1e-5f);
}

// The preset names a file that exists but holds another kind of asset, and the second file
// misspells a field inside a nested spring. In both cases the first error must contain the path
// that was asked for.
TEST_F(FeelAssetLoading, WrongAssetKindOrUnknownFieldIsRefusedWithWhere) {
    write("data/Preset.yaml", "type: FeelPreset\ncameraFeel: data/Offset.yaml\n");
    write("data/Offset.yaml", "type: FeelStateOffset\n");
    write("data/Typo.yaml", "type: LowerData\ninterpolation: { stifness: 3 }\n");
    for (const char* path : {"data/Preset.yaml", "data/Typo.yaml"}) {
        // Goes to the database directly because the load helper would report the expected errors
        // as failures. Asking for the base type DataAsset means the requested type itself is not
        // the cause of the refusal.
        LoadContext ctx(path, db.get());
        EXPECT_EQ(db->load(path, typeid(engine::DataAsset), ctx), nullptr) << path;
        ASSERT_FALSE(ctx.ok()) << path;
        EXPECT_NE(ctx.errors()[0].text().find(path), std::string::npos) << ctx.errors()[0].text();
    }
}

// The authored feel that ships with the game: every curve set the motions evaluate must hold exactly
// three curves per channel (anything else silently evaluates to zero), and the rig's preset must give
// every stance of both pivots all five of its assets.
TEST_F(FeelAssetLoading, ShippedFeelIsComplete) {
    // From here on paths resolve against the shipped assets, no longer against the fixture's
    // folder.
    db = std::make_unique<AssetDatabase>(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets");
    int curveSets = 0;
    // The feel folders only: other data assets belong to other subsystems.
    std::vector<std::filesystem::directory_entry> entries;
    // A missing folder makes the iterator throw, which fails the test instead of skipping the
    // folder.
    for (const char* folder : {"data/Feel", "data/Weapons"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(db->root() / folder)) entries.push_back(e);
    for (const auto& entry : entries) {
        if (entry.path().extension() != ".yaml") continue;
        // generic_string gives forward slashes on every platform, the form used for asset paths.
        const std::string path = std::filesystem::relative(entry.path(), db->root()).generic_string();
        SCOPED_TRACE(path);
        // Loaded as the base type, since the folders mix kinds; the casts below pick out those
        // that carry curves.
        auto asset = load<engine::DataAsset>(path);
        ASSERT_TRUE(asset);
        if (auto curves = std::dynamic_pointer_cast<const game::ACurves>(asset)) {
            ++curveSets;
            EXPECT_EQ(curves->LocationCurves().size(), 3u);
            EXPECT_EQ(curves->RotationCurves().size(), 3u);
        }
        if (auto sway = std::dynamic_pointer_cast<const game::SwayType>(asset)) {
            for (const game::SwayDirection* d : {&sway->Horizontal(), &sway->Vertical()}) {
                EXPECT_EQ(d->locationCurves.size(), 3u);
                EXPECT_EQ(d->rotationCurves.size(), 3u);
            }
        }
    }
    // Without this, a walk that met no curve set would pass with nothing checked.
    EXPECT_GT(curveSets, 0);

    const auto preset = load<FeelPreset>("data/Feel/Default.yaml");
    ASSERT_TRUE(preset);
    for (const MotionType type : {MotionType::Camera, MotionType::Item}) {
        const auto& feel = preset->GetFeel(type);
        ASSERT_TRUE(feel);
        for (const game::FeelState* state : {&feel->Standing(), &feel->Crouching(), &feel->Aiming(), &feel->Running()}) {
            // The order matters: swayData is tested before it is dereferenced for its look and
            // movement types.
            EXPECT_TRUE(state->offset && state->swayData && state->swayData->Look() && state->swayData->Movement() &&
                        state->jumpingCurves && state->fallingCurves && state->landingCurves)
                << "motion type " << static_cast<int>(type);
        }
    }
    const auto leaning = load<game::LeaningData>("data/Weapons/Rifle/Leaning.yaml");
    ASSERT_TRUE(leaning);
    for (const MotionType type : {MotionType::Camera, MotionType::Item})
        for (const bool aiming : {false, true}) EXPECT_TRUE(leaning->GetCurves(type, aiming));
    for (const char* path : {"data/Weapons/Rifle/RecoilCamera.yaml", "data/Weapons/Rifle/RecoilWeapon.yaml"}) {
        const auto recoil = load<game::RecoilData>(path);
        ASSERT_TRUE(recoil) << path;
        EXPECT_TRUE(recoil->StandingState() && recoil->AimingState()) << path;
    }
}

} // namespace
