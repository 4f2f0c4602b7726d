/*
 * Reads values straight out of a shared YamlStorage: a node is a store pointer and a record index,
 * and the accessors check the record's kind before they use its first and count. Lookups and
 * iteration hand out new nodes on the same store, so no text or children are copied, and an
 * undefined node (null store) gives false or empty results instead of failing. Nodes do not own
 * the store; document() turns one back into a shared owner.
 */
#include "engine/data/YamlNode.h"

#include "engine/data/YamlDocument.h"

namespace engine {

namespace {

const YamlStorage::Record& recordOf(const YamlStorage* store, std::uint32_t index) { return store->records[index]; }

} // namespace

bool YamlNode::isNull() const { return store_ && recordOf(store_, index_).kind() == YamlStorage::Null; }
bool YamlNode::isScalar() const { return store_ && recordOf(store_, index_).kind() == YamlStorage::Scalar; }
bool YamlNode::isSequence() const { return store_ && recordOf(store_, index_).kind() == YamlStorage::Sequence; }
bool YamlNode::isMap() const { return store_ && recordOf(store_, index_).kind() == YamlStorage::Map; }

std::string_view YamlNode::view() const {
    if (!isScalar()) return {};
    const auto& r = recordOf(store_, index_);
    return std::string_view(store_->chars.data() + r.first, r.count);
}

YamlMark YamlNode::mark() const {
    if (!store_) return {};
    const auto& r = recordOf(store_, index_);
    return {static_cast<int>(r.line), static_cast<int>(r.columnAndKind & 0xFFFFFF)};
}

std::size_t YamlNode::size() const {
    if (!store_) return 0;
    const auto& r = recordOf(store_, index_);
    if (r.kind() == YamlStorage::Sequence) return r.count;
    // Keys and values are counted separately in the record, so a map of 3 pairs has count 6.
    if (r.kind() == YamlStorage::Map) return r.count / 2;
    return 0;
}

YamlNode YamlNode::operator[](std::string_view key) const {
    if (!isMap()) return {};
    const auto& r = recordOf(store_, index_);
    const std::uint32_t* kids = store_->children.data() + r.first;
    // Steps over pairs, comparing keys only. view() is also empty for a key that is a list, a map
    // or null, so the kind check keeps an empty lookup from matching one of those.
    for (std::uint32_t i = 0; i + 1 < r.count; i += 2)
        if (YamlNode(store_, kids[i]).view() == key && recordOf(store_, kids[i]).kind() == YamlStorage::Scalar)
            return YamlNode(store_, kids[i + 1]);
    return {};
}

YamlNode YamlNode::operator[](std::size_t index) const {
    if (!isSequence()) return {};
    const auto& r = recordOf(store_, index_);
    if (index >= r.count) return {};
    return YamlNode(store_, store_->children[r.first + index]);
}

YamlIterator YamlNode::begin() const {
    // begin() and end() give equal positions here, so a loop over a scalar, null or undefined node
    // runs zero times and never touches the store.
    if (!isSequence() && !isMap()) return YamlIterator(store_, 0, 1);
    const auto& r = recordOf(store_, index_);
    return YamlIterator(store_, r.first, r.kind() == YamlStorage::Map ? 2 : 1);
}

YamlIterator YamlNode::end() const {
    if (!isSequence() && !isMap()) return YamlIterator(store_, 0, 1);
    const auto& r = recordOf(store_, index_);
    return YamlIterator(store_, r.first + r.count, r.kind() == YamlStorage::Map ? 2 : 1);
}

YamlDocument YamlNode::document() const {
    if (!store_) return {};
    // Shares ownership with the existing shared_ptr; storage not held by one would make
    // shared_from_this throw.
    return YamlDocument(store_->shared_from_this());
}

YamlItem YamlIterator::operator*() const {
    YamlItem item;
    const std::uint32_t* kids = store_->children.data();
    if (step_ == 1) {
        static_cast<YamlNode&>(item) = YamlNode(store_, kids[position_]);
    } else {
        item.first = YamlNode(store_, kids[position_]);
        item.second = YamlNode(store_, kids[position_ + 1]);
    }
    return item;
}

} // namespace engine
