/*
 * Simulates an ad SDK inside the engine's world, with placeholder graphics in place of real ads.
 * Loads, initialisation and full-screen events are not answered inside the call that causes them:
 * post queues a callback, and endOfFrame runs it once its time has come. A full-screen ad goes
 * through opened, a countdown in endOfFrame and finished, which share the flags kept on the ad
 * object. After the callbacks, endOfFrame drops destroyed views and redraws the overlay, so the
 * picture reflects what the handlers just did.
 */
#include "packages/ads_sdk/AdsSdk.h"

#include "engine/audio/AudioListener.h"
#include "engine/log/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace packages::ads {

namespace {

constexpr float pausedTimeScale = 0.01f; // the game's own paused speed: waits stretch, nothing divides by 0

// Density-independent size of a view on the overlay's 640 x 360 canvas.
engine::Vector2 sizeOf(const AdView& v) {
    if (v.kind() == AdFormat::Native) return v.nativeSize() / 3.0f; // pixels at three per unit
    switch (v.size()) {
    case BannerSize::Large: return {320, 100};
    case BannerSize::Smart: return {640, 50};
    case BannerSize::Adaptive: return {640, 60};
    default: return {320, 50};
    }
}

// Anchor (and pivot) of a view's position flags.
engine::Vector2 anchorOf(int flags) {
    // Left wins over right and top over bottom if both are set. The centre flags are not tested,
    // as the middle is what remains: bottom with horizontalCenter (34) gives (0.5, 0), top with
    // right (12) gives (1, 1).
    const float x = (flags & position::left) ? 0.0f : (flags & position::right) ? 1.0f : 0.5f;
    const float y = (flags & position::top) ? 1.0f : (flags & position::bottom) ? 0.0f : 0.5f;
    return {x, y};
}

engine::RectTransform& rectOf(engine::SceneObject& o) { return o.useTransform<engine::RectTransform>(); }

engine::Text& addLabel(engine::SceneObject& parent, const char* name, int fontSize) {
    engine::SceneObject& o = parent.createChild(name);
    auto& r = rectOf(o);
    // Anchors at opposite corners with no size delta stretch the label over its whole parent, so
    // it follows the parent's size.
    r.setAnchorMin({0, 0});
    r.setAnchorMax({1, 1});
    r.setSizeDelta({0, 0});
    auto& t = o.addComponent<engine::Text>();
    t.setFontSize(fontSize);
    t.setAlignment(engine::TextAnchor::MiddleCenter);
    // The label covers its parent, so it must not catch clicks itself; the Close button lies under
    // such a label.
    t.setRaycastTarget(false);
    return t;
}

const char* titleOf(AdFormat f) {
    switch (f) {
    case AdFormat::Interstitial: return "Advertisement - Interstitial";
    case AdFormat::Rewarded: return "Advertisement - Rewarded video";
    case AdFormat::RewardedInterstitial: return "Advertisement - Rewarded interstitial";
    case AdFormat::AppOpen: return "Advertisement - App open";
    case AdFormat::Banner: return "Advertisement - Banner";
    case AdFormat::Native: return "Advertisement - Native";
    }
    return "Advertisement";
}

} // namespace

// One switch shared by every SDK instance and read each frame by drawOverlay. Turning it off hides
// the graphics only; loads, countdowns and events go on.
bool& AdsSdk::overlaysEnabled() {
    static bool on = true;
    return on;
}

AdsSdk& AdsSdk::current() { return engine::World::current().system<AdsSdk>(); }

// Null when there is no current world, so callers must check the result, as the Close button's
// handler does.
AdsSdk* AdsSdk::find() {
    engine::World* w = engine::World::currentOrNull();
    return w ? w->findSystem<AdsSdk>() : nullptr;
}

void AdsSdk::initialise() {
    // Calls made during or after a successful start are ignored. A failed attempt leaves both
    // flags false, so the app can try again.
    if (initialised_ || initialising_) return;
    initialising_ = true;
    post(outcomes_.nextLatency(), [this] {
        // Cleared before the event is raised, so a handler told of a failure can call initialise
        // again at once.
        initialising_ = false;
        // Read when the latency has passed, not when initialise was called, so a change made in
        // between still counts.
        if (initialisationFails) {
            initialisedEvent.raise(false, AdError::textFor(AdError::networkError));
            return;
        }
        initialised_ = true;
        initialisedEvent.raise(true, "");
    });
}

