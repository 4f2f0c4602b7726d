#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class YamlDocument;
struct YamlStorage;

// Where a value was written: 0-based line and column, or null when unknown.
struct YamlMark {
    int line = -1;
    int column = -1;
    bool isNull() const { return line < 0; }
};

struct YamlItem;
class YamlIterator;

// A view of one value of a parsed YamlDocument (a scalar, a list, a map or null), with the mark
// of where it was written. Cheap to copy; valid while its document lives (a loader that keeps
// values keeps the document with them: see document()). A key or index that is not there gives
// an undefined node, which is false in a condition.
class YamlNode {
public:
    YamlNode() = default;

    bool isDefined() const { return store_ != nullptr; }
    explicit operator bool() const { return isDefined(); }
    bool isNull() const;     // `key:` with no value, `~`, `null`
    bool isScalar() const;   // any text, quoted or not (not null)
    bool isSequence() const; // a list
    bool isMap() const;

    // A scalar's text ("" for anything else); view() does not copy.
    std::string scalar() const { return std::string(view()); }
    std::string_view view() const;
    YamlMark mark() const;

    // Elements of a list, pairs of a map.
    std::size_t size() const;
    // The value at `key` of a map, or an element of a list.
    YamlNode operator[](std::string_view key) const;
    YamlNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    YamlNode operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    YamlNode operator[](std::size_t index) const;
    YamlNode operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }

    // A list yields its elements; a map yields items whose first and second are key and value.
    YamlIterator begin() const;
    YamlIterator end() const;

    // The document this value belongs to (an empty one for an undefined node).
    YamlDocument document() const;

private:
    friend class YamlDocument;
    friend class YamlIterator;
    YamlNode(const YamlStorage* store, std::uint32_t index) : store_(store), index_(index) {}
    const YamlStorage* store_ = nullptr;
    std::uint32_t index_ = 0;
};

// One step of iterating: the element itself (of a list), or first/second (of a map).
struct YamlItem : YamlNode {
    YamlNode first;
    YamlNode second;
};

class YamlIterator {
public:
    YamlItem operator*() const;
    YamlIterator& operator++() {
        position_ += step_;
        return *this;
    }
    bool operator==(const YamlIterator& other) const { return position_ == other.position_; }

private:
    friend class YamlNode;
    YamlIterator(const YamlStorage* store, std::uint32_t position, std::uint32_t step)
        : store_(store), position_(position), step_(step) {}
    const YamlStorage* store_ = nullptr;
    std::uint32_t position_ = 0;
    std::uint32_t step_ = 1;
};

} // namespace engine
