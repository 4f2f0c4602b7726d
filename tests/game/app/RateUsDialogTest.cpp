#include "game/app/AppTestFixture.h"

#include "engine/platform/Platform.h"
#include "game/app/RateDialogButtonHandler.h"
#include "game/app/RateUsDialog.h"

#include <string>
#include <vector>

using engine::Prefs;
using game::RateDialogButtonHandler;
using game::RateUsDialog;

namespace {

// A result scene with the rate-us counter and its dialog template (the dialog's two buttons on
// its root handler).
class RateUsDialogTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        write("templates/RateDialog.yaml", "name: RateDialog\ncomponents: [{ type: RateDialogButtonHandler }]\n");
        platform.setPackageIdentifier("com.maker.ridge");
        platform.setLinkOpener([](const std::string&) { return true; });
        engine::Platform::setCurrent(&platform);
        openScene("GameComplete", R"(
objects:
  - name: Managers
    components:
      - type: SoundManager
      - { type: RateUsDialog, rateUsDialogTemplate: templates/RateDialog.yaml }
)");
        rateUs = RateUsDialog::Instance.get();
        ASSERT_NE(rateUs, nullptr);
    }
    void TearDown() override {
        engine::Platform::setCurrent(nullptr);
        AppTestFixture::TearDown();
    }
    int openDialogs() const { return static_cast<int>(world->findObjectsOfType<RateDialogButtonHandler>().size()); }
    RateDialogButtonHandler& dialog() {
        auto all = world->findObjectsOfType<RateDialogButtonHandler>();
        if (all.empty()) throw std::runtime_error("no rate-us dialog is open");
        return *all.back();
    }

    RateUsDialog* rateUs = nullptr;
    engine::Platform platform;
};

// One step of a run of results: 'S' a success, 'F' a failure, 'R' the rate button and 'N' the
// not-now button of the last dialog opened. After each step: the stored count and how many dialogs are open.
struct ScheduleCase {
    const char* label;
    const char* steps;
    std::vector<int> counts;
    std::vector<int> dialogs;
};

class RateUsSchedule : public RateUsDialogTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(RateUsSchedule, OpensOnEverySecondNetSuccess) {
    const ScheduleCase& c = GetParam();
    ASSERT_EQ(std::string(c.steps).size(), c.counts.size());
    for (std::size_t i = 0; c.steps[i]; ++i) {
        switch (c.steps[i]) {
        case 'S': rateUs->addRateUsCount(); break;
        case 'F': rateUs->subtractRateUsCount(); break;
        case 'R': dialog().rateUsButtonClicked(); break;
        case 'N': dialog().notNowButtonClicked(); break;
        }
        frames(1); // a closed dialog is gone at the end of the frame
        EXPECT_EQ(Prefs::getInt("RateUsDialogCount", 99), c.counts[i]) << "after step " << i << " of " << c.steps;
        EXPECT_EQ(openDialogs(), c.dialogs[i]) << "after step " << i << " of " << c.steps;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateUsSchedule,
    ::testing::Values(
        ScheduleCase{"twoSuccesses", "SS", {1, 0}, {0, 1}},
        ScheduleCase{"successFailureSuccess", "SFS", {1, 0, 1}, {0, 0, 0}},
        ScheduleCase{"failuresHaveNoFloor", "FFFSSSSS", {-1, -2, -3, -2, -1, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 1}},
        ScheduleCase{"notNowWaitsTwoMore", "SSNSS", {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}},
        // The dialog stays open after rating; the count goes to -2, so four more successes.
        ScheduleCase{"rateWaitsFourMore", "SSRSSSS", {1, 0, -2, -1, 0, 1, 0}, {0, 1, 1, 1, 1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RateUsDialogTest, CountsAreLoggedAndEachPromptIsANewCopy) {
    rateUs->addRateUsCount();
    rateUs->subtractRateUsCount();
    EXPECT_TRUE(logged("Add Rate Us Count"));
    EXPECT_TRUE(logged("Subtract Rate Us Count"));
    Prefs::setInt("RateUsDialogCount", 1);
    rateUs->addRateUsCount();
    engine::SceneObject* first = rateUs->rateUsDialog.get();
    ASSERT_NE(first, nullptr);
    Prefs::setInt("RateUsDialogCount", 1);
    rateUs->addRateUsCount();
    EXPECT_NE(rateUs->rateUsDialog.get(), first);
    EXPECT_EQ(openDialogs(), 2);
}

TEST_F(RateUsDialogTest, RatingOpensThisAppsStorePageAndKeepsTheDialog) {
    Prefs::setInt("RateUsDialogCount", 1);
    rateUs->addRateUsCount();
    dialog().rateUsButtonClicked();
    frames(1);
    EXPECT_EQ(platform.openedLinks(), (std::vector<std::string>{"market://details?id=com.maker.ridge"}));
    EXPECT_EQ(openDialogs(), 1);
}

TEST_F(RateUsDialogTest, WithoutATemplateTheCountWaitsForTheNextSuccess) {
    rateUs->rateUsDialogTemplate.reset();
    Prefs::setInt("RateUsDialogCount", 1);
    rateUs->addRateUsCount();
    EXPECT_EQ(Prefs::getInt("RateUsDialogCount"), 2);
    EXPECT_TRUE(logged("no rate-us dialog template is set"));
}

} // namespace
