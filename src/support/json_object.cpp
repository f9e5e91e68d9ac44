#include "support/json_object.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/com.h"
#include "support/encoding.h"

namespace {

using Wide = std::wstring;  // UTF-16: wchar_t is 16 bits on Windows

// U+2400 stands for a backslash that a plain-text write stored (backslash convention).
constexpr wchar_t kBackslashCode = 0x2400;

// Undefined: an array element or object member without a value (a hole). It reads as missing,
// an array writes it as null and an object leaves it out of JSON text.
enum class JsonKind : std::uint8_t { Null, Boolean, Number, String, Array, Object, Undefined };

struct JsonMember;

struct JsonValue {
    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    double number = 0;
    Wide text;
    std::vector<JsonValue> items;     // array elements
    std::vector<JsonMember> members;  // object members, in the order they were added
};

struct JsonMember {
    Wide name;
    JsonValue value;
};

}  // namespace

struct JsonEngine {
    JsonValue document;  // an empty object in a new engine
};

namespace {

// ---------------------------------------------------------------------------------------------
// Texts across the interface

Wide to_wide(const Text& text) {
    const ByteArray units = ansi_to_utf16(text, true);
    Wide out(units.size() / 2, L'\0');
    if (!out.empty()) std::memcpy(&out[0], units.data(), out.size() * 2);
    return out;
}

Text to_ansi(const Wide& text) {
    ByteArray units(text.size() * 2);
    if (!units.empty()) std::memcpy(units.data(), text.data(), units.size());
    return utf16_to_ansi(units);
}

// Every U+2400 read out of the document becomes a backslash.
Text to_ansi_with_backslashes(Wide text) {
    for (wchar_t& c : text)
        if (c == kBackslashCode) c = L'\\';
    return to_ansi(text);
}

// ---------------------------------------------------------------------------------------------
// Reader: RFC 8259, and a comma accepted directly before a closing "]".

class JsonReader {
public:
    explicit JsonReader(const Wide& source) : s_(source) {}

    // The whole text as one value with nothing but white space around it.
    bool read(JsonValue& out) {
        pos_ = 0;
        skip_space();
        if (pos_ >= s_.size()) return fail(pos_, "JSON 文本为空");
        value_start_ = pos_;
        if (!read_value(out, 0)) return false;
        skip_space();
        if (pos_ < s_.size()) return fail(pos_, "值之后有多余的文本");
        return true;
    }

    // Where the value of the last read began (a string's opening quote).
    std::size_t value_start() const { return value_start_; }

    // Reads the string whose opening quote is at `start` again, noting for each of its UTF-16
    // units the position in the source it came from; one more entry, the closing quote's.
    std::vector<std::size_t> string_sources(std::size_t start) {
        std::vector<std::size_t> sources;
        Wide ignored;
        pos_ = start;
        read_string(ignored, &sources);
        sources.push_back(pos_ > start ? pos_ - 1 : start);
        return sources;
    }

    std::size_t error_position() const { return error_pos_; }
    const char* error_description() const { return error_; }

private:
    bool fail(std::size_t pos, const char* why) {
        error_pos_ = pos;
        error_ = why;
        return false;
    }

    bool at(wchar_t c) const { return pos_ < s_.size() && s_[pos_] == c; }
    static bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    bool at_digit() const { return pos_ < s_.size() && is_digit(s_[pos_]); }
    bool take(wchar_t c) {
        if (!at(c)) return false;
        ++pos_;
        return true;
    }

    void skip_space() {
        while (pos_ < s_.size() &&
               (s_[pos_] == L' ' || s_[pos_] == L'\t' || s_[pos_] == L'\n' || s_[pos_] == L'\r'))
            ++pos_;
    }

    bool read_value(JsonValue& out, int depth) {
        if (pos_ >= s_.size()) return fail(pos_, "缺少值");
        const wchar_t c = s_[pos_];
        if (c == L'{') return read_object(out, depth);
        if (c == L'[') return read_array(out, depth);
        if (c == L'"') {
            out.kind = JsonKind::String;
            return read_string(out.text, nullptr);
        }
        if (c == L'-' || is_digit(c)) return read_number(out);
        if (c == L't') return read_word(L"true", out, JsonKind::Boolean, true);
        if (c == L'f') return read_word(L"false", out, JsonKind::Boolean, false);
        if (c == L'n') return read_word(L"null", out, JsonKind::Null, false);
        return fail(pos_, "缺少值");
    }

    bool read_word(const wchar_t* word, JsonValue& out, JsonKind kind, bool boolean) {
        for (const wchar_t* w = word; *w; ++w, ++pos_)
            if (!at(*w)) return fail(pos_, "无效字符");
        out.kind = kind;
        out.boolean = boolean;
        return true;
    }

