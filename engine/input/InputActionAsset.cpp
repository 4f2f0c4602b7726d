/*
 * Turns the YAML of an input-action asset into InputActionDefinition records, reporting problems
 * to the LoadContext at the node they came from. InputActionAsset::read walks the actions list;
 * readAction reads name and kind first, because the interaction and the bindings are checked
 * against the kind, and then passes each binding through readBinding, bindingFits and notBoundYet.
 * One BoundControls map is shared by the whole read, which is how a control used by two actions is
 * caught. An action with an error is left out while reading goes on, so one load can report
 * several mistakes, and the caller gets an asset even when there were errors.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/data/FieldTypes.h"

#include <cctype>
#include <map>

namespace engine {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool readString(const YamlNode& node, std::string& out, LoadContext& ctx, const std::string& what) {
    // Null is not a scalar, so an entry written with no value fails here. Empty quoted text
    // passes, which is why callers that need a real name test for empty themselves.
    if (!node.isScalar()) {
        ctx.error(node, what + " must be a single word or quoted text");
        return false;
    }
    out = node.scalar();
    return true;
}

bool readKey(const YamlNode& node, Key& out, LoadContext& ctx, const std::string& what) {
    std::string text;
    if (!readString(node, text, ctx, what)) return false;
    // `out` is written only when the name is known; on failure it keeps what it had.
    if (auto key = keyFromName(text)) {
        out = *key;
        return true;
    }
    ctx.error(node, what + ": unknown key '" + text +
                        "' (keys are named like Space, W, Alpha1, Escape, LeftShift, UpArrow, Mouse0)");
    return false;
}

// Checks that a map has only the keys in `allowed`.
bool onlyKeys(const YamlNode& map, std::initializer_list<std::string_view> allowed, LoadContext& ctx,
              const std::string& what) {
    bool ok = true;
    // Goes through all entries instead of stopping at the first unknown one, so each misspelling
    // gets its own error. A key that is not text reads as "" and is reported as unknown too.
    for (const auto& entry : map) {
        const std::string k = entry.first.scalar();
        bool known = false;
        for (auto a : allowed) known = known || k == a;
        if (!known) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            ctx.error(entry.first, what + ": unknown entry '" + k + "' (expected " + list + ")");
            ok = false;
        }
    }
    return ok;
}

bool readInteraction(const YamlNode& node, InputInteraction& out, LoadContext& ctx, const std::string& where) {
    const std::string what = where + ", interaction";
    // Two spellings are accepted: `interaction: hold`, where the node is the type itself, and
    // `{type: hold, duration: 0.5}`, where the type is looked up. Only the second can leave
    // typeNode undefined.
    const YamlNode typeNode = node.isMap() ? node["type"] : node;
    if (node.isMap()) {
        if (!onlyKeys(node, {"type", "duration", "behavior"}, ctx, what)) return false;
        if (!typeNode) {
            ctx.error(node, what + ": needs a type (press, hold or tap)");
            return false;
        }
    }
    std::string type;
    if (!readString(typeNode, type, ctx, what)) return false;
    if (equalsIgnoreCase(type, "press")) out.kind = InputInteractionKind::Press;
    else if (equalsIgnoreCase(type, "hold")) out.kind = InputInteractionKind::Hold;
    else if (equalsIgnoreCase(type, "tap")) out.kind = InputInteractionKind::Tap;
    else {
        ctx.error(typeNode, what + ": unknown type '" + type + "' (expected press, hold or tap)");
        return false;
    }
    // The default depends on the kind, so it is set once the type is known and before a written
    // duration overwrites it. A press gets 0.
    out.duration = out.kind == InputInteractionKind::Hold  ? InputInteraction::defaultHoldDuration
                   : out.kind == InputInteractionKind::Tap ? InputInteraction::defaultTapDuration
                                                           : 0.0f;
    // The short form has nothing more to read.
    if (!node.isMap()) return true;
    if (const YamlNode d = node["duration"]) {
        if (out.kind == InputInteractionKind::Press) {
            ctx.error(d, what + ": a press has no duration");
            return false;
        }
        if (!fields::parseFloat(d.view(), out.duration)) {
            ctx.error(d, what + ": duration must be a number of seconds");
            return false;
        }
        // Written as a negated >= so that NaN is refused along with negative numbers; `duration <
        // 0` would let NaN through. Zero is allowed.
        if (!(out.duration >= 0.0f)) {
            ctx.error(d, what + ": duration must be 0 or more seconds");
            return false;
        }
    }
    if (const YamlNode b = node["behavior"]) {
        std::string behavior;
        if (!readString(b, behavior, ctx, what)) return false;
        // Hold and tap refuse the entry even when its value is a valid behavior word.
        if (out.kind != InputInteractionKind::Press) {
            ctx.error(b, what + ": only a press has a behavior");
            return false;
        }
        // Without a behavior entry onRelease keeps the default of InputInteraction.
        if (equalsIgnoreCase(behavior, "pressOnly")) out.onRelease = false;
        else if (equalsIgnoreCase(behavior, "releaseOnly")) out.onRelease = true;
        else {
            ctx.error(b, what + ": unknown behavior '" + behavior + "' (expected pressOnly or releaseOnly)");
            return false;
        }
    }
    return true;
}

bool readBinding(const YamlNode& node, InputBinding& out, LoadContext& ctx, const std::string& where) {
    // The short form: `W` means the same as `{key: W}`.
    if (node.isScalar()) {
        out.source = InputBindingSource::Key;
        out.text = node.scalar();
        return readKey(node, out.key, ctx, where);
    }
    if (!node.isMap()) {
        ctx.error(node, where + " must be a key name or a map such as {mouse: delta}");
        return false;
    }
    // The first selector found picks the branch, and onlyKeys then refuses the rest. So `{key: W,
    // mouse: left}` is read as a key binding and fails with 'mouse' as an unknown entry, rather
    // than silently dropping half of what was written.
    if (const YamlNode k = node["key"]) {
        if (!onlyKeys(node, {"key"}, ctx, where)) return false;
        out.source = InputBindingSource::Key;
        // The text is for messages. A value that is not a scalar leaves it empty, and readKey
        // reports that on the next step.
        out.text = k.isScalar() ? k.scalar() : "";
        return readKey(k, out.key, ctx, where);
    }
    if (const YamlNode m = node["mouse"]) {
        if (!onlyKeys(node, {"mouse"}, ctx, where)) return false;
        std::string what;
        if (!readString(m, what, ctx, where)) return false;
        out.text = "mouse " + what;
        if (equalsIgnoreCase(what, "delta")) out.source = InputBindingSource::MouseDelta;
        else if (equalsIgnoreCase(what, "scroll")) out.source = InputBindingSource::MouseScroll;
        else if (equalsIgnoreCase(what, "left")) out.key = Key::Mouse0;
        else if (equalsIgnoreCase(what, "right")) out.key = Key::Mouse1;
        else if (equalsIgnoreCase(what, "middle")) out.key = Key::Mouse2;
        else {
            ctx.error(m, where + ": unknown mouse control '" + what + "' (expected delta, scroll, left, right or middle)");
            return false;
        }
        // left, right and middle set only out.key above, so the source is filled in here. From
        // then on `{mouse: left}` is an ordinary key binding, the same as Mouse0.
        if (out.source != InputBindingSource::MouseDelta && out.source != InputBindingSource::MouseScroll)
            out.source = InputBindingSource::Key;
        return true;
    }
    if (const YamlNode a = node["axis"]) {
        if (!onlyKeys(node, {"axis"}, ctx, where)) return false;
        out.source = InputBindingSource::Axis;
        if (!readString(a, out.name, ctx, where)) return false;
        out.text = "axis " + out.name;
        // Only emptiness is checked. Whether an axis of that name exists is not known here, since
        // axes can be added while running by Input::setAxis.
        if (out.name.empty()) {
            ctx.error(a, where + ": the axis needs a name");
            return false;
        }
        return true;
    }
    if (const YamlNode o = node["onScreen"]) {
        if (!onlyKeys(node, {"onScreen"}, ctx, where)) return false;
        out.source = InputBindingSource::OnScreen;
        if (!readString(o, out.name, ctx, where)) return false;
        out.text = "onScreen " + out.name;
        if (out.name.empty()) {
            ctx.error(o, where + ": the on-screen control needs a name");
            return false;
        }
        return true;
    }
    if (const YamlNode g = node["gamepad"]) {
        if (!onlyKeys(node, {"gamepad"}, ctx, where)) return false;
        std::string stick;
        if (!readString(g, stick, ctx, where)) return false;
        // The two sticks are stored under fixed names, whatever letter case the author used;
        // gamepad buttons go through the key branch instead.
        out.source = InputBindingSource::Stick;
        out.text = "gamepad " + stick;
        if (equalsIgnoreCase(stick, "leftStick")) out.name = "Gamepad Left";
        else if (equalsIgnoreCase(stick, "rightStick")) out.name = "Gamepad Right";
        else {
            ctx.error(g, where + ": unknown gamepad control '" + stick +
                             "' (expected leftStick or rightStick; buttons are keys such as GamepadSouth)");
            return false;
        }
        return true;
    }
    if (const YamlNode c = node["composite"]) {
        std::string type;
        if (!readString(c, type, ctx, where)) return false;
        // Includes the type, so errors in the parts say which composite they belong to.
        const std::string what = where + " (composite " + type + ")";
        if (equalsIgnoreCase(type, "2d")) {
            if (!onlyKeys(node, {"composite", "up", "down", "left", "right"}, ctx, what)) return false;
            out.source = InputBindingSource::Composite2D;
            out.text = "composite 2d";
            bool ok = true;
            // Pairs each entry name with the field it fills. readKey stands before `&& ok` so that
            // it still runs after an earlier failure: with both up and left misspelled, both are
            // reported. A missing part ends the reading at once.
            for (auto [part, key] : {std::pair{"up", &out.up}, std::pair{"down", &out.down},
                                     std::pair{"left", &out.left}, std::pair{"right", &out.right}}) {
                if (const YamlNode p = node[part]) ok = readKey(p, *key, ctx, what + ", " + part) && ok;
                else {
                    ctx.error(node, what + ": needs up, down, left and right keys");
                    return false;
                }
            }
            return ok;
        }
        if (equalsIgnoreCase(type, "1d")) {
            if (!onlyKeys(node, {"composite", "negative", "positive"}, ctx, what)) return false;
            out.source = InputBindingSource::Composite1D;
            out.text = "composite 1d";
            // Negative and positive are kept in left and right, so a 1D composite uses the same
            // fields as the horizontal half of a 2D one. Code that reads the definition must look
            // at source to know which fields are filled.
            const YamlNode neg = node["negative"], pos = node["positive"];
            if (!neg || !pos) {
                ctx.error(node, what + ": needs negative and positive keys");
                return false;
            }
            // Two separate results instead of one && expression, so a bad negative key does not
            // hide a bad positive one.
            const bool a = readKey(neg, out.left, ctx, what + ", negative");
            const bool b = readKey(pos, out.right, ctx, what + ", positive");
            return a && b;
        }
        ctx.error(c, where + ": unknown composite '" + type + "' (expected 1d or 2d)");
        return false;
    }
    ctx.error(node, where + " must name one of key, mouse, axis, onScreen, gamepad or composite");
    return false;
}

// The controls a binding reads, each named once however it was written ("key Mouse0" for both
// Mouse0 and {mouse: left}).
std::vector<std::string> controlsOf(const InputBinding& b) {
    // Keys get the same form in all three key cases, so a W bound alone and a W inside a composite
    // give the same string and collide in BoundControls.
    auto key = [](Key k) { return std::string("key ") + keyName(k); };
    switch (b.source) {
    case InputBindingSource::Key: return {key(b.key)};
    case InputBindingSource::Composite1D: return {key(b.left), key(b.right)};
    case InputBindingSource::Composite2D: return {key(b.up), key(b.down), key(b.left), key(b.right)};
    case InputBindingSource::MouseDelta: return {"mouse delta"};
    case InputBindingSource::MouseScroll: return {"mouse scroll"};
    case InputBindingSource::Axis: return {"axis " + b.name};
    case InputBindingSource::OnScreen: return {"onScreen " + b.name};
    case InputBindingSource::Stick: return {b.text};
    }
    return {};
}

// Where each control was first bound: "action 'Jump', line 12".
using BoundControls = std::map<std::string, std::string>;

bool notBoundYet(const InputBinding& b, const std::string& action, const YamlNode& at, BoundControls& bound,
                 LoadContext& ctx, const std::string& where) {
    bool ok = true;
    const std::string here = "action '" + action + "', line " + std::to_string(at.mark().line + 1);
    for (const std::string& control : controlsOf(b)) {
        // emplace leaves an existing entry alone, so it->second still names the first place the
        // control was bound. A composite that uses one key for both up and down fails here against
        // itself, with its own action and line in the message.
        const auto [it, fresh] = bound.emplace(control, here);
        if (fresh) continue;
        ctx.error(at, where + ": " + control + " is already bound (" + it->second +
                          "); a control drives one action only");
        ok = false;
    }
    return ok;
}

const char* kindName(InputActionKind kind) {
    switch (kind) {
    case InputActionKind::Button: return "button";
    case InputActionKind::Value: return "value";
    case InputActionKind::Vector2: return "vector2";
    }
    return "?";
}

// A value action reads one axis; a vector2 action needs 2D controls.
bool bindingFits(const InputActionDefinition& action, const InputBinding& b, const YamlNode& at, LoadContext& ctx,
                 const std::string& where) {
    // An on-screen control has no fixed shape: setOnScreenControl takes a float or a Vector2 for
    // it, so there is nothing to compare at load time. A button accepts both shapes.
    if (b.source == InputBindingSource::OnScreen || action.kind == InputActionKind::Button) return true;
    // Example: a mouse delta on a value action is refused, and so is a single key on a vector2
    // action, which needs something like a 2D composite.
    const bool vector = b.givesVector();
    if (action.kind == InputActionKind::Value && vector) {
        ctx.error(at, where + ": '" + b.text + "' gives a 2D value but action '" + action.name +
                          "' is a value of one axis (make it a vector2)");
        return false;
    }
    if (action.kind == InputActionKind::Vector2 && !vector) {
        ctx.error(at, where + ": '" + b.text + "' gives one axis but action '" + action.name +
                          "' is a vector2 (use {composite: 2d, up: W, down: S, left: A, right: D})");
        return false;
    }
    return true;
}

bool readAction(const YamlNode& node, InputActionDefinition& out, LoadContext& ctx, std::size_t index,
                BoundControls& bound) {
    // Until the name is read, messages go by position, counted from 1; after that they use the
    // name.
    std::string where = "action " + std::to_string(index + 1);
    if (!node.isMap()) {
        ctx.error(node, where + " must be a map with name, kind and bindings");
        return false;
    }
    if (!onlyKeys(node, {"name", "kind", "interaction", "bindings"}, ctx, where)) return false;
    const YamlNode name = node["name"];
    if (!name) {
        ctx.error(node, where + " needs a name");
        return false;
    }
    if (!readString(name, out.name, ctx, where + ", name")) return false;
    if (out.name.empty()) {
        ctx.error(name, where + ": the name is empty");
        return false;
    }
    where = "action '" + out.name + "'";
    // Above this point an error ends the action. Below it, interaction and binding errors are
    // mostly collected here so that the remaining bindings are still checked.
    bool ok = true;
    // An absent kind keeps the definition's default. `kind:` with no value is a defined null node,
    // so it enters this branch and is an error.
    if (const YamlNode k = node["kind"]) {
        std::string kind;
        if (!readString(k, kind, ctx, where + ", kind")) return false;
        if (equalsIgnoreCase(kind, "button")) out.kind = InputActionKind::Button;
        else if (equalsIgnoreCase(kind, "value")) out.kind = InputActionKind::Value;
        else if (equalsIgnoreCase(kind, "vector2")) out.kind = InputActionKind::Vector2;
        else {
            ctx.error(k, where + ": unknown kind '" + kind + "' (expected button, value or vector2)");
            return false;
        }
    }
    if (const YamlNode i = node["interaction"]) {
        if (out.kind != InputActionKind::Button) {
            ctx.error(i, where + ": only button actions take an interaction (this one is a " +
                             kindName(out.kind) + ")");
            ok = false;
        } else {
            // The call comes first so that it runs whatever ok holds.
            ok = readInteraction(i, out.interaction, ctx, where) && ok;
        }
    }
    const YamlNode bindings = node["bindings"];
    // Leaving out bindings is allowed and gives an action with none, but `bindings:` with no value
    // is null, not a list, and is refused.
    if (bindings && !bindings.isSequence()) {
        ctx.error(bindings, where + ": bindings must be a list");
        return false;
    }
    if (bindings) {
        for (std::size_t b = 0; b < bindings.size(); ++b) {
            InputBinding binding;
            const std::string bw = where + ", binding " + std::to_string(b + 1);
            // The order counts. notBoundYet comes last because it records the controls as taken: a
            // binding that is malformed or has the wrong shape must not claim a control and cause
            // a second, misleading error on a later action.
            if (readBinding(bindings[b], binding, ctx, bw) && bindingFits(out, binding, bindings[b], ctx, bw) &&
                notBoundYet(binding, out.name, bindings[b], bound, ctx, bw))
                out.bindings.push_back(std::move(binding));
            else
                ok = false;
        }
    }
    return ok;
}

} // namespace

bool InputBinding::givesVector() const {
    // The remaining sources (keys, 1D composites, axes) give one value. On-screen controls also
    // return false here, though they can carry a vector; bindingFits lets them pass before it
    // asks.
    return source == InputBindingSource::MouseDelta || source == InputBindingSource::MouseScroll ||
           source == InputBindingSource::Composite2D || source == InputBindingSource::Stick;
}

std::shared_ptr<InputActionAsset> InputActionAsset::read(const YamlNode& root, LoadContext& ctx) {
    auto asset = std::make_shared<InputActionAsset>();
    if (!root.isMap() || !root["actions"]) {
        // Returns an empty asset, not null, so callers must ask the LoadContext whether loading
        // succeeded.
        ctx.error(root, "an input-action asset is a map with an 'actions' list");
        return asset;
    }
    // The result is ignored on purpose of reading on: an extra top-level entry is reported, and
    // the actions are still checked.
    onlyKeys(root, {"actions"}, ctx, "input-action asset");
    const YamlNode actions = root["actions"];
    if (!actions.isSequence()) {
        ctx.error(actions, "'actions' must be a list");
        return asset;
    }
    // Lives for one read, so controls are compared within this asset only; two assets may bind the
    // same key.
    BoundControls bound;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        InputActionDefinition action;
        if (!readAction(actions[i], action, ctx, i, bound)) continue;
        // The first definition wins. Names are compared exactly, so 'Fire' and 'fire' are two
        // actions, although the keywords of the format ignore case.
        if (asset->indexOf(action.name) >= 0) {
            ctx.error(actions[i], "action '" + action.name + "' is defined twice");
            continue;
        }
        asset->actions.push_back(std::move(action));
    }
    return asset;
}

int InputActionAsset::indexOf(std::string_view name) const {
    // A linear search in file order; -1 means not found.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].name == name) return static_cast<int>(i);
    return -1;
}

const InputActionDefinition* InputActionAsset::find(std::string_view name) const {
    const int i = indexOf(name);
    // Points into the actions vector, so it is valid only while the asset lives and the vector is
    // not changed.
    return i < 0 ? nullptr : &actions[static_cast<std::size_t>(i)];
}

} // namespace engine
