#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace packages::docdb {

// A value the store applies itself: the stored number raised by `by`, atomically (a missing or
// non-numeric field counts as 0).
struct Increment {
    std::int64_t by = 1;
    bool operator==(const Increment&) const = default;
};

struct Value;
// A document's fields, or a nested map, by name.
using Map = std::map<std::string, Value>;

// One field value of a document: null, bool, whole number, number, text, map, or an increment
// (the last only in data being written, never in what is read back).
struct Value {
    using Data = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Map, Increment>;
    Data data = nullptr;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data(b) {}
    Value(int n) : data(std::int64_t{n}) {}
    Value(std::int64_t n) : data(n) {}
    Value(double d) : data(d) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(Map m) : data(std::move(m)) {}
    Value(Increment i) : data(i) {}

    template <class T>
    bool is() const { return std::holds_alternative<T>(data); }
    template <class T>
    const T* get() const { return std::get_if<T>(&data); }
    template <class T>
    T* get() { return std::get_if<T>(&data); }

    bool operator==(const Value&) const = default;
};

// Writes `patch` into `target` as a merge: maps are merged field by field at every depth, other
// values replace what was there, increments add to the stored number.
void mergeInto(Map& target, const Map& patch);
// `data` as a whole new document: increments become their amounts.
Map resolved(const Map& data);

// A readable rendering for messages and tests: {"Level": {"3": 1}}.
std::string describe(const Value& value);

} // namespace packages::docdb
