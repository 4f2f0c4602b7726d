#include "engine/anim/StateCallback.h"

#include "engine/data/TypeInfo.h"

namespace engine {

namespace {
// The callback base most recently constructed on this thread. A described type is made through
// its description, which hands back a pointer to the whole object as void*; the base subobject
// that its construction registered here is the typed view of that object.
thread_local StateCallback* lastConstructed = nullptr;
} // namespace

StateCallback::StateCallback() { lastConstructed = this; }
StateCallback::StateCallback(const StateCallback&) { lastConstructed = this; }

StateCallback* StateCallback::make(const TypeInfo& info, std::shared_ptr<void>& owner) {
    owner.reset();
    if (!info.make) return nullptr;
    lastConstructed = nullptr;
    std::shared_ptr<void> made = info.make();
    StateCallback* callback = lastConstructed;
    lastConstructed = nullptr;
    // The registered base must belong to the object just made (not to a member or a temporary).
    if (!callback || !made || dynamic_cast<void*>(callback) != made.get()) return nullptr;
    owner = std::move(made);
    return callback;
}

} // namespace engine
