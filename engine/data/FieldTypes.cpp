/*
 * Reads, copies, compares and prints field values for the reflection system, with one FieldType
 * object per C++ type. Plain values parse into a temporary and are stored on success. Lists and
 * records hand the work on to the types of their elements and fields, pushing a path segment on
 * the LoadContext so that errors name the exact place. Scene references are deferred until their
 * objects can be found, while assets are loaded at once through an AssetDatabase.
 */
#include "engine/data/FieldTypes.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Layers.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <typeindex>
#include <unordered_map>

namespace engine::fields {

namespace {

// A tiny helper for the value types: T with its YAML reading and text.
template <class T>
class SimpleType : public FieldType {
public:
    std::shared_ptr<void> make() const override { return std::make_shared<T>(); }
    // Plain assignment is enough because these types hold no scene references, so the CopyContext
    // has nothing to remap.
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
};

class BoolType final : public SimpleType<bool> {
public:
    std::string name() const override { return "bool"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        // Parsed into a local first, so a bad node leaves the destination as it was.
        bool v;
        if (!node.isScalar() || !parseBool(node.scalar(), v))
            return ctx.error(node, ctx.where() + ": expected true or false, found " + describeNode(node));
        *static_cast<bool*>(dst) = v;
    }
    std::string text(const void* src) const override { return *static_cast<const bool*>(src) ? "true" : "false"; }
    bool equal(const void* a, const void* b) const override {
        return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
    }
    // Words such as yes and on count as bool too, so an overload taking bool beats one taking
    // string for them.
    bool acceptsScalar(const std::string& s) const override {
        bool v;
        return parseBool(s, v);
    }
};

class IntType final : public SimpleType<int> {
public:
    std::string name() const override { return "int"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        int v;
        if (readInt(node, v, ctx)) *static_cast<int*>(dst) = v;
    }
    std::string text(const void* src) const override { return std::to_string(*static_cast<const int*>(src)); }
    bool equal(const void* a, const void* b) const override {
        return *static_cast<const int*>(a) == *static_cast<const int*>(b);
    }
    // Accepts "2" but not "2.0", where parsing stops at the dot; such a scalar falls through to a
    // float overload.
    bool acceptsScalar(const std::string& s) const override {
        int v;
        return parseInt(s, v);
    }
};

class FloatType final : public SimpleType<float> {
public:
    std::string name() const override { return "float"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        float v;
        if (readFloat(node, v, ctx)) *static_cast<float*>(dst) = v;
    }
    std::string text(const void* src) const override { return formatFloat(*static_cast<const float*>(src)); }
    bool equal(const void* a, const void* b) const override {
        return floatsEqual(*static_cast<const float*>(a), *static_cast<const float*>(b));
    }
    // Whole numbers are accepted as well, so "2" fits both int and float and the ranking of the
    // overloads decides.
    bool acceptsScalar(const std::string& s) const override {
        float v;
        return parseFloat(s, v);
    }
};

class StringType final : public SimpleType<std::string> {
public:
    std::string name() const override { return "string"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        // A null node means empty text, not an error.
        if (node.isNull()) {
            static_cast<std::string*>(dst)->clear();
            return;
        }
        if (!node.isScalar()) return ctx.error(node, ctx.where() + ": expected text, found " + describeNode(node));
        *static_cast<std::string*>(dst) = node.scalar();
    }
    std::string text(const void* src) const override { return *static_cast<const std::string*>(src); }
    bool equal(const void* a, const void* b) const override {
        return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
    }
    // Any scalar can be text, which is why string ranks last when an overload is chosen.
    bool acceptsScalar(const std::string&) const override { return true; }
};

// Reads `n` floats from a list [a, b, ...] or a map {x: .., y: ..}.
bool readFloats(const YamlNode& node, float* out, int n, const char* const* keys, LoadContext& ctx,
                const std::string& what, int optionalFrom = -1) {
    // Four slots set the limit for `n`; the callers pass 2, 3 or 4.
    float tmp[4] = {};
    // Starts from the caller's values, so components left out of a map keep them: [1, 2, 3] read
    // with {y: 5} becomes [1, 5, 3].
    for (int i = 0; i < n; ++i) tmp[i] = out[i];
    if (node.isSequence()) {
        const int size = static_cast<int>(node.size());
        // Without optionalFrom the length must match exactly. With n = 4 and optionalFrom = 3, as
        // for colours, lists of 3 or 4 numbers pass and 2 or 5 are errors.
        if (size != n && !(optionalFrom >= 0 && size >= optionalFrom && size <= n)) {
            ctx.error(node, ctx.where() + ": expected " + what + " (" + std::to_string(n) + " numbers), found " +
                                std::to_string(size));
            return false;
        }
        for (int i = 0; i < size; ++i)
            if (!readFloat(node[static_cast<std::size_t>(i)], tmp[i], ctx)) return false;
    } else if (node.isMap()) {
        for (const auto& kv : node) {
            const std::string key = kv.first.scalar();
            int index = -1;
            // Maps the key to its position, so the order of keys in the map does not matter; a key
            // that matches none is an error.
            for (int i = 0; i < n; ++i)
                if (key == keys[i]) index = i;
            if (index < 0) {
                ctx.error(kv.first, ctx.where() + ": unknown component '" + key + "' of " + what);
                return false;
            }
            if (!readFloat(kv.second, tmp[index], ctx)) return false;
        }
    } else {
        ctx.error(node, ctx.where() + ": expected " + what + ", found " + describeNode(node));
        return false;
    }
    // Stored only after every number was read, so an error halfway leaves `out` untouched.
    for (int i = 0; i < n; ++i) out[i] = tmp[i];
    return true;
}

class Vector2Type final : public SimpleType<Vector2> {
public:
    std::string name() const override { return "Vector2"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        static const char* const keys[] = {"x", "y"};
        auto* v = static_cast<Vector2*>(dst);
        // Seeded with the present value, which a map naming just one axis then keeps for the
        // other.
        float f[2] = {v->x, v->y};
        if (readFloats(node, f, 2, keys, ctx, "a Vector2 [x, y]")) *v = {f[0], f[1]};
    }
    std::string text(const void* src) const override {
        const auto* v = static_cast<const Vector2*>(src);
        return "[" + formatFloat(v->x) + ", " + formatFloat(v->y) + "]";
    }
    bool equal(const void* a, const void* b) const override {
        const auto* p = static_cast<const Vector2*>(a);
        const auto* q = static_cast<const Vector2*>(b);
        return floatsEqual(p->x, q->x) && floatsEqual(p->y, q->y);
    }
};

class Vector3Type final : public SimpleType<Vector3> {
public:
    std::string name() const override { return "Vector3"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        static const char* const keys[] = {"x", "y", "z"};
        auto* v = static_cast<Vector3*>(dst);
        float f[3] = {v->x, v->y, v->z};
        if (readFloats(node, f, 3, keys, ctx, "a Vector3 [x, y, z]")) *v = {f[0], f[1], f[2]};
    }
    std::string text(const void* src) const override {
        const auto* v = static_cast<const Vector3*>(src);
        return "[" + formatFloat(v->x) + ", " + formatFloat(v->y) + ", " + formatFloat(v->z) + "]";
    }
    bool equal(const void* a, const void* b) const override {
        const auto* p = static_cast<const Vector3*>(a);
        const auto* q = static_cast<const Vector3*>(b);
        return floatsEqual(p->x, q->x) && floatsEqual(p->y, q->y) && floatsEqual(p->z, q->z);
    }
};

class ColorType final : public SimpleType<Color> {
public:
    std::string name() const override { return "Color"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        auto* c = static_cast<Color*>(dst);
        // In YAML an unquoted # after a space starts a comment, so such a colour has to be quoted
        // to arrive here as a scalar.
        if (node.isScalar() && !node.scalar().empty() && node.scalar()[0] == '#') {
            // "#rrggbb" or "#rrggbbaa"
            const std::string hex = node.scalar().substr(1);
            // Length and digits are checked before std::stoi runs, since it throws on text without
            // digits and stops quietly at a bad character.
            if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return ctx.error(node, ctx.where() + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " +
                                           describeNode(node));
            // Takes the two digits at position 2 * i and scales them to 0..1. For "#ff8000",
            // byte(1) reads "80", which is 128, and gives about 0.502. Six digits leave alpha at
            // 1.
            auto byte = [&](int i) { return static_cast<float>(std::stoi(hex.substr(static_cast<std::size_t>(i) * 2, 2), nullptr, 16)) / 255.0f; };
            *c = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
            return;
        }
        static const char* const keys[] = {"r", "g", "b", "a"};
        // Alpha starts at 1 rather than at the present alpha, so [1, 0, 0] is opaque whatever the
        // colour was before; r, g and b left out of a map keep their values.
        float f[4] = {c->r, c->g, c->b, 1.0f};
        if (readFloats(node, f, 4, keys, ctx, "a colour [r, g, b, a] (0..1) or \"#rrggbb\"", 3))
            *c = {f[0], f[1], f[2], f[3]};
    }
    std::string text(const void* src) const override {
        const auto* c = static_cast<const Color*>(src);
        return "[" + formatFloat(c->r) + ", " + formatFloat(c->g) + ", " + formatFloat(c->b) + ", " +
               formatFloat(c->a) + "]";
    }
    bool equal(const void* a, const void* b) const override {
        const auto* p = static_cast<const Color*>(a);
        const auto* q = static_cast<const Color*>(b);
        return floatsEqual(p->r, q->r) && floatsEqual(p->g, q->g) && floatsEqual(p->b, q->b) &&
               floatsEqual(p->a, q->a);
    }
};

// Rotations are authored as Euler angles in degrees [x, y, z].
class EulerType final : public SimpleType<Quaternion> {
public:
    std::string name() const override { return "rotation (Euler angles)"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        static const char* const keys[] = {"x", "y", "z"};
        // Starts from zero, not from the present rotation, so {y: 90} means [0, 90, 0].
        float f[3] = {0, 0, 0};
        if (readFloats(node, f, 3, keys, ctx, "Euler angles [x, y, z] in degrees"))
            *static_cast<Quaternion*>(dst) = Quaternion::euler(f[0], f[1], f[2]);
    }
    std::string text(const void* src) const override {
        // The angles are worked out from the quaternion, so a dump may show another triple for the
        // same rotation than the one authored.
        const Vector3 e = static_cast<const Quaternion*>(src)->eulerAngles();
        return "[" + formatFloat(e.x) + ", " + formatFloat(e.y) + ", " + formatFloat(e.z) + "]";
    }
    // Compares the rotations themselves instead of their angles, so two Euler triples that
    // describe one rotation count as equal.
    bool equal(const void* a, const void* b) const override {
        return Quaternion::angle(*static_cast<const Quaternion*>(a), *static_cast<const Quaternion*>(b)) < 1e-2f;
    }
};

class LayerMaskType final : public SimpleType<LayerMask> {
public:
    std::string name() const override { return "layer mask"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        LayerMask mask;
        if (node.isScalar()) {
            int v;
            // A bare number is the mask itself, not a layer index: 5 sets bits 0 and 2.
            if (parseInt(node.scalar(), v)) {
                *static_cast<LayerMask*>(dst) = {static_cast<std::uint32_t>(v)};
                return;
            }
            if (node.scalar() == "Everything") {
                *static_cast<LayerMask*>(dst) = LayerMask::everything();
                return;
            }
            if (node.scalar() == "Nothing") {
                *static_cast<LayerMask*>(dst) = {};
                return;
            }
        }
        // A single layer name still has to be written as a list; a scalar other than a number,
        // Everything or Nothing ends up here.
        if (!node.isSequence())
            return ctx.error(node, ctx.where() + ": expected a list of layer names, found " + describeNode(node));
        for (const auto& item : node) {
            // A list item that is not a scalar gets -1 and so fails like an unknown name.
            const int layer = item.isScalar() ? Layers::nameToLayer(item.scalar()) : -1;
            if (layer < 0)
                return ctx.error(item, ctx.where() + ": unknown layer " + describeNode(item));
            // Layers 3 and 5 give 8 | 32 = 40, and naming a layer twice changes nothing. The mask
            // is built in a local, so an unknown name later in the list leaves the destination
            // alone.
            mask.value |= 1u << layer;
        }
        *static_cast<LayerMask*>(dst) = mask;
    }
    std::string text(const void* src) const override {
        const LayerMask m = *static_cast<const LayerMask*>(src);
        std::string out = "[";
        for (int i = 0; i < 32; ++i)
            if (m.contains(i)) {
                // The string already holds "[", so a length above 1 means an earlier layer was
                // written. Layers without a name are shown by number.
                if (out.size() > 1) out += ", ";
                const std::string& n = Layers::layerToName(i);
                out += n.empty() ? std::to_string(i) : n;
            }
        return out + "]";
    }
    bool equal(const void* a, const void* b) const override {
        return *static_cast<const LayerMask*>(a) == *static_cast<const LayerMask*>(b);
    }
};

class CurveType final : public SimpleType<AnimationCurve> {
public:
    std::string name() const override { return "curve"; }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override {
        // Either { keys: [...] } or the list of keys itself; a key is [time, value, in, out] or a map.
        const YamlNode keys = node.isMap() ? node["keys"] : node;
        // A map without `keys` yields an undefined node, which is caught here together with nodes
        // of the wrong shape.
        if (!keys || !keys.isSequence())
            return ctx.error(node, ctx.where() + ": expected a curve { keys: [[time, value, inTangent, outTangent], ...] }");
        std::vector<Keyframe> out;
        for (const auto& key : keys) {
            static const char* const names[] = {"time", "value", "inTangent", "outTangent"};
            float f[4] = {0, 0, 0, 0};
            // Two to four numbers make a key: [0, 1] is time 0, value 1 and both tangents 0. One
            // bad key drops the whole load and the old curve stays.
            if (!readFloats(key, f, 4, names, ctx, "a key [time, value, inTangent, outTangent]", 2)) return;
            out.push_back({f[0], f[1], f[2], f[3]});
        }
        // A std::exception thrown while the curve is built becomes a load error at this node, so
        // the rest of the document can still be read.
        try {
            *static_cast<AnimationCurve*>(dst) = AnimationCurve(std::move(out));
        } catch (const std::exception& e) {
            ctx.error(node, ctx.where() + ": " + e.what());
        }
    }
    std::string text(const void* src) const override {
        const auto& keys = static_cast<const AnimationCurve*>(src)->keys();
        std::string out = "{ keys: [";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i) out += ", ";
            out += "[" + formatFloat(keys[i].time) + ", " + formatFloat(keys[i].value) + ", " +
                   formatFloat(keys[i].inTangent) + ", " + formatFloat(keys[i].outTangent) + "]";
        }
        return out + "] }";
    }
    bool equal(const void* a, const void* b) const override {
        const auto& p = static_cast<const AnimationCurve*>(a)->keys();
        const auto& q = static_cast<const AnimationCurve*>(b)->keys();
        // Sizes are compared first because the loop indexes both lists by the same i.
        if (p.size() != q.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!floatsEqual(p[i].time, q[i].time) || !floatsEqual(p[i].value, q[i].value) ||
                !floatsEqual(p[i].inTangent, q[i].inTangent) || !floatsEqual(p[i].outTangent, q[i].outTangent))
                return false;
        return true;
    }
};

} // namespace

