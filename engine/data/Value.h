#pragma once

#include <memory>
#include <string>

namespace engine {

class FieldType;

// A type-erased value of some field type: the argument of an authored call, a parsed scenario
// value, a field read for comparison. Owns its storage.
class Value {
public:
    Value() = default;
    Value(const FieldType& type, std::shared_ptr<void> storage) : type_(&type), storage_(std::move(storage)) {}

    // A fresh default value of `type`.
    static Value make(const FieldType& type);

    bool empty() const { return !storage_; }
    const FieldType* type() const { return type_; }
    void* data() { return storage_.get(); }
    const void* data() const { return storage_.get(); }
    template <class T>
    const T& as() const {
        return *static_cast<const T*>(storage_.get());
    }
    template <class T>
    T& as() {
        return *static_cast<T*>(storage_.get());
    }
    std::string text() const;

private:
    const FieldType* type_ = nullptr;
    std::shared_ptr<void> storage_;
};

} // namespace engine
