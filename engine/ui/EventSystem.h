#pragma once

#include "engine/math/Vector2.h"

#include <optional>
#include <functional>
#include <string>

namespace engine {

class SceneObject;
class Selectable;
class Text;

// Pointer clicks on the interface, shared by the front end's mouse and touch, and by the
// scenario runner's `click` and `expect text`.
namespace ui {

// Clicks `object` as a player would: the click goes to the object, or to its nearest ancestor,
// that has an enabled click handler (a Button, Toggle, InputField or any PointerClickHandler),
// and is taken only when the object is active in the hierarchy, no canvas above is disabled, no
// canvas group above is non-interactable or lets clicks through, and the control (if it is one)
// is interactable. Returns whether a handler took it.
bool click(SceneObject& object);
// Told of every click that is handled, with the object clicked (a recording of the run); empty: none.
void setClickObserver(std::function<void(SceneObject& clicked)> observer);
// Why click(object) would do nothing, in words for a message; empty when it would be handled.
std::string clickBlocker(const SceneObject& object);
// The object a click on `object` goes to (itself or an ancestor), or nullptr.
SceneObject* clickTarget(const SceneObject& object);

// The object a click at `screenPoint` (pixels, origin bottom-left) goes to on a screen of
// `screenSize` pixels: the click target of the topmost raycastable graphic there, or nullptr
// when nothing is there or what is there takes no clicks (it still hides what lies below).
SceneObject* hitTest(Vector2 screenPoint, Vector2 screenSize);
// hitTest, then click; returns whether a handler took the click.
bool clickAt(Vector2 screenPoint, Vector2 screenSize);

// The control `object` belongs to: the nearest enabled Selectable on it or above it, or nullptr.
Selectable* controlAt(SceneObject* object);

// A press of `object`'s control by the keyboard or a gamepad (Submit): the same handlers as a
// click, under the same conditions, but not told to the click observer, since a recording of
// the run already holds the key.
bool submit(SceneObject& object);

// The pointer's states for the controls' tints: the control under the pointer is hovered, the
// one the button went down on is pressed until the button goes up. The pointer at `screenPoint`
// (nullopt: it left the window).
void pointerMoved(std::optional<Vector2> screenPoint, Vector2 screenSize);
void pointerPressed(Vector2 screenPoint, Vector2 screenSize);
void pointerReleased();

// The text element of `object`: its own Text, else the first Text below it (active ones first).
Text* findText(const SceneObject& object);
// The text `object` shows: an InputField's text, else findText's text; nullopt when it has none.
std::optional<std::string> shownText(const SceneObject& object);

} // namespace ui
} // namespace engine
