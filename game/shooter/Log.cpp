/*
 * Turns values, objects and exceptions into text and sends it to the engine console. The short
 * message methods and ReferenceError() all end in Internal_Log(), which decides by level whether
 * to write; oopsie() goes straight to the console's exception channel instead. Printable does the
 * conversion up front, so the later steps handle plain text only.
 */
#include "game/shooter/Log.h"

#include <sstream>
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace game {

using engine::LogLevel;

// The stream's default format keeps six significant digits: 0.5 prints as 0.5, but 1234567 prints
// as 1.23457e+06.
std::string Log::Printable::number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Log::Printable::objectText(const engine::Object* object) {
    if (!object) return "Null";
    return object->name() + " (" + object->typeName() + ")";
}

void Log::wtf() { Internal_Log("Wtf", LogLevel::Log); }

void Log::wtf(const Printable& toPrint) { Internal_Log("Wtf happened: " + toPrint.text(), LogLevel::Log); }

void Log::warn_me() { Internal_Log("You have been warned", LogLevel::Warning); }

void Log::warn_me(const Printable& warning) {
    Internal_Log("You have been warned that: " + warning.text(), LogLevel::Warning);
}

void Log::kill() { Internal_Log("I will find you, and I will kill you", LogLevel::Error); }

void Log::kill(const Printable& toKill) { Internal_Log("You have been warned that: " + toKill.text(), LogLevel::Error); }

void Log::oopsie(const std::exception& exception, const engine::Object* context) {
    std::string text = exception.what();
    // The most telling description is tried first: a component gives its type and path, a scene
    // object its path, any other object its name and type. A null context fails every test and
    // leaves the exception text alone.
    if (const auto* component = dynamic_cast<const engine::Component*>(context)) {
        text += " (" + component->typeName() + " on '" + component->sceneObject().path() + "')";
    } else if (const auto* object = dynamic_cast<const engine::SceneObject*>(context)) {
        text += " (on '" + object->path() + "')";
    } else if (context) {
        text += " (on " + Printable(context).text() + ")";
    }
    engine::Console::exception(text);
}

void Log::ReferenceError(const engine::Component& component, const engine::SceneObject& sceneObject) {
    // The text passes through kill(), so the line in the console starts with that method's fixed
    // prefix and has error level.
    kill("Component " + component.typeName() + " on SceneObject " + sceneObject.name() +
         " has missing references, and will not correctly function. Please fix this so the component can work "
         "properly!");
}

void Log::ReferenceError(const engine::Component& component) { ReferenceError(component, component.sceneObject()); }

void Log::Internal_Log(std::string_view message, LogLevel level) {
    // Only a single blank is replaced; an empty message or two blanks go through unchanged.
    const std::string_view text = message == " " ? std::string_view("Null") : message;
    switch (level) {
    case LogLevel::Error:
    case LogLevel::Warning:
    case LogLevel::Log: engine::Console::write(level, text); return;
    case LogLevel::Assert:
    case LogLevel::Exception: return;
    }
    // Reached only by a number outside the enumeration, such as 7 cast to LogLevel, because each
    // named level returns inside the switch.
    throw std::out_of_range("Log.Internal_Log: " + std::to_string(static_cast<int>(level)) +
                            " is not a LogLevel (Error 0, Assert 1, Warning 2, Log 3, Exception 4)");
}

} // namespace game
