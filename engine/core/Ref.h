#pragma once

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// A weak, generation-checked reference to an Object. `if (ref)` tests that the object is still
// there; `ref->` on a dead or empty reference throws MissingReference naming the type and the
// name the object had. Components hold every other object through a Ref.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->slot();
            serial_ = object->serial();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : slot_(other.slot()), serial_(other.serial()) {}

    T* get() const { return static_cast<T*>(detail::lookupObject(slot_, serial_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }

    T& require() const {
        if (T* object = get()) return *object;
        throw MissingReference(missingMessage());
    }

    // The same object seen as another type; empty when it is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(get())));
    }

    bool empty() const { return serial_ == 0; }
    void reset() { slot_ = 0; serial_ = 0; }
    std::uint32_t slot() const { return slot_; }
    std::uint64_t serial() const { return serial_; }

    // Two references are equal when they name the same object (dead or alive).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return serial_ == other.serial();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

private:
    std::string missingMessage() const {
        if (serial_ == 0) return "The reference of type '" + typeNameOf<T>() + "' has not been assigned.";
        const std::string name = detail::destroyedObjectName(slot_, serial_);
        return "The object of type '" + typeNameOf<T>() + "'" + (name.empty() ? "" : " named '" + name + "'") +
               " has been destroyed but is still being accessed.";
    }

    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace engine
