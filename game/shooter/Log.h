#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/log/Console.h"

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace game {

// The first-person code's developer messages, with their fixed texts. No state.
class Log {
public:
    // The text of whatever is printed: strings as they are, numbers and bools in their usual form,
    // engine objects (raw, through Ref or shared_ptr) as "name (Type)", other things held by pointer as
    // their type's name, and "Null" for anything absent.
    class Printable {
    public:
        Printable(std::nullptr_t) : text_("Null") {}
        Printable(const char* text) : text_(text ? text : "Null") {}
        Printable(std::string_view text) : text_(text) {}
        Printable(const std::string& text) : text_(text) {}
        // Only a real bool: a pointer must not turn into "true" or "false".
        template <class B>
            requires std::is_same_v<B, bool>
        Printable(B value) : text_(value ? "true" : "false") {}
        template <class T>
            requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        Printable(T value) : text_(number(static_cast<double>(value))) {}
        Printable(const engine::Object* object) : text_(objectText(object)) {}
        // Anything else held by pointer: "Null" when absent, otherwise its type's name.
        template <class T>
            requires(!std::is_base_of_v<engine::Object, T> && !std::is_same_v<std::remove_cv_t<T>, char>)
        Printable(const T* pointer) : text_(pointer ? engine::typeNameOf<T>() : std::string("Null")) {}
        Printable(const engine::Object& object) : text_(objectText(&object)) {}
        template <class T>
        Printable(const engine::Ref<T>& ref) : text_(objectText(ref.get())) {}
        template <class T>
        Printable(const std::shared_ptr<T>& pointer) : Printable(pointer.get()) {}
        Printable(const std::exception& exception) : text_(exception.what()) {}

        const std::string& text() const { return text_; }

    private:
        static std::string number(double value);
        static std::string objectText(const engine::Object* object);
        std::string text_;
    };

    // Info: "Wtf".
    static void wtf();
    // Info: "Wtf happened: " + the object's text.
    static void wtf(const Printable& toPrint);
    // Warning: "You have been warned".
    static void warn_me();
    // Warning: "You have been warned that: " + the warning's text.
    static void warn_me(const Printable& warning);
    // Error: "I will find you, and I will kill you".
    static void kill();
    // Error: "You have been warned that: " + the object's text.
    static void kill(const Printable& toKill);
    // Exception level: the exception, attributed to the context object (which may be absent).
    static void oopsie(const std::exception& exception, const engine::Object* context);
    // What a component reports, through kill(object), when it finds authored references missing at the
    // moment it needs them; it then skips that step.
    static void ReferenceError(const engine::Component& component, const engine::SceneObject& sceneObject);
    // The same for a component on its own scene object.
    static void ReferenceError(const engine::Component& component);

    // Writes `message` at `level`: Error, Warning and Log write it (a message of exactly one blank
    // becomes "Null"), Assert and Exception write nothing, anything else throws std::out_of_range.
    static void Internal_Log(std::string_view message, engine::LogLevel level);
};

} // namespace game
