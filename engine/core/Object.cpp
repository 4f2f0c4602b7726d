#include "engine/core/Object.h"

#include "engine/core/TypeName.h"

#include <vector>

namespace engine {
namespace {

// What a slot remembers of the object that last died in it, for the messages of stale references.
struct Grave {
    std::uint64_t lastSerial = 0;
    std::string lastName;
};

// Slots are reused oldest-freed first, so a stale reference's slot stays informative for long.
struct ObjectTable {
    std::vector<detail::LiveSlot> slots{1}; // slot 0 is never used: an empty Ref points there
    std::vector<Grave> graves{1};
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
        t.graves.emplace_back();
        detail::liveSlots = t.slots.data();
        detail::liveSlotCount = static_cast<std::uint32_t>(t.slots.size());
    }
    serial_ = t.nextSerial++;
    t.slots[slot_].object = this;
    t.slots[slot_].serial = serial_;
}

Object::~Object() {
    ObjectTable& t = table();
    t.slots[slot_] = {};
    Grave& g = t.graves[slot_];
    g.lastSerial = serial_;
    g.lastName = name();
    t.freeList.push_back(slot_);
}

std::string Object::typeName() const { return unqualifiedTypeName(typeid(*this)); }

namespace detail {

const LiveSlot* liveSlots = nullptr;
std::uint32_t liveSlotCount = 0;

std::string destroyedObjectName(std::uint32_t slot, std::uint64_t serial) {
    const ObjectTable& t = table();
    if (slot >= t.graves.size()) return {};
    const Grave& g = t.graves[slot];
    return g.lastSerial == serial ? g.lastName : std::string{};
}

} // namespace detail
} // namespace engine
