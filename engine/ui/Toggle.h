#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch: a click flips `isOn` and reports the new state through onValueChanged. The
// `graphic` (the check mark) is shown exactly while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    static void describe(TypeBuilder<Toggle>& t);

    bool isOn() const { return isOn_; }
    // Reports the change through onValueChanged; setting the same state reports nothing.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick() override;
    void onEnable() override {
        Selectable::onEnable();
        showState();
    }

    Ref<Graphic> graphic;
    AuthoredEventOf<bool> onValueChanged;

private:
    void showState();
    bool isOn_ = true;
};

} // namespace engine
