#pragma once

#include "engine/core/Ref.h"
#include "engine/data/FieldTypes.h"
#include "engine/data/TypeInfo.h"
#include "engine/data/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// One authored call: `{ target: /Canvas/Timer, call: Timer.PauseTimer, arg: 2 }`.
struct EventCall {
    Ref<Object> target;             // the component (or the scene object) at the target path
    const TypeInfo* type = nullptr; // the type named in `call`
    const MethodInfo* method = nullptr;
    Value argument;                 // the authored argument; empty: none, or the event's own value
    std::string text;               // "Timer.PauseTimer" for messages
};

// An authored event: a list of calls wired by a designer, run as one call, then any listeners
// added at run time. Every call runs even when an earlier one throws. Copies keep the authored
// calls (retargeted inside a copied subtree) but not the run-time listeners.
class AuthoredEvent {
public:
    AuthoredEvent() = default;
    AuthoredEvent(const AuthoredEvent& other) : calls(other.calls) {}
    AuthoredEvent& operator=(const AuthoredEvent& other) {
        calls = other.calls;
        listeners_.clear();
        return *this;
    }

    void invoke() const { invokeWith(nullptr, nullptr); }
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    std::vector<EventCall> calls;

protected:
    // Runs the calls; `dynamicArg` (of type `dynamicType`) goes to calls that take it and have
    // no authored argument.
    void invokeWith(const FieldType* dynamicType, const void* dynamicArg) const;

private:
    std::vector<std::function<void()>> listeners_;
};

// An authored event that carries a value (a slider's new value, a toggle's state).
template <class A>
class AuthoredEventOf : public AuthoredEvent {
public:
    void invoke(const A& value) const {
        invokeWith(&fieldTypeOf<A>(), &value);
        for (const auto& l : valueListeners_) l(value);
    }
    void addListener(std::function<void(const A&)> listener) { valueListeners_.push_back(std::move(listener)); }
    AuthoredEventOf() = default;
    AuthoredEventOf(const AuthoredEventOf& o) : AuthoredEvent(o) {}
    AuthoredEventOf& operator=(const AuthoredEventOf& o) {
        AuthoredEvent::operator=(o);
        valueListeners_.clear();
        return *this;
    }

private:
    std::vector<std::function<void(const A&)>> valueListeners_;
};

namespace fields {

class EventFieldType final : public FieldType {
public:
    std::string name() const override { return "authored event"; }
    std::shared_ptr<void> make() const override { return std::make_shared<AuthoredEvent>(); }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
    std::string text(const void* src) const override;
    bool equal(const void* a, const void* b) const override;
};

const FieldType& eventType();

} // namespace fields

template <>
struct FieldTypeFor<AuthoredEvent> {
    static const FieldType& get() { return fields::eventType(); }
};
template <class A>
struct FieldTypeFor<AuthoredEventOf<A>> {
    // The calls are stored in the AuthoredEvent base, so one field type serves every kind.
    static const FieldType& get() { return fields::eventType(); }
};

// Resolves and type-checks `call` text and an optional argument for a target object; used by
// event loading and by the scenario runner's `call`. Returns false with a message on failure.
bool resolveCall(SceneObject& target, const std::string& callText, const YamlNode* arg, EventCall& out,
                 LoadContext& ctx, std::string& message);
// Picks the operation of `type` named `opName` that takes `arg` (the most specific argument type that reads
// it; with no argument, the one without) and reads the argument into `argument`. `callText` is for
// messages. References inside the argument are deferred to `ctx`. False with a message on failure.
bool resolveOperation(const TypeInfo& type, const std::string& callText, const std::string& opName,
                      const YamlNode* arg, const MethodInfo*& chosen, Value& argument, LoadContext& ctx,
                      std::string& message);
// Runs one resolved call, reporting an exception at level Exception; returns false when it threw. A
// class-wide operation needs no target. With `result`, an operation that returns a described value writes
// it there (a value made from `call.method->result`).
bool runCall(const EventCall& call, const FieldType* dynamicType = nullptr, const void* dynamicArg = nullptr,
             Value* result = nullptr);

} // namespace engine
