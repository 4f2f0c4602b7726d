/*
 * Keeps the enabled canvases, running fades and navigators, and flattens the canvas trees into one
 * list of draw items. The list runs from back to front: canvases by sorting order, parents before
 * children. Picking and focus search rebuild the same list and read it backwards, so what can be
 * clicked or focused follows what is drawn. The registries hold references that may have died, so
 * each use checks them. hitScratch_ is shared by picking and focus search, and each call
 * overwrites it.
 */
#include "engine/ui/UiSystem.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusSearch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"

#include <algorithm>

namespace engine {

void UiSystem::tweenStep() {
    const float scaledDt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < fading_.size();) {
        Graphic* g = fading_[i].get();
        if (g && g->advanceFade(scaledDt, realDt)) {
            ++i;
            continue;
        }
        // Fills the gap with the last entry and leaves i alone, so the moved entry is also
        // advanced this frame: when A ends in [A, B, C], the list becomes [C, B] and C is next.
        fading_[i] = fading_.back();
        fading_.pop_back();
    }
    // State tints fade in real time: menus are used while the game is paused.
    for (std::size_t i = 0; i < tinting_.size();) {
        Selectable* s = tinting_[i].get();
        if (s && s->advanceTint(realDt)) {
            ++i;
            continue;
        }
        tinting_[i] = tinting_.back();
        tinting_.pop_back();
    }
}

void UiSystem::tintStarted(Selectable& control) {
    // One entry per control; a second would advance its tint twice a frame and end the fade early.
    for (const Ref<Selectable>& r : tinting_)
        if (r.get() == &control) return;
    tinting_.emplace_back(control);
}

// Deactivation ends a running fade where it is, as it ends the object's deferred routines.
void UiSystem::objectDeactivated(SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->stopFade();
}

void UiSystem::fadeStarted(Graphic& graphic) {
    // A fade restarted while running keeps its single entry, for the same reason as in
    // tintStarted.
    for (const Ref<Graphic>& r : fading_)
        if (r.get() == &graphic) return;
    fading_.emplace_back(graphic);
}

