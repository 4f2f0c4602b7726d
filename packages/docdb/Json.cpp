#include "packages/docdb/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace packages::docdb::json {

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string encode(const Map& map) {
    std::string out = "{";
    for (const auto& [name, value] : map) {
        if (out.size() > 1) out += ',';
        out += quote(name) + ':' + encode(value);
    }
    return out + '}';
}

std::string encode(const Value& value) {
    struct Visitor {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(double d) const {
            if (!std::isfinite(d)) throw std::invalid_argument("a document cannot hold a non-finite number");
            char buf[32];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
            std::string s(buf, end);
            if (s.find_first_of(".eE") == std::string::npos) s += ".0"; // stays a number with a fraction
            return s;
        }
        std::string operator()(const std::string& s) const { return quote(s); }
        std::string operator()(const Map& m) const { return encode(m); }
        std::string operator()(const Increment&) const {
            throw std::invalid_argument("an increment is applied by the store and cannot be stored as it is");
        }
    };
    return std::visit(Visitor{}, value.data);
}

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Map document() {
        skipSpace();
        Map m = object();
        skipSpace();
        if (pos_ != text_.size()) fail("text after the document's end");
        return m;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("stored document unreadable at offset " + std::to_string(pos_) + ": " + what);
    }
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++pos_;
    }
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Map object() {
        if (++depth_ > 64) fail("maps nested too deeply");
        expect('{');
        Map m;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            --depth_;
            return m;
        }
        for (;;) {
            skipSpace();
            std::string name = string();
            skipSpace();
            expect(':');
            skipSpace();
            m[std::move(name)] = value();
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect('}');
            --depth_;
            return m;
        }
    }

    Value value() {
        const char c = peek();
        if (c == '{') return Value(object());
        if (c == '"') return Value(string());
        if (literal("null")) return Value(nullptr);
        if (literal("true")) return Value(true);
        if (literal("false")) return Value(false);
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        fail("expected a value");
    }

    Value number() {
        const std::size_t start = pos_;
        bool fraction = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '.' || c == 'e' || c == 'E') fraction = true;
            else if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) break;
            ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (!fraction) {
            std::int64_t n = 0;
            if (auto [p, ec] = std::from_chars(first, last, n); ec == std::errc() && p == last) return Value(n);
        }
        double d = 0;
        if (auto [p, ec] = std::from_chars(first, last, d); ec == std::errc() && p == last) return Value(d);
        pos_ = start;
        fail("bad number");
    }

    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    unsigned hex4() {
        if (pos_ + 4 > text_.size()) fail("short \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else fail("bad \\u escape");
        }
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) fail("unterminated text");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("unterminated escape");
            const char e = text_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                    pos_ += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("bad surrogate pair");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default: fail("bad escape");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

Map decodeObject(std::string_view text) { return Reader(text).document(); }

} // namespace packages::docdb::json
