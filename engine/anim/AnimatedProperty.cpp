/*
 * Turns a `properties:` list into one AnimatedProperty per curve and finds the object and
 * component each one writes to. readAnimatedProperties has parseField resolve the field text, uses
 * channelNames to decide which curve keys are legal, then loads each curve. A bad entry or key is
 * reported and skipped while the rest of the list is still read. findAnimatedTarget later resolves
 * a property against a live object tree, and checkAnimatedProperties runs it over a whole list to
 * report what is missing. A channel number is an index into the string channelNames gives, so
 * parsing and fieldText depend on the same letters.
 */
#include "engine/anim/AnimatedProperty.h"

#include "engine/data/FieldTypes.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeInfo.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <string_view>

namespace engine {

namespace {

// A letter's position is its channel number, so y and g are both 1. Changing the order would bind
// curves to other components of the value.
constexpr const char* VectorChannels = "xyzw";
constexpr const char* ColorChannels = "rgba";

// With where() at "properties" the text reads "properties: message"; the plain "value" adds
// nothing for the reader and is left off.
void report(LoadContext& ctx, const YamlNode& at, const std::string& message) {
    ctx.error(at, ctx.where() == "value" ? message : ctx.where() + ": " + message);
}

// The channel names a field kind takes ("" for a single value).
std::string channelNames(const AnimatedProperty& p) {
    if (p.kind == AnimatedFieldKind::MaterialColor) return ColorChannels;
    if (p.kind == AnimatedFieldKind::EulerAngles) return "xyz";
    // Every kind that has no described field must return by this line, because p.field is null for
    // the material kinds and for Active and is read just below.
    if (p.kind != AnimatedFieldKind::Vector) return "";
    if (p.field->type == &fieldTypeOf<Color>()) return ColorChannels;
    if (p.field->type == &fieldTypeOf<Vector2>()) return "xy";
    return "xyz";
}

// Fills kind, type and field from "Type.field[.channel]"; false with a message when it names nothing
// that can be animated. `channel` is set to the channel named in the text, or -1.
bool parseField(const std::string& text, AnimatedProperty& p, int& channel, std::string& message) {
    channel = -1;
    // The split is at the first dot, so the rest may hold more of them: Image.color.a gives Image
    // and color.a. Text such as alpha, .alpha or Image. is refused.
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        message = "expected a field as Type.field (Transform.localPosition, CanvasGroup.alpha, ...), found \"" + text + "\"";
        return false;
    }
    p.typeName = text.substr(0, dot);
    std::string rest = text.substr(dot + 1);
    // Handled before the registry lookup, so type and field stay null; later code has to test the
    // kind before using either.
    if (p.typeName == "SceneObject") {
        if (rest != "active") {
            message = "SceneObject animates only 'active', not '" + rest + "'";
            return false;
        }
        p.kind = AnimatedFieldKind::Active;
        return true;
    }
    p.type = TypeRegistry::instance().find(p.typeName);
    if (!p.type || !p.type->isComponent) {
        message = "unknown component type '" + p.typeName + "'";
        return false;
    }
    if (rest.rfind("material.", 0) == 0) {
        if (!p.type->field("sharedMaterial")) {
            message = p.typeName + " has no material (only renderers do)";
            return false;
        }
        // 9 is the length of "material.". For material._Color.g the property starts as _Color.g;
        // the dot at 6 leaves channel 1 and the property _Color. Without a channel suffix the
        // property is taken as a float.
        std::string property = rest.substr(9);
        const std::size_t cdot = property.find('.');
        if (cdot != std::string::npos) {
            const std::string c = property.substr(cdot + 1);
            const std::size_t at = std::string_view(ColorChannels).find(c);
            // The length test is needed because find would also accept "gb" at 1 and an empty
            // string at 0.
            if (c.size() != 1 || at == std::string_view::npos) {
                message = "a material colour channel is r, g, b or a, not '" + c + "'";
                return false;
            }
            channel = static_cast<int>(at);
            property.resize(cdot);
            p.kind = AnimatedFieldKind::MaterialColor;
        } else {
            p.kind = AnimatedFieldKind::MaterialFloat;
        }
        // Tested after the channel is cut off, so material..r is caught as well as a bare
        // "material.".
        if (property.empty()) {
            message = "expected a material property after 'material.' (color, _Cutoff, _EmissionColor, ...)";
            return false;
        }
        // The short name is stored as _Color, so both spellings compare equal in sameTarget.
        p.materialProperty = property == "color" ? "_Color" : property;
        return true;
    }
    // The angles are animated through the rotation field, so this name and localRotation give the
    // same FieldInfo and count as the same target.
    if (rest == "localEulerAngles") rest = "localRotation";
    const FieldInfo* f = p.type->field(rest);
    // The whole name is tried first, and only if that fails is a one-letter suffix split off.
    if (!f && rest.size() > 2 && rest[rest.size() - 2] == '.') {
        const char c = rest.back();
        rest.resize(rest.size() - 2);
        f = p.type->field(rest);
        const std::size_t v = std::string_view(VectorChannels).find(c);
        const std::size_t k = std::string_view(ColorChannels).find(c);
        // This is only a provisional number, to be checked against the field's real channels
        // below. color.a gives 3; a letter in neither set gives 9, which is not a channel but is
        // not negative either, so the check still runs and refuses it.
        channel = static_cast<int>(v != std::string_view::npos ? v : k != std::string_view::npos ? k : 9);
    }
    if (!f) {
        message = p.typeName + " has no field '" + rest + "'";
        return false;
    }
    if (!f->set && !f->address) {
        message = p.typeName + "." + rest + " cannot be written";
        return false;
    }
    p.field = f;
    // Field types are compared by address, which relies on fieldTypeOf giving the same object for
    // a type on each call.
    if (f->type == &fieldTypeOf<float>()) p.kind = AnimatedFieldKind::Float;
    else if (f->type == &fieldTypeOf<int>()) p.kind = AnimatedFieldKind::Int;
    else if (f->type == &fieldTypeOf<bool>()) p.kind = AnimatedFieldKind::Bool;
    else if (f->type == &fieldTypeOf<Quaternion>()) p.kind = AnimatedFieldKind::EulerAngles;
    else if (f->type == &fieldTypeOf<Vector2>() || f->type == &fieldTypeOf<Vector3>() || f->type == &fieldTypeOf<Color>())
        p.kind = AnimatedFieldKind::Vector;
    else {
        message = p.typeName + "." + rest + " is a " + f->type->name() + "; only numbers, flags, vectors, colours and rotations animate";
        return false;
    }
    // Now that the kind is known, the letter is looked up again in the field's own names.
    // Transform.localPosition.w arrives as 3, but w is not in "xyz", so it is refused; a float
    // field has no names and refuses any suffix.
    if (channel >= 0) {
        const std::string names = channelNames(p);
        const bool colour = names == ColorChannels;
        const char c = text.back();
        const std::size_t at = names.find(c);
        if (names.empty() || at == std::string::npos || (colour && std::string_view(VectorChannels).find(c) != std::string_view::npos)) {
            message = p.typeName + "." + rest + (names.empty() ? " has no channels" : " has channels " + names);
            return false;
        }
        channel = static_cast<int>(at);
    }
    return true;
}

} // namespace

