#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Anything with identity: scene objects, components, assets. Each object holds a slot in the
// process-wide object table; its serial is never reused, so a Ref to a destroyed object can tell.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t serial() const { return serial_; }
    std::uint32_t slot() const { return slot_; }

    virtual const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The class name used in messages ("Timer").
    std::string typeName() const;

protected:
    std::string name_;

private:
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

namespace detail {

// The live half of the object table, read by every Ref on every access, so kept dense (16 bytes a
// slot) and looked up inline. Only Object's constructor and destructor write it.
struct LiveSlot {
    Object* object = nullptr;
    std::uint64_t serial = 0; // serial of the live object, 0 when free
};
extern const LiveSlot* liveSlots;
extern std::uint32_t liveSlotCount;

// Looks an object up by slot and serial; nullptr when it is gone.
inline Object* lookupObject(std::uint32_t slot, std::uint64_t serial) {
    if (slot >= liveSlotCount) return nullptr;
    const LiveSlot& s = liveSlots[slot];
    return s.serial == serial && serial != 0 ? s.object : nullptr;
}
// The name an object had when it was destroyed (empty when the slot has been reused since).
std::string destroyedObjectName(std::uint32_t slot, std::uint64_t serial);

} // namespace detail
} // namespace engine
