/*
 * Applies patches to documents held in memory and renders values as text. Merging walks the patch
 * recursively, and resolving is the same merge into an empty map, so both turn increments into
 * plain numbers by one path.
 */
#include "packages/docdb/Value.h"

#include "packages/docdb/Json.h"

namespace packages::docdb {

namespace {

// A stored double stays a double: 1.5 raised by 2 gives 3.5.
Value incremented(const Value* stored, std::int64_t by) {
    if (stored) {
        if (const auto* n = stored->get<std::int64_t>()) return Value(*n + by);
        if (const auto* d = stored->get<double>()) return Value(*d + static_cast<double>(by));
    }
    return Value(by);
}

} // namespace

void mergeInto(Map& target, const Map& patch) {
    for (const auto& [name, value] : patch) {
        auto it = target.find(name);
        if (const auto* inc = value.get<Increment>()) {
            target[name] = incremented(it == target.end() ? nullptr : &it->second, inc->by);
        } else if (const auto* nested = value.get<Map>()) {
            // The recursion needs a map to write into, so a missing or non-map field becomes an
            // empty one first: {"a": 5} patched with {"a": {"n": increment(2)}} gives {"a": {"n":
            // 2}}.
            if (it == target.end() || !it->second.is<Map>()) target[name] = Map{};
            mergeInto(*target[name].get<Map>(), *nested);
        } else {
            target[name] = value;
        }
    }
}

Map resolved(const Map& data) {
    Map out;
    mergeInto(out, data);
    return out;
}

std::string describe(const Value& value) {
    if (const auto* inc = value.get<Increment>()) return "increment(" + std::to_string(inc->by) + ")";
    if (const auto* map = value.get<Map>()) {
        std::string out = "{";
        for (const auto& [name, v] : *map) {
            if (out.size() > 1) out += ", ";
            out += json::quote(name) + ": " + describe(v);
        }
        return out + "}";
    }
    return json::encode(value);
}

} // namespace packages::docdb
