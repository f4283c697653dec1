#include "tools/product_check/json_value.h"

#include <cstdlib>

namespace vl::check {
namespace {

struct ParseFailure {
    int line;
    std::string what;
};

class JsonParser {
  public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    void document(JsonValue& root) {
        value(root, 0);
        skipSpace();
        if (at_ < text_.size()) fail("text after the end of the document");
    }

  private:
    // Deeper than any description goes, and shallow enough for the stack.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void fail(const std::string& what) const { throw ParseFailure{line_, what}; }

    void skipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') ++line_;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
            ++at_;
        }
    }

    char peek() {
        skipSpace();
        if (at_ >= text_.size()) fail("the document ends too early");
        return text_[at_];
    }

    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }

    bool word(const char* literal) {
        const std::string w(literal);
        if (text_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }

    void value(JsonValue& out, int depth) {
        if (depth > kMaxDepth) fail("nested too deeply");
        const char c = peek();
        out.line = line_;
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::kString;
            out.text = string();
            return;
        }
        if (word("true") || word("false")) {
            out.kind = JsonValue::Kind::kBool;
            out.boolean = text_[at_ - 1] == 'e' && text_[at_ - 4] == 't';
            return;
        }
        if (word("null")) return;
        number(out);
    }

    void object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::kObject;
        ++at_;
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            if (peek() != '"') fail("expected a key in double quotes");
            std::string key = string();
            expect(':');
            out.members.emplace_back(std::move(key), JsonValue{});
            value(out.members.back().second, depth + 1);
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect('}');
            return;
        }
    }

    void array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::kArray;
        ++at_;
        if (peek() == ']') {
            ++at_;
            return;
        }
        for (;;) {
            out.elements.emplace_back();
            value(out.elements.back(), depth + 1);
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect(']');
            return;
        }
    }

    void number(JsonValue& out) {
        const std::size_t begin = at_;
        while (at_ < text_.size() &&
               std::string("+-0123456789.eE").find(text_[at_]) != std::string::npos)
            ++at_;
        out.text = text_.substr(begin, at_ - begin);
        char* end = nullptr;
        std::strtod(out.text.c_str(), &end);
        if (out.text.empty() || *end != '\0') fail("expected a value");
        out.kind = JsonValue::Kind::kNumber;
    }

    // A string's value, its escapes undone (\u as UTF-8).
    std::string string() {
        ++at_;
        std::string out;
        for (;;) {
            if (at_ >= text_.size()) fail("a string is not closed");
            const char c = text_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) fail("a string is not closed");
            const char e = text_[at_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    unicode(out);
                    break;
                default:
                    fail(std::string("an unknown escape '\\") + e + "'");
            }
        }
    }

    void unicode(std::string& out) {
        if (at_ + 4 > text_.size()) fail("a \\u escape needs four hex digits");
        const std::string digits = text_.substr(at_, 4);
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
        if (*end != '\0') fail("a \\u escape needs four hex digits");
        at_ += 4;
        // Surrogates stay as they are: a description's texts are ASCII, and a check says so.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

}  // namespace

const JsonValue* JsonValue::find(const std::string& key) const {
    for (const auto& [name, member] : members)
        if (name == key) return &member;
    return nullptr;
}

bool ParseJson(const std::string& text, JsonValue& root, int& errorLine, std::string& error) {
    try {
        JsonParser(text).document(root);
        return true;
    } catch (const ParseFailure& failure) {
        errorLine = failure.line;
        error = failure.what;
        return false;
    }
}

const char* KindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::kNull:
            return "null";
        case JsonValue::Kind::kBool:
            return "true or false";
        case JsonValue::Kind::kNumber:
            return "a number";
        case JsonValue::Kind::kString:
            return "a string";
        case JsonValue::Kind::kArray:
            return "a list";
        case JsonValue::Kind::kObject:
            return "an object";
    }
    return "a value";
}

}  // namespace vl::check
