#pragma once

#include "engine/data/LoadContext.h"
#include "engine/data/YamlNode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What one authored file may hold. Each limit, when passed, is an error at the place it was
// passed; the memory a document holds stays within a small multiple of its file.
struct YamlLimits {
    std::size_t maxBytes = 16u << 20;  // the file itself
    std::size_t maxValues = 1'000'000; // values, counting each alias as a copy of what it names
    std::size_t maxDepth = 100;        // lists and maps inside each other
    // Values that aliases repeat: this many, or as many as the file writes out if that is more
    // (so what a loader builds stays within a small multiple of what the file holds).
    std::size_t maxAliasValues = 10'000;
};

// The values of a parsed document, compact: one record per value (its kind, mark and either its
// text in `chars` or its children in `children`). Lists hold their elements, maps their keys and
// values in turn. An alias is the value it names, shared, not copied.
struct YamlStorage : std::enable_shared_from_this<YamlStorage> {
    enum Kind : std::uint8_t { Null, Scalar, Sequence, Map };
    struct Record {
        std::uint32_t line;
        std::uint32_t columnAndKind; // column in the low 24 bits, Kind in the high 8
        std::uint32_t first;         // offset in chars, or index in children
        std::uint32_t count;         // length of the text, or number of children
        Kind kind() const { return static_cast<Kind>(columnAndKind >> 24); }
    };
    std::vector<Record> records;
    std::vector<std::uint32_t> children;
    std::string chars;
};

// One authored YAML file, parsed whole and checked: syntax, valid UTF-8, no key written twice in
// a map, and the limits above. Every problem is reported as file:line:col to the LoadContext
// given, and then root() is undefined. Documents are not kept after loading: what a loader needs
// later it copies out, or it keeps the document (shared, a few bytes per value).
class YamlDocument {
public:
    YamlDocument() = default;

    static YamlDocument parse(std::string_view text, LoadContext& ctx, const YamlLimits& limits = {});
    // Reads a file (refusing one larger than the limit before reading it).
    static YamlDocument load(const std::filesystem::path& file, LoadContext& ctx, const YamlLimits& limits = {});

    // A document that is one text value, as written (no parsing).
    static YamlDocument text(std::string_view text);

    bool ok() const { return store_ != nullptr; }
    // The document's value (null for an empty file); undefined when it did not parse.
    YamlNode root() const { return store_ ? YamlNode(store_.get(), 0) : YamlNode(); }
    // Bytes held by the parsed values.
    std::size_t memoryUsed() const;

private:
    friend class YamlNode;
    explicit YamlDocument(std::shared_ptr<const YamlStorage> store) : store_(std::move(store)) {}
    std::shared_ptr<const YamlStorage> store_;
};

} // namespace engine
