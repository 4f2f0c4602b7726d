/*
 * Turns a C++ type, at compile time, into a shared run-time object that makes, loads, copies,
 * compares and prints values of that type through void pointers. fieldTypeOf strips references and
 * const, then the matching FieldTypeFor specialisation hands back that object by reference. Lists
 * look up their element type the same way, so nested types resolve step by step. Base classes
 * declare the untyped work and the templates derived from them add the casts. No cast from void is
 * checked, so a pointer must address exactly the C++ type its field type was chosen for.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/data/EnumMember.h"
#include "engine/data/FieldType.h"
#include "engine/data/LayerMask.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Transform;
struct TypeInfo;

// The field type of a C++ type: fieldTypeOf<float>(), fieldTypeOf<std::vector<Ref<Transform>>>().
// Supported: bool, int, float, std::string, enums with enumMembers(), Vector2/3, Color, Quaternion
// (authored as Euler angles), Ref<SceneObject|Transform|any component>, std::shared_ptr<const Asset>,
// std::vector of any of these, described records, authored events, LayerMask, keyframed curves.
template <class T, class Enable = void>
struct FieldTypeFor; // no definition: a field of an unsupported type fails to compile here

template <class T>
const FieldType& fieldTypeOf() {
    return FieldTypeFor<std::remove_cvref_t<T>>::get();
}

template <class T>
const TypeInfo& typeInfoOf();

// Tests only that the address of T::describe can be taken, not its signature. A private or
// overloaded describe does not satisfy it.
template <class T>
concept DescribedRecord = std::is_class_v<T> && requires { &T::describe; };

namespace fields {

const FieldType& boolType();
const FieldType& intType();
const FieldType& floatType();
const FieldType& stringType();
const FieldType& vector2Type();
const FieldType& vector3Type();
const FieldType& colorType();
const FieldType& eulerType();
const FieldType& layerMaskType();

// Reads text as a number or a truth value: the whole text, in range, finite (false otherwise).
bool parseFloat(std::string_view text, float& out);
bool parseInt(std::string_view text, int& out);
bool parseBool(std::string_view text, bool& out);

// Reads a YAML scalar (helpers shared by the field types, with error reporting).
bool readFloat(const YamlNode& node, float& out, LoadContext& ctx, const char* what = "a number");
bool readInt(const YamlNode& node, int& out, LoadContext& ctx);
bool floatsEqual(float a, float b);
std::string formatFloat(float v);

// Enums: members by name (or by value).
class EnumFieldType final : public FieldType {
public:
    // Values are widened to long long whatever the enum's underlying type. An unsigned 64-bit
    // value above the long long maximum is stored as a negative number.
    struct Member {
        std::string name;
        long long value;
    };
    EnumFieldType(std::string name, std::vector<Member> members, std::size_t size)
        : name_(std::move(name)), members_(std::move(members)), size_(size) {}
    std::string name() const override { return name_; }
    std::shared_ptr<void> make() const override;
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext&) const override;
    std::string text(const void* src) const override;
    bool equal(const void* a, const void* b) const override;
    bool acceptsScalar(const std::string& scalar) const override;
    const std::vector<Member>& members() const { return members_; }

private:
    long long read(const void* p) const;
    void write(void* p, long long v) const;
    std::string name_;
    std::vector<Member> members_;
    // Byte width of the enum object, passed as sizeof(E): 1 for an enum over std::uint8_t. The
    // class is not a template, so this is all it keeps about the storage behind a void pointer;
    // signedness is not recorded.
    std::size_t size_;
};

// References to scene objects, transforms and components, authored as paths from the scene root.
class RefFieldTypeBase : public FieldType {
public:
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
    std::string text(const void* src) const override;
    bool equal(const void* a, const void* b) const override;
    // Looks at the first character only: "/Root/Door" is accepted, "Root/Door" and the empty
    // string are not. Whether the path leads to an object is not tested here.
    bool acceptsScalar(const std::string& scalar) const override { return !scalar.empty() && scalar[0] == '/'; }
    // The object the reference should hold for the object found at the path (nullptr: wrong kind).
    virtual Object* pick(SceneObject& target) const = 0;
    virtual void assign(void* dst, Object* object) const = 0;
    virtual Object* current(const void* src) const = 0;
};

template <class T>
class RefFieldType final : public RefFieldTypeBase {
public:
    std::string name() const override { return typeNameOf<T>() + " reference"; }
    // make_shared fixes the deleter for Ref<T> before the pointer becomes shared_ptr<void>, so the
    // last owner destroys the value correctly without knowing its type.
    std::shared_ptr<void> make() const override { return std::make_shared<Ref<T>>(); }
    Object* pick(SceneObject& target) const override;
    // A null object, or one that is not a T, makes the cast yield null, and the old reference is
    // overwritten with that null. Nothing is reported to the caller. T must be a complete type
    // where this is instantiated.
    void assign(void* dst, Object* object) const override {
        *static_cast<Ref<T>*>(dst) = Ref<T>(dynamic_cast<T*>(object));
    }
    Object* current(const void* src) const override { return static_cast<const Ref<T>*>(src)->get(); }
};

// Lists.
class ListFieldTypeBase : public FieldType {
public:
    explicit ListFieldTypeBase(const FieldType& element) : element_(element) {}
    // Names nest: if the element type is called X, a list of lists is "list of list of X".
    std::string name() const override { return "list of " + element_.name(); }
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
    std::string text(const void* src) const override;
    bool equal(const void* a, const void* b) const override;
    const FieldType& element() const { return element_; }
    // Through size, resize and the two at overloads the base class can handle a list without
    // knowing its element type.
    virtual std::size_t size(const void* list) const = 0;
    virtual void resize(void* list, std::size_t n) const = 0;
    virtual void* at(void* list, std::size_t i) const = 0;
    virtual const void* at(const void* list, std::size_t i) const = 0;

private:
    // Held by reference, so the element type must outlive the list type.
    const FieldType& element_;
};

template <class E>
class ListFieldType final : public ListFieldTypeBase {
public:
    ListFieldType() : ListFieldTypeBase(fieldTypeOf<E>()) {}
    std::shared_ptr<void> make() const override { return std::make_shared<std::vector<E>>(); }
    std::size_t size(const void* list) const override { return static_cast<const std::vector<E>*>(list)->size(); }
    // Shrinking drops elements from the end. Growing keeps the existing ones and value-initialises
    // the rest, so a float list resized from 2 to 5 gains three zeros. Pointers obtained earlier
    // from at() may dangle afterwards.
    void resize(void* list, std::size_t n) const override { static_cast<std::vector<E>*>(list)->resize(n); }
    // There is no bounds check: i must be below size().
    void* at(void* list, std::size_t i) const override { return &(*static_cast<std::vector<E>*>(list))[i]; }
    const void* at(const void* list, std::size_t i) const override {
        return &(*static_cast<const std::vector<E>*>(list))[i];
    }
};

// Described records, nested as YAML maps.
class RecordFieldType final : public FieldType {
public:
    RecordFieldType(const TypeInfo& info) : info_(info) {}
    std::string name() const override;
    std::shared_ptr<void> make() const override;
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
    std::string text(const void* src) const override;
    bool equal(const void* a, const void* b) const override;
    const TypeInfo& info() const { return info_; }

private:
    // Held by reference, so the description must outlive this object.
    const TypeInfo& info_;
};

// Assets, authored as paths under assets/ and shared by reference.
class AssetFieldTypeBase : public FieldType {
public:
    void load(void* dst, const YamlNode& node, LoadContext& ctx) const override;
    // The context is unused because a copy shares the same asset object instead of duplicating it.
    void copy(void* dst, const void* src, const CopyContext&) const override { assignFrom(dst, src); }
    std::string text(const void* src) const override;
    // Compares identity, not content: two assets loaded separately with the same data differ,
    // while two empty fields are equal.
    bool equal(const void* a, const void* b) const override { return object(a) == object(b); }
    // A test of form only: a dot anywhere is enough, so "1.5" passes as well as "a/b.c".
    bool acceptsScalar(const std::string& s) const override { return s.find('.') != std::string::npos; }
    virtual const std::type_info& assetType() const = 0;
    virtual bool assign(void* dst, const std::shared_ptr<const Object>& asset) const = 0;
    virtual void assignFrom(void* dst, const void* src) const = 0;
    virtual const Object* object(const void* src) const = 0;
};

template <class T>
class AssetFieldType final : public AssetFieldTypeBase {
public:
    std::string name() const override { return typeNameOf<T>() + " asset"; }
    std::shared_ptr<void> make() const override { return std::make_shared<std::shared_ptr<const T>>(); }
    const std::type_info& assetType() const override { return typeid(T); }
    bool assign(void* dst, const std::shared_ptr<const Object>& asset) const override {
        auto typed = std::dynamic_pointer_cast<const T>(asset);
        // A null cast result has two causes, told apart by asset. If asset is set, it has the
        // wrong type: return false and leave the field untouched. If asset is null, carry on,
        // which empties the field and counts as success.
        if (!typed && asset) return false;
        *static_cast<std::shared_ptr<const T>*>(dst) = std::move(typed);
        return true;
    }
    void assignFrom(void* dst, const void* src) const override {
        *static_cast<std::shared_ptr<const T>*>(dst) = *static_cast<const std::shared_ptr<const T>*>(src);
    }
    // The returned pointer is borrowed and gives no ownership; it is null for an empty field. T
    // must derive from Object.
    const Object* object(const void* src) const override {
        return static_cast<const std::shared_ptr<const T>*>(src)->get();
    }
};

Object* pickComponent(SceneObject& target, const std::type_info& type, Object* (*cast)(Component*));

// One field type per record and enum type for the whole program, kept in a table, so that
// field types compare by address across translation units (a function-local static in these
// constrained specialisations is not reliably shared by GCC).
const FieldType& recordFieldType(const TypeInfo& info);
// Takes a factory function, not a finished object, so a caller does not have to build the member
// list for each lookup.
const FieldType& enumFieldType(const std::type_info& type, EnumFieldType (*make)());

} // namespace fields

// Matching is by exact type: the int specialisation does not cover short or unsigned, nor float
// double. Full specialisations such as these also take precedence over the constrained ones
// further down.
template <>
struct FieldTypeFor<bool> {
    static const FieldType& get() { return fields::boolType(); }
};
template <>
struct FieldTypeFor<int> {
    static const FieldType& get() { return fields::intType(); }
};
template <>
struct FieldTypeFor<float> {
    static const FieldType& get() { return fields::floatType(); }
};
template <>
struct FieldTypeFor<std::string> {
    static const FieldType& get() { return fields::stringType(); }
};
template <>
struct FieldTypeFor<Vector2> {
    static const FieldType& get() { return fields::vector2Type(); }
};
template <>
struct FieldTypeFor<Vector3> {
    static const FieldType& get() { return fields::vector3Type(); }
};
template <>
struct FieldTypeFor<Color> {
    static const FieldType& get() { return fields::colorType(); }
};
template <>
struct FieldTypeFor<Quaternion> {
    static const FieldType& get() { return fields::eulerType(); }
};
template <>
struct FieldTypeFor<LayerMask> {
    static const FieldType& get() { return fields::layerMaskType(); }
};

template <DescribedEnum E>
struct FieldTypeFor<E> {
    static fields::EnumFieldType make() {
        std::vector<fields::EnumFieldType::Member> members;
        // E{} selects the overload by its type, so enumMembers can be found in the enum's own
        // namespace. The span does not own the members: enumMembers must return something whose
        // storage outlives the loop, since a container returned by value may be destroyed before
        // the first iteration.
        for (const auto& m : std::span<const EnumMember<E>>(enumMembers(E{})))
            members.push_back({m.name, static_cast<long long>(m.value)});
        return fields::EnumFieldType(typeNameOf<E>(), std::move(members), sizeof(E));
    }
    static const FieldType& get() { return fields::enumFieldType(typeid(E), &make); }
};

template <class T>
struct FieldTypeFor<Ref<T>> {
    static const FieldType& get() {
        // Built on the first call, with thread-safe initialisation, and returned by every later
        // one. This specialisation is unconstrained, so it uses a local static where enums and
        // records go through the shared table.
        static const fields::RefFieldType<T> type;
        return type;
    }
};

template <class E>
struct FieldTypeFor<std::vector<E>> {
    static const FieldType& get() {
        // The constructor asks for the element's field type, so for
        // std::vector<std::vector<float>> the inner list type is finished first. Statics are
        // destroyed in reverse order, so the inner one also outlives the outer one that refers to
        // it.
        static const fields::ListFieldType<E> type;
        return type;
    }
};

// Only pointers to const match. A std::shared_ptr<T> to a mutable asset finds no specialisation
// here and does not compile as a field.
template <class T>
struct FieldTypeFor<std::shared_ptr<const T>> {
    static const FieldType& get() {
        static const fields::AssetFieldType<T> type;
        return type;
    }
};

// Components are excluded even if they have describe, so one cannot be embedded by value as a
// record; a field refers to it through Ref. T must be complete for the base class test.
template <DescribedRecord T>
    requires(!std::is_base_of_v<Component, T>)
struct FieldTypeFor<T> {
    static const FieldType& get() { return fields::recordFieldType(typeInfoOf<T>()); }
};

} // namespace engine

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace fields {
const FieldType& curveType();
} // namespace fields

// Keyframed curves: `keys: [[time, value, inTangent, outTangent], ...]` or a list of such rows.
template <>
struct FieldTypeFor<AnimationCurve> {
    // This specialisation must be visible before the first use of fieldTypeOf<AnimationCurve>(),
    // because declaring one after the template has been instantiated is ill-formed.
    static const FieldType& get() { return fields::curveType(); }
};

} // namespace engine
