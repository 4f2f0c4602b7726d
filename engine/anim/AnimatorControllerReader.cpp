/*
 * Turns the YAML text of an animation controller into an AnimatorController, checking it on the
 * way. Text is parsed into a document, a Reader walks it and gathers parameters and layers, and
 * the result is moved into a controller whose lookup tables are then built. Names of parameters
 * and states are resolved to indices while reading, so parameters are read before layers, and a
 * layer's state names before its transitions and groups. Problems are collected in the shared
 * LoadContext and reading goes on where it can, so one pass reports many of them; a context
 * holding errors yields no controller.
 */
#include "engine/anim/AnimatorControllerReader.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/StateCallback.h"
#include "engine/data/FieldTypes.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/YamlDocument.h"

#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace engine {

namespace {

using Keys = std::initializer_list<const char*>;

// Reports a problem in the context of what is being read ("layer 'Base'.state 'Idle': ...").
void report(LoadContext& ctx, const YamlNode& at, const std::string& message) {
    // A where() of plain "value" means no context has been pushed, so the message goes out without
    // a prefix.
    ctx.error(at, ctx.where() == "value" ? message : ctx.where() + ": " + message);
}

// Reports keys of `map` that are not among `allowed` (a typo must not go unnoticed).
void checkKeys(const YamlNode& map, Keys allowed, const char* what, LoadContext& ctx) {
    // An unknown key is reported at the key's own node and does not stop the caller, which goes on
    // to read the keys it knows.
    for (const auto& kv : map) {
        const std::string key = kv.first.scalar();
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        report(ctx, kv.first, "unknown key '" + key + "' in " + what + " (expected " + list + ")");
    }
}

// Reads a non-empty scalar. On failure it reports and leaves `out` untouched, so a caller may put
// a default there first, as readState does with the clip name. An empty string counts as a
// failure.
bool readText(const YamlNode& node, std::string& out, LoadContext& ctx, const char* what) {
    if (!node.isScalar() || node.scalar().empty()) {
        report(ctx, node, std::string("expected ") + what);
        return false;
    }
    out = node.scalar();
    return true;
}

// Parses into a local first, so `out` keeps its default when the node is not a bool.
bool readBool(const YamlNode& node, bool& out, LoadContext& ctx) {
    bool value = false;
    if (node.isScalar() && fields::parseBool(node.view(), value)) {
        out = value;
        return true;
    }
    report(ctx, node, "expected true or false");
    return false;
}

// Works for enums that have an enumMembers overload; the E{} argument only selects that overload.
// The text must equal a member's name exactly, so "greater" does not match "Greater". The error
// lists the accepted names, and `out` stays as it was.
template <class E>
bool readEnum(const YamlNode& node, E& out, LoadContext& ctx, const char* what) {
    if (node.isScalar()) {
        for (const auto& m : enumMembers(E{}))
            if (node.scalar() == m.name) {
                out = m.value;
                return true;
            }
    }
    std::string list;
    for (const auto& m : enumMembers(E{})) list += (list.empty() ? "" : ", ") + std::string(m.name);
    report(ctx, node, std::string("expected ") + what + " (" + list + ")");
    return false;
}

// Holds the state of one read. The results stay in public members for
// AnimatorControllerReader::read to move out, and they are meaningful only when read() returned
// true.
class Reader {
public:
    explicit Reader(LoadContext& ctx) : ctx_(ctx) {}

    // An error in the context of what is being read ("layer 'Base'.state 'Idle': ...").
    void error(const YamlNode& at, const std::string& message) { report(ctx_, at, message); }

    // Conditions, curves and speed parameters store indices into this list, so entries may only be
    // appended while reading and the order must be kept afterwards.
    std::vector<AnimatorParameter> params_;
    std::vector<AnimatorLayer> layers_;
    std::string name_;

