/*
 * Converts world positions around the player into places of UI dots on the minimap frame. The dots
 * are made hidden in start(), and each late update then hands them out again: heading first, then
 * markers, then the line, whose points are read from the navigation's renderer. Conversion to
 * pixels, holding at the edge and clipping are separate steps, so each kind of dot combines only
 * those it needs. Dots without a use in a frame are hidden and kept for later.
 */
#include "game/narrative/MiniMapGuide.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/EnemyManager.h"
#include "game/mission/GameManager.h"
#include "game/narrative/MapLiveNavigationSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

void MiniMapGuide::describe(engine::TypeBuilder<MiniMapGuide>& t) {
    t.field("navigation", &MiniMapGuide::navigation)
        .field("metresPerPixel", &MiniMapGuide::metresPerPixel)
        .field("dotSpacing", &MiniMapGuide::dotSpacing)
        .field("lineDots", &MiniMapGuide::lineDots)
        .field("headingDots", &MiniMapGuide::headingDots)
        .field("lineColor", &MiniMapGuide::lineColor)
        .field("headingColor", &MiniMapGuide::headingColor)
        .field("destinationTag", &MiniMapGuide::destinationTag)
        .field("targetTag", &MiniMapGuide::targetTag)
        .field("markers", &MiniMapGuide::markers)
        .field("destinationColor", &MiniMapGuide::destinationColor)
        .field("targetColor", &MiniMapGuide::targetColor)
        .field("enemyColor", &MiniMapGuide::enemyColor)
        .field("dotSprite", &MiniMapGuide::dotSprite)
        .readOnly("shownLineDots", &MiniMapGuide::shownLineDots)
        .readOnly("shownMarkers", &MiniMapGuide::shownMarkers);
}

// The child is given a RectTransform before anything else, since place() later casts to that type.
// Raycasts are off so that a dot does not take pointer input meant for the interface around it,
// and it stays inactive until place() shows it.
engine::Image& MiniMapGuide::makeDot(const char* name, float size, engine::Color color) {
    engine::SceneObject& dot = sceneObject().createChild(name);
    auto& rect = dot.useTransform<engine::RectTransform>();
    rect.setSizeDelta({size, size});
    auto& image = dot.addComponent<engine::Image>();
    image.setColor(color);
    image.setRaycastTarget(false);
    dot.setActive(false);
    return image;
}

void MiniMapGuide::start() {
    for (int i = 0; i < lineDots; ++i) line_.push_back(makeDot("LineDot", 7.0f, lineColor));
    for (int i = 0; i < markers; ++i) markers_.push_back(makeDot("Marker", 12.0f, targetColor));
    enemy_ = makeDot("Enemy", 18.0f, enemyColor);
    // Four dots get the sizes 16, 10, 8 and 6: the first stands for the player and the rest taper
    // towards the heading.
    for (int i = 0; i < headingDots; ++i) heading_.push_back(makeDot("HeadingDot", (i == 0 ? 16.0f : 12.0f) - 2.0f * i, headingColor));
    if (!dotSprite.empty()) {
        for (const auto& dot : markers_) dot->setSprite(dotSprite);
        enemy_->setSprite(dotSprite);
        if (!heading_.empty()) heading_.front()->setSprite(dotSprite); // the player; the pointer stays square
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    marked_.reserve(static_cast<std::size_t>(std::max(markers, 0)));
}

// Both coordinates are divided by the larger overshoot, which keeps the direction. In a 200 by 200
// frame `half` is 92, so (184, 46) overshoots by 2 and becomes (92, 23), inside the limit of 100
// that place() clips to. The floor of 1 prevents division by zero in a tiny frame.
engine::Vector2 MiniMapGuide::toEdge(engine::Vector2 at) const {
    const auto* frame = dynamic_cast<const engine::RectTransform*>(&transform());
    if (!frame) return at;
    const engine::Vector2 half = frame->sizeDelta() * 0.5f - engine::Vector2(8.0f, 8.0f); // the marker's half size in
    const float over = std::max(std::abs(at.x) / std::max(half.x, 1.0f), std::abs(at.y) / std::max(half.y, 1.0f));
    return over > 1.0f ? at / over : at;
}

// Destinations first, then targets, into the list kept from start (no list made per look-up).
void MiniMapGuide::lookUpMarked() {
    marked_.clear();
    struct Wanted {
        const std::string* tag;
        bool destination;
    } wanted{};
    const engine::World& world = engine::World::current();
    for (const bool destination : {true, false}) {
        wanted = {destination ? &destinationTag : &targetTag, destination};
        // Two references: small enough for the visitor to be held without the heap.
        world.forEachObject([this, &wanted](engine::SceneObject& o) {
            // Both passes share this limit, so destinations take slots first: with 16 markers and
            // 3 destinations, 13 are left for targets.
            if (static_cast<int>(marked_.size()) < markers && o.activeInHierarchy() && o.tag() == *wanted.tag)
                marked_.push_back({engine::Ref<engine::SceneObject>(&o), wanted.destination});
        });
    }
}

void MiniMapGuide::placeMarkers(engine::Vector3 origin) {
    if (engine::Time::time() >= nextLookUp_) {
        // The next time is counted from now, so a long frame causes one look-up and not several to
        // catch up.
        nextLookUp_ = engine::Time::time() + 0.5f;
        lookUpMarked();
    }
    shownMarkers_ = 0;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        engine::Image& dot = *markers_[i];
        const engine::SceneObject* object = i < marked_.size() ? marked_[i].object.get() : nullptr;
        // This test runs every frame, so an object switched off between look-ups loses its marker
        // at once, while a new one may wait up to half a second.
        if (!object || !object->activeInHierarchy()) {
            place(dot, {0, 0}, false);
            continue;
        }
        const engine::Vector2 at = toMap(object->transform().position(), origin);
        const bool destination = marked_[i].destination;
        // A slot may hold a destination after one look-up and a target after the next, so its
        // colour is set anew.
        dot.setColor(destination ? destinationColor : targetColor);
        // Destinations show the way from afar; targets only once they are on the map.
        place(dot, destination ? toEdge(at) : at, true);
        // Counted after place(), which may have clipped the marker away. The enemy's dot below is
        // not part of this count.
        if (dot.sceneObject().activeSelf()) ++shownMarkers_;
    }
    const EnemyManager* enemy = EnemyManager::Instance.get();
    const bool enemyShown = enemy && enemy->isActiveAndEnabled();
    place(*enemy_, enemyShown ? toEdge(toMap(enemy->transform().position(), origin)) : engine::Vector2(0, 0), enemyShown);
}

