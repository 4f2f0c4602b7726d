#pragma once

#include "packages/docdb/Value.h"

#include <string>
#include <string_view>

namespace packages::docdb::json {

// The JSON text of a value (an increment cannot be stored and throws std::invalid_argument).
std::string encode(const Value& value);
std::string encode(const Map& map);
// Text as a JSON string literal, every character outside ASCII kept as UTF-8.
std::string quote(std::string_view text);
// A stored document: a JSON object. Throws std::runtime_error naming the offset on bad text.
Map decodeObject(std::string_view text);

} // namespace packages::docdb::json