    // Returns true only when the context holds no error at all at the end, which includes errors
    // that were in it before this call.
    bool read(const YamlNode& root) {
        if (!root.isMap()) {
            error(root, "an animation controller is a map with 'parameters' and 'layers'");
            return false;
        }
        checkKeys(root, {"name", "parameters", "layers"}, "the controller", ctx_);
        if (root["name"]) {
            std::string name;
            if (readText(root["name"], name, ctx_, "a controller name")) name_ = name;
        }
        // Has to come before the layers: find() searches params_, and a parameter not yet read
        // would be reported as unknown. A controller without 'parameters' is accepted.
        if (const YamlNode p = root["parameters"]) readParameters(p);
        // With no 'layers' key there is no node to point at, so the error below is placed on the
        // root instead.
        const YamlNode layers = root["layers"];
        if (!layers || !layers.isSequence() || layers.size() == 0) {
            error(layers ? layers : root, "a controller needs 'layers': a list with at least one layer");
            return false;
        }
        readLayers(layers);
        return ctx_.ok();
    }

private:
    // Appends each entry that has a name and a known type to params_. An entry lacking either is
    // reported and left out, so conditions that use it are reported as well.
    void readParameters(const YamlNode& list) {
        if (!list.isSequence()) {
            error(list, "'parameters' must be a list of { name, type, default } entries");
            return;
        }
        for (const YamlNode& item : list) {
            if (!item.isMap()) {
                error(item, "a parameter is a map like { name: Speed, type: float }");
                continue;
            }
            checkKeys(item, {"name", "type", "default"}, "a parameter", ctx_);
            AnimatorParameter p;
            // readText reports a bad name itself; the extra message inside is for a missing key
            // only, so one mistake gives one error.
            if (!item["name"] || !readText(item["name"], p.name, ctx_, "a parameter name")) {
                if (!item["name"]) error(item, "a parameter needs a 'name'");
                continue;
            }
            if (!item["type"]) {
                error(item, "parameter '" + p.name + "' needs a 'type' (float, int, bool or trigger)");
                continue;
            }
            if (!readEnum(item["type"], p.type, ctx_, "a parameter type")) continue;
            p.hash = animationNameHash(p.name);
            // The type decides which default field is filled and how the value is parsed, which is
            // why 'type' is read first. Without a 'default' the field keeps its initial value.
            if (const YamlNode d = item["default"]) {
                switch (p.type) {
                case AnimatorParameterType::Float: fields::readFloat(d, p.defaultFloat, ctx_); break;
                case AnimatorParameterType::Int: fields::readInt(d, p.defaultInt, ctx_); break;
                case AnimatorParameterType::Bool: readBool(d, p.defaultBool, ctx_); break;
                case AnimatorParameterType::Trigger:
                    error(d, "trigger '" + p.name + "' takes no default (triggers start cleared)");
                    break;
                }
            }
            // Two different names with one hash must be refused too: parameterIndex compares
            // hashes alone and would return the same entry for both names.
            for (const AnimatorParameter& other : params_) {
                if (other.name == p.name) error(item["name"], "parameter '" + p.name + "' is declared twice");
                else if (other.hash == p.hash)
                    error(item["name"], "parameters '" + other.name + "' and '" + p.name + "' share a name hash");
            }
            // A duplicate is still added. The load has failed by then, but later references to the
            // name resolve and cause no further errors.
            params_.push_back(std::move(p));
        }
    }