std::string AnimatedProperty::fieldText() const {
    std::string out = typeName + ".";
    switch (kind) {
    case AnimatedFieldKind::Active: return out + "active";
    case AnimatedFieldKind::MaterialFloat: return out + "material." + materialProperty;
    case AnimatedFieldKind::MaterialColor: return out + "material." + materialProperty + "." + ColorChannels[channel];
    default: break;
    }
    // Only the described-field kinds get this far, so field is set. The text uses the field's real
    // name: a property authored as Transform.localEulerAngles reads Transform.localRotation.x
    // here.
    out += field->name;
    const std::string names = channelNames(*this);
    if (!names.empty()) out += std::string(".") + names[static_cast<std::size_t>(channel)];
    return out;
}

std::string AnimatedProperty::place() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The curve and the authored place are left out on purpose, as two different curves on one value
// are exactly the clash to detect. The type is compared too because field is null for several
// kinds.
bool AnimatedProperty::sameTarget(const AnimatedProperty& o) const {
    return path == o.path && type == o.type && field == o.field && kind == o.kind &&
           materialProperty == o.materialProperty && channel == o.channel;
}

// Appends to `out` without clearing it, and the duplicate test covers what it already holds, so
// lists read into the same vector are checked against each other.
void readAnimatedProperties(const YamlNode& list, std::vector<AnimatedProperty>& out, LoadContext& ctx) {
    if (!list.isSequence()) {
        report(ctx, list, "'properties' is a list of { path, field, keys } entries (or x/y/z, r/g/b/a curves)");
        return;
    }
    for (const YamlNode& item : list) {
        if (!item.isMap() || !item["field"] || !item["field"].isScalar()) {
            report(ctx, item, "an animated property is a map with 'field' (Type.field), an optional 'path' and its curves");
            continue;
        }
        AnimatedProperty p;
        p.file = ctx.file();
        p.line = item.mark().line + 1;
        p.column = item.mark().column + 1;
        // A path that is present but null means the same as an omitted one: the animated object
        // itself.
        if (const YamlNode path = item["path"]) {
            if (!path.isScalar() && !path.isNull()) {
                report(ctx, path, "expected a child path such as Camera/Lens");
                continue;
            }
            p.path = path.isScalar() ? path.scalar() : "";
            if (!p.path.empty() && p.path.front() == '/') {
                report(ctx, path, "a property path is relative to the animated object: no leading '/'");
                continue;
            }
        }
        int named = -1;
        std::string message;
        if (!parseField(item["field"].scalar(), p, named, message)) {
            report(ctx, item["field"], message);
            continue;
        }
        const std::string names = channelNames(p);
        // The curves: `keys` for a single value or a named channel, else one per channel name.
        bool any = false;
        for (const auto& kv : item) {
            const std::string key = kv.first.scalar();
            if (key == "path" || key == "field") continue;
            // Each curve starts from a copy of the entry, which carries the resolved type, field,
            // path and place.
            AnimatedProperty channel = p;
            if (key == "keys") {
                // `keys` is refused when the field has several channels and none was named.
                // Image.color.a passes with channel 3, and CanvasGroup.alpha, having no channel
                // names, uses channel 0.
                if (!names.empty() && named < 0) {
                    report(ctx, kv.first, p.typeName + "." + item["field"].scalar() + " takes one curve per channel (" +
                                              names + "), or name the channel in the field");
                    continue;
                }
                channel.channel = named < 0 ? 0 : named;
            } else if (key.size() == 1 && named < 0 && names.find(key[0]) != std::string::npos) {
                channel.channel = static_cast<int>(names.find(key[0]));
            } else {
                report(ctx, kv.first, "unknown key '" + key + "' in an animated property (expected path, field, " +
                                          (names.empty() || named >= 0 ? std::string("keys") : "keys or channels " + names) + ")");
                continue;
            }
            // The pushed text names the curve in errors raised while it loads. The pop comes
            // before any way out of the loop body, so the context stays balanced; a grown error
            // count is how a failed load is recognised.
            ctx.push(channel.fieldText());
            const std::size_t before = ctx.errors().size();
            fieldTypeOf<AnimationCurve>().load(&channel.curve, kv.second, ctx);
            ctx.pop();
            if (ctx.errors().size() != before) continue;
            bool twice = false;
            for (const AnimatedProperty& other : out) twice = twice || other.sameTarget(channel);
            if (twice) {
                report(ctx, kv.first, channel.fieldText() + (channel.path.empty() ? "" : " of '" + channel.path + "'") +
                                          " is animated twice here");
                continue;
            }
            out.push_back(std::move(channel));
            any = true;
        }
        // Kept quiet once the context holds an error, since a rejected key has already been
        // reported by then.
        if (!any && ctx.ok()) report(ctx, item, "an animated property needs its curve: 'keys' or one per channel");
    }
}

