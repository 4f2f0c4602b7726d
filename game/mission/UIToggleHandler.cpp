#include "game/mission/UIToggleHandler.h"

#include "engine/data/Reflection.h"

#include "packages/touch/TouchPad.h"

namespace game {

namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// The components of `object` and of its children whose own active flag is set, in hierarchy order.
template <class T>
void collectUnderActive(const engine::SceneObject& object, std::vector<T*>& out) {
    for (T* component : object.getComponents<T>()) out.push_back(component);
    for (const auto& child : object.children())
        if (child->activeSelf()) collectUnderActive(*child, out);
}

} // namespace

void UIToggleHandler::describe(engine::TypeBuilder<UIToggleHandler>& t) {
    t.field("joyStick", &UIToggleHandler::joyStick)
        .field("miniMap", &UIToggleHandler::miniMap)
        .field("objectsToDisable", &UIToggleHandler::objectsToDisable)
        .field("touchCanvas", &UIToggleHandler::touchCanvas)
        .field("joyStickImages", &UIToggleHandler::joyStickImages)
        .method("disableUI", &UIToggleHandler::disableUI)
        .method("enableUI", &UIToggleHandler::enableUI)
        .method("disableJoyStick", &UIToggleHandler::disableJoyStick)
        .method("enableJoyStick", &UIToggleHandler::enableJoyStick);
}

void UIToggleHandler::awake() { Instance = this; }

void UIToggleHandler::disableUI() {
    for (const auto& object : objectsToDisable) setActive(object, false);
    disableJoyStick();
    setActive(miniMap, false);
    setActive(touchCanvas, false);
}

void UIToggleHandler::enableUI() {
    setActive(miniMap, true);
    // The joystick and the touch canvas come back only when they are in this list.
    for (const auto& object : objectsToDisable) setActive(object, true);
    enableJoyStick();
}

void UIToggleHandler::disableJoyStick() { setActive(joyStick, false); }

void UIToggleHandler::enableJoyStick() {
    // Collected once: images under a child that is inactive now are never enabled by this.
    if (joyStickImages.empty() && joyStick) {
        std::vector<engine::Image*> images;
        collectUnderActive(*joyStick, images);
        joyStickImages.assign(images.begin(), images.end());
    }
    for (const auto& image : joyStickImages)
        if (image) image->setEnabled(true);
    if (!touchCanvas) return;
    std::vector<packages::TouchPad*> pads;
    collectUnderActive(*touchCanvas, pads);
    for (packages::TouchPad* pad : pads) pad->setEnabled(true);
}

} // namespace game
