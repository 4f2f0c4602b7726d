/*
 * Reads timed calls from YAML and delivers them to the components of a scene object. Reading
 * checks each entry, reports what is wrong and leaves the list sorted by time, the order
 * forEachPassedEvent() relies on. Sending looks up each component's type description, picks an
 * overload of the named operation with pickMethod() and calls it through untyped pointers. The
 * argument kind that pickMethod() settles on links the two lookups: it selects both the overload
 * and the event member passed to it.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/data/FieldTypes.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
void report(LoadContext& ctx, const YamlNode& at, const std::string& message) {
    ctx.error(at, ctx.where() == "value" ? message : ctx.where() + ": " + message);
}
} // namespace

namespace {

// The type to look an overload up by; None gives nullptr, which asks for the overload without an
// argument.
const FieldType* argumentType(AnimationEvent::Argument a) {
    switch (a) {
    case AnimationEvent::Argument::Int: return &fieldTypeOf<int>();
    case AnimationEvent::Argument::Float: return &fieldTypeOf<float>();
    case AnimationEvent::Argument::String: return &fieldTypeOf<std::string>();
    case AnimationEvent::Argument::None: break;
    }
    return nullptr;
}

// Has to agree with argumentType() case by case, because the call gets an untyped pointer and
// reads it as the type the overload was found by. The pointer refers into the event, which must
// therefore outlive the call.
const void* argumentValue(const AnimationEvent& e, AnimationEvent::Argument a) {
    switch (a) {
    case AnimationEvent::Argument::Int: return &e.intParameter;
    case AnimationEvent::Argument::Float: return &e.floatParameter;
    case AnimationEvent::Argument::String: return &e.stringParameter;
    case AnimationEvent::Argument::None: break;
    }
    return nullptr;
}

// The operation an event calls on one type: the overload taking the authored argument, then the
// one taking none, then any other that takes an int, a float or a string.
const MethodInfo* pickMethod(const TypeInfo& info, const AnimationEvent& e, AnimationEvent::Argument& used) {
    using A = AnimationEvent::Argument;
    // For an event written with `int: 3` the order is Int, None, Int, Float, String. If the type
    // only has an overload taking a string, that one is chosen and receives stringParameter, not
    // the 3. Trying the authored kind a second time just misses again.
    const A order[] = {e.argument, A::None, A::Int, A::Float, A::String};
    for (A a : order) {
        if (const MethodInfo* m = info.method(e.function, argumentType(a))) {
            used = a;
            return m;
        }
    }
    return nullptr;
}

// On failure `out` is left as it was, so a `function` that is not text stays empty and is also
// reported as missing.
bool readString(const YamlNode& node, std::string& out, LoadContext& ctx) {
    if (!node.isScalar()) {
        report(ctx, node, "expected text");
        return false;
    }
    out = node.scalar();
    return true;
}

} // namespace

void readAnimationEvents(const YamlNode& node, float length, std::vector<AnimationEvent>& out, LoadContext& ctx) {
    if (!node.isSequence()) {
        report(ctx, node, "'events' must be a list of { time, function } entries");
        return;
    }
    for (const YamlNode& item : node) {
        if (!item.isMap()) {
            report(ctx, item, "an event is a map like { time: 0.5, function: OnStep }");
            continue;
        }
        AnimationEvent e;
        bool haveTime = false;
        // Counts the argument keys, since e.argument only remembers the last one read and could
        // not show that there were two.
        int arguments = 0;
        for (const auto& kv : item) {
            const std::string key = kv.first.scalar();
            if (key == "time") {
                haveTime = fields::readFloat(kv.second, e.time, ctx, "a time in seconds");
            } else if (key == "function") {
                readString(kv.second, e.function, ctx);
            } else if (key == "int") {
                ++arguments;
                e.argument = AnimationEvent::Argument::Int;
                fields::readInt(kv.second, e.intParameter, ctx);
            } else if (key == "float") {
                ++arguments;
                e.argument = AnimationEvent::Argument::Float;
                fields::readFloat(kv.second, e.floatParameter, ctx);
            } else if (key == "string") {
                ++arguments;
                e.argument = AnimationEvent::Argument::String;
                readString(kv.second, e.stringParameter, ctx);
            } else {
                report(ctx, kv.first, "unknown event key '" + key + "' (expected time, function, int, float or string)");
            }
        }
        if (!haveTime) report(ctx, item, "an event needs a 'time'");
        if (e.function.empty()) report(ctx, item, "an event needs a 'function' naming the operation it calls");
        if (arguments > 1) report(ctx, item, "an event takes at most one of 'int', 'float' and 'string'");
        // Both ends are allowed. An event at exactly the length has normalised time 1 and is sent
        // by the step that completes the pass.
        if (haveTime && (e.time < 0.0f || e.time > length))
            report(ctx, item["time"], "event time " + fields::formatFloat(e.time) + " lies outside the clip (0 to " +
                                        fields::formatFloat(length) + " seconds)");
        // An entry with errors is still added. The reports in `ctx` are what make
        // AnimationClip::read() return nullptr instead of the clip.
        out.push_back(std::move(e));
    }
    // Walking the events stops at the first one that lies past the step, so they must be in time
    // order. The stable sort keeps events with equal times in the order the asset lists them.
    std::stable_sort(out.begin(), out.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

bool sendAnimationEvent(const Component& source, const AnimationEvent& event) {
    const SceneObject& owner = source.sceneObject();
    const TypeRegistry& registry = TypeRegistry::instance();
    World* world = World::currentOrNull();
    bool received = false;
    // Indexes, not iterators: a receiver may add or remove components.
    for (std::size_t i = 0; i < owner.components().size(); ++i) {
        Component* c = owner.components()[i].get();
        const TypeInfo* info = registry.findFor(*c);
        // Components without a description, or without a way to reach the described type from the
        // object, cannot receive events and are passed over.
        if (!info || !info->fromObject) continue;
        AnimationEvent::Argument used = AnimationEvent::Argument::None;
        const MethodInfo* m = pickMethod(*info, event, used);
        if (!m || !m->call) continue;
        // Set before the call, so an operation that throws still counts as a receiver and the
        // caller does not report that there was none.
        received = true;
        // The described type's own pointer may differ from the component's, and the operation
        // expects the former.
        void* self = info->fromObject(c);
        const void* arg = argumentValue(event, used);
        if (world) {
            world->guarded(c, event.function, [&] { m->call(self, arg); });
        } else {
            // Without a current world there is no guarded() to run the call in, so a standard
            // exception is logged here and the remaining components still get the event.
            try {
                m->call(self, arg);
            } catch (const std::exception& e) {
                Console::exception(std::string(e.what()) + " (animation event " + event.function + ")");
            }
        }
    }
    return received;
}

} // namespace engine