FullScreenAd* AdsSdk::fullScreen(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return &interstitial_;
    case AdFormat::Rewarded: return &rewarded_;
    case AdFormat::RewardedInterstitial: return &rewardedInterstitial_;
    case AdFormat::AppOpen: return &appOpen_;
    // Banner and native ads have no single ad object; isShown takes the null as its cue to search
    // the views.
    default: return nullptr;
    }
}

std::shared_ptr<AdView> AdsSdk::createBanner(BannerSize size, int positionFlags) {
    // The list shares ownership with the caller and is where AdView::load looks up its own shared
    // pointer. The view stays listed until it is destroyed and endOfFrame drops it.
    views_.push_back(std::make_shared<AdView>(AdFormat::Banner, size, positionFlags, engine::Vector2(0, 0),
                                              engine::Vector2(0, 0)));
    return views_.back();
}

std::shared_ptr<AdView> AdsSdk::createNative(int positionFlags, engine::Vector2 offset, engine::Vector2 size) {
    // The banner size is only a filler here, since sizeOf uses the native size for this kind.
    views_.push_back(std::make_shared<AdView>(AdFormat::Native, BannerSize::Standard, positionFlags, offset, size));
    return views_.back();
}

bool AdsSdk::isShown(AdFormat format) const {
    // The cast is needed because fullScreen is not const; the ad is only read.
    if (const FullScreenAd* ad = const_cast<AdsSdk*>(this)->fullScreen(format)) return ad->isShowing();
    return std::any_of(views_.begin(), views_.end(),
                       [&](const auto& v) { return v->kind() == format && v->isVisible(); });
}

void AdsSdk::post(float delaySeconds, std::function<void()> fn) {
    // Due times use the unscaled clock, so slowing the game for an ad does not delay SDK events.
    // The running number keeps callbacks with equal due times in posting order.
    pending_.push_back({engine::Time::state().unscaledTime + delaySeconds, order_++, std::move(fn)});
}

void AdsSdk::startLoad(AdFormat format, std::function<void(bool, AdError)> done) {
    ++loadsStarted_[static_cast<std::size_t>(format)];
    // The outcome is taken at the request, not at completion, so scripted outcomes match the order
    // of the calls. Of two loads with latencies of 1.0 and 0.3 seconds, the second finishes first
    // but still has the second outcome.
    const AdOutcomes::Load outcome = outcomes_.nextLoad(format);
    post(outcomes_.nextLatency(), [outcome, done = std::move(done)] {
        done(outcome.fills, outcome.fills ? AdError{} : AdError::of(outcome.errorCode));
    });
}

// The ad's state changes at once, while openedEvent waits for the queue, so isShown is already
// true before the app hears of the opening.
void AdsSdk::opened(FullScreenAd& ad) {
    ad.loaded_ = false; // an ad object shows one ad; the app loads the next
    ad.showing_ = true;
    ad.earned_ = false;
    ad.secondsLeft_ = ad.lengthSeconds();
    if (autoPause_) {
        // The game's own values are kept for finished to put back: a time scale of 1 and a volume
        // of 0.8 become 0.01 and 0, then 1 and 0.8 again.
        pausedTimeScale_ = engine::Time::timeScale();
        pausedVolume_ = engine::AudioListener::volume();
        engine::Time::setTimeScale(pausedTimeScale);
        engine::AudioListener::setVolume(0.0f);
    }
    const AdOutcomes::Viewer viewer = outcomes_.nextViewer();
    // WatchToEnd only sets a flag that endOfFrame acts on when the countdown ends. With User,
    // closing is left to the Close button or the app.
    ad.closeAtEnd_ = viewer == AdOutcomes::Viewer::WatchToEnd;
    post(0.0f, [&ad, viewer] {
        engine::Console::log(std::string(logTag) + " " + std::string(formatName(ad.format_)) + ": opened");
        ad.openedEvent.raise();
        // Closing comes after openedEvent, so handlers learn of the opening before the closing.
        if (viewer == AdOutcomes::Viewer::CloseAtOnce) ad.close();
    });
}

void AdsSdk::finished(FullScreenAd& ad) {
    // With showing_ off, endOfFrame no longer counts this ad down, so closing it before the end
    // earns no reward.
    ad.showing_ = false;
    ad.secondsLeft_ = 0.0f;
    if (autoPause_) {
        // Restored before closedEvent is raised, so its handlers already run at the game's own
        // speed and volume.
        engine::Time::setTimeScale(pausedTimeScale_);
        engine::AudioListener::setVolume(pausedVolume_);
    }
    post(0.0f, [&ad] {
        engine::Console::log(std::string(logTag) + " " + std::string(formatName(ad.format_)) + ": closed");
        ad.closedEvent.raise();
    });
}

