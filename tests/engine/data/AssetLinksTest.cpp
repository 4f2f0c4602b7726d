/*
 * Checks that symbolic links cannot lead asset loading out of the asset folder, whether a path
 * comes from a template reference, a scene name or the asset check. Each test places links in the
 * fixture's asset folder that point into a second temporary directory or back inside, then
 * compares the error text of the code that follows them.
 */
#include "support/AssetFolderFixture.h"

#include "app/AssetChecker.h"
#include "engine/Register.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/TypeRegistry.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Symbolic links inside the asset folder: one that stays inside is an ordinary path, one that
// leads out is refused like "../", wherever the path comes from.
class AssetLinksTest : public testing_support::AssetFolderFixture {
protected:
    AssetLinksTest() : AssetFolderFixture({"scenes", "templates"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        // A readable file with ordinary content, so a refusal is due to where it lies and not to
        // what it holds.
        std::ofstream(outside.path() / "Secret.yaml") << "name: Secret\n";
        write("templates/Real.yaml", "name: Real\n");
    }
    // Returns the text of the first error, or an empty string on success. Each call has its own
    // context, so errors don't carry over from one path to the next.
    std::string loadTemplate(const std::string& path) {
        LoadContext ctx("scenes/Test.yaml", db.get());
        db->load<ObjectTemplate>(path, ctx);
        return ctx.ok() ? "" : ctx.errors().front().text();
    }
    TempDirectory outside;
};

TEST_F(AssetLinksTest, ALinkLeadingOutIsRefusedAndOneStayingInsideIsFollowed) {
    std::filesystem::create_symlink(outside.path() / "Secret.yaml", root / "templates/Out.yaml");
    std::filesystem::create_directory_symlink(outside.path(), root / "templates/away");
    // The link target is an absolute path, but it resolves to a place inside the root, and that is
    // what counts.
    std::filesystem::create_symlink(root / "templates/Real.yaml", root / "templates/Same.yaml");
    EXPECT_THAT(loadTemplate("templates/Out.yaml"), HasSubstr("\"templates/Out.yaml\" leads outside the asset folder"));
    // Here the link is a directory in the middle of the path, and the file itself is no link.
    EXPECT_THAT(loadTemplate("templates/away/Secret.yaml"), HasSubstr("leads outside the asset folder"));
    // A path that climbs out by its own text gets a different message from one that leaves through
    // a link.
    EXPECT_THAT(loadTemplate("../Secret.yaml"), HasSubstr("must stay inside the asset folder"));
    EXPECT_EQ(loadTemplate("templates/Same.yaml"), "");
}

TEST_F(AssetLinksTest, ASceneReachedThroughALinkOutIsNotLoaded) {
    std::ofstream(outside.path() / "Elsewhere.yaml") << "objects:\n  - name: Intruder\n";
    std::filesystem::create_symlink(outside.path() / "Elsewhere.yaml", root / "scenes/Elsewhere.yaml");
    SceneFileProvider provider(*db);
    std::string error;
    EXPECT_EQ(provider.buildScene("Elsewhere", error), nullptr);
    EXPECT_THAT(error, HasSubstr("leads outside the asset folder"));
    // The same file reached without a link: the scene name itself climbs out of the asset folder.
    EXPECT_EQ(provider.buildScene("../../" + outside.path().filename().string() + "/Elsewhere", error), nullptr);
    EXPECT_THAT(error, HasSubstr("leads outside the asset folder"));
}

TEST_F(AssetLinksTest, TheAssetCheckNamesEveryLinkLeadingOut) {
    std::filesystem::create_symlink(outside.path() / "Secret.yaml", root / "templates/Out.yaml");
    std::filesystem::create_directory_symlink(outside.path(), root / "templates/away");
    std::filesystem::create_symlink(root / "templates/Real.yaml", root / "templates/Same.yaml");
    ::testing::internal::CaptureStderr();
    const int problems = app::checkAssets(root);
    const std::string out = ::testing::internal::GetCapturedStderr();
    // Out.yaml and away count once each, and Same.yaml is fine. The linked directory is one
    // problem, however many files lie behind it.
    EXPECT_EQ(problems, 2) << out;
    EXPECT_THAT(out, HasSubstr("templates/Out.yaml: leads outside the asset folder through a symbolic link"));
    EXPECT_THAT(out, HasSubstr("templates/away: leads outside the asset folder through a symbolic link"));
}

} // namespace
