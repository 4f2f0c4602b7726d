#include "game/mission/UIToggleHandler.h"

#include "game/app/ComponentLookup.h"

namespace game {

namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// The images of `object` and of its children whose own active flag is set, in hierarchy order.
void collectImages(const engine::SceneObject& object, std::vector<engine::Ref<engine::Image>>& out) {
    for (engine::Image* image : object.getComponents<engine::Image>()) out.emplace_back(image);
    for (const auto& child : object.children())
        if (child->activeSelf()) collectImages(*child, out);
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
    if (joyStickImages.empty() && joyStick) collectImages(*joyStick, joyStickImages);
    for (const auto& image : joyStickImages)
        if (image) image->setEnabled(true);
    if (!touchCanvas) return;
    for (engine::Component* pad : ComponentLookup::findUnderActiveChildren(*touchCanvas, touchPadTypeName))
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(pad)) behaviour->setEnabled(true);
}

} // namespace game