    // Reads the layers in list order, which becomes their index. A layer without a usable name is
    // skipped, since the messages and full state paths below are built from the name.
    void readLayers(const YamlNode& list) {
        for (const YamlNode& item : list) {
            if (!item.isMap()) {
                error(item, "a layer is a map with 'name' and 'states'");
                continue;
            }
            checkKeys(item, {"name", "weight", "ik", "default", "states", "anyState", "groups"}, "a layer", ctx_);
            AnimatorLayer layer;
            if (!item["name"] || !readText(item["name"], layer.name, ctx_, "a layer name")) {
                if (!item["name"]) error(item, "a layer needs a 'name'");
                continue;
            }
            layer.hash = animationNameHash(layer.name);
            // Compares hashes because AnimatorController::layerIndex looks layers up by hash.
            for (const AnimatorLayer& other : layers_)
                if (other.hash == layer.hash) error(item["name"], "layer '" + layer.name + "' is declared twice");
            if (const YamlNode w = item["weight"]) {
                if (fields::readFloat(w, layer.weight, ctx_) && (layer.weight < 0.0f || layer.weight > 1.0f))
                    error(w, "a layer weight lies between 0 and 1");
            }
            if (const YamlNode ik = item["ik"]) readBool(ik, layer.ikPass, ctx_);
            // Paired with the pop() below; errors reported in between carry the layer's name.
            // readStates may return early, but it returns to here, so the pair stays balanced.
            ctx_.push("layer '" + layer.name + "'");
            readStates(item, layer);
            // Groups name states by index and mark them, so they are read after the states, and
            // only if nothing has failed so far.
            if (const YamlNode g = item["groups"]; g && ctx_.ok()) readGroups(g, layer);
            ctx_.pop();
            layers_.push_back(std::move(layer));
        }
    }

    // Works in two passes over the same list: the first creates the states with their names and
    // hashes, the second fills in their contents.
    void readStates(const YamlNode& item, AnimatorLayer& layer) {
        const YamlNode states = item["states"];
        if (!states || !states.isSequence() || states.size() == 0) {
            error(states ? states : item, "layer '" + layer.name + "' needs 'states': a list with at least one state");
            return;
        }
        // Names first, so transitions may lead to states further down the list.
        for (const YamlNode& s : states) {
            // One state is appended per list entry, even for a faulty entry, so positions in
            // layer.states match positions in the YAML list.
            AnimatorState state;
            if (!s.isMap() || !s["name"]) {
                error(s, "a state is a map with at least a 'name'");
            } else if (readText(s["name"], state.name, ctx_, "a state name")) {
                state.nameHash = animationNameHash(state.name);
                // State "Idle" in layer "Base" is hashed as "Base.Idle" here, which lets
                // stateIndex find it by its short name or its full path.
                state.fullPathHash = animationNameHash(layer.name + "." + state.name);
                for (const AnimatorState& other : layer.states)
                    if (other.nameHash == state.nameHash)
                        error(s["name"], "state '" + state.name + "' appears twice in layer '" + layer.name + "'");
            }
            layer.states.push_back(std::move(state));
        }
        // An error anywhere so far, also in parameters or an earlier layer, ends this layer here.
        // The second pass thus runs only when each state has its name.
        if (!ctx_.ok()) return;
        if (const YamlNode d = item["default"]) {
            std::string name;
            if (readText(d, name, ctx_, "the name of the default state")) {
                layer.defaultState = stateNamed(layer, name);
                if (layer.defaultState < 0) {
                    error(d, "default state '" + name + "' is not a state of layer '" + layer.name + "'");
                    // Replaces the -1 of the failed search, so defaultState remains a valid index;
                    // the load fails through the error just reported.
                    layer.defaultState = 0;
                }
            }
        }
        // Walks the YAML list and layer.states in step, relying on the one state per entry made by
        // the first pass.
        std::size_t i = 0;
        for (const YamlNode& s : states) readState(s, layer, layer.states[i++]);
        // The null source marks these as any-state transitions, which have different rules in
        // readTransitions.
        if (const YamlNode any = item["anyState"]) readTransitions(any, layer, nullptr, layer.anyStateTransitions);
    }

