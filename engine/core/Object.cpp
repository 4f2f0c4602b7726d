#include "engine/core/Object.h"

#include "engine/core/TypeName.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint64_t serial = 0;     // serial of the live object, 0 when free
    std::uint64_t lastSerial = 0; // serial of the object that last died here
    std::string lastName;
};

// Slots are reused oldest-freed first, so a stale reference's slot stays informative for long.
struct ObjectTable {
    std::vector<Slot> slots{1}; // slot 0 is never used: an empty Ref points there
    std::vector<std::uint32_t> freeList;
    std::size_t freeHead = 0;
    std::uint64_t nextSerial = 1;
};

// Never destroyed: objects held by class-wide caches die after static destructors have run.
ObjectTable& table() {
    static ObjectTable* t = new ObjectTable;
    return *t;
}

} // namespace

Object::Object() {
    ObjectTable& t = table();
    if (t.freeHead < t.freeList.size() && t.freeList.size() - t.freeHead > 1024) {
        slot_ = t.freeList[t.freeHead++];
        if (t.freeHead > 4096 && t.freeHead * 2 > t.freeList.size()) {
            t.freeList.erase(t.freeList.begin(), t.freeList.begin() + static_cast<std::ptrdiff_t>(t.freeHead));
            t.freeHead = 0;
        }
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    serial_ = t.nextSerial++;
    t.slots[slot_].object = this;
    t.slots[slot_].serial = serial_;
}

Object::~Object() {
    ObjectTable& t = table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    s.serial = 0;
    s.lastSerial = serial_;
    s.lastName = name();
    t.freeList.push_back(slot_);
}

std::string Object::typeName() const { return unqualifiedTypeName(typeid(*this)); }

namespace detail {

Object* lookupObject(std::uint32_t slot, std::uint64_t serial) {
    const ObjectTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.serial == serial && serial != 0 ? s.object : nullptr;
}

std::string destroyedObjectName(std::uint32_t slot, std::uint64_t serial) {
    const ObjectTable& t = table();
    if (slot >= t.slots.size()) return {};
    const Slot& s = t.slots[slot];
    return s.lastSerial == serial ? s.lastName : std::string{};
}

} // namespace detail
} // namespace engine