// Height is dropped and world z becomes map y. At 0.5 metres per pixel, a point 20 m along x and
// 10 m along z from the player lands at (40, 20). The scale must not be zero.
engine::Vector2 MiniMapGuide::toMap(engine::Vector3 world, engine::Vector3 player) const {
    return {(world.x - player.x) / metresPerPixel, (world.z - player.z) / metresPerPixel};
}

void MiniMapGuide::place(engine::Image& dot, engine::Vector2 at, bool shown) {
    const auto* frame = dynamic_cast<const engine::RectTransform*>(&transform());
    const engine::Vector2 half = frame ? frame->sizeDelta() * 0.5f : engine::Vector2(0, 0);
    // Clipped to the frame: a dot beyond its edge is not drawn.
    shown = shown && std::abs(at.x) <= half.x && std::abs(at.y) <= half.y;
    // The active state is switched only when it changes; a hidden dot keeps its old position, as
    // the next showing sets it anew.
    if (dot.sceneObject().activeSelf() != shown) dot.sceneObject().setActive(shown);
    if (shown) static_cast<engine::RectTransform&>(dot.transform()).setAnchoredPosition(at);
}

void MiniMapGuide::lateUpdate() {
    if (!GameManager::Instance || !GameManager::Instance->CurrentPlayer) return;
    const engine::Transform& player = GameManager::Instance->CurrentPlayer->transform();
    const engine::Vector3 origin = player.position();

    // The heading: dots stepping out from the centre along the player's forward direction.
    engine::Vector3 forward = player.forward();
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // Scaling by the flat length keeps the pointer equally long when the player looks up or down.
    // A nearly vertical direction has no usable heading, so the pointer then faces north.
    const engine::Vector2 facing = flat > 1e-4f ? engine::Vector2(forward.x / flat, forward.z / flat) : engine::Vector2(0, 1);
    for (std::size_t i = 0; i < heading_.size(); ++i) place(*heading_[i], facing * (10.0f * static_cast<float>(i)), true);
    placeMarkers(origin);

    // The line: dots every dotSpacing pixels along the drawn points.
    int used = 0;
    const MapLiveNavigationSystem* nav = navigation.get();
    if (nav && nav->isActiveAndEnabled() && nav->lr) {
        const auto points = nav->lr->positions();
        float carry = 0.0f; // pixels into the current segment where the next dot goes
        for (std::size_t s = 0; s + 1 < points.size() && used < lineDots; ++s) {
            const engine::Vector2 a = toMap(points[s], origin), b = toMap(points[s + 1], origin);
            const float length = (b - a).magnitude();
            // `line_` was filled to `lineDots` in start(), so the bound keeps the index valid
            // unless the field is raised later. A segment of zero length can only take a dot at
            // its start, without dividing.
            for (float d = carry; d <= length && used < lineDots; d += dotSpacing)
                place(*line_[static_cast<std::size_t>(used++)], length > 0 ? a + (b - a) * (d / length) : a, true);
            // Carries the spacing across corners. With 14 pixels between dots, a 20-pixel segment
            // has dots at 0 and 14; the remainder -6 becomes 8, and 6 + 8 is 14 again. A segment
            // too short for a dot just reduces the carry.
            carry = std::fmod(carry - length, dotSpacing);
            if (carry < 0) carry += dotSpacing;
        }
    }
    shownLineDots_ = 0;
    for (std::size_t i = 0; i < line_.size(); ++i) {
        engine::Image& dot = *line_[i];
        // `used` includes dots that were clipped at the frame, so the shown ones are counted
        // separately by their active state. With the navigation off it is 0 and the whole line is
        // hidden.
        if (static_cast<int>(i) >= used) place(dot, {0, 0}, false);
        else if (dot.sceneObject().activeSelf()) ++shownLineDots_;
    }
}

} // namespace game