    // Compares names rather than hashes, and gives -1 when the layer has no such state.
    static int stateNamed(const AnimatorLayer& layer, const std::string& name) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // `state` is an element of layer.states, so that vector must not grow during this call or the
    // reference would dangle. Through `layer` the transitions look up their destinations.
    void readState(const YamlNode& s, const AnimatorLayer& layer, AnimatorState& state) {
        checkKeys(s, {"name", "clip", "length", "speed", "speedParameter", "loop", "events", "curves", "properties",
                      "callbacks", "transitions"},
                  "a state", ctx_);
        ctx_.push("state '" + state.name + "'");
        // The default when 'clip' is absent or unreadable: a state "Run" plays clip "Run".
        state.clip = state.name;
        if (const YamlNode n = s["clip"]) readText(n, state.clip, ctx_, "a clip name");
        // The check is written as a negated "above 0 and finite" so that NaN fails as well: NaN >
        // 0 is false, and the negation turns that into an error. Zero, negative and infinite
        // lengths are refused the same way.
        if (const YamlNode n = s["length"]) {
            if (fields::readFloat(n, state.length, ctx_, "a length in seconds") &&
                !(state.length > 0.0f && std::isfinite(state.length)))
                error(n, "state '" + state.name + "' needs a length above 0 seconds");
        }
        if (const YamlNode n = s["speed"]) fields::readFloat(n, state.speed, ctx_);
        if (const YamlNode n = s["speedParameter"]) state.speedParameter = floatParameter(n);
        if (const YamlNode n = s["loop"]) readBool(n, state.loop, ctx_);
        // Must follow 'length', because the event reader is handed the state's length as read
        // above.
        if (const YamlNode n = s["events"]) readAnimationEvents(n, state.length, state.events, ctx_);
        if (const YamlNode n = s["curves"]) readCurves(n, state);
        if (const YamlNode n = s["properties"]) readAnimatedProperties(n, state.properties, ctx_);
        if (const YamlNode n = s["callbacks"]) readCallbacks(n, state.callbacks);
        if (const YamlNode n = s["transitions"]) readTransitions(n, layer, &state, state.transitions);
        ctx_.pop();
    }

