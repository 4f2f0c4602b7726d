#pragma once

#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/PexaAdsController.h"
#include "game/ads/PexaAdsHandler.h"
#include "game/ads/Register.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <string>

namespace ads_test {

namespace sdk = packages::ads;

// A fresh world with the ads types registered and an empty preference store; the SDK fills every
// load after a fixed latency unless a test says otherwise.
class AdsFixture : public testing_support::WorldFixture {
protected:
    static constexpr float latency = 0.25f;
    static constexpr float dt = 1.0f / 60.0f;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::Prefs::deleteAll();
        auto& registry = engine::TypeRegistry::instance();
        engine::registerEngineTypes(registry);
        game::registerAdsTypes(registry);
        auto& outcomes = world->system<sdk::AdsSdk>().outcomes();
        outcomes.minLatency = outcomes.maxLatency = latency;
        outcomes.fillRate = 1.0f;
    }
    void TearDown() override {
        engine::Prefs::deleteAll();
        WorldFixture::TearDown();
    }
    sdk::AdsSdk& ads() { return world->system<sdk::AdsSdk>(); }
    void seconds(double s) { frames(static_cast<int>(s / dt + 0.5), dt); }

    // A controller with two banners and one native, and (optionally) a pacing handler.
    game::PexaAdsController& addController(engine::Scene& s, bool appOpen = true) {
        auto& c = s.createRoot("AdsController").addComponent<game::PexaAdsController>();
        c.isHaveAppOpen = appOpen;
        using PAC = game::PexaAdsController;
        c.multipleBanners = {{PAC::Ad_Index::One, true, PAC::Banner_Type::Banner, PAC::Banner_Alignment::Top_Center},
                             {PAC::Ad_Index::Two, false, PAC::Banner_Type::LargeBanner, PAC::Banner_Alignment::Bottom_Right}};
        c.multipleNatives = {{PAC::Ad_Index::One, true, PAC::Native_Alignment::Center_Right}};
        return c;
    }
    int visible(sdk::AdFormat kind) {
        int n = 0;
        for (const auto& v : ads().views()) n += v->kind() == kind && v->isVisible() ? 1 : 0;
        return n;
    }
};

} // namespace ads_test
