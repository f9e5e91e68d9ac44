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
    // A fresh engine whose document is an empty object.
    void json_create_engine();
    // Replaces the engine with a fresh one holding the value `json_text` holds (RFC 8259, plus a
    // comma accepted directly before a closing "]"). Unless `literal`, a text value is read once
    // more as JSON and its value taken instead. True when the document is neither null nor
    // missing. Without an engine: false, `error_out` left as it was.
    bool json_parse(const Text& json_text, Optional<bool> literal = {}, ScriptError* error_out = nullptr);
    // Rewrites `path` into a full path beginning with the name; true when it names a value that
    // is neither null nor missing.
    bool json_resolve_path(Text& path);
    // The value's text form (a number as ECMAScript writes it, an array its elements joined by
    // commas, an object "[object Object]"), or its JSON text when `as_json`. "" for null (JSON
    // text: null), a missing member and a path through one.
    Text json_get_text(const Text& path, Optional<bool> as_json = {});
    // Number of elements of the array at `path`; 0 for anything else.
    std::int32_t json_get_count(const Text& path);

private:
    void json_release();

    Text var_name;
    std::shared_ptr<JsonEngine> script_engine;
};