AnimatedPropertyTarget findAnimatedTarget(SceneObject& root, const AnimatedProperty& p, std::string& message) {
    AnimatedPropertyTarget t;
    t.object = p.path.empty() ? &root : root.findChild(p.path);
    if (!t.object) {
        message = "no object '" + p.path + "' below '" + root.path() + "'";
        return t;
    }
    // Must come before p.type is used, which is null for this kind. The component stays null in
    // the result.
    if (p.kind == AnimatedFieldKind::Active) return t;
    // The transform is tried on its own before the component list. In that list the first match
    // wins when an object has several components of the type.
    if (p.type->fromObject(&t.object->transform())) {
        t.component = &t.object->transform();
        return t;
    }
    for (const auto& c : t.object->components())
        if (p.type->fromObject(c.get())) {
            t.component = c.get();
            return t;
        }
    message = "no " + p.typeName + " on '" + t.object->path() + "'";
    // Cleared so that a caller can tell failure from `object` alone, even when the object exists
    // but lacks the component.
    t.object = nullptr;
    return t;
}

void checkAnimatedProperties(SceneObject& root, const std::vector<AnimatedProperty>& properties, LoadContext& ctx) {
    std::vector<LoadError> errors;
    for (const AnimatedProperty& p : properties) {
        std::string message;
        if (findAnimatedTarget(root, p, message).object) continue;
        LoadError e;
        // The place stored at reading is used, because the YAML node is no longer at hand when the
        // tree is checked.
        e.file = p.file;
        e.line = p.line;
        e.column = p.column;
        e.message = p.fieldText() + ": " + message;
        bool reported = false;
        // Properties that fail with the same text are listed once.
        for (const LoadError& r : errors) reported = reported || r.text() == e.text();
        if (!reported) errors.push_back(std::move(e));
    }
    ctx.addErrors(errors);
}

} // namespace engine
