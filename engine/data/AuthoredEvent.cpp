/*
 * Turns authored call lists into bound method calls and runs them. EventFieldType::load checks an
 * entry's shape, type and operation at once, then defers resolveCall, which binds target, method
 * and argument once the target object can be found. Invoking hands a copy of the bound calls one
 * by one to runCall, which logs what they throw, and then runs the listeners. Copying, dumping and
 * comparing work on the same list of calls and leave the listeners out.
 */
#include "engine/data/AuthoredEvent.h"

#include "engine/data/TypeBuilder.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Which overload an authored argument picks: the most specific type that can read it.
int specificity(const FieldType& type) {
    // The lowest number wins in resolveOperation. For the scalar 2, an int and a float overload
    // both accept it, and 1 beats 3, so int is picked; string accepts any scalar, so it ranks last
    // at 7.
    const std::string n = type.name();
    if (n == "bool") return 0;
    if (n == "int") return 1;
    if (dynamic_cast<const fields::EnumFieldType*>(&type)) return 2;
    if (n == "float") return 3;
    if (dynamic_cast<const fields::RefFieldTypeBase*>(&type)) return 4;
    if (dynamic_cast<const fields::AssetFieldTypeBase*>(&type)) return 5;
    if (n == "string") return 7;
    return 6;
}

// Components are tried in order and the first one that fromObject accepts is taken. Null means the
// object has no such part, which resolveCall turns into a message.
Object* targetFor(SceneObject& object, const TypeInfo& type) {
    if (type.type == std::type_index(typeid(SceneObject))) return &object;
    for (const auto& c : object.components())
        if (type.fromObject && type.fromObject(c.get())) return c.get();
    return nullptr;
}

} // namespace

bool resolveOperation(const TypeInfo& type, const std::string& callText, const std::string& opName,
                      const YamlNode* arg, const MethodInfo*& chosen, Value& argument, LoadContext& ctx,
                      std::string& message) {
    const auto candidates = type.methodsNamed(opName);
    if (candidates.empty()) {
        message = type.name + " has no operation '" + opName + "'";
        return false;
    }
    chosen = nullptr;
    // Emptied first, so that a failed read or a call without an authored argument leaves no stale
    // value; runCall takes an empty argument as the cue to use the event's own value.
    argument = Value();
    // An `arg` key written with a null value counts as no argument, the same as leaving the key
    // out.
    if (arg && arg->isDefined() && !arg->isNull()) {
        for (const MethodInfo* m : candidates) {
            if (!m->argument) continue;
            const bool fits = arg->isScalar() ? m->argument->acceptsScalar(arg->scalar()) : true;
            // The comparison is strict, so of two candidates with the same rank the earlier one
            // stays.
            if (fits && (!chosen || specificity(*m->argument) < specificity(*chosen->argument))) chosen = m;
        }
        if (!chosen) {
            std::string kinds;
            for (const MethodInfo* m : candidates)
                kinds += std::string(kinds.empty() ? "" : ", ") + (m->argument ? m->argument->name() : "no argument");
            message = callText + " takes " + kinds + ", not " + (arg->isScalar() ? "\"" + arg->scalar() + "\"" : "this value");
            return false;
        }
        Value value = Value::make(*chosen->argument);
        // load() returns nothing, and ctx may already hold errors from elsewhere, so failure is
        // detected by the error count growing during this read.
        const std::size_t before = ctx.errors().size();
        ctx.push("arg");
        chosen->argument->load(value.data(), *arg, ctx);
        ctx.pop();
        if (ctx.errors().size() != before) {
            message = "bad argument for " + callText;
            return false;
        }
        argument = std::move(value);
    } else {
        for (const MethodInfo* m : candidates)
            if (!m->argument) chosen = m;
        // No authored argument: a one-argument operation takes the event's own value.
        if (!chosen) chosen = candidates.front();
    }
    return true;
}

bool resolveCall(SceneObject& target, const std::string& callText, const YamlNode* arg, EventCall& out,
                 LoadContext& ctx, std::string& message) {
    // Splits at the last dot: "A.B.Run" names the type "A.B" and the operation "Run". A missing
    // dot, or one at either end, is rejected because a half would be empty.
    const std::size_t dot = callText.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == callText.size()) {
        message = "expected a call \"Type.operation\", found \"" + callText + "\"";
        return false;
    }
    const std::string typeName = callText.substr(0, dot);
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) {
        message = "unknown type '" + typeName + "'";
        return false;
    }
    // Writes out.method and out.argument before the target is looked up, so a failure further down
    // leaves `out` partly filled; the return value decides whether it may be used.
    if (!resolveOperation(*type, callText, callText.substr(dot + 1), arg, out.method, out.argument, ctx, message))
        return false;
    Object* object = targetFor(target, *type);
    if (!object) {
        message = "the object '" + target.path() + "' has no " + typeName;
        return false;
    }
    out.target = Ref<Object>(object);
    out.type = type;
    out.text = callText;
    return true;
}