void AdsSdk::endOfFrame() {
    const double now = engine::Time::state().unscaledTime;
    // A negative lastTime_ marks the first call, which has no earlier frame to measure from and
    // counts as 0 seconds.
    const float realDt = lastTime_ < 0 ? 0.0f : static_cast<float>(now - lastTime_);
    lastTime_ = now;

    // Full-screen countdowns: a rewarded ad earns at its end; a scripted viewer then closes it.
    for (FullScreenAd* ad : {&interstitial_, &rewarded_, &rewardedInterstitial_, &appOpen_}) {
        // An ad already at 0 is skipped while it stays open, so the steps for reaching the end run
        // once per showing.
        if (!ad->showing_ || ad->secondsLeft_ <= 0.0f) continue;
        ad->secondsLeft_ = std::max(0.0f, ad->secondsLeft_ - realDt);
        if (ad->secondsLeft_ > 0.0f) continue;
        const bool rewards = ad->format_ == AdFormat::Rewarded || ad->format_ == AdFormat::RewardedInterstitial;
        if (rewards && !ad->earned_) {
            ad->earned_ = true;
            post(0.0f, [ad] {
                engine::Console::log(std::string(logTag) + " " + std::string(formatName(ad->format_)) + ": reward earned");
                ad->earnedEvent.raise();
            });
        }
        // Comes after the reward is posted, so the closed event that finished posts has a higher
        // order number and reaches the app after the reward.
        if (ad->closeAtEnd_) ad->close();
    }

    // Events whose time has come, in the order they were posted; those they post wait a frame.
    due_.clear();
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].due <= now) {
            due_.push_back(std::move(pending_[i]));
            // The last entry fills the gap, so i stays put to examine it next. This shuffles the
            // queue, which is why the due callbacks are sorted afterwards.
            pending_[i] = std::move(pending_.back());
            pending_.pop_back();
        } else {
            ++i;
        }
    }
    std::sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Callbacks may post more work, which can reallocate pending_; walking the separate due_ list
    // is unaffected by that.
    for (Pending& p : due_) p.fn();

    // Done after the callbacks, so a view destroyed by a handler is gone before this frame's
    // drawing. An app still holding the pointer keeps the object itself alive.
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& v) { return v->isDestroyed(); }),
                 views_.end());
    drawOverlay();
}

engine::SceneObject& AdsSdk::overlayRoot() {
    // Built on first need and then reused; dontDestroyOnLoad keeps it across scene changes.
    if (overlay_) return *overlay_;
    engine::World& world = engine::World::current();
    engine::SceneObject& root = world.createObject("AdsOverlay");
    world.dontDestroyOnLoad(root);
    rectOf(root);
    root.addComponent<engine::Canvas>().setSortingOrder(1000);
    auto& scaler = root.addComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    // The sizes in sizeOf count in these units, so a width of 640 spans the reference screen. At
    // 1920 x 1080 the scale is 3, and a 320 x 50 banner covers 960 x 150 pixels.
    scaler.setReferenceResolution({640, 360});
    scaler.setMatchWidthOrHeight(0.5f);
    overlay_ = root;

    engine::SceneObject& modal = root.createChild("FullScreenAd");
    auto& m = rectOf(modal);
    m.setAnchorMin({0, 0});
    m.setAnchorMax({1, 1});
    m.setSizeDelta({0, 0});
    modal.addComponent<engine::Image>().setColor({0.07f, 0.07f, 0.09f, 0.97f});
    modalTitle_ = addLabel(modal, "Title", 28);
    engine::SceneObject& countdown = modal.createChild("Countdown");
    auto& c = rectOf(countdown);
    c.setAnchorMin({0, 0});
    c.setAnchorMax({1, 0});
    c.setPivot({0.5f, 0});
    c.setSizeDelta({0, 40});
    c.setAnchoredPosition({0, 30});
    auto& ct = countdown.addComponent<engine::Text>();
    ct.setFontSize(18);
    ct.setAlignment(engine::TextAnchor::MiddleCenter);
    ct.setColor({0.75f, 0.75f, 0.8f, 1});
    modalCountdown_ = ct;
    engine::SceneObject& close = modal.createChild("Close");
    auto& cr = rectOf(close);
    cr.setAnchorMin({1, 1});
    cr.setAnchorMax({1, 1});
    cr.setPivot({1, 1});
    cr.setSizeDelta({40, 40});
    cr.setAnchoredPosition({-12, -12});
    close.addComponent<engine::Image>().setColor({0.85f, 0.85f, 0.85f, 1});
    // Captures nothing and looks the SDK up at the click. It asks all four ads to close, so it
    // need not know which one is on the screen.
    close.addComponent<engine::Button>().onClick.addListener([] {
        if (AdsSdk* sdk = AdsSdk::find())
            for (FullScreenAd* ad : {&sdk->interstitial_, &sdk->rewarded_, &sdk->rewardedInterstitial_, &sdk->appOpen_})
                ad->close();
    });
    engine::Text& x = addLabel(close, "Label", 24);
    x.setText("X");
    x.setColor({0.1f, 0.1f, 0.1f, 1});
    modal.setActive(false);
    modal_ = modal;
    return root;
}