bool parseFloat(std::string_view s, float& out) {
    // Plain decimal or exponent notation, finite and within float's range; a leading '+' is allowed.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // std::from_chars does not take a leading '+', so one is stripped above; a second one, as in
    // "++1", is refused.
    if (s.empty() || s.front() == '+') return false;
    float v = 0;
    // std::from_chars ignores the locale and skips no spaces, so "1,5" and " 1" are not numbers on
    // any machine.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The end check refuses trailing text such as "1.5f". The finite check is needed because
    // from_chars reads "inf" and "nan" successfully.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Takes decimal digits with an optional sign. "1e3", "2.0" and "0x10" fail because parsing stops
// early, and a number too large for int fails through the error code; `out` is then unchanged.
bool parseInt(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Matches a fixed set of spellings, so "tRue", "y" and "1" are not booleans. `out` is written only
// on a match.
bool parseBool(std::string_view s, bool& out) {
    if (s == "true" || s == "True" || s == "TRUE" || s == "yes" || s == "Yes" || s == "YES" || s == "on" ||
        s == "On" || s == "ON")
        return out = true, true;
    if (s == "false" || s == "False" || s == "FALSE" || s == "no" || s == "No" || s == "NO" || s == "off" ||
        s == "Off" || s == "OFF")
        return out = false, true;
    return false;
}

// Returns false after reporting, with `out` unchanged; `what` is the wording for the expected
// value in the message.
bool readFloat(const YamlNode& node, float& out, LoadContext& ctx, const char* what) {
    float v;
    if (!node.isScalar() || !parseFloat(node.scalar(), v)) {
        ctx.error(node, ctx.where() + ": expected " + what + ", found " + describeNode(node));
        return false;
    }
    out = v;
    return true;
}

bool readInt(const YamlNode& node, int& out, LoadContext& ctx) {
    int v;
    if (!node.isScalar() || !parseInt(node.scalar(), v)) {
        ctx.error(node, ctx.where() + ": expected a whole number, found " + describeNode(node));
        return false;
    }
    out = v;
    return true;
}

// The tolerance is absolute, so 1 and 1.00005 are equal at any use. The second test covers equal
// infinities, whose difference is NaN; NaN itself equals nothing.
bool floatsEqual(float a, float b) { return std::fabs(a - b) <= 1e-4f || a == b; }

// Six significant digits hide float noise, so 0.1f prints as 0.1, while 1234567 becomes
// 1.23457e+06. Text from a dump can therefore be less exact than the value.
std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

// Function-local statics are built on first use and keep one address for the whole run, which lets
// runCall tell types apart by pointer.
const FieldType& boolType() { static const BoolType t; return t; }
const FieldType& intType() { static const IntType t; return t; }
const FieldType& floatType() { static const FloatType t; return t; }
const FieldType& stringType() { static const StringType t; return t; }
const FieldType& vector2Type() { static const Vector2Type t; return t; }
const FieldType& vector3Type() { static const Vector3Type t; return t; }
const FieldType& colorType() { static const ColorType t; return t; }
const FieldType& eulerType() { static const EulerType t; return t; }
const FieldType& layerMaskType() { static const LayerMaskType t; return t; }
const FieldType& curveType() { static const CurveType t; return t; }

const FieldType& recordFieldType(const TypeInfo& info) {
    static std::unordered_map<std::type_index, std::unique_ptr<RecordFieldType>> table;
    // One entry per C++ type: later calls return the first object, and the unique_ptr keeps its
    // address fixed as the table grows.
    auto& slot = table[info.type];
    if (!slot) slot = std::make_unique<RecordFieldType>(info);
    return *slot;
}

const FieldType& enumFieldType(const std::type_info& type, EnumFieldType (*make)()) {
    static std::unordered_map<std::type_index, std::unique_ptr<EnumFieldType>> table;
    auto& slot = table[std::type_index(type)];
    // make() runs on the first request for an enum; afterwards the stored field type is returned.
    if (!slot) slot = std::make_unique<EnumFieldType>(make());
    return *slot;
}

// --- enums ---

std::shared_ptr<void> EnumFieldType::make() const {
    // A long long has room for each width that read() and write() handle. It starts at the first
    // member, or at 0 when the enum has none.
    return std::shared_ptr<void>(new long long(members_.empty() ? 0 : members_.front().value),
                                 [](void* p) { delete static_cast<long long*>(p); });
}

long long EnumFieldType::read(const void* p) const {
    // size_ is the width of the enum in bytes, and reading more than that would pull in
    // neighbouring memory.
    switch (size_) {
    case 1: return *static_cast<const std::int8_t*>(p);
    case 2: return *static_cast<const std::int16_t*>(p);
    case 4: return *static_cast<const std::int32_t*>(p);
    default: return *static_cast<const long long*>(p);
    }
}

void EnumFieldType::write(void* p, long long v) const {
    // Stores only the enum's own width; writing eight bytes into a one-byte field would overwrite
    // the fields after it.
    switch (size_) {
    case 1: *static_cast<std::int8_t*>(p) = static_cast<std::int8_t>(v); break;
    case 2: *static_cast<std::int16_t*>(p) = static_cast<std::int16_t>(v); break;
    case 4: *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v); break;
    default: *static_cast<long long*>(p) = v; break;
    }
}

void EnumFieldType::load(void* dst, const YamlNode& node, LoadContext& ctx) const {
    if (node.isScalar()) {
        // Names are tried first. A number is accepted too, but only when a member has that value,
        // so an undeclared value cannot be loaded.
        for (const auto& m : members_)
            if (m.name == node.scalar()) return write(dst, m.value);
        int v;
        if (parseInt(node.scalar(), v)) {
            for (const auto& m : members_)
                if (m.value == v) return write(dst, v);
        }
    }
    std::string names;
    for (const auto& m : members_) names += (names.empty() ? "" : ", ") + m.name;
    ctx.error(node, ctx.where() + ": expected one of " + name_ + " (" + names + "), found " + describeNode(node));
}

void EnumFieldType::copy(void* dst, const void* src, const CopyContext&) const { write(dst, read(src)); }

std::string EnumFieldType::text(const void* src) const {
    const long long v = read(src);
    for (const auto& m : members_)
        if (m.value == v) return m.name;
    // A value that matches no member is shown as its number.
    return std::to_string(v);
}

bool EnumFieldType::equal(const void* a, const void* b) const { return read(a) == read(b); }

// Numbers are left out although load() reads them, so a scalar such as 2 does not select an enum
// overload and can go to an int one.
bool EnumFieldType::acceptsScalar(const std::string& scalar) const {
    for (const auto& m : members_)
        if (m.name == scalar) return true;
    return false;
}

// --- references ---

void RefFieldTypeBase::load(void* dst, const YamlNode& node, LoadContext& ctx) const {
    // Null or empty text clears the reference at once, with nothing to defer.
    if (node.isNull() || (node.isScalar() && node.scalar().empty())) {
        assign(dst, nullptr);
        return;
    }
    if (!node.isScalar() || node.scalar().empty() || node.scalar()[0] != '/')
        return ctx.error(node, ctx.where() + ": expected a path from the scene root (\"/Parent/Child\") to " +
                                   name() + ", found " + describeNode(node));
    // The target may not exist yet while the tree is being read. The lambda keeps the raw `dst`,
    // so the field must stay at its address until the deferred references are resolved.
    ctx.deferReference(node, node.scalar(), [this, dst](SceneObject& target, std::string& message) {
        // The path names a scene object; pick() then chooses the part of it that this reference
        // type holds, and null becomes an error.
        Object* picked = pick(target);
        if (!picked) {
            // Cuts the ending off the type name, so "Timer reference" becomes "Timer". This relies
            // on name() ending in " reference".
            message = "the object has no " + name().substr(0, name().size() - std::string(" reference").size());
            return false;
        }
        assign(dst, picked);
        return true;
    });
}

void RefFieldTypeBase::copy(void* dst, const void* src, const CopyContext& ctx) const {
    // remap() makes a reference into the copied subtree point at the copy instead of the source.
    assign(dst, ctx.remap(current(src)));
}

std::string RefFieldTypeBase::text(const void* src) const {
    Object* o = current(src);
    if (!o) return "null";
    // A component is shown by the path of its scene object, so references to two components on one
    // object print alike.
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so->path();
    if (auto* c = dynamic_cast<Component*>(o)) return c->sceneObject().path();
    return o->name();
}

// Compares identity: two different objects with equal contents are not equal references.
bool RefFieldTypeBase::equal(const void* a, const void* b) const { return current(a) == current(b); }

// --- lists ---

void ListFieldTypeBase::load(void* dst, const YamlNode& node, LoadContext& ctx) const {
    // A null node empties the list, unlike a record, where null changes nothing.
    if (node.isNull()) {
        resize(dst, 0);
        return;
    }
    if (!node.isSequence())
        return ctx.error(node, ctx.where() + ": expected a list of " + element_.name() + ", found " + describeNode(node));
    // Sized once, then filled in place, so deferred references into elements stay valid.
    resize(dst, node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        // Adds the index to the location, so an error in the third element is reported under [2].
        // A bad element does not stop the ones after it.
        ctx.push("[" + std::to_string(i) + "]");
        element_.load(at(dst, i), node[i], ctx);
        ctx.pop();
    }
}

void ListFieldTypeBase::copy(void* dst, const void* src, const CopyContext& ctx) const {
    const std::size_t n = size(src);
    resize(dst, n);
    // Goes through the element type instead of assigning the whole list, so references held in
    // elements are remapped too.
    for (std::size_t i = 0; i < n; ++i) element_.copy(at(dst, i), at(src, i), ctx);
}

std::string ListFieldTypeBase::text(const void* src) const {
    std::string out = "[";
    for (std::size_t i = 0; i < size(src); ++i) {
        if (i) out += ", ";
        out += element_.text(at(src, i));
    }
    return out + "]";
}

bool ListFieldTypeBase::equal(const void* a, const void* b) const {
    // Must come first, since the loop reads both lists up to the size of `a`.
    if (size(a) != size(b)) return false;
    for (std::size_t i = 0; i < size(a); ++i)
        if (!element_.equal(at(a, i), at(b, i))) return false;
    return true;
}

// --- records ---

std::string RecordFieldType::name() const { return info_.name; }

// Returns null for a type that has no make function.
std::shared_ptr<void> RecordFieldType::make() const { return info_.make ? info_.make() : nullptr; }

void RecordFieldType::load(void* dst, const YamlNode& node, LoadContext& ctx) const {
    // Null leaves the record with the values it already has.
    if (node.isNull()) return;
    if (!node.isMap()) return ctx.error(node, ctx.where() + ": expected a " + info_.name + " record (a map), found " + describeNode(node));
    // Walks the keys of the node rather than the fields, so fields that are not written keep their
    // present values.
    for (const auto& kv : node) {
        const std::string key = kv.first.scalar();
        const FieldInfo* f = info_.field(key);
        // A field that is not serialized is reported like an unknown one, and loading goes on with
        // the next key.
        if (!f || !f->serialized) {
            ctx.error(kv.first, ctx.where() + ": " + info_.name + " has no field '" + key + "'");
            continue;
        }
        ctx.push(key);
        // A field with an address is read in place; one behind a setter is read into a temporary
        // first.
        if (f->address) {
            f->type->load(f->address(dst), kv.second, ctx);
        } else if (f->set) {
            auto tmp = f->type->make();
            // Seeds the temporary with the present value, so a partial value such as {y: 5} keeps
            // the other components.
            if (f->get) f->get(dst, tmp.get());
            const std::size_t before = ctx.errors().size();
            f->type->load(tmp.get(), kv.second, ctx);
            // The setter is called only when the read added no error, so it does not receive a
            // half-read value.
            if (ctx.errors().size() == before) f->set(dst, tmp.get());
        }
        ctx.pop();
    }
}

void RecordFieldType::copy(void* dst, const void* src, const CopyContext& ctx) const {
    for (const FieldInfo& f : info_.fields) {
        if (!f.serialized) continue;
        // Addressable fields are copied directly and the others through getter and setter; a field
        // with a getter alone is skipped, as there is no way to write it.
        if (f.address) {
            f.type->copy(f.address(dst), f.address(const_cast<void*>(src)), ctx);
        } else if (f.get && f.set) {
            auto tmp = f.type->make();
            f.get(src, tmp.get());
            f.set(dst, tmp.get());
        }
    }
}

std::string RecordFieldType::text(const void* src) const {
    std::string out = "{ ";
    bool first = true;
    // Fields that are not serialized are printed too, so a dump can show more than load() accepts.
    for (const FieldInfo& f : info_.fields) {
        if (!first) out += ", ";
        first = false;
        out += f.name + ": ";
        if (f.address) {
            out += f.type->text(f.address(const_cast<void*>(src)));
        } else if (f.get) {
            auto tmp = f.type->make();
            f.get(src, tmp.get());
            out += f.type->text(tmp.get());
        }
    }
    return out + " }";
}

bool RecordFieldType::equal(const void* a, const void* b) const {
    for (const FieldInfo& f : info_.fields)
        if (f.address && !f.type->equal(f.address(const_cast<void*>(a)), f.address(const_cast<void*>(b))))
            return false;
    return true;
}

// --- assets ---

void AssetFieldTypeBase::load(void* dst, const YamlNode& node, LoadContext& ctx) const {
    // Null or empty text means no asset, and no database is needed for that.
    if (node.isNull() || (node.isScalar() && node.scalar().empty())) {
        assign(dst, nullptr);
        return;
    }
    if (!node.isScalar())
        return ctx.error(node, ctx.where() + ": expected a path under assets/ to " + name() + ", found " + describeNode(node));
    // The database of the load in progress comes first; the global one is the fallback when the
    // context has none.
    AssetDatabase* db = ctx.assets() ? ctx.assets() : AssetDatabase::current();
    if (!db) return ctx.error(node, ctx.where() + ": no asset folder to load \"" + node.scalar() + "\" from");
    const std::size_t before = ctx.errors().size();
    auto asset = db->load(node.scalar(), assetType(), ctx, node.mark());
    // The database has already reported the problem, so a second error is avoided and the field
    // keeps its old asset.
    if (ctx.errors().size() != before) return;
    // Covers the remaining cases: nothing came back without an error, or assign() refused the
    // asset because it is of another kind.
    if (!asset || !assign(dst, asset))
        ctx.error(node, ctx.where() + ": \"" + node.scalar() + "\" is not " + name());
}

std::string AssetFieldTypeBase::text(const void* src) const {
    const Object* o = object(src);
    if (!o) return "null";
    // A data asset prints its path, the form that load() reads; other assets, or one without a
    // path, print their name.
    if (auto* a = dynamic_cast<const DataAsset*>(o); a && !a->assetPath().empty()) return a->assetPath();
    return o->name();
}

} // namespace engine::fields
