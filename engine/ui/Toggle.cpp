/*
 * Flips an on/off state by click or by call, shows it through the graphic's fade alpha and reports
 * real changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/Reflection.h"

namespace engine {

void Toggle::describe(TypeBuilder<Toggle>& t) {
    // Writing isOn through reflection updates the graphic but reports nothing; calling setIsOn
    // does report.
    t.base<Selectable>()
        .property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("setIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::onPointerClick() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::showState() {
    if (Graphic* g = graphic.get()) g->setFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

} // namespace engine