void AdsSdk::drawOverlay() {
    const bool anything = std::any_of(views_.begin(), views_.end(), [](const auto& v) { return v->isVisible(); }) ||
                          interstitial_.showing_ || rewarded_.showing_ || rewardedInterstitial_.showing_ ||
                          appOpen_.showing_;
    // No overlay is created until something is visible. Once it exists, the function carries on
    // even with nothing to show, because boxes and the full-screen panel may still have to be
    // hidden.
    if (!overlay_ && !anything) return;
    engine::SceneObject& root = overlayRoot();
    const bool drawn = overlaysEnabled();
    if (root.activeSelf() != drawn) root.setActive(drawn);
    if (!drawn) return;

    // Boxes are a pool that grows but never shrinks, and box i always shows view i. When a view is
    // dropped the later ones move down a box, so place, size and title are set anew below.
    while (viewBoxes_.size() < views_.size()) {
        engine::SceneObject& box = root.createChild("AdView");
        rectOf(box);
        box.addComponent<engine::Image>().setColor({0.88f, 0.88f, 0.84f, 0.95f});
        engine::Text& label = addLabel(box, "Label", 14);
        label.setColor({0.25f, 0.25f, 0.25f, 1});
        // Under the full-screen ad, which is drawn last.
        box.transform().setSiblingIndex(static_cast<int>(viewBoxes_.size()));
        viewBoxes_.push_back(box);
    }
    for (std::size_t i = 0; i < viewBoxes_.size(); ++i) {
        engine::SceneObject& box = *viewBoxes_[i];
        // Boxes beyond the list are hidden: with three boxes and one view left, boxes 1 and 2 go
        // off.
        const bool show = i < views_.size() && views_[i]->isVisible();
        if (box.activeSelf() != show) box.setActive(show);
        if (!show) continue;
        const AdView& v = *views_[i];
        // The cast holds because rectOf gave the box a RectTransform when it was created.
        auto& r = static_cast<engine::RectTransform&>(box.transform());
        const engine::Vector2 anchor = anchorOf(v.positionFlags());
        r.setAnchorMin(anchor);
        r.setAnchorMax(anchor);
        // With the pivot equal to the anchor, a view's own corner or edge sits on the matching one
        // of the screen, and its size needs no extra offset.
        r.setPivot(anchor);
        r.setSizeDelta(sizeOf(v));
        // Offsets are divided by three like native sizes, so 30 moves the view by 10 canvas units.
        r.setAnchoredPosition(v.offset() / 3.0f);
        engine::Text* label = box.getComponentInChildren<engine::Text>(true);
        const char* title = titleOf(v.kind());
        if (label && label->text() != title) label->setText(title);
    }

    const FullScreenAd* showing = nullptr;
    for (const FullScreenAd* ad : {&interstitial_, &rewarded_, &rewardedInterstitial_, &appOpen_})
        if (ad->showing_) showing = ad;
    engine::SceneObject& modal = *modal_;
    if (modal.activeSelf() != (showing != nullptr)) modal.setActive(showing != nullptr);
    if (!showing) return;
    modal.transform().setAsLastSibling();
    const char* title = titleOf(showing->format_);
    if (modalTitle_->text() != title) modalTitle_->setText(title);
    const bool rewards = showing->format_ == AdFormat::Rewarded || showing->format_ == AdFormat::RewardedInterstitial;
    // The text changes once a second, not every frame.
    const int left = static_cast<int>(std::ceil(showing->secondsLeft_));
    // The ad is compared as well as the number, since another ad with the same seconds left may
    // need the other wording.
    if (left == shownSecondsLeft_ && showing == shownAd_) return;
    shownSecondsLeft_ = left;
    shownAd_ = showing;
    if (left > 0) modalCountdown_->setText((rewards ? "Reward in " : "Ad ends in ") + std::to_string(left) + " s");
    else modalCountdown_->setText(rewards ? "Reward earned - close the ad" : "Close the ad to go on");
}

} // namespace packages::ads
