/*
 * Reads YAML into flat arrays: one record per value, a list of child indexes for lists and maps,
 * and one buffer for all scalar text. load reads a file and passes it to parse, which runs a
 * Builder over libyaml's events. The first problem goes to the LoadContext and ends the work, and
 * the caller gets an empty document. An alias is not copied but stored as the index of the
 * anchored record, while the limits count it at its expanded size.
 */
#include "engine/data/YamlDocument.h"

#include <yaml.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// Positions are clamped to the int range, so a huge one cannot turn negative.
YamlMark markOf(const yaml_mark_t& m) {
    return {static_cast<int>(std::min<std::size_t>(m.line, INT32_MAX)),
            static_cast<int>(std::min<std::size_t>(m.column, INT32_MAX))};
}

// Line and column of a byte offset (the reader reports bad bytes by offset only).
YamlMark markAtOffset(std::string_view text, std::size_t offset) {
    // Lines and columns count from zero, as in libyaml's own marks.
    YamlMark m{0, 0};
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++m.line;
            m.column = 0;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes look like 10xxxxxx. For é, bytes C3 A9, C3 & C0 is C0 and
            // counts, while A9 & C0 is 80 and does not, so the column moves by one.
            ++m.column; // columns count characters, not bytes
        }
    }
    return m;
}

// Used for plain scalars only, so a key with nothing after it is null while a quoted "null" stays
// text.
bool isNullText(std::string_view s) { return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL"; }

// Builds a YamlStorage from libyaml's events: one record per value, the children of a list or
// map gathered on a stack and moved into place when it closes.
class Builder {
public:
    // The text, context and limits are held by view or reference and must outlive run().
    Builder(std::string_view text, LoadContext& ctx, const YamlLimits& limits)
        : text_(text), ctx_(ctx), limits_(limits), store_(std::make_shared<YamlStorage>()) {
        // Rough guesses that save reallocations: 1200 bytes of text reserve 101 records and 401
        // characters. The arrays still grow if that is too little.
        store_->records.reserve(text.size() / 12 + 1);
        store_->children.reserve(text.size() / 12 + 1);
        store_->chars.reserve(text.size() / 3 + 1);
    }

    // Pulls events one at a time until the stream ends or something fails. An event's memory is
    // freed right after take(), so whatever must last, such as scalar text or an anchor name, is
    // copied there.
    std::shared_ptr<YamlStorage> run() {
        yaml_parser_t parser;
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text_.data()), text_.size());
        // A fixed encoding stops libyaml from detecting one by a byte order mark, so UTF-16 input
        // is reported as bad UTF-8.
        yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
        bool ok = true;
        bool done = false;
        while (ok && !done) {
            yaml_event_t event;
            if (!yaml_parser_parse(&parser, &event)) {
                syntaxError(parser);
                ok = false;
                break;
            }
            // Read before yaml_event_delete, which clears the event.
            done = event.type == YAML_STREAM_END_EVENT;
            ok = take(event);
            yaml_event_delete(&event);
        }
        yaml_parser_delete(&parser);
        if (!ok) return nullptr;
        if (documents_ == 0) add(YamlStorage::Null, yaml_mark_t{}, 0, 0); // an empty file is null
        weights_ = {};
        return store_;
    }

