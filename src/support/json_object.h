// JsonObject: one JSON document, read and written by member path (create, create[3].gj,
// da.create). The document is held natively as a tree of the six JSON kinds, objects keeping
// their members in the order they were added; paths are evaluated by the object itself.
// Nothing read from a JSON text, a path or a value is ever run.
//
// Texts cross the interface in code page 936 and are UTF-16 inside. Backslash convention: every
// read of a text or JSON text out of the document turns each U+2400 into a backslash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/text.h"

// What a failed reading reports. After a success the numbers are 0 and the texts empty.
struct ScriptError {
    std::int32_t number = 0;
    Text source;
    Text description;
    Text help_file;
    std::int32_t help_context = 0;
    Text text;  // the line of the JSON text at which reading stopped
    std::int32_t line = 0;    // from 1
    std::int32_t column = 0;  // from 1, in characters
};

// The number every reading error carries.
constexpr std::int32_t kJsonReadError = 1002;
// Deepest nesting of arrays and objects a reading accepts; deeper documents fail the reading
// instead of exhausting the stack.
constexpr int kJsonMaxDepth = 1000;

// Kinds that json_get_type tells.
constexpr std::uint8_t kJsonTypeNull = 0;  // null, or missing
constexpr std::uint8_t kJsonTypeBoolean = 1;
constexpr std::uint8_t kJsonTypeNumber = 2;
constexpr std::uint8_t kJsonTypeObject = 4;
constexpr std::uint8_t kJsonTypeArray = 5;
constexpr std::uint8_t kJsonTypeText = 6;
constexpr std::uint8_t kJsonTypeOther = 255;  // also a path that cannot be evaluated

// Holds the document; shared by every object that reads and writes the same document.
struct JsonEngine;

class JsonObject {
public:
    // Built: no name, no engine. json_init makes it usable.
    JsonObject();
    ~JsonObject();
    JsonObject(JsonObject&&) noexcept;
    JsonObject& operator=(JsonObject&&) noexcept;
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    // Sets the name "da" and creates the engine with an empty object as the document.
    void json_init();

    // The operation table, in its fixed order.

    // Releases the engine and empties the name; the object answers false, "" or 0 afterwards.
    void json_destroy();
    // A second object on the same engine: both read and write one document; either may be
    // destroyed first.
    JsonObject json_copy();
    // A fresh engine whose document is an empty object.
    void json_create_engine();
    // Replaces the engine with a fresh one holding the value `json_text` holds (RFC 8259, plus a
    // comma accepted directly before a closing "]"). Unless `literal`, a text value is read once
    // more as JSON and its value taken instead. True when the document is neither null nor
    // missing. Without an engine: false, `error_out` left as it was.
    bool json_parse(const Text& json_text, Optional<bool> literal = {}, ScriptError* error_out = nullptr);
    // Makes the document an empty object.
    bool json_clear();
    // The whole document as JSON text.
    Text json_to_text();
    // Stores `value` at `path`: a plain text (backslashes kept through U+2400), or with `is_json`
    // a JSON value merged into an object that is there, replacing anything else. An empty JSON
    // value merges nothing, or leaves the member without a value.
    bool json_set_value(const Text& path, const Text& value, Optional<bool> is_json = {});
    // Stores the value of `expression` at `path`. An expression is a full path or a JSON value;
    // a text it yields is read as one once more. Nothing is run.
    bool json_set_expression(const Text& path, const Text& expression);
    // Rewrites `path` into a full path beginning with the name; true when it names a value that
    // is neither null nor missing.
    bool json_resolve_path(Text& path);
    // Whether `path` names a value that is neither null nor missing.
    bool json_exists(const Text& path);
    // One of the kJsonType codes.
    std::uint8_t json_get_type(const Text& path);
    // The value's text form (a number as ECMAScript writes it, an array its elements joined by
    // commas, an object "[object Object]"), or its JSON text when `as_json`. "" for null (JSON
    // text: null), a missing member and a path through one.
    Text json_get_text(const Text& path, Optional<bool> as_json = {});
    // The member names of the object at `path`, in order; their number.
    std::int32_t json_get_member_names(TextArray& names_out, const Text& path);
    // Number of elements of the array at `path`; 0 for anything else.
    std::int32_t json_get_count(const Text& path);
    // A new, independent object holding what the value's JSON text reads as.
    JsonObject json_get_object(const Text& path);
    // Appends `value` to the array at `path` (first when `at_front`), making it an array first.
    bool json_add_item(const Text& value, const Text& path, Optional<bool> is_json = {},
                       Optional<bool> at_front = {});
    // As json_get_object, for element `index` of the array at `path`.
    JsonObject json_get_item_object(std::int32_t index, const Text& path);
    // Element `index` when it is a text, or any element as JSON text when `as_json`.
    Text json_get_item_text(std::int32_t index, const Text& path, Optional<bool> as_json = {});
    // Element `index` of the array at `path` takes `value`; beyond the end the array grows,
    // the places between holding no value.
    bool json_set_item(std::int32_t index, const Text& path, const Text& value, Optional<bool> is_json = {});
    // Removes one element; a negative index counts from the end.
    bool json_remove_item(std::int32_t index, const Text& path);
    // Removes a member; an array element leaves its place without a value.
    bool json_delete_member(const Text& path);
    // Stores `value` rounded to 13 significant digits; a number that is not finite fails.
    bool json_set_number(const Text& path, double value);
    // The value as a double by the Automation conversion: a numeric text gives its number,
    // true -1; anything else 0.
    double json_get_number(const Text& path);
    // The value at `path` as JSON text.
    Text json_get_json_text(const Text& path);
    // A further reference to the engine holding the document; empty when there is none.
    std::shared_ptr<JsonEngine> json_get_engine();
    // The texts, numbers and booleans among the members of the value at `path` (nested ones too
    // when `recursive`), in order; their number.
    std::int32_t json_get_all_values(TextArray& values_out, const Text& path, Optional<bool> recursive = {});

private:
    void json_release();
    bool read_into(const std::wstring& json_text, bool literal, ScriptError* error_out);
    Text json_text_at(const std::wstring& full_path);
    JsonObject copy_through_text(const std::wstring& full_path);

    Text var_name;
    std::shared_ptr<JsonEngine> script_engine;
};