    bool read_number(JsonValue& out) {
        const std::size_t start = pos_;
        if (at(L'-')) ++pos_;
        if (!at_digit()) return fail(pos_, "无效的数字");
        if (at(L'0')) {
            ++pos_;
            if (at_digit()) return fail(pos_, "数字不能以 0 开头");
        } else {
            while (at_digit()) ++pos_;
        }
        if (at(L'.')) {
            ++pos_;
            if (!at_digit()) return fail(pos_, "无效的数字");
            while (at_digit()) ++pos_;
        }
        if (at(L'e') || at(L'E')) {
            ++pos_;
            if (at(L'+') || at(L'-')) ++pos_;
            if (!at_digit()) return fail(pos_, "无效的数字");
            while (at_digit()) ++pos_;
        }
        const std::string digits(s_.begin() + start, s_.begin() + pos_);
        double value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Beyond the range of a double: strtod gives infinity or zero, as ECMAScript does.
        if (result.ec == std::errc::result_out_of_range) value = std::strtod(digits.c_str(), nullptr);
        out.kind = JsonKind::Number;
        out.number = value;
        return true;
    }

    static int hex_value(wchar_t c) {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        return -1;
    }

    // The unit of a "\uXXXX" escape starting at `pos`, or -1.
    long unicode_escape_at(std::size_t pos) const {
        if (pos + 6 > s_.size() || s_[pos] != L'\\' || s_[pos + 1] != L'u') return -1;
        long unit = 0;
        for (std::size_t k = pos + 2; k < pos + 6; ++k) {
            const int digit = hex_value(s_[k]);
            if (digit < 0) return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    // The opening quote is at pos_. `sources`, when given, receives the source position of each
    // unit read.
    bool read_string(Wide& out, std::vector<std::size_t>* sources) {
        ++pos_;
        for (;;) {
            if (pos_ >= s_.size()) return fail(pos_, "字符串没有结束的引号");
            const wchar_t c = s_[pos_];
            if (take(L'"')) return true;
            if (c < 0x20) return fail(pos_, "字符串中有控制字符");
            const std::size_t from = pos_;
            if (c != L'\\') {
                out += c;
                ++pos_;
            } else if (pos_ + 1 >= s_.size()) {
                return fail(pos_ + 1, "字符串没有结束的引号");
            } else if (s_[pos_ + 1] == L'u') {
                const long unit = unicode_escape_at(pos_);
                if (unit < 0) return fail(from, "无效的转义序列");
                // Any unit is taken, a lone surrogate too, as the grammar and ECMAScript's
                // reader allow; a pair of escapes makes one character outside the BMP.
                pos_ += 6;
                out += static_cast<wchar_t>(unit);
            } else {
                static const wchar_t kEscaped[] = L"\"\\/bfnrt";
                static const wchar_t kMeant[] = L"\"\\/\b\f\n\r\t";
                const wchar_t* found = std::wcschr(kEscaped, s_[pos_ + 1]);
                if (!found || !*found) return fail(from, "无效的转义序列");
                out += kMeant[found - kEscaped];
                pos_ += 2;
            }
            if (sources) sources->push_back(from);
        }
    }

    // Steps over an opening bracket; false when it would nest too deep.
    bool enter(JsonValue& out, JsonKind kind, int depth) {
        if (depth >= kJsonMaxDepth) return fail(pos_, "嵌套层数过多");
        out.kind = kind;
        ++pos_;
        skip_space();
        return true;
    }

    bool read_array(JsonValue& out, int depth) {
        if (!enter(out, JsonKind::Array, depth)) return false;
        if (take(L']')) return true;
        for (;;) {
            skip_space();
            JsonValue item;
            if (!read_value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
            skip_space();
            if (take(L']')) return true;
            if (!take(L',')) return fail(pos_, "缺少 ',' 或 ']'");
            skip_space();
            if (take(L']')) return true;  // the one relaxation: a comma before the closing bracket
        }
    }

    bool read_object(JsonValue& out, int depth) {
        if (!enter(out, JsonKind::Object, depth)) return false;
        if (take(L'}')) return true;
        // A repeated name keeps its first place and takes the later value. Large objects find
        // their names through an index.
        std::unordered_map<Wide, std::size_t> index;
        for (;;) {
            skip_space();
            if (!at(L'"')) return fail(pos_, "缺少带双引号的成员名");
            JsonMember member;
            if (!read_string(member.name, nullptr)) return false;
            skip_space();
            if (!take(L':')) return fail(pos_, "缺少 ':'");
            skip_space();
            if (!read_value(member.value, depth + 1)) return false;
            auto& members = out.members;
            std::size_t place = members.size();
            if (members.size() < 16) {
                for (std::size_t k = 0; k < members.size(); ++k)
                    if (members[k].name == member.name) place = k;
            } else {
                if (index.empty())
                    for (std::size_t k = 0; k < members.size(); ++k) index.emplace(members[k].name, k);
                place = index.emplace(member.name, members.size()).first->second;
            }
            if (place < members.size())
                members[place].value = std::move(member.value);
            else
                members.push_back(std::move(member));
            skip_space();
            if (take(L'}')) return true;
            if (!take(L',')) return fail(pos_, "缺少 ',' 或 '}'");
        }
    }

    const Wide& s_;
    std::size_t pos_ = 0;
    std::size_t value_start_ = 0;
    std::size_t error_pos_ = 0;
    const char* error_ = "";
};

// Fills `error` for a fault at `pos` of `source`: 1-based line and column (CR, LF and CR LF
// each end a line) and the text of that line.
void describe_fault(const Wide& source, std::size_t pos, const char* why, ScriptError& error) {
    std::size_t line = 1, line_start = 0;
    for (std::size_t k = 0; k < pos && k < source.size(); ++k) {
        const bool cr_of_crlf = source[k] == L'\r' && k + 1 < source.size() && source[k + 1] == L'\n';
        if (source[k] == L'\n' || (source[k] == L'\r' && !cr_of_crlf)) {
            ++line;
            line_start = k + 1;
        }
    }
    std::size_t line_end = line_start;
    while (line_end < source.size() && source[line_end] != L'\r' && source[line_end] != L'\n') ++line_end;
    error.number = kJsonReadError;
    error.source = "JsonObject";
    error.description = why;
    error.help_file.clear();
    error.help_context = 0;
    error.text = to_ansi(source.substr(line_start, line_end - line_start));
    error.line = static_cast<std::int32_t>(line);
    error.column = static_cast<std::int32_t>(pos - line_start + 1);
}

// ---------------------------------------------------------------------------------------------
// Writers

// ECMAScript's Number to String: the shortest digits that read back as the same number.
Wide number_text(double value) {
    if (std::isnan(value)) return L"NaN";
    if (std::isinf(value)) return value < 0 ? L"-Infinity" : L"Infinity";
    if (value == 0) return L"0";  // -0 too
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);  // [-]d[.ddd]e(+|-)xx
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t k = 0; k < e; ++k)
        if (scientific[k] >= '0' && scientific[k] <= '9') digits += scientific[k];
    const int k = static_cast<int>(digits.size());
    const int n = std::atoi(scientific.c_str() + e + 1) + 1;  // value = 0.digits * 10^n
    std::string out = value < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(-n, '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += (n - 1 < 0) ? "e-" : "e+";
        out += std::to_string(std::abs(n - 1));
    }
    return Wide(out.begin(), out.end());
}

// Characters the writer puts as \u escapes besides the control characters.
bool writes_as_unicode_escape(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || c >= 0xFFF0;
}

void write_quoted(const Wide& text, Wide& out) {
    static const wchar_t kHex[] = L"0123456789abcdef";
    out += L'"';
    for (const wchar_t c : text) {
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\b': out += L"\\b"; break;
        case L'\t': out += L"\\t"; break;
        case L'\n': out += L"\\n"; break;
        case L'\f': out += L"\\f"; break;
        case L'\r': out += L"\\r"; break;
        default:
            if (writes_as_unicode_escape(c)) {
                out += L"\\u";
                for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += L'"';
}

// JSON.stringify: compact; a number that is not finite as null. U+2400 is written as it is.
void write_json(const JsonValue& value, Wide& out) {
    switch (value.kind) {
    case JsonKind::Null:
    case JsonKind::Undefined: out += L"null"; break;
    case JsonKind::Boolean: out += value.boolean ? L"true" : L"false"; break;
    case JsonKind::Number: out += std::isfinite(value.number) ? number_text(value.number) : L"null"; break;
    case JsonKind::String: write_quoted(value.text, out); break;
    case JsonKind::Array:
        out += L'[';
        for (std::size_t k = 0; k < value.items.size(); ++k) {
            if (k) out += L',';
            write_json(value.items[k], out);
        }
        out += L']';
        break;
    case JsonKind::Object: {
        out += L'{';
        bool first = true;
        for (const JsonMember& member : value.members) {
            if (member.value.kind == JsonKind::Undefined) continue;
            if (!first) out += L',';
            first = false;
            write_quoted(member.name, out);
            out += L':';
            write_json(member.value, out);
        }
        out += L'}';
        break;
    }
    }
}

// ECMAScript's String(value); an array joins its elements' forms with commas, null and holes
// as nothing.
void write_plain(const JsonValue& value, Wide& out) {
    switch (value.kind) {
    case JsonKind::Null:
    case JsonKind::Undefined: break;
    case JsonKind::Boolean: out += value.boolean ? L"true" : L"false"; break;
    case JsonKind::Number: out += number_text(value.number); break;
    case JsonKind::String: out += value.text; break;
    case JsonKind::Array:
        for (std::size_t k = 0; k < value.items.size(); ++k) {
            if (k) out += L',';
            write_plain(value.items[k], out);
        }
        break;
    case JsonKind::Object: out += L"[object Object]"; break;
    }
}

// Nesting of arrays and objects: 0 for a scalar, 1 for [] or {}.
std::size_t nesting_of(const JsonValue& value) {
    std::size_t deepest = 0;
    for (const JsonValue& item : value.items) deepest = std::max(deepest, nesting_of(item));
    for (const JsonMember& member : value.members) deepest = std::max(deepest, nesting_of(member.value));
    const bool container = value.kind == JsonKind::Array || value.kind == JsonKind::Object;
    return container ? deepest + 1 : 0;
}

// Reads a whole JSON text. Unless `literal`, a text value is read once more as JSON and that
// second value taken as it is. On failure `fault` and `why` tell where and what.
bool read_document(const Wide& source, bool literal, JsonValue& value, std::size_t& fault, const char*& why) {
    JsonReader reader(source);
    value = JsonValue();
    if (!reader.read(value)) {
        fault = reader.error_position();
        why = reader.error_description();
        return false;
    }
    if (literal || value.kind != JsonKind::String) return true;
    const Wide inner = std::move(value.text);
    JsonReader inner_reader(inner);
    value = JsonValue();
    if (inner_reader.read(value)) return true;
    // Report the fault at the place of the outer text it came from.
    const std::vector<std::size_t> sources = reader.string_sources(reader.value_start());
    fault = sources[std::min(inner_reader.error_position(), sources.size() - 1)];
    why = inner_reader.error_description();
    return false;
}

// A JSON value handed to a write; false when it cannot be read.
bool read_json_value(const Text& text, bool literal, JsonValue& value) {
    std::size_t fault;
    const char* why;
    return read_document(to_wide(text), literal, value, fault, why);
}

JsonValue text_value(Wide text) {
    JsonValue value;
    value.kind = JsonKind::String;
    value.text = std::move(text);
    return value;
}

// ---------------------------------------------------------------------------------------------
// Full paths: the variable name, then ".name" and "[index]" steps.

struct PathStep {
    bool is_index = false;
    Wide name;  // a member name, or an index in decimal
    std::size_t index = 0;
};

// Splits a full path into its steps; false when it does not begin with `var_name` as a whole
// name or a step is malformed (such a path cannot be evaluated).
bool parse_full_path(const Wide& path, const Wide& var_name, std::vector<PathStep>& steps) {
    if (var_name.empty() || path.compare(0, var_name.size(), var_name) != 0) return false;
    std::size_t pos = var_name.size();
    while (pos < path.size()) {
        PathStep step;
        if (path[pos] == L'.') {
            const std::size_t end = path.find_first_of(L".[]", pos + 1);
            step.name = path.substr(pos + 1, end == Wide::npos ? Wide::npos : end - pos - 1);
            if (step.name.empty()) return false;
            pos = end == Wide::npos ? path.size() : end;
        } else if (path[pos] == L'[') {
            std::size_t k = pos + 1;
            if (k < path.size() && path[k] == L'-') ++k;
            const std::size_t digits = k;
            while (k < path.size() && path[k] >= L'0' && path[k] <= L'9') ++k;
            if (k == digits || k >= path.size() || path[k] != L']') return false;
            // An index names an element by its number; one with a sign or beyond any array
            // length names no element, only a member of that name.
            step.is_index = true;
            std::size_t first = digits;
            while (first + 1 < k && path[first] == L'0') ++first;
            step.name = (digits > pos + 1 ? L"-" : L"") + path.substr(first, k - first);
            step.index = digits > pos + 1 || k - first > 9 ? static_cast<std::size_t>(-1)
                                                           : std::wcstoul(step.name.c_str(), nullptr, 10);
            pos = k + 1;
        } else {
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

enum class Found { Value, Missing, Failed };

struct Lookup {
    Found found = Found::Failed;
    JsonValue* value = nullptr;
    // A value that is neither null nor missing.
    bool names_value() const { return found == Found::Value && value->kind != JsonKind::Null; }
};

JsonValue* find_member(JsonValue& object, const Wide& name) {
    for (JsonMember& member : object.members)
        if (member.name == name) return &member.value;
    return nullptr;
}

// One step from `value`, as a script reads a property: a member of an object (an index names
// the member of that name), an element of an array, nothing otherwise.
JsonValue* step_into(JsonValue& value, const PathStep& step) {
    if (value.kind == JsonKind::Object) return find_member(value, step.name);
    if (value.kind == JsonKind::Array && step.is_index && step.index < value.items.size())
        return &value.items[step.index];
    return nullptr;
}

bool is_null_or_missing(const JsonValue* value) {
    return !value || value->kind == JsonKind::Null || value->kind == JsonKind::Undefined;
}

// Where a full path leads: the container of its last step (none for the document itself).
struct Place {
    bool valid = false;  // the path could be read and its container evaluated
    JsonValue* document = nullptr;
    JsonValue* container = nullptr;
    PathStep last;
    std::size_t depth = 0;  // how many containers hold the place
};

// Follows a full path to its last step. Stepping into null or a missing value fails, as in a
// script; so does a path that does not begin with the document's name or is malformed.
Place locate(JsonEngine* engine, const Wide& var_name, const Wide& full_path) {
    Place place;
    std::vector<PathStep> steps;
    if (!engine || !parse_full_path(full_path, var_name, steps)) return place;
    place.document = &engine->document;
    place.depth = steps.size();
    if (steps.empty()) {
        place.valid = true;
        return place;
    }
    JsonValue* value = place.document;
    for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
        if (is_null_or_missing(value)) return place;
        value = step_into(*value, steps[k]);
    }
    if (is_null_or_missing(value)) return place;
    place.valid = true;
    place.container = value;
    place.last = std::move(steps.back());
    return place;
}

Lookup evaluate(const Place& place) {
    if (!place.valid) return {};
    JsonValue* value = place.container ? step_into(*place.container, place.last) : place.document;
    if (!value || value->kind == JsonKind::Undefined) return {Found::Missing, value};
    return {Found::Value, value};
}

Lookup evaluate(JsonEngine* engine, const Text& var_name, const Text& full_path) {
    return evaluate(locate(engine, to_wide(var_name), to_wide(full_path)));
}

// Arrays grow by at most this many places in one write, so that one large index cannot
// exhaust memory.
constexpr std::size_t kMaxArrayGrowth = 65536;

// The value at `place` for a write: a missing member is created, an array is lengthened with
// holes. Null when the container is neither an object nor an array, or the index is negative
// or too far beyond the end.
JsonValue* writable(Place& place) {
    if (!place.valid) return nullptr;
    if (!place.container) return place.document;
    JsonValue& container = *place.container;
    if (container.kind == JsonKind::Object) {
        if (JsonValue* member = find_member(container, place.last.name)) return member;
        container.members.push_back({place.last.name, JsonValue()});
        container.members.back().value.kind = JsonKind::Undefined;
        return &container.members.back().value;
    }
    if (container.kind != JsonKind::Array || !place.last.is_index) return nullptr;
    const std::size_t index = place.last.index;
    if (index >= container.items.size()) {
        if (index - container.items.size() >= kMaxArrayGrowth) return nullptr;
        JsonValue hole;
        hole.kind = JsonKind::Undefined;
        container.items.resize(index + 1, hole);
    }
    return &container.items[index];
}

// Whether `value` may be stored `depth` containers deep without the document nesting deeper
// than a reading accepts.
bool fits(std::size_t depth, const JsonValue& value) {
    return depth + nesting_of(value) <= static_cast<std::size_t>(kJsonMaxDepth);
}

bool store(Place place, JsonValue value) {
    if (!place.valid || !fits(place.depth, value)) return false;
    JsonValue* target = writable(place);
    if (!target) return false;
    *target = std::move(value);
    return true;
}

// Calls `visit(name, value)` for each member of `source` in order: an object's members, an
// array's elements by index (holes left out); other values have none.
template <class Visit>
bool for_each_member(const JsonValue& source, Visit visit) {
    if (source.kind == JsonKind::Object) {
        for (const JsonMember& member : source.members)
            if (!visit(member.name, member.value)) return false;
    } else if (source.kind == JsonKind::Array) {
        for (std::size_t k = 0; k < source.items.size(); ++k)
            if (source.items[k].kind != JsonKind::Undefined && !visit(std::to_wstring(k), source.items[k]))
                return false;
    }
    return true;
}

// Merges `source` into `target` in place. An array target is lengthened by the elements of an
// array source. An object target's members that are texts, booleans or missing take the
// source's value; objects and arrays are merged in turn. A member that is a number or null,
// and an array member meeting anything but an array, cannot be merged: the merging stops
// there and fails, the members merged before staying merged.
bool merge(JsonValue& target, const JsonValue& source) {
    if (target.kind == JsonKind::Array) {
        if (source.kind == JsonKind::Array)
            target.items.insert(target.items.end(), source.items.begin(), source.items.end());
        return true;
    }
    return for_each_member(source, [&target](const Wide& name, const JsonValue& value) {
        JsonValue* mine = find_member(target, name);
        if (!mine) {
            target.members.push_back({name, value});
            return true;
        }
        switch (mine->kind) {
        case JsonKind::String:
        case JsonKind::Boolean:
        case JsonKind::Undefined: *mine = value; return true;
        case JsonKind::Object: return merge(*mine, value);
        case JsonKind::Array: return value.kind == JsonKind::Array && merge(*mine, value);
        default: return false;
        }
    });
}

// Appends the texts, numbers and booleans among the members of `value`, in order; objects and
// arrays are gone through at their place when `recursive`.
void collect_values(const JsonValue& value, bool recursive, std::vector<Wide>& out) {
    for_each_member(value, [&](const Wide&, const JsonValue& member) {
        switch (member.kind) {
        case JsonKind::String: out.push_back(member.text); break;
        case JsonKind::Number: out.push_back(number_text(member.number)); break;
        case JsonKind::Boolean: out.push_back(member.boolean ? L"true" : L"false"); break;
        case JsonKind::Array:
        case JsonKind::Object:
            if (recursive) collect_values(member, recursive, out);
            break;
        default: break;
        }
        return true;
    });
}

Wide with_index(const Text& path, std::int32_t index) { return to_wide(path + "[" + to_text(index) + "]"); }

// Turns `path` into a full path (see json_resolve_path); true when it names a value that is
// neither null nor missing.
bool resolve_path(JsonEngine* engine, const Text& var_name, Text& path) {
    if (path.compare(0, var_name.size(), var_name) == 0 && evaluate(engine, var_name, path).names_value())
        return true;
    if (path.empty())
        path = var_name;
    else if (path[0] == '[')
        path = var_name + path;
    else
        path = var_name + "." + path;
    return evaluate(engine, var_name, path).names_value();
}

Lookup evaluate_path(JsonEngine* engine, const Text& var_name, const Text& path) {
    Text full_path = path;
    resolve_path(engine, var_name, full_path);
    return evaluate(engine, var_name, full_path);
}

// The value as JSON text with every U+2400 turned into a backslash; empty when missing.
Wide json_text_of(const Lookup& lookup) {
    Wide out;
    if (lookup.found == Found::Value) write_json(*lookup.value, out);
    std::replace(out.begin(), out.end(), kBackslashCode, L'\\');
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

JsonObject::JsonObject() = default;
JsonObject::~JsonObject() = default;
JsonObject::JsonObject(JsonObject&&) noexcept = default;
JsonObject& JsonObject::operator=(JsonObject&&) noexcept = default;

void JsonObject::json_init() {
    var_name = "da";
    json_create_engine();
}

void JsonObject::json_destroy() {
    json_release();
    var_name.clear();
}

void JsonObject::json_release() { script_engine.reset(); }

JsonObject JsonObject::json_copy() {
    JsonObject copy;
    copy.var_name = var_name;
    copy.script_engine = script_engine;
    return copy;
}

void JsonObject::json_create_engine() {
    script_engine = std::make_shared<JsonEngine>();
    script_engine->document.kind = JsonKind::Object;
}

bool JsonObject::json_parse(const Text& json_text, Optional<bool> literal, ScriptError* error_out) {
    return read_into(to_wide(json_text), literal.value_or(false), error_out);
}

bool JsonObject::read_into(const std::wstring& json_text, bool literal, ScriptError* error_out) {
    if (!script_engine) return false;
    // A fresh engine: copies made earlier keep the old document.
    json_release();
    json_create_engine();
    JsonValue& document = script_engine->document;
    std::size_t fault = 0;
    const char* why = "";
    const bool read = read_document(json_text, literal, document, fault, why);
    if (!read) document = JsonValue();
    if (error_out) {
        if (read)
            *error_out = ScriptError();
        else
            describe_fault(json_text, fault, why, *error_out);
    }
    return !is_null_or_missing(&document);
}

bool JsonObject::json_clear() {
    if (!script_engine) return false;
    script_engine->document = JsonValue();
    script_engine->document.kind = JsonKind::Object;
    return true;
}

Text JsonObject::json_to_text() { return json_text_at(to_wide(var_name)); }

bool JsonObject::json_set_value(const Text& path, const Text& value, Optional<bool> is_json) {
    Text full_path = path;
    const bool names_value = json_resolve_path(full_path);
    Place place = locate(script_engine.get(), to_wide(var_name), to_wide(full_path));
    if (!is_json.value_or(false)) {
        // Backslashes are stored as U+2400 and turned back by every read.
        Wide text = to_wide(value);
        std::replace(text.begin(), text.end(), L'\\', kBackslashCode);
        return store(place, text_value(std::move(text)));
    }
    const Lookup current = evaluate(place);
    if (names_value && current.value->kind == JsonKind::Object) {
        JsonValue source;
        source.kind = JsonKind::Object;  // an empty value merges nothing
        if (!value.empty() && !read_json_value(value, true, source)) return false;
        return fits(place.depth, source) && merge(*current.value, source);
    }
    JsonValue replacement;
    replacement.kind = JsonKind::Undefined;  // an empty value leaves the member without one
    if (!value.empty() && !read_json_value(value, false, replacement)) return false;
    return store(place, std::move(replacement));
}

bool JsonObject::json_set_expression(const Text& path, const Text& expression) {
    Text full_path = path;
    json_resolve_path(full_path);
    const Wide name = to_wide(var_name);
    // An expression is a full path or a JSON value; a text it yields is read as one once more.
    auto evaluate_expression = [&](const Wide& text, JsonValue& value) {
        const Place source = locate(script_engine.get(), name, text);
        if (source.valid) {
            const Lookup found = evaluate(source);
            value = JsonValue();
            if (found.value) value = *found.value;
            if (found.found == Found::Missing) value.kind = JsonKind::Undefined;
            return true;
        }
        std::size_t fault;
        const char* why;
        return read_document(text, true, value, fault, why);
    };
    JsonValue value;
    if (!evaluate_expression(to_wide(expression), value)) return false;
    if (value.kind == JsonKind::String) {
        const Wide again = std::move(value.text);
        if (!evaluate_expression(again, value)) return false;
    }
    return store(locate(script_engine.get(), name, to_wide(full_path)), std::move(value));
}

bool JsonObject::json_resolve_path(Text& path) { return resolve_path(script_engine.get(), var_name, path); }

bool JsonObject::json_exists(const Text& path) {
    Text full_path = path;
    return json_resolve_path(full_path);
}

std::uint8_t JsonObject::json_get_type(const Text& path) {
    const Lookup lookup = evaluate_path(script_engine.get(), var_name, path);
    if (lookup.found == Found::Failed) return kJsonTypeOther;
    if (lookup.found == Found::Missing) return kJsonTypeNull;
    switch (lookup.value->kind) {
    case JsonKind::Boolean: return kJsonTypeBoolean;
    case JsonKind::Number: return kJsonTypeNumber;
    case JsonKind::Object: return kJsonTypeObject;
    case JsonKind::Array: return kJsonTypeArray;
    case JsonKind::String: return kJsonTypeText;
    default: return kJsonTypeNull;
    }
}

Text JsonObject::json_get_text(const Text& path, Optional<bool> as_json) {
    Text full_path = path;
    json_resolve_path(full_path);
    if (as_json.value_or(false)) return json_text_at(to_wide(full_path));
    const Lookup lookup = evaluate(script_engine.get(), var_name, full_path);
    if (lookup.found != Found::Value) return Text();
    Wide out;
    write_plain(*lookup.value, out);
    return to_ansi_with_backslashes(std::move(out));
}

std::int32_t JsonObject::json_get_member_names(TextArray& names_out, const Text& path) {
    const Lookup lookup = evaluate_path(script_engine.get(), var_name, path);
    Wide names;
    if (lookup.found == Found::Value && lookup.value->kind == JsonKind::Object) {
        const auto& members = lookup.value->members;
        for (std::size_t k = 0; k < members.size(); ++k) names += (k ? L"\r\n" : L"") + members[k].name;
    }
    names_out = text_split(to_ansi(names), "\r\n");
    return static_cast<std::int32_t>(names_out.size());
}

std::int32_t JsonObject::json_get_count(const Text& path) {
    const Lookup lookup = evaluate_path(script_engine.get(), var_name, path);
    if (lookup.found != Found::Value || lookup.value->kind != JsonKind::Array) return 0;
    return static_cast<std::int32_t>(std::min<std::size_t>(lookup.value->items.size(), INT32_MAX));
}

JsonObject JsonObject::json_get_object(const Text& path) {
    Text full_path = path;
    json_resolve_path(full_path);
    return copy_through_text(to_wide(full_path));
}

bool JsonObject::json_add_item(const Text& value, const Text& path, Optional<bool> is_json,
                               Optional<bool> at_front) {
    Text full_path = path;
    json_resolve_path(full_path);
    JsonValue item = text_value(to_wide(value));  // a plain text keeps every character
    const bool adds = !is_json.value_or(false) || !value.empty();
    if (is_json.value_or(false) && adds && !read_json_value(value, true, item)) return false;
    Place place = locate(script_engine.get(), to_wide(var_name), to_wide(full_path));
    const std::size_t nesting = place.depth + 1 + (adds ? nesting_of(item) : 0);
    if (!place.valid || nesting > static_cast<std::size_t>(kJsonMaxDepth)) return false;
    JsonValue* target = writable(place);
    if (!target) return false;
    if (target->kind != JsonKind::Array) {
        *target = JsonValue();
        target->kind = JsonKind::Array;
    }
    if (adds) target->items.insert(at_front.value_or(false) ? target->items.begin() : target->items.end(),
                                   std::move(item));
    return true;
}

JsonObject JsonObject::json_get_item_object(std::int32_t index, const Text& path) {
    Text full_path = path;
    json_resolve_path(full_path);
    return copy_through_text(with_index(full_path, index));
}

Text JsonObject::json_get_item_text(std::int32_t index, const Text& path, Optional<bool> as_json) {
    Text full_path = path;
    json_resolve_path(full_path);
    if (as_json.value_or(false)) return json_text_at(with_index(full_path, index));
    // Only a text has a form here: no other kind is converted first.
    const Lookup lookup = evaluate(locate(script_engine.get(), to_wide(var_name), with_index(full_path, index)));
    if (lookup.found != Found::Value || lookup.value->kind != JsonKind::String) return Text();
    return to_ansi_with_backslashes(lookup.value->text);
}

bool JsonObject::json_set_item(std::int32_t index, const Text& path, const Text& value, Optional<bool> is_json) {
    Text full_path = path;
    json_resolve_path(full_path);
    JsonValue item = text_value(to_wide(value));
    if (is_json.value_or(false) && !read_json_value(value, true, item)) return false;
    return store(locate(script_engine.get(), to_wide(var_name), with_index(full_path, index)), std::move(item));
}

bool JsonObject::json_remove_item(std::int32_t index, const Text& path) {
    const Lookup lookup = evaluate_path(script_engine.get(), var_name, path);
    if (lookup.found != Found::Value || lookup.value->kind != JsonKind::Array) return false;
    // Array.prototype.splice(index, 1): a negative index counts from the end.
    auto& items = lookup.value->items;
    const long long length = static_cast<long long>(items.size());
    const long long start = index < 0 ? std::max(length + index, 0LL) : std::min<long long>(index, length);
    if (start < length) items.erase(items.begin() + start);
    return true;
}

bool JsonObject::json_delete_member(const Text& path) {
    Text full_path = path;
    json_resolve_path(full_path);
    const Place place = locate(script_engine.get(), to_wide(var_name), to_wide(full_path));
    if (!place.valid || !place.container) return false;  // the document itself is not deleted
    JsonValue& container = *place.container;
    if (container.kind == JsonKind::Object) {
        auto& members = container.members;
        for (auto it = members.begin(); it != members.end(); ++it)
            if (it->name == place.last.name) {
                members.erase(it);
                break;
            }
        return true;
    }
    if (container.kind != JsonKind::Array) return false;
    // An element leaves its place without a value; the array keeps its length.
    if (place.last.is_index && place.last.index < container.items.size()) {
        container.items[place.last.index] = JsonValue();
        container.items[place.last.index].kind = JsonKind::Undefined;
    }
    return true;
}

bool JsonObject::json_set_number(const Text& path, double value) {
    if (!std::isfinite(value)) return false;
    // Stored as written with 13 significant digits ("%.13g").
    char written[32];
    const auto end = std::to_chars(written, written + sizeof written, value, std::chars_format::general, 13).ptr;
    JsonValue number;
    number.kind = JsonKind::Number;
    std::from_chars(written, end, number.number);
    Text full_path = path;
    json_resolve_path(full_path);
    return store(locate(script_engine.get(), to_wide(var_name), to_wide(full_path)), std::move(number));
}

double JsonObject::json_get_number(const Text& path) {
    const Lookup lookup = evaluate_path(script_engine.get(), var_name, path);
    if (lookup.found != Found::Value) return 0;
    switch (lookup.value->kind) {
    case JsonKind::Number: return lookup.value->number;
    case JsonKind::Boolean: return lookup.value->boolean ? -1 : 0;  // VARIANT_TRUE
    // A text converts as Automation converts a string to a double.
    case JsonKind::String: return variant_get_number(Variant(to_ansi(lookup.value->text)));
    default: return 0;
    }
}

Text JsonObject::json_get_json_text(const Text& path) { return json_get_text(path, true); }

std::shared_ptr<JsonEngine> JsonObject::json_get_engine() { return script_engine; }

std::int32_t JsonObject::json_get_all_values(TextArray& values_out, const Text& path, Optional<bool> recursive) {
    static const Text kSeparator = "[2020年7月20日20时0分0秒]";
    const Lookup lookup = evaluate_path(script_engine.get(), var_name, path);
    std::vector<Wide> values;
    if (lookup.found == Found::Value) collect_values(*lookup.value, recursive.value_or(false), values);
    // Joined and split again, as the values have always come: a value holding the separator
    // becomes two, an empty value at the end is dropped.
    Wide joined;
    const Wide separator = to_wide(kSeparator);
    for (std::size_t k = 0; k < values.size(); ++k) joined += (k ? separator : Wide()) + values[k];
    values_out = text_split(to_ansi(joined), kSeparator);
    return static_cast<std::int32_t>(values_out.size());
}


// ---------------------------------------------------------------------------------------------

Text JsonObject::json_text_at(const std::wstring& full_path) {
    return to_ansi(json_text_of(evaluate(locate(script_engine.get(), to_wide(var_name), full_path))));
}

// A new object with an engine of its own, holding what the JSON text of the value at
// `full_path` reads as.
JsonObject JsonObject::copy_through_text(const std::wstring& full_path) {
    JsonObject copy;
    copy.json_init();
    copy.read_into(json_text_of(evaluate(locate(script_engine.get(), to_wide(var_name), full_path))), false, nullptr);
    return copy;
}