void UiSystem::canvasEnabled(Canvas& canvas) {
    for (const Ref<Canvas>& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UiSystem::canvasDisabled(Canvas& canvas) {
    // Entries whose canvas no longer exists are swept out as well.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.get() == &canvas || !r; });
}

const std::vector<Canvas*>& UiSystem::rootCanvases() {
    // The result is a shared member, valid until the next call. Nested canvases are left out
    // because walk reaches them through their root.
    sorted_.clear();
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Insertion keeps canvases of equal order in enabling order.
        auto at = sorted_.end();
        while (at != sorted_.begin() && (*(at - 1))->sortingOrder() > c->sortingOrder()) --at;
        // Canvases enabled with orders 0, 5, 0 come out as first, third, second.
        sorted_.insert(at, c);
    }
    return sorted_;
}

void UiSystem::buildDrawList(Vector2 screenSize, std::vector<UiDrawItem>& out) {
    out.clear();
    for (Canvas* canvas : rootCanvases()) {
        const RectLayout layout = RectTransform::canvasLayout(screenSize, canvas->scaleFactorFor(screenSize));
        walk(canvas->sceneObject(), layout, GroupState{}, *canvas, out);
    }
}

// groups is passed by value: what a canvas group changes here reaches this object and its
// descendants, not its siblings.
void UiSystem::walk(SceneObject& object, const RectLayout& layout, GroupState groups, const Canvas& root,
                    std::vector<UiDrawItem>& out) {
    // The transform is always the first component; the casts below are the walk's main cost.
    const auto& components = object.components();
    const Selectable* control = nullptr;
    bool hasGraphic = false;
    // The components are read in full before anything is emitted, because a canvas group or
    // control may come after the graphic it affects.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component* c = components[i].get();
        if (dynamic_cast<const Graphic*>(c)) {
            hasGraphic = true;
        } else if (auto* g = dynamic_cast<const CanvasGroup*>(c); g && g->enabled()) {
            // Drops what the ancestors contributed and starts again from the state a root canvas
            // begins with.
            if (g->ignoreParentGroups()) groups = GroupState{};
            groups.alpha *= g->alpha();
            groups.interactable = groups.interactable && g->interactable();
            groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts();
        } else if (auto* s = dynamic_cast<const Selectable*>(c); s && s->isActiveAndEnabled() && !control) {
            // The first active control on the object wins; later ones are ignored.
            control = s;
        } else if (auto* nested = dynamic_cast<const Canvas*>(c); nested && nested != &root && !nested->enabled()) {
            return; // a disabled canvas hides its subtree
        }
    }
    if (hasGraphic) {
        const ScreenRect rect = layout.screenRect();
        const Graphic* tinted = control ? control->targetGraphic() : nullptr;
        // The control's own flag is enough here, since the walk has already combined the groups
        // above it.
        const bool disabled = control && !(control->interactable() && groups.interactable);
        const Color tint = !control ? Color::white()
                           : disabled ? control->disabledColor()
                                      : control->currentTint();
        for (std::size_t i = 1; i < components.size(); ++i) {
            const auto* g = dynamic_cast<const Graphic*>(components[i].get());
            if (!g || !g->enabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.image = dynamic_cast<const Image*>(g);
            item.text = item.image ? nullptr : dynamic_cast<const Text*>(g);
            item.control = control;
            item.rect = rect;
            const Color base = g->color();
            // Alphas multiply: a base of 0.8, half faded, in a group at 0.5, is drawn at 0.2.
            item.color = base.withAlpha(base.a * g->fadeAlpha() * groups.alpha);
            // Only the control's target graphic takes the tint; other graphics on the object keep
            // their own colour.
            if (g == tinted)
                item.color = {item.color.r * tint.r, item.color.g * tint.g, item.color.b * tint.b, item.color.a * tint.a};
            item.scaleFactor = layout.scaleFactor;
            item.sortingOrder = root.sortingOrder();
            item.raycastable = g->raycastTarget() && groups.blocksRaycasts;
            out.push_back(item);
        }
    }
    // Runs for objects without a graphic too, so plain containers still pass on layout and group
    // state.
    for (const auto& child : object.children()) {
        if (!child->activeInHierarchy()) continue;
        walk(*child, RectTransform::childLayout(layout, child->transform()), groups, root, out);
    }
}

SceneObject* UiSystem::graphicAt(Vector2 screenPoint, Vector2 screenSize) {
    buildDrawList(screenSize, hitScratch_);
    // The last item drawn lies on top, so the first hit from the back of the list is what the
    // player sees at that point.
    for (auto it = hitScratch_.rbegin(); it != hitScratch_.rend(); ++it)
        if (it->raycastable && it->rect.contains(screenPoint)) return &it->graphic->sceneObject();
    return nullptr;
}

void UiSystem::focusableControls(Vector2 screenSize, std::vector<FocusCandidate>& out,
                                 std::vector<Selectable*>& controls) {
    // The two lists are filled in step: out[i] describes controls[i].
    out.clear();
    controls.clear();
    buildDrawList(screenSize, hitScratch_);
    for (const UiDrawItem& item : hitScratch_) {
        // Draw items hold const pointers, but the navigator has to change the control it focuses.
        auto* control = const_cast<Selectable*>(item.control);
        // A control is represented by its target graphic alone, whose rectangle then serves for
        // the reach test and the direction search.
        if (!control || item.graphic != control->targetGraphic() || !item.raycastable) continue;
        if (control->navigation.mode == NavigationMode::None || !control->isInteractable()) continue;
        if (std::find(controls.begin(), controls.end(), control) != controls.end()) continue;
        // Reachable: the topmost raycastable graphic at its centre clicks it.
        const Vector2 centre = item.rect.center();
        const UiDrawItem* top = nullptr;
        for (auto it = hitScratch_.rbegin(); it != hitScratch_.rend() && !top; ++it)
            if (it->raycastable && it->rect.contains(centre)) top = &*it;
        // A dialog over the centre rules the control out, while a label on top of it does not, as
        // long as controlAt leads from that label to the same control.
        if (!top || ui::controlAt(&top->graphic->sceneObject()) != control) continue;
        FocusCandidate c;
        c.rect = item.rect;
        c.mode = control->navigation.mode;
        c.focusOrder = control->navigation.focusOrder;
        out.push_back(c);
        controls.push_back(control);
    }
    // Explicit neighbours, as indices among the candidates.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Navigation& n = controls[i]->navigation;
        const Ref<Selectable>* targets[] = {&n.selectOnUp, &n.selectOnDown, &n.selectOnLeft, &n.selectOnRight};
        for (std::size_t d = 0; d < 4; ++d) {
            const auto at = std::find(controls.begin(), controls.end(), targets[d]->get());
            out[i].explicitTargets[d] = at == controls.end() ? -1 : static_cast<int>(at - controls.begin());
        }
    }
}

UiNavigator* UiSystem::navigator() const {
    // The latest enabled navigator that is still active wins; when it goes, the one before it
    // takes over.
    for (auto it = navigators_.rbegin(); it != navigators_.rend(); ++it)
        if (UiNavigator* n = it->get(); n && n->isActiveAndEnabled()) return n;
    return nullptr;
}

void UiSystem::navigatorEnabled(UiNavigator& navigator) {
    // Removing it first moves a navigator that is enabled again to the end, where it owns focus,
    // and avoids a double entry.
    navigatorDisabled(navigator);
    navigators_.emplace_back(navigator);
}

void UiSystem::navigatorDisabled(UiNavigator& navigator) {
    std::erase_if(navigators_, [&](const Ref<UiNavigator>& r) { return r.get() == &navigator || !r; });
}

} // namespace engine
