/*
 * Turns a type's static describe function into a TypeInfo whose entries work on plain void
 * pointers. Each builder call captures a member or function pointer in lambdas that cast the void
 * pointer back to T, so that pointer must address the T object itself, not one of its bases.
 * fromObject makes such a pointer from an Object, and base() wraps inherited entries so that they
 * get a pointer to the base part. typeInfoOf runs the whole build once, on first use, and every
 * later caller shares the same description.
 */
#pragma once

#include "engine/core/TypeName.h"
#include "engine/data/DataAsset.h"
#include "engine/data/FieldTypes.h"
#include "engine/data/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <type_traits>

namespace engine {

// Describes a component, record or data asset type once; the description serves loading,
// copying, scheduled calls by name, authored events, scenario expectations and dumps.
//
//   static void describe(engine::TypeBuilder<Timer>& t) {
//       t.field("MaxTime", &Timer::MaxTime).method("StartTimer", &Timer::StartTimer);
//   }
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // An authored field.
    template <class F, class C>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = &fieldTypeOf<F>();
        // The cast from void* applies no offset. A pointer to a base of T passed here would
        // address the wrong bytes whenever that base does not sit at the start of T.
        f.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        add(std::move(f));
        return *this;
    }
    // Run-time state: shown in dumps and readable by scenario expectations, never authored or copied.
    template <class F, class C>
    TypeBuilder& state(std::string name, F C::*member) {
        field(std::move(name), member);
        info_.fields.back().serialized = false;
        return *this;
    }
    // A field read and written through accessors.
    template <class C, class G, class S>
    TypeBuilder& property(std::string name, G (C::*getter)() const, void (C::*setter)(S)) {
        static_assert(std::is_base_of_v<C, T>);
        using F = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &fieldTypeOf<F>();
        // `out` must already hold a live F, because the value is assigned, not constructed.
        f.get = [getter](const void* object, void* out) {
            *static_cast<F*>(out) = (static_cast<const T*>(object)->*getter)();
        };
        // `in` is read as F, the getter's return type without const and reference, even if the
        // setter takes something else. A getter returning const std::string& with a setter taking
        // std::string_view still exchanges a std::string.
        f.set = [setter](void* object, const void* in) { (static_cast<T*>(object)->*setter)(*static_cast<const F*>(in)); };
        add(std::move(f));
        return *this;
    }
    // A read-only property (dumps and expectations only).
    template <class C, class G>
    TypeBuilder& readOnly(std::string name, G (C::*getter)() const) {
        using F = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &fieldTypeOf<F>();
        f.get = [getter](const void* object, void* out) {
            *static_cast<F*>(out) = (static_cast<const T*>(object)->*getter)();
        };
        // There is no setter to load a value through, so the field must stay out of serialization.
        f.serialized = false;
        add(std::move(f));
        return *this;
    }

    // A public operation with no argument. A result of a described field type is kept for `expect call`;
    // any other result is dropped.
    template <class C, class R>
    TypeBuilder& method(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::move(name);
        // A routine gets two entries: `routine` only creates it, for a caller that starts it
        // itself, while `call` creates and starts it.
        if constexpr (std::is_same_v<R, Routine>) {
            m.routine = [fn](void* object) { return (static_cast<T*>(object)->*fn)(); };
            m.call = [fn](void* object, const void*) {
                T* self = static_cast<T*>(object);
                // The compile-time test lets types without startRoutine be described; for them the
                // body of `call` is empty.
                if constexpr (std::is_base_of_v<Behaviour, T>) self->startRoutine((self->*fn)());
            };
        } else {
            m.call = [fn](void* object, const void*) { (static_cast<T*>(object)->*fn)(); };
            // `call` and `callForResult` each run the operation in full, so a caller uses one or
            // the other, not both.
            keepResult<R>(m, [fn](void* object, const void*) { return (static_cast<T*>(object)->*fn)(); });
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // A pointer to a const member function is a different type from one to a non-const function,
    // so it needs an overload of its own.
    template <class C, class R>
    TypeBuilder& method(std::string name, R (C::*fn)() const) {
        MethodInfo m;
        m.name = std::move(name);
        m.call = [fn](void* object, const void*) { (static_cast<const T*>(object)->*fn)(); };
        keepResult<R>(m, [fn](void* object, const void*) { return (static_cast<const T*>(object)->*fn)(); });
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // A public operation with one argument; overloads are told apart by the argument's type.
    template <class C, class R, class A>
    TypeBuilder& method(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        // The address of this field type is the overload key: TypeInfo::method compares it by
        // pointer, so f(int) and f(float) can share one name.
        m.argument = &fieldTypeOf<Arg>();
        if constexpr (std::is_same_v<R, Routine>) {
            // `arg` must point to an Arg, the parameter type without const and reference: a
            // function taking const std::string& is passed a std::string. As it is read as const,
            // a parameter of type Arg& does not compile.
            m.call = [fn](void* object, const void* arg) {
                T* self = static_cast<T*>(object);
                if constexpr (std::is_base_of_v<Behaviour, T>)
                    self->startRoutine((self->*fn)(*static_cast<const Arg*>(arg)));
            };
        } else {
            m.call = [fn](void* object, const void* arg) {
                (static_cast<T*>(object)->*fn)(*static_cast<const Arg*>(arg));
            };
            keepResult<R>(m, [fn](void* object, const void* arg) {
                return (static_cast<T*>(object)->*fn)(*static_cast<const Arg*>(arg));
            });
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class C, class R, class A>
    TypeBuilder& method(std::string name, R (C::*fn)(A) const) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.argument = &fieldTypeOf<Arg>();
        m.call = [fn](void* object, const void* arg) { (static_cast<const T*>(object)->*fn)(*static_cast<const Arg*>(arg)); };
        keepResult<R>(m, [fn](void* object, const void* arg) {
            return (static_cast<const T*>(object)->*fn)(*static_cast<const Arg*>(arg));
        });
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // A class-wide operation (a static function of the type), with no argument or one.
    template <class R>
    TypeBuilder& classMethod(std::string name, R (*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        // Marks that the lambdas ignore their object pointer, so callers may pass null.
        m.classWide = true;
        m.call = [fn](void*, const void*) { fn(); };
        keepResult<R>(m, [fn](void*, const void*) { return fn(); });
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class R, class A>
    TypeBuilder& classMethod(std::string name, R (*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.classWide = true;
        m.argument = &fieldTypeOf<Arg>();
        m.call = [fn](void*, const void* arg) { fn(*static_cast<const Arg*>(arg)); };
        keepResult<R>(m, [fn](void*, const void* arg) { return fn(*static_cast<const Arg*>(arg)); });
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // Takes over the fields and operations of a described base class.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Builds B's description if nothing has asked for it yet, so B need not be registered
        // first. If B's describe itself calls base<A>(), its entries already convert B to A, and
        // this adds the step from T to B.
        const TypeInfo& b = typeInfoOf<B>();
        for (const FieldInfo& f : b.fields) {
            FieldInfo g = f;
            // The inherited function expects a B pointer. If B sits 16 bytes into T, calling it
            // with the T pointer unchanged would miss the member by 16 bytes.
            if (f.address) g.address = [a = f.address](void* o) { return a(upcast<B>(o)); };
            // upcast takes a non-const pointer, hence the const_cast; the wrapped getter reads the
            // object as const again.
            if (f.get) g.get = [get = f.get](const void* o, void* out) { get(upcast<B>(const_cast<void*>(o)), out); };
            if (f.set) g.set = [set = f.set](void* o, const void* in) { set(upcast<B>(o), in); };
            // A field of the same name is replaced, so the order of calls in describe matters: a
            // type that redefines an inherited field must do so after base().
            add(std::move(g));
        }
        for (const MethodInfo& m : b.methods) {
            MethodInfo n = m;
            // Class-wide calls are wrapped too; a null object stays null through both casts.
            n.call = [call = m.call](void* o, const void* arg) { call(upcast<B>(o), arg); };
            if (m.routine) n.routine = [r = m.routine](void* o) { return r(upcast<B>(o)); };
            if (m.callForResult && !m.classWide)
                n.callForResult = [c = m.callForResult](void* o, const void* arg, void* out) { c(upcast<B>(o), arg, out); };
            // Methods are appended with no check of the name, since overloads share one.
            info_.methods.push_back(std::move(n));
        }
        return *this;
    }

    // A check of a loaded component against the finished tree (see TypeInfo::checkLoaded).
    TypeBuilder& checkLoaded(void (*check)(T&, LoadContext&)) {
        // The cast is unchecked, so the component passed must really be a T. This member is
        // instantiated only for types that use it, so T need not be a component otherwise.
        info_.checkLoaded = [check](Component& c, LoadContext& ctx) { check(static_cast<T&>(c), ctx); };
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    // Fills in `result` and `callForResult` only when R, without const and reference, has a field
    // type; for void or an undescribed type both stay unset. A function returning const
    // std::string& therefore stores a std::string copy in `out`.
    template <class R, class Run>
    static void keepResult(MethodInfo& m, Run run) {
        using Result = std::remove_cvref_t<R>;
        if constexpr (!std::is_void_v<Result> && requires { FieldTypeFor<Result>::get(); }) {
            m.result = &fieldTypeOf<Result>();
            m.callForResult = [run](void* object, const void* arg, void* out) {
                *static_cast<Result*>(out) = run(object, arg);
            };
        }
    }

    // The void pointer must become a T* first: only the typed conversion from T* to B* applies the
    // base's offset.
    template <class B>
    static void* upcast(void* object) {
        return static_cast<B*>(static_cast<T*>(object));
    }
    // Keeps field names unique. A replacement takes over the old entry's position, so the order of
    // the fields does not change.
    void add(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
};

namespace detail {

// Builds the description in order: the built-in `enabled` entries, then describe, then the
// factories. As describe comes later, a field it names "enabled" replaces the built-in one.
template <class T>
TypeInfo buildTypeInfo() {
    TypeInfo info;
    info.name = typeNameOf<T>();
    info.type = std::type_index(typeid(T));
    TypeBuilder<T> builder(info);
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) {
        builder.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
        builder.method("setEnabled", &Behaviour::setEnabled);
    }
    T::describe(builder);
    // Components are made only on a scene object, so they get `attach` and no `make`. Abstract
    // types get no factory at all, but are still described and can serve in base().
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (!std::is_abstract_v<T>) {
            info.attach = [](SceneObject& owner) -> Component& {
                if constexpr (std::is_base_of_v<Transform, T>) return owner.useTransform<T>();
                else return owner.addComponent<T>();
            };
        }
    } else if constexpr (!std::is_abstract_v<T>) {
        // The shared pointer keeps T's deleter after the cast to void, and its address is the T
        // pointer that the field lambdas expect.
        info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        info.isAsset = true;
        // This pointer addresses the Object part, so it has to go through fromObject before the
        // described fields are used on it.
        if constexpr (!std::is_abstract_v<T>)
            info.makeAsset = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    }
    // dynamic_cast finds T wherever it lies in the object and gives null when the object is not a
    // T.
    if constexpr (std::is_base_of_v<Object, T>)
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return info;
}

} // namespace detail

// The static is initialised once, on the first call. A describe that asks for its own type's
// description would re-enter that initialisation, which is undefined.
template <class T>
const TypeInfo& typeInfoOf() {
    static const TypeInfo info = detail::buildTypeInfo<T>();
    return info;
}

namespace fields {

// Chooses what a reference of type T means when it is pointed at a scene object: the object
// itself, its transform, or its component of type T.
template <class T>
Object* RefFieldType<T>::pick(SceneObject& target) const {
    if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
        return &target;
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        // Null when the object's transform is of another kind than T.
        return dynamic_cast<T*>(&target.transform());
    } else {
        return target.getComponent<T>();
    }
}

} // namespace fields
} // namespace engine