private:
    // A list or map whose end has not been reached. Its children are the entries of pending_ from
    // firstPending on.
    struct Open {
        std::uint32_t record;
        std::size_t firstPending;
        std::string anchor;
    };

    void syntaxError(const yaml_parser_t& p) {
        if (p.error == YAML_READER_ERROR) {
            std::string what = p.problem ? p.problem : "unreadable text";
            const bool encoding = what.find("UTF-8") != std::string::npos || what.find("Unicode") != std::string::npos;
            ctx_.error(markAtOffset(text_, p.problem_offset),
                       encoding ? "the text is not valid UTF-8 (" + what + ")" : "the text has " + what);
            return;
        }
        if (p.error == YAML_MEMORY_ERROR) return ctx_.error(YamlMark{}, "out of memory reading YAML");
        std::string message = "YAML syntax: ";
        message += p.problem ? p.problem : "unreadable";
        if (p.context) message += std::string(" ") + p.context;
        ctx_.error(markOf(p.problem_mark), message);
    }

    // Returns false so that callers can report and stop in one statement.
    bool fail(const yaml_mark_t& at, std::string message) {
        ctx_.error(markOf(at), std::move(message));
        return false;
    }

    // Charges values against the limits before they are stored. An alias costs the full weight of
    // its target: a list of 9 scalars weighs 10, so ten aliases to it add 100 although only ten
    // indexes are stored.
    bool count(std::uint32_t weight, const yaml_mark_t& at, bool alias) {
        values_ += weight;
        if (alias) {
            aliasValues_ += weight;
            // The allowance grows with the records written so far: with a limit of 1000 and 5000
            // records, aliases may repeat 5000 values.
            const std::size_t budget = std::max(limits_.maxAliasValues, store_->records.size());
            if (aliasValues_ > budget)
                return fail(at, "aliases repeat more than the limit of " + std::to_string(budget) +
                                    " values (" + std::to_string(limits_.maxAliasValues) +
                                    ", or as many as the file writes out)");
        }
        if (values_ <= limits_.maxValues) return true;
        return fail(at, alias ? "aliases expand the file past the limit of " + std::to_string(limits_.maxValues) + " values"
                              : "the file holds more than the limit of " + std::to_string(limits_.maxValues) + " values");
    }

    std::uint32_t add(YamlStorage::Kind kind, const yaml_mark_t& at, std::uint32_t first, std::uint32_t count) {
        // The column shares a 32-bit word with the kind: column in the low 24 bits, kind above.
        // Without the clamp a very long line would spill into the kind.
        const auto column = static_cast<std::uint32_t>(std::min<std::size_t>(at.column, 0xFFFFFF));
        store_->records.push_back({static_cast<std::uint32_t>(std::min<std::size_t>(at.line, UINT32_MAX)),
                                   column | (static_cast<std::uint32_t>(kind) << 24), first, count});
        // Keeps weights_ parallel to the records. A list or map gets its real weight in close().
        weights_.push_back(1);
        return static_cast<std::uint32_t>(store_->records.size() - 1);
    }

    // A finished value belongs to the innermost open list or map; with none open it is the root,
    // and the document counts as read.
    void place(std::uint32_t record) {
        if (open_.empty()) {
            ++documents_;
        } else {
            pending_.push_back(record);
        }
    }

    // An anchor name used again replaces the earlier one, so an alias means the latest value
    // before it.
    void remember(const yaml_char_t* anchor, std::uint32_t record) {
        if (anchor) anchors_[reinterpret_cast<const char*>(anchor)] = record;
    }

    bool take(const yaml_event_t& e) {
        switch (e.type) {
        case YAML_DOCUMENT_START_EVENT:
            if (documents_ > 0) return fail(e.start_mark, "a file holds one YAML document (found a second '---')");
            return true;
        case YAML_SCALAR_EVENT: return scalar(e);
        case YAML_ALIAS_EVENT: {
            const auto it = anchors_.find(reinterpret_cast<const char*>(e.data.alias.anchor));
            if (it == anchors_.end())
                return fail(e.start_mark, "alias '*" + std::string(reinterpret_cast<const char*>(e.data.alias.anchor)) +
                                              "' names no anchor written before it");
            if (!count(weights_[it->second], e.start_mark, true)) return false;
            place(it->second);
            return true;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
            // With a limit of 2, the first two levels open at sizes 0 and 1, and a third is
            // refused.
            if (open_.size() >= limits_.maxDepth)
                return fail(e.start_mark, "lists and maps are nested deeper than the limit of " +
                                              std::to_string(limits_.maxDepth));
            if (!count(1, e.start_mark, false)) return false;
            const bool map = e.type == YAML_MAPPING_START_EVENT;
            const yaml_char_t* anchor = map ? e.data.mapping_start.anchor : e.data.sequence_start.anchor;
            // The record is added on opening, before any child, so the root is always record 0.
            // Its child range is filled in by close().
            const std::uint32_t record = add(map ? YamlStorage::Map : YamlStorage::Sequence, e.start_mark, 0, 0);
            open_.push_back({record, pending_.size(), anchor ? reinterpret_cast<const char*>(anchor) : ""});
            return true;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: return close();
        default: return true;
        }
    }

    bool scalar(const yaml_event_t& e) {
        if (!count(1, e.start_mark, false)) return false;
        const auto* value = reinterpret_cast<const char*>(e.data.scalar.value);
        const std::string_view text(value, e.data.scalar.length);
        // A "\0" escape in double quotes can produce one.
        if (text.find('\0') != std::string_view::npos) return fail(e.start_mark, "text may not hold a NUL character");
        // Quotes or an explicit tag keep a scalar as text, whatever it spells.
        const bool plain = e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && !e.data.scalar.tag;
        std::uint32_t record;
        if (plain && isNullText(text)) {
            record = add(YamlStorage::Null, e.start_mark, 0, 0);
        } else {
            // The offset is taken before the text is appended. Records hold offsets rather than
            // pointers because chars may move as it grows.
            record = add(YamlStorage::Scalar, e.start_mark, static_cast<std::uint32_t>(store_->chars.size()),
                         static_cast<std::uint32_t>(text.size()));
            store_->chars.append(text);
        }
        remember(e.data.scalar.anchor, record);
        place(record);
        return true;
    }

    // Moves the finished children from pending_ into one unbroken run in children; inner lists
    // have closed and written theirs already. For [1, [2, 3]] the records are outer 0, "1" 1,
    // inner 2, "2" 3, "3" 4. The inner list writes 3, 4 at position 0, then the outer one writes
    // 1, 2 at position 2.
    bool close() {
        Open o = std::move(open_.back());
        open_.pop_back();
        auto& records = store_->records;
        // For a map this counts keys and values separately, two for each pair.
        const auto n = static_cast<std::uint32_t>(pending_.size() - o.firstPending);
        const auto first = static_cast<std::uint32_t>(store_->children.size());
        // Summed in 64 bits and clamped when stored, so large weights cannot wrap round to small
        // ones and slip under the limits.
        std::uint64_t weight = 1;
        for (std::size_t i = o.firstPending; i < pending_.size(); ++i) weight += weights_[pending_[i]];
        // Must run while the keys are still in pending_, before the resize below.
        if (records[o.record].kind() == YamlStorage::Map && !checkKeys(o.firstPending)) return false;
        store_->children.insert(store_->children.end(), pending_.begin() + static_cast<std::ptrdiff_t>(o.firstPending),
                                pending_.end());
        pending_.resize(o.firstPending);
        records[o.record].first = first;
        records[o.record].count = n;
        weights_[o.record] = static_cast<std::uint32_t>(std::min<std::uint64_t>(weight, UINT32_MAX));
        // The anchor becomes known only now, so an alias inside its own list or map cannot refer
        // to it, and the records never form a cycle.
        if (!o.anchor.empty()) anchors_[o.anchor] = o.record;
        place(o.record);
        return true;
    }

    // Keys of the map whose keys and values start at pending_[from]: text, each written once.
    bool checkKeys(std::size_t from) {
        const auto& records = store_->records;
        // These views, also kept in seen_, point into chars; they hold because nothing is appended
        // during the check.
        auto keyText = [&](std::uint32_t r) {
            return std::string_view(store_->chars.data() + records[r].first, records[r].count);
        };
        auto markAt = [&](std::uint32_t r) {
            return YamlMark{static_cast<int>(records[r].line), static_cast<int>(records[r].columnAndKind & 0xFFFFFF)};
        };
        const std::size_t pairs = (pending_.size() - from) / 2;
        seen_.clear();
        for (std::size_t i = 0; i < pairs; ++i) {
            const std::uint32_t key = pending_[from + 2 * i];
            const auto kind = records[key].kind();
            if (kind == YamlStorage::Sequence || kind == YamlStorage::Map) {
                ctx_.error(markAt(key), "a map key must be text, not a list or a map");
                return false;
            }
            // A null key compares as empty text, so ~ and "" in one map are duplicates.
            const std::string_view name = kind == YamlStorage::Scalar ? keyText(key) : std::string_view();
            bool duplicate = false;
            // Small maps are compared pair by pair, at most 120 comparisons for 16 keys, which
            // avoids hashing; larger ones use the set.
            if (pairs <= 16) {
                for (std::size_t j = 0; j < i && !duplicate; ++j) {
                    const std::uint32_t other = pending_[from + 2 * j];
                    duplicate = (records[other].kind() == YamlStorage::Scalar ? keyText(other) : std::string_view()) == name;
                }
            } else {
                duplicate = !seen_.insert(name).second;
            }
            if (duplicate) {
                ctx_.error(markAt(key), "duplicate key '" + std::string(name) + "'");
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    LoadContext& ctx_;
    const YamlLimits& limits_;
    std::shared_ptr<YamlStorage> store_;
    std::vector<std::uint32_t> weights_; // values under each record, aliases counted in full
    // Finished values waiting for their list or map to close, those of the innermost one last.
    std::vector<std::uint32_t> pending_;
    std::vector<Open> open_;
    std::unordered_map<std::string, std::uint32_t> anchors_;
    std::unordered_set<std::string_view> seen_;
    std::size_t values_ = 0;
    std::size_t aliasValues_ = 0;
    int documents_ = 0;
};

} // namespace

// The size is checked before the builder reserves memory in proportion to it. Scalar text is
// copied, so `text` need not outlive the call.
YamlDocument YamlDocument::parse(std::string_view text, LoadContext& ctx, const YamlLimits& limits) {
    if (text.size() > limits.maxBytes) {
        ctx.error(YamlMark{}, "the file is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                                  std::to_string(limits.maxBytes));
        return {};
    }
    auto store = Builder(text, ctx, limits).run();
    if (!store) return {};
    return YamlDocument(std::move(store));
}

YamlDocument YamlDocument::load(const std::filesystem::path& file, LoadContext& ctx, const YamlLimits& limits) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Binary mode keeps the bytes read in step with the size reported by the file system.
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        ctx.error(YamlMark{}, "cannot open file '" + file.string() + "'");
        return {};
    }
    // Tested before the buffer is allocated, so an oversized file is never read into memory.
    if (size > limits.maxBytes) {
        ctx.error(YamlMark{}, "the file is " + std::to_string(size) + " bytes, more than the limit of " +
                                  std::to_string(limits.maxBytes));
        return {};
    }
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Drops the unread tail if the file became shorter after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parse(text, ctx, limits);
}

YamlDocument YamlDocument::text(std::string_view text) {
    auto store = std::make_shared<YamlStorage>();
    store->chars.assign(text);
    store->records.push_back({0, static_cast<std::uint32_t>(YamlStorage::Scalar) << 24, 0,
                              static_cast<std::uint32_t>(text.size())});
    return YamlDocument(std::move(store));
}

// Counts capacity, not size, so space reserved but unused is included.
std::size_t YamlDocument::memoryUsed() const {
    if (!store_) return 0;
    return sizeof(YamlStorage) + store_->records.capacity() * sizeof(YamlStorage::Record) +
           store_->children.capacity() * sizeof(std::uint32_t) + store_->chars.capacity();
}

} // namespace engine
