/*
 * Turns an authored callback description into a live instance: a default one is made, then the
 * prototype's serialized fields are copied over it.
 */
#include "engine/anim/StateCallbackDescription.h"

#include "engine/anim/StateCallback.h"
#include "engine/data/FieldType.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeInfo.h"

namespace engine {

StateCallback* StateCallbackDescription::instantiate(std::shared_ptr<void>& owner) const {
    if (!type) return nullptr;
    StateCallback* callback = StateCallback::make(*type, owner);
    if (!callback) return nullptr;
    // Fields are addressed from the whole object, while `callback` points at its StateCallback
    // base, which may lie elsewhere in it.
    void* dst = owner.get();
    void* src = prototype.get();
    const CopyContext copies;
    for (const FieldInfo& f : type->fields) {
        if (!f.serialized) continue;
        if (f.address) {
            f.type->copy(f.address(dst), f.address(src), copies);
        } else if (f.get && f.set) {
            // Without an address, the value travels through a temporary of the field's type.
            std::shared_ptr<void> value = f.type->make();
            f.get(src, value.get());
            f.set(dst, value.get());
        }
    }
    return callback;
}

} // namespace engine
