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

#include "support/encoding.h"

namespace {

using Wide = std::wstring;  // UTF-16: wchar_t is 16 bits on Windows

// U+2400 stands for a backslash that a plain-text write stored (backslash convention).
constexpr wchar_t kBackslashCode = 0x2400;

enum class JsonKind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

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
                pos_ += 6;
                if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(from, "\\u 转义中有单独的代理项");
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const long low = unicode_escape_at(pos_);
                    if (low < 0xDC00 || low > 0xDFFF) return fail(from, "\\u 转义中有单独的代理项");
                    pos_ += 6;
                    out += static_cast<wchar_t>(unit);
                    if (sources) sources->push_back(from);
                    out += static_cast<wchar_t>(low);
                } else {
                    out += static_cast<wchar_t>(unit);
                }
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
    case JsonKind::Null: out += L"null"; break;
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
    case JsonKind::Object:
        out += L'{';
        for (std::size_t k = 0; k < value.members.size(); ++k) {
            if (k) out += L',';
            write_quoted(value.members[k].name, out);
            out += L':';
            write_json(value.members[k].value, out);
        }
        out += L'}';
        break;
    }
}

// ECMAScript's String(value); an array joins its elements' forms with commas, null as nothing.
void write_plain(const JsonValue& value, Wide& out) {
    switch (value.kind) {
    case JsonKind::Null: break;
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

// Follows a full path as a script would: a step into null or a missing value fails, a step
// into anything without such a member gives a missing value.
Lookup evaluate(JsonEngine* engine, const Text& var_name, const Text& full_path) {
    std::vector<PathStep> steps;
    if (!engine || !parse_full_path(to_wide(full_path), to_wide(var_name), steps)) return {};
    JsonValue* value = &engine->document;
    for (const PathStep& step : steps) {
        if (!value || value->kind == JsonKind::Null) return {};
        if (value->kind == JsonKind::Object)
            value = find_member(*value, step.name);
        else if (value->kind == JsonKind::Array && step.is_index)
            value = step.index < value->items.size() ? &value->items[step.index] : nullptr;
        else
            value = nullptr;
    }
    return {value ? Found::Value : Found::Missing, value};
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

void JsonObject::json_create_engine() {
    script_engine = std::make_shared<JsonEngine>();
    script_engine->document.kind = JsonKind::Object;
}

bool JsonObject::json_parse(const Text& json_text, Optional<bool> literal, ScriptError* error_out) {
    if (!script_engine) return false;
    // A fresh engine: copies made earlier keep the old document.
    json_release();
    json_create_engine();
    script_engine->document = JsonValue();

    const Wide source = to_wide(json_text);
    JsonReader reader(source);
    JsonValue value;
    bool read = reader.read(value);
    std::size_t fault = reader.error_position();
    const char* why = reader.error_description();
    // A document sent wrapped in a JSON text: its content is read once more.
    if (read && !literal.value_or(false) && value.kind == JsonKind::String) {
        const Wide inner = std::move(value.text);
        JsonReader inner_reader(inner);
        value = JsonValue();
        read = inner_reader.read(value);
        if (!read) {
            // Report the fault at the place of the outer text it came from.
            const std::vector<std::size_t> sources = reader.string_sources(reader.value_start());
            fault = sources[std::min(inner_reader.error_position(), sources.size() - 1)];
            why = inner_reader.error_description();
        }
    }
    if (read) script_engine->document = std::move(value);

    if (error_out) {
        if (read)
            *error_out = ScriptError();
        else
            describe_fault(source, fault, why, *error_out);
    }
    return script_engine->document.kind != JsonKind::Null;
}

bool JsonObject::json_resolve_path(Text& path) {
    if (path.compare(0, var_name.size(), var_name) == 0 &&
        evaluate(script_engine.get(), var_name, path).names_value())
        return true;
    if (path.empty())
        path = var_name;
    else if (path[0] == '[')
        path = var_name + path;
    else
        path = var_name + "." + path;
    return evaluate(script_engine.get(), var_name, path).names_value();
}

Text JsonObject::json_get_text(const Text& path, Optional<bool> as_json) {
    Text full_path = path;
    json_resolve_path(full_path);
    const Lookup lookup = evaluate(script_engine.get(), var_name, full_path);
    if (lookup.found != Found::Value) return Text();
    Wide out;
    if (as_json.value_or(false))
        write_json(*lookup.value, out);
    else
        write_plain(*lookup.value, out);
    return to_ansi_with_backslashes(std::move(out));
}

std::int32_t JsonObject::json_get_count(const Text& path) {
    Text full_path = path;
    json_resolve_path(full_path);
    const Lookup lookup = evaluate(script_engine.get(), var_name, full_path);
    if (lookup.found != Found::Value || lookup.value->kind != JsonKind::Array) return 0;
    return static_cast<std::int32_t>(std::min<std::size_t>(lookup.value->items.size(), INT32_MAX));
}
