// A JSON document as the product's description needs it: every value knows the line it starts
// on, and an object keeps its members in the order written (duplicates included), so that a
// check can name the line the team wrote.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vl::check {

struct JsonValue {
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    int line = 0;
    bool boolean = false;
    std::string text;  // a string's value, or a number as written
    std::vector<JsonValue> elements;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member of an object under that key (the first, when it is given twice), or null.
    const JsonValue* find(const std::string& key) const;
};

// Parses text; on an error returns false with the line and what is wrong.
bool ParseJson(const std::string& text, JsonValue& root, int& errorLine, std::string& error);

// What a value is, for messages: "a string", "an object", ...
const char* KindName(JsonValue::Kind kind);

}  // namespace vl::check
