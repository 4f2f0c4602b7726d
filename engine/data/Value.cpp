/*
 * Creates values through their field type and prints one that lacks a type or storage as "(none)".
 */
#include "engine/data/Value.h"

#include "engine/data/FieldType.h"

namespace engine {

Value Value::make(const FieldType& type) { return Value(type, type.make()); }

std::string Value::text() const { return type_ && storage_ ? type_->text(storage_.get()) : std::string("(none)"); }

} // namespace engine