    // Resolves a name to an index in params_ for uses that need a float. An unreadable or unknown
    // name and a parameter of another type are each reported and give -1.
    int floatParameter(const YamlNode& n) {
        std::string name;
        if (!readText(n, name, ctx_, "a parameter name")) return -1;
        const int index = find(name);
        if (index < 0) {
            error(n, "no parameter named '" + name + "'");
        } else if (params_[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
            error(n, "parameter '" + name + "' is of type " +
                         animatorParameterTypeName(params_[static_cast<std::size_t>(index)].type) +
                         "; only a float parameter can be used here");
            return -1;
        }
        return index;
    }

    int find(const std::string& name) const {
        for (std::size_t i = 0; i < params_.size(); ++i)
            if (params_[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Each key names the float parameter a curve drives and each value holds the curve's keys.
    void readCurves(const YamlNode& map, AnimatorState& state) {
        if (!map.isMap()) {
            error(map, "'curves' maps float parameter names to lists of keys [time, value, inTangent, outTangent]");
            return;
        }
        for (const auto& kv : map) {
            ParameterCurve pc;
            // Resolved before the push, so an unknown parameter is reported against the state and
            // not inside "curves.<name>". The curve is loaded even then, so its own errors show in
            // the same run.
            pc.parameter = floatParameter(kv.first);
            ctx_.push("curves." + kv.first.scalar());
            // The error count tells whether this curve failed. Asking ctx_.ok() instead would drop
            // good curves after an unrelated earlier error: with 2 errors before and still 2
            // after, the curve is kept.
            const std::size_t errorsBefore = ctx_.errors().size();
            fieldTypeOf<AnimationCurve>().load(&pc.curve, kv.second, ctx_);
            ctx_.pop();
            if (pc.parameter < 0 || ctx_.errors().size() != errorsBefore) continue;
            state.curves.push_back(std::move(pc));
        }
    }

    // groups: [{ name: Sitting, states: [SitA, SitB], callbacks: [...] }]
    void readGroups(const YamlNode& list, AnimatorLayer& layer) {
        if (!list.isSequence()) {
            error(list, "'groups' must be a list of { name, states: [state names], callbacks } entries");
            return;
        }
        for (const YamlNode& item : list) {
            if (!item.isMap() || !item["name"] || !item["states"]) {
                error(item, "a group is a map with a 'name' and 'states' (a list of the layer's state names)");
                continue;
            }
            checkKeys(item, {"name", "states", "callbacks"}, "a group", ctx_);
            AnimatorStateGroup group;
            if (!readText(item["name"], group.name, ctx_, "a group name")) continue;
            for (const AnimatorStateGroup& other : layer.groups)
                if (other.name == group.name) error(item["name"], "group '" + group.name + "' is declared twice");
            // The position this group takes once it is appended at the end of the iteration.
            // States are marked with it below, so nothing between that marking and the append may
            // skip the append.
            const int index = static_cast<int>(layer.groups.size());
            const YamlNode states = item["states"];
            if (!states.isSequence() || states.size() == 0) {
                error(states, "group '" + group.name + "' needs 'states': a list with at least one state name");
                continue;
            }
            for (const YamlNode& n : states) {
                std::string name;
                if (!readText(n, name, ctx_, "a state name")) continue;
                const int state = stateNamed(layer, name);
                if (state < 0) {
                    error(n, "'" + name + "' is not a state of layer '" + layer.name + "'");
                    continue;
                }
                AnimatorState& s = layer.states[static_cast<std::size_t>(state)];
                if (s.group >= 0) {
                    error(n, "state '" + name + "' is already in group '" +
                                 layer.groups[static_cast<std::size_t>(s.group)].name + "'; a state belongs to one group");
                    continue;
                }
                s.group = index;
                group.states.push_back(state);
            }
            ctx_.push("group '" + group.name + "'");
            if (const YamlNode c = item["callbacks"]) readCallbacks(c, group.callbacks);
            ctx_.pop();
            layer.groups.push_back(std::move(group));
        }
    }

    // Builds one description per entry: the described type and a prototype object with the entry's
    // fields loaded into it. It serves both states and groups.
    void readCallbacks(const YamlNode& list, std::vector<StateCallbackDescription>& out) {
        if (!list.isSequence()) {
            error(list, "'callbacks' must be a list of { type: CallbackType, ...fields }");
            return;
        }
        for (const YamlNode& item : list) {
            if (!item.isMap() || !item["type"]) {
                error(item, "a state callback is a map with a 'type' naming a described callback type");
                continue;
            }
            std::string typeName;
            if (!readText(item["type"], typeName, ctx_, "a callback type name")) continue;
            const TypeInfo* info = TypeRegistry::instance().find(typeName);
            StateCallbackDescription d;
            if (!info) {
                error(item["type"], "unknown state callback type '" + typeName + "'");
                continue;
            }
            // Components are ruled out before anything is made. make() then fills d.prototype, and
            // its failure means the type cannot serve as a state callback.
            if (info->isComponent || !StateCallback::make(*info, d.prototype)) {
                error(item["type"], "'" + typeName + "' is not a state callback (a described type deriving from StateCallback)");
                continue;
            }
            d.type = info;
            ctx_.push("callback " + typeName);
            void* self = d.prototype.get();
            // Apart from 'type', each key is taken as a field of the callback type. A field
            // qualifies if it is serialized and can be written, either through its address or
            // through a setter.
            for (const auto& kv : item) {
                const std::string key = kv.first.scalar();
                if (key == "type") continue;
                const FieldInfo* f = info->field(key);
                if (!f || !f->serialized || (!f->address && !f->set)) {
                    error(kv.first, typeName + " has no field '" + key + "'");
                    continue;
                }
                ctx_.push(key);
                // A field with an address is loaded in place. One with only a setter is loaded
                // into a temporary value first, and the setter runs only while the context has no
                // errors, so it is not given a half-read value.
                if (f->address) {
                    f->type->load(f->address(self), kv.second, ctx_);
                } else {
                    std::shared_ptr<void> value = f->type->make();
                    f->type->load(value.get(), kv.second, ctx_);
                    if (ctx_.ok()) f->set(self, value.get());
                }
                ctx_.pop();
            }
            ctx_.pop();
            out.push_back(std::move(d));
        }
    }

    // `source` is the state the transitions leave, or null for any-state ones. Transitions are
    // appended in list order; one without a known destination is left out.
    void readTransitions(const YamlNode& list, const AnimatorLayer& layer, const AnimatorState* source,
                         std::vector<AnimatorTransition>& out) {
        if (!list.isSequence()) {
            error(list, "transitions are a list of { to, conditions, exitTime, duration } entries");
            return;
        }
        for (const YamlNode& item : list) {
            if (!item.isMap()) {
                error(item, "a transition is a map with at least 'to'");
                continue;
            }
            // 'canTransitionToSelf' is accepted for any-state transitions only. On an ordinary
            // transition it is reported here as an unknown key, although the code further down
            // would read it.
            if (source)
                checkKeys(item, {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset"}, "a transition", ctx_);
            else
                checkKeys(item, {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset", "canTransitionToSelf"},
                          "an any-state transition", ctx_);
            AnimatorTransition t;
            std::string to;
            if (!item["to"]) {
                error(item, "a transition needs 'to', the destination state");
                continue;
            }
            if (!readText(item["to"], to, ctx_, "a destination state")) continue;
            t.destination = stateNamed(layer, to);
            if (t.destination < 0) {
                error(item["to"], "transition to '" + to + "': layer '" + layer.name + "' has no such state");
                continue;
            }
            // The presence of the key turns the exit time on, so an exitTime of 0 differs from
            // leaving it out. Values above 1 are accepted.
            if (const YamlNode n = item["exitTime"]) {
                t.hasExitTime = true;
                if (fields::readFloat(n, t.exitTime, ctx_) && t.exitTime < 0.0f)
                    error(n, "an exit time is a normalised time of 0 or more");
            }
            if (const YamlNode n = item["duration"]) {
                if (fields::readFloat(n, t.duration, ctx_) && t.duration < 0.0f)
                    error(n, "a transition duration cannot be negative");
            }
            if (const YamlNode n = item["fixedDuration"]) readBool(n, t.fixedDuration, ctx_);
            if (const YamlNode n = item["offset"]) fields::readFloat(n, t.offset, ctx_);
            if (const YamlNode n = item["canTransitionToSelf"]) readBool(n, t.canTransitionToSelf, ctx_);
            if (const YamlNode n = item["conditions"]) readConditions(n, t);
            // This also fires when conditions were given but each was rejected, so a single
            // condition on an unknown parameter gives two errors.
            if (t.conditions.empty() && !t.hasExitTime)
                error(item, "transition to '" + to + "' has neither conditions nor an exit time, so it would never be taken");
            if (!source && t.hasExitTime)
                error(item["exitTime"], "an any-state transition has no source whose time it could wait for");
            out.push_back(std::move(t));
        }
    }

    // Appends the valid conditions to t.conditions. A faulty one is reported and skipped, and the
    // rest are still read.
    void readConditions(const YamlNode& list, AnimatorTransition& t) {
        if (!list.isSequence()) {
            error(list, "'conditions' must be a list of { parameter, mode, threshold } entries");
            return;
        }
        for (const YamlNode& item : list) {
            if (!item.isMap() || !item["parameter"] || !item["mode"]) {
                error(item, "a condition is a map with 'parameter', 'mode' and, for numbers, 'threshold'");
                continue;
            }
            checkKeys(item, {"parameter", "mode", "threshold"}, "a condition", ctx_);
            AnimatorCondition c;
            std::string name;
            if (!readText(item["parameter"], name, ctx_, "a parameter name")) continue;
            // Stored as an index into params_, which becomes the controller's parameter list
            // unchanged in order.
            c.parameter = find(name);
            if (c.parameter < 0) {
                error(item["parameter"], "no parameter named '" + name + "'");
                continue;
            }
            if (!readEnum(item["mode"], c.mode, ctx_, "a condition mode")) continue;
            const AnimatorParameterType type = params_[static_cast<std::size_t>(c.parameter)].type;
            using M = AnimatorConditionMode;
            using T = AnimatorParameterType;
            // Starts false so that a pairing not listed below is refused. For example, Equals on a
            // float fails, while Equals on an int passes.
            bool fits = false;
            switch (type) {
            case T::Trigger: fits = c.mode == M::If; break;
            case T::Bool: fits = c.mode == M::If || c.mode == M::IfNot; break;
            case T::Int: fits = c.mode != M::If && c.mode != M::IfNot; break;
            case T::Float: fits = c.mode == M::Greater || c.mode == M::Less; break;
            }
            if (!fits) {
                // Indexed by the numeric value of the parameter type, so the entries must stay in
                // the order of that enum's members: float, int, bool, trigger.
                static const char* const allowed[] = {"Greater or Less", "Greater, Less, Equals or NotEqual", "If or IfNot",
                                                      "If"};
                error(item["mode"], "parameter '" + name + "' is of type " + animatorParameterTypeName(type) +
                                             "; its conditions use " + allowed[static_cast<int>(type)]);
                continue;
            }
            const bool numeric = type == T::Int || type == T::Float;
            if (numeric) {
                if (!item["threshold"]) {
                    error(item, "a condition on '" + name + "' needs a 'threshold'");
                    continue;
                }
                // An int parameter's threshold has to read as an int, although the condition
                // stores it as a float.
                if (type == T::Int) {
                    int v = 0;
                    if (fields::readInt(item["threshold"], v, ctx_)) c.threshold = static_cast<float>(v);
                } else {
                    fields::readFloat(item["threshold"], c.threshold, ctx_);
                }
            } else if (item["threshold"]) {
                error(item["threshold"], "a condition on " + std::string(animatorParameterTypeName(type)) + " '" +
                                                  name + "' takes no threshold");
            }
            t.conditions.push_back(c);
        }
    }

    // Borrowed from the caller, so it must outlive the Reader.
    LoadContext& ctx_;
};

} // namespace

// The step from Reader to controller happens here because AnimatorController names this class as
// its friend; Reader cannot reach the private members itself.
std::shared_ptr<AnimatorController> AnimatorControllerReader::read(const YamlNode& root, LoadContext& ctx) {
    Reader reader(ctx);
    if (!reader.read(root)) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    if (!reader.name_.empty()) controller->setName(reader.name_);
    controller->parameters_ = std::move(reader.params_);
    controller->layers_ = std::move(reader.layers_);
    // Has to run after both moves, since it sizes its tables from the parameters and layers.
    // Before it, parameterIndex finds no slots and answers -1 for every hash.
    controller->finish();
    return controller;
}

// Returns null if parsing or reading reported an error. `errors` may be null; otherwise its
// contents are replaced, on success too.
std::shared_ptr<AnimatorController> AnimatorControllerReader::fromText(std::string_view yaml, const std::string& fileName,
                                                                       std::vector<LoadError>* errors) {
    LoadContext ctx(fileName);
    std::shared_ptr<AnimatorController> controller;
    const YamlDocument document = YamlDocument::parse(yaml, ctx);
    if (document.ok()) controller = read(document.root(), ctx);
    // Taken before takeErrors() hands the errors over, so the result does not depend on what that
    // call leaves in the context.
    const bool ok = ctx.ok();
    if (errors) *errors = ctx.takeErrors();
    return ok ? controller : nullptr;
}

} // namespace engine
