#pragma once

#include "engine/data/LoadContext.h"

#include "engine/data/YamlNode.h"

#include <memory>
#include <string>

namespace engine {

// How values of one C++ type are read from YAML, copied, compared and shown. One instance per
// type, made by fieldTypeOf<T>() (see FieldTypes.h).
class FieldType {
public:
    virtual ~FieldType() = default;
    // The name used in messages: "float", "Vector3", "list of string", "Timer reference".
    virtual std::string name() const = 0;
    virtual std::shared_ptr<void> make() const = 0;
    // Reads `node` into `dst`, reporting problems to `ctx` (dst is left as it was on error).
    virtual void load(void* dst, const YamlNode& node, LoadContext& ctx) const = 0;
    // Copies `src` into `dst`; references to objects inside a copied subtree follow the copies.
    virtual void copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
    // The value as YAML-like text (for dumps and messages).
    virtual std::string text(const void* src) const = 0;
    // Whether `a` and `b` hold the same value (floats within 1e-4).
    virtual bool equal(const void* a, const void* b) const = 0;
    // Whether a YAML scalar of this shape could be read as this type (chooses among overloads).
    virtual bool acceptsScalar(const std::string& scalar) const {
        (void)scalar;
        return false;
    }
};

} // namespace engine