bool runCall(const EventCall& call, const FieldType* dynamicType, const void* dynamicArg, Value* result) {
    try {
        void* self = nullptr;
        // A class-wide operation is called with a null self and its target is not looked at.
        if (!call.method->classWide) {
            Object* object = call.target.get();
            // The target may have been destroyed since the call was bound. Throwing sends this
            // through the same logging as an exception from the operation itself.
            if (!object) throw MissingReference("the target of " + call.text + " has been destroyed");
            self = call.type->fromObject(object);
        }
        const void* arg = nullptr;
        if (call.method->argument) {
            // The authored argument wins over the event's value. Field types are compared by
            // address, which works because there is one instance per type; a float event therefore
            // feeds a method taking float, but not one taking int.
            if (!call.argument.empty()) arg = call.argument.data();
            else if (dynamicType == call.method->argument) arg = dynamicArg;
            else throw std::invalid_argument(call.text + " needs an argument of type " + call.method->argument->name());
        }
        if (result && call.method->callForResult) call.method->callForResult(self, arg, result->data());
        else call.method->call(self, arg);
        return true;
    } catch (const std::exception& e) {
        Console::exception(std::string(e.what()) + " (in authored call " + call.text + ")");
    } catch (...) {
        Console::exception("unknown exception (in authored call " + call.text + ")");
    }
    return false;
}

void AuthoredEvent::invokeWith(const FieldType* dynamicType, const void* dynamicArg) const {
    // Copies: a call may change this very event (a button rewiring itself).
    const std::vector<EventCall> snapshot = calls;
    // The result of runCall is ignored on purpose of the loop: a call that failed has been logged
    // and the next one still runs.
    for (const EventCall& call : snapshot) runCall(call, dynamicType, dynamicArg);
    // Copied after the calls have run, so a listener added by one of them runs in this same
    // invoke, while one added by a listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            Console::exception(std::string(e.what()) + " (in an event listener)");
        }
    }
}

namespace fields {

void EventFieldType::load(void* dst, const YamlNode& node, LoadContext& ctx) const {
    auto* event = static_cast<AuthoredEvent*>(dst);
    if (node.isNull()) {
        event->calls.clear();
        return;
    }
    // Checked before the list is cleared, so a node of the wrong shape leaves the existing calls
    // in place.
    if (!node.isSequence())
        return ctx.error(node, ctx.where() + ": expected a list of calls { target: PATH, call: Type.operation, arg: VALUE }");
    event->calls.clear();
    // Sized once before the loop because the deferred lambdas keep pointers to the elements;
    // growing the vector entry by entry would move them and leave those pointers dangling.
    event->calls.resize(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        const YamlNode item = node[i];
        if (!item.isMap() || !item["target"] || !item["call"] || !item["target"].isScalar() || !item["call"].isScalar()) {
            ctx.error(item, ctx.where() + "[" + std::to_string(i) + "]: expected { target: PATH, call: Type.operation, arg: VALUE }");
            continue;
        }
        // An unknown key is reported, but the entry is still bound, so its other mistakes show up
        // in the same load.
        for (const auto& kv : item) {
            const std::string key = kv.first.scalar();
            if (key != "target" && key != "call" && key != "arg")
                ctx.error(kv.first, ctx.where() + "[" + std::to_string(i) + "]: unknown key '" + key +
                                        "' (expected target, call, arg)");
        }
        // The type and operation are checked now; the target once the whole tree exists.
        const std::string callText = item["call"].scalar();
        const std::size_t dot = callText.rfind('.');
        const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::instance().find(callText.substr(0, dot));
        if (!type) {
            ctx.error(item["call"], ctx.where() + "[" + std::to_string(i) + "]: unknown type in call \"" + callText + "\"");
            continue;
        }
        if (type->methodsNamed(callText.substr(dot + 1)).empty()) {
            ctx.error(item["call"], ctx.where() + "[" + std::to_string(i) + "]: " + type->name + " has no operation '" +
                                        callText.substr(dot + 1) + "'");
            continue;
        }
        EventCall* slot = &event->calls[i];
        const YamlNode arg = item["arg"];
        // The lambda runs later and holds raw pointers to the slot and the context, so both must
        // outlive the deferred references. The argument node is captured by value instead.
        LoadContext* context = &ctx;
        ctx.deferReference(item["target"], item["target"].scalar(),
                           [slot, callText, arg, context](SceneObject& target, std::string& message) {
                               return resolveCall(target, callText, arg.isDefined() ? &arg : nullptr, *slot, *context,
                                                  message);
                           });
    }
}

void EventFieldType::copy(void* dst, const void* src, const CopyContext& ctx) const {
    auto* out = static_cast<AuthoredEvent*>(dst);
    const auto* in = static_cast<const AuthoredEvent*>(src);
    out->calls = in->calls;
    // Targets inside a copied subtree are switched to their copies, so a duplicated button drives
    // its own duplicated panel.
    for (EventCall& c : out->calls) c.target = Ref<Object>(ctx.remap(c.target.get()));
}

std::string EventFieldType::text(const void* src) const {
    const auto* e = static_cast<const AuthoredEvent*>(src);
    std::string out = "[";
    for (std::size_t i = 0; i < e->calls.size(); ++i) {
        const EventCall& c = e->calls[i];
        if (i) out += ", ";
        Object* t = c.target.get();
        std::string path = "null";
        if (auto* so = dynamic_cast<SceneObject*>(t)) path = so->path();
        else if (auto* comp = dynamic_cast<Component*>(t)) path = comp->sceneObject().path();
        out += "{ target: " + path + ", call: " + c.text + (c.argument.empty() ? "" : ", arg: " + c.argument.text()) + " }";
    }
    return out + "]";
}

// Compares target paths, call texts and printed arguments, so two events are equal when their
// dumps read the same.
bool EventFieldType::equal(const void* a, const void* b) const { return text(a) == text(b); }

const FieldType& eventType() {
    static const EventFieldType t;
    return t;
}

} // namespace fields
} // namespace engine
