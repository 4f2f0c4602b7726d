#pragma once

#include "support/WorldFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace testing_support {

// A world with one screen-space canvas to hang interface elements on.
class UiFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        canvasObject = &world->createObject("Canvas");
        canvasObject->useTransform<engine::RectTransform>();
        canvas = &canvasObject->addComponent<engine::Canvas>();
    }
    // A new interface element (with a RectTransform) under `parent`.
    engine::SceneObject& element(engine::SceneObject& parent, std::string name) {
        engine::SceneObject& o = parent.createChild(std::move(name));
        o.useTransform<engine::RectTransform>();
        return o;
    }
    static engine::RectTransform& rectOf(engine::SceneObject& o) {
        return dynamic_cast<engine::RectTransform&>(o.transform());
    }

public:
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace testing_support
