/*
 * Adds the interface components, along with the Navigation and ColorBlock blocks that controls
 * carry, to the registry passed in. Each type needs its own line here; Selectable has none, though
 * InputField's description names it as its base.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiNavigator.h"

namespace engine {

void registerUiTypes(TypeRegistry& registry) {
    registry.add<RectTransform>();
    registry.add<Canvas>();
    registry.add<CanvasScaler>();
    registry.add<CanvasGroup>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<Slider>();
    registry.add<InputField>();
    registry.add<Navigation>();
    registry.add<ColorBlock>();
    registry.add<UiNavigator>();
}

} // namespace engine
