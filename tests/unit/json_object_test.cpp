/*
 * Unit tests fix the behaviour of JsonObject, which holds a JSON document that is initialised,
 * parsed from text, and then read and edited through dotted paths with [n] indexes, where a
 * leading "da" names the document itself. The helper parsed() runs json_init and then json_parse,
 * and most tests start from it. Reads come back either as plain text or as JSON text. Writes set
 * values, merge objects, add, set and remove items, and delete members, and json_to_text
 * serialises the result. Further tests pin the error report of a refused parse, the nesting bound
 * kJsonMaxDepth, and how copies and json_destroy share or drop the engine.
 */
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "support/json_object.h"

namespace {

// json_init must come before json_parse, since an object never initialised refuses every parse.
// The bool result is dropped here, so after a refused text the returned object simply holds null.
JsonObject parsed(const Text& json_text, Optional<bool> literal = {}) {
    JsonObject json;
    json.json_init();
    json.json_parse(json_text, literal);
    return json;
}

// An initialised object starts as an empty object: "{}" as JSON, ECMAScript's "[object Object]" as
// plain text, and 0 from json_get_count, which counts array elements only.
TEST(JsonObject, InitHoldsAnEmptyObject) {
    JsonObject json;
    json.json_init();
    EXPECT_EQ(json.json_get_text("", true), "{}");
    EXPECT_EQ(json.json_get_text(""), "[object Object]");
    EXPECT_EQ(json.json_get_count(""), 0);
}

// literal is passed straight to json_parse, expected is its bool result, and document is checked
// even when the call returns false.
struct ParseCase {
    Text json_text;
    Optional<bool> literal;
    bool expected;
    Text document;  // the whole document as JSON text afterwards
};

// A false result still leaves null, as with the empty text, "null" itself, and a JSON text whose
// content is not a document such as "abc", "null" or "". A trailing comma before "]" is accepted,
// although RefusedTexts shows that one before "}" is refused. With literal true a wrapped text
// stays a text, so "\"abc\"" succeeds.
TEST(JsonObject, ParseResults) {
    const ParseCase cases[] = {
        {"", {}, false, "null"},
        {"null", {}, false, "null"},
        {" null ", true, false, "null"},
        {"0", {}, true, "0"},
        {"false", {}, true, "false"},
        {"[1,2,]", {}, true, "[1,2]"},
        {"[1,2 ,\r\n\t ]", {}, true, "[1,2]"},
        {"[[],{},[[]],]", {}, true, "[[],{},[[]]]"},
        {" \t\r\n{\"a\" : [ true , false , null ] }\r\n", {}, true, "{\"a\":[true,false,null]}"},
        // Members keep their first place; a repeated name takes the later value.
        {"{\"b\":1,\"a\":2,\"b\":3}", {}, true, "{\"b\":3,\"a\":2}"},
        // A document wrapped in a JSON text is read once more, unless literal.
        {"\"[3,4]\"", {}, true, "[3,4]"},
        {"\"[3,4]\"", false, true, "[3,4]"},
        {"\"[3,4]\"", true, true, "\"[3,4]\""},
        {"\"[3,4,]\"", {}, true, "[3,4]"},
        {"\"\\\"x\\\"\"", {}, true, "\"x\""},  // the second value is taken even when a text
        {"\"null\"", {}, false, "null"},
        {"\"abc\"", {}, false, "null"},
        {"\"abc\"", true, true, "\"abc\""},
        {"\"\"", {}, false, "null"},
        {"\"\"", true, true, "\"\""},
        // Numbers in ECMAScript's shortest form; beyond the range of a double: null.
        {"[12,0.5,1e21,1E-7,-0,1.50,100,123456789012345680000,1e400,-1e400,1e-400,0.000001,1.5e-7]", {}, true,
         "[12,0.5,1e+21,1e-7,0,1.5,100,123456789012345680000,null,null,0,0.000001,1.5e-7]"},
        {"[-5e-324,1.7976931348623157e308,0.1,0.30000000000000004,2E+3,25e-1]", {}, true,
         "[-5e-324,1.7976931348623157e+308,0.1,0.30000000000000004,2000,2.5]"},
        // Texts: every escape is read; the writer escapes its own set, in lower-case hex.
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0001\\u00E9\\u4e2d\"]", {}, true,
         "[\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001é中\"]"},
        {"[\"中文\",\"必应天气日志文件\"]", {}, true, "[\"中文\",\"必应天气日志文件\"]"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.json_text);
        JsonObject json;
        json.json_init();
        // The result and the document are compared separately because a well-formed "null" still
        // returns false, so false does not by itself mean a malformed text.
        EXPECT_EQ(json.json_parse(c.json_text, c.literal), c.expected);
        EXPECT_EQ(json.json_get_text("", true), c.document);
    }
}

TEST(JsonObject, WriterEscapeSet) {
    struct Case {
        Text escape, written;
    };
    const Case cases[] = {
        {"\\u0000", "\\u0000"}, {"\\u001F", "\\u001f"}, {"\\u007f", "\\u007f"}, {"\\u0085", "\\u0085"},
        {"\\u009F", "\\u009f"}, {"\\u00AD", "\\u00ad"}, {"\\u0600", "\\u0600"}, {"\\u0604", "\\u0604"},
        {"\\u070F", "\\u070f"}, {"\\u17B4", "\\u17b4"}, {"\\u17B5", "\\u17b5"}, {"\\u200C", "\\u200c"},
        {"\\u200F", "\\u200f"}, {"\\u2028", "\\u2028"}, {"\\u202F", "\\u202f"}, {"\\u2060", "\\u2060"},
        {"\\u206F", "\\u206f"}, {"\\uFEFF", "\\ufeff"}, {"\\uFFF0", "\\ufff0"}, {"\\uFFFF", "\\uffff"},
        // Written as they are.
        {"/", "/"}, {"\\u007E", "~"}, {"\\u00e9", "é"}, {"\\u3000", "\xA1\xA1"}, {"\\u2400", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        JsonObject json = parsed("[\"" + c.escape + "\"]");
        EXPECT_EQ(json.json_get_text("", true), "[\"" + c.written + "\"]");
    }
}

// plain is expected both with the JSON flag omitted and with it set to false, so the test also
// fixes the default of json_get_text as plain text.
struct TextCase {
    Text path, plain, as_json;
};

// Plain text follows ECMAScript string conversion: arrays join with commas, null reads empty, and
// objects read "[object Object]". An index may carry leading zeros, as in a[01]. A path that is
// missing, runs through null or a scalar, or cannot be evaluated gives "" in both forms, which
// differs from z, a present null whose JSON form is "null".
TEST(JsonObject, TextForms) {
    JsonObject json = parsed(
        "{\"n\":12,\"h\":0.5,\"t\":true,\"f\":false,\"a\":[\"a\",\"b\"],"
        "\"mix\":[1,null,[2,3],{\"x\":1},\"z\",true],\"o\":{\"k\":\"v\",\"e\":{}},\"z\":null,"
        "\"s\":\"必应天气日志文件\",\"big\":1e21,\"small\":-1e-7,\"7\":\"seven\",\"名称\":\"值\"}");
    const TextCase cases[] = {
        {"n", "12", "12"},
        {"h", "0.5", "0.5"},
        {"t", "true", "true"},
        {"f", "false", "false"},
        {"a", "a,b", "[\"a\",\"b\"]"},
        {"a[1]", "b", "\"b\""},
        {"a[01]", "b", "\"b\""},
        {"mix", "1,,2,3,[object Object],z,true", "[1,null,[2,3],{\"x\":1},\"z\",true]"},
        {"mix[3].x", "1", "1"},
        {"o", "[object Object]", "{\"k\":\"v\",\"e\":{}}"},
        {"o.k", "v", "\"v\""},
        {"o.e", "[object Object]", "{}"},
        {"z", "", "null"},
        {"s", "必应天气日志文件", "\"必应天气日志文件\""},
        {"big", "1e+21", "1e+21"},
        {"small", "-1e-7", "-1e-7"},
        {"[7]", "seven", "\"seven\""},  // an index on an object names the member of that name
        {"名称", "值", "\"值\""},
        // Missing members, and paths through them or through null or a scalar.
        {"missing", "", ""},
        {"missing.x", "", ""},
        {"z.x", "", ""},
        {"a[2]", "", ""},
        {"a[-1]", "", ""},
        {"n.x", "", ""},
        {"s[0]", "", ""},
        {"a.length", "", ""},
        // Paths that cannot be evaluated.
        {"a[x]", "", ""},
        {"a[1", "", ""},
        {"o..k", "", ""},
        {"o.", "", ""},
        {"a[]", "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(json.json_get_text(c.path), c.plain);
        EXPECT_EQ(json.json_get_text(c.path, false), c.plain);
        EXPECT_EQ(json.json_get_text(c.path, true), c.as_json);
    }
    // The whole document keeps the input's member order, and only the number form changes, 1e21
    // becoming 1e+21.
    EXPECT_EQ(json.json_get_text("", true),
              "{\"n\":12,\"h\":0.5,\"t\":true,\"f\":false,\"a\":[\"a\",\"b\"],"
              "\"mix\":[1,null,[2,3],{\"x\":1},\"z\",true],\"o\":{\"k\":\"v\",\"e\":{}},\"z\":null,"
              "\"s\":\"必应天气日志文件\",\"big\":1e+21,\"small\":-1e-7,\"7\":\"seven\",\"名称\":\"值\"}");
    // A character code page 936 lacks comes out as its default character; a pair is one.
    EXPECT_EQ(parsed("[\"\\ud83d\\ude00\"]").json_get_count(""), 1);
    // The expected "a?b" shows that the default character stands as "?" between the two letters.
    EXPECT_EQ(parsed("[\"a\\u0e01b\"]").json_get_text("[0]"), "a?b");
}

// The grammar takes any \u escape, a lone surrogate too, as ECMAScript's reader does; such a
// unit reads back as code page 936's default character, like any character it lacks.
TEST(JsonObject, LoneSurrogatesAreRead) {
    const struct {
        const char* text;
        const char* item;
    } cases[] = {
        {"[\"a\\ud800\"]", "a?"},
        {"[\"\\udc00b\"]", "?b"},
        {"[\"\\ud800\\u0041\"]", "?A"},
        {"[\"\\ud800\\ud800\"]", "??"},
        {"[\"x\\ude00\\ud83d\"]", "x??"},
        {"{\"create\":[{\"gj\":\"Temp\\udfff\"}]}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JsonObject json;
        json.json_init();
        EXPECT_TRUE(json.json_parse(c.text));
        // The null item marks the row whose value lies deeper, so that row is read through the
        // path create[0].gj instead of element 0.
        if (c.item) {
            EXPECT_EQ(json.json_get_count(""), 1);
            EXPECT_EQ(json.json_get_text("[0]"), c.item);
        } else {
            EXPECT_EQ(json.json_get_text("create[0].gj"), "Temp?");
        }
    }
}

// Only array elements count: objects, texts, null, missing paths, the object document itself and
// the malformed "create[" all give 0. "da.create" reaches the same array as "create", and the
// trailing comma in [1,[],{},] adds no element.
TEST(JsonObject, Counts) {
    JsonObject json = parsed("{\"create\":[1,[],{},],\"empty\":[],\"o\":{\"a\":1},\"s\":\"abc\",\"z\":null}");
    const std::pair<Text, int> cases[] = {
        {"create", 3}, {"da.create", 3}, {"create[1]", 0}, {"empty", 0}, {"o", 0}, {"s", 0},
        {"z", 0},      {"missing", 0},   {"missing.x", 0}, {"", 0},      {"create[", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(json.json_get_count(c.first), c.second);
    }
    EXPECT_EQ(parsed("[1,2,3]").json_get_count(""), 3);
    EXPECT_EQ(parsed("[[1,2],[]]").json_get_count("[0]"), 2);
}

// full_path is what json_resolve_path leaves in its in/out argument, and names_value is its
// result, true only when that path reaches an existing non-null value.
struct ResolveCase {
    Text path, full_path;
    bool names_value;
};

// A path starting with "da" is kept when, read that way, it names a value. Any other path gets
// "da" prefixed, with a "." before a name and nothing before "[". So "da.x" names the document's
// x, which is 2, while "da.y" names nothing and becomes "da.da.y". The empty path becomes "da".
TEST(JsonObject, ResolvePath) {
    JsonObject json = parsed("{\"da\":{\"x\":1},\"x\":2,\"create\":[{\"gj\":\"g\"}],\"z\":null}");
    const ResolveCase cases[] = {
        {"", "da", true},
        {"create", "da.create", true},
        {"da.create", "da.create", true},
        {"create[0].gj", "da.create[0].gj", true},
        {"da.create[0].gj", "da.create[0].gj", true},
        {"create[1].gj", "da.create[1].gj", false},
        {"[0]", "da[0]", false},
        {"da", "da", true},  // the whole document, not its member da
        {"da.x", "da.x", true},
        {"da.da.x", "da.da.x", true},
        {"da.y", "da.da.y", false},  // names nothing, so prefixed all the same
        {"da[0]", "da.da[0]", false},
        {"dax", "da.dax", false},
        {"Da.x", "da.Da.x", false},
        {"z", "da.z", false},
        {"z.a", "da.z.a", false},
        {"x", "da.x", true},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.path);
        Text path = c.path;
        EXPECT_EQ(json.json_resolve_path(path), c.names_value);
        EXPECT_EQ(path, c.full_path);
    }
    // Reads apply the same resolution: "da" is the whole document, "da.x" reads the top-level 2,
    // and "da.da.x" reaches the member da and reads its 1.
    EXPECT_EQ(json.json_get_text("da", true), json.json_get_text("", true));
    EXPECT_EQ(json.json_get_text("da.x"), "2");
    EXPECT_EQ(json.json_get_text("da.da.x"), "1");
    EXPECT_EQ(json.json_get_text("da.da", true), "{\"x\":1}");

    // On an array document "0" is a member name, not an index, so it is prefixed as "da.0" and
    // names nothing.
    JsonObject array = parsed("[5,6]");
    const ResolveCase array_cases[] = {
        {"[0]", "da[0]", true}, {"da[1]", "da[1]", true}, {"[2]", "da[2]", false}, {"0", "da.0", false},
    };
    for (const ResolveCase& c : array_cases) {
        SCOPED_TRACE(c.path);
        Text path = c.path;
        EXPECT_EQ(array.json_resolve_path(path), c.names_value);
        EXPECT_EQ(path, c.full_path);
    }

    // A document that is null: even da names nothing.
    JsonObject null_document = parsed("null");
    Text path = "da";
    EXPECT_FALSE(null_document.json_resolve_path(path));
    EXPECT_EQ(path, "da.da");
}

TEST(JsonObject, BackslashConvention) {
    // A backslash in parsed data stays a backslash; a U+2400 reads back as a backslash.
    JsonObject json = parsed("{\"p\":\"C:\\\\dir\",\"u\":\"a\\u2400b\",\"l\":[\"\\u2400\",\"x\\\\\"]}");
    EXPECT_EQ(json.json_get_text("p"), "C:\\dir");
    EXPECT_EQ(json.json_get_text("u"), "a\\b");
    // Plain text of the list joins its elements: the U+2400 element gives a backslash, and the
    // escaped backslash in "x\\" stays a single one.
    EXPECT_EQ(json.json_get_text("l"), "\\,x\\");
    EXPECT_EQ(json.json_get_text("u", true), "\"a\\b\"");
    EXPECT_EQ(json.json_get_text("", true), "{\"p\":\"C:\\\\dir\",\"u\":\"a\\b\",\"l\":[\"\\\",\"x\\\\\"]}");
}

// A rule list whose array ends in a trailing comma parses. Each rule's fields are read by index
// path, and a read past the last rule or of a missing field gives "".
TEST(JsonObject, RuleListShape) {
    JsonObject json;
    json.json_init();
    const Text rules =
        "{\"create\":[\r\n"
        "  {\"gj\":\"WeChat Files\",\"lx\":\"微信\",\"ew\":\"\",\"th\":\"\",\"wj\":\"0\",\"ml\":\"a/b\"},\r\n"
        "  {\"gj\":\"Logs\",\"lx\":\"必应天气日志文件\",\"ew\":\"Bing\",\"th\":\"x\",\"wj\":\"1\",\"ml\":\"\"},\r\n"
        "]}";
    EXPECT_TRUE(json.json_parse(rules));
    EXPECT_EQ(json.json_get_count("create"), 2);
    EXPECT_EQ(json.json_get_text("create[0].gj"), "WeChat Files");
    EXPECT_EQ(json.json_get_text("create[0].ml"), "a/b");
    EXPECT_EQ(json.json_get_text("create[1].lx"), "必应天气日志文件");
    EXPECT_EQ(json.json_get_text("create[1].wj"), "1");
    EXPECT_EQ(json.json_get_text("create[2].gj"), "");
    EXPECT_EQ(json.json_get_text("create[0].missing"), "");

    // One comma added before a "}": nothing is read and every read is empty.
    Text broken = rules;
    // The six characters "\"a/b\"}" are replaced so that a comma sits before the first rule's
    // closing brace, a trailing comma inside an object that the parser refuses.
    broken.replace(broken.find("\"a/b\"}"), 6, "\"a/b\",}");
    ScriptError error;
    EXPECT_FALSE(json.json_parse(broken, {}, &error));
    // The refused parse replaced the earlier document with null, so reads that worked above now
    // return empty.
    EXPECT_EQ(json.json_get_count("create"), 0);
    EXPECT_EQ(json.json_get_text("create[0].gj"), "");
    EXPECT_EQ(json.json_get_text(""), "");
    EXPECT_EQ(json.json_get_text("", true), "null");
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.column, 70);
    EXPECT_EQ(error.text,
              "  {\"gj\":\"WeChat Files\",\"lx\":\"微信\",\"ew\":\"\",\"th\":\"\",\"wj\":\"0\",\"ml\":\"a/b\",},");
}

// Each json_parse given an error record rewrites every field of it. A failure sets number,
// description and source, and a later success resets all of them to zero or empty. A refused parse
// also replaces the old document, so "a" is gone.
TEST(JsonObject, ParseReplacesTheDocumentAndTheError) {
    JsonObject json;
    json.json_init();
    ScriptError error;
    EXPECT_TRUE(json.json_parse("{\"a\":1,\"b\":2}", {}, &error));
    EXPECT_EQ(error.number, 0);
    EXPECT_FALSE(json.json_parse("[1,,2]", {}, &error));
    EXPECT_EQ(error.number, kJsonReadError);
    EXPECT_FALSE(error.description.empty());
    EXPECT_FALSE(error.source.empty());
    EXPECT_EQ(json.json_get_text("a"), "");

    EXPECT_TRUE(json.json_parse("{\"c\":3}", {}, &error));
    EXPECT_EQ(json.json_get_text("", true), "{\"c\":3}");
    EXPECT_EQ(json.json_get_text("a"), "");
    EXPECT_EQ(error.number, 0);
    EXPECT_EQ(error.source, "");
    EXPECT_EQ(error.description, "");
    EXPECT_EQ(error.help_file, "");
    EXPECT_EQ(error.help_context, 0);
    EXPECT_EQ(error.text, "");
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.column, 0);
}

// line and column are 1-based and count characters, not bytes. line_text is the line holding the
// fault as written, without its line break.
struct RefusedCase {
    Text json_text;
    int line, column;
    Text line_text;
};

TEST(JsonObject, RefusedTexts) {
    const RefusedCase cases[] = {
        {"", 1, 1, ""},
        {"  \t", 1, 4, "  \t"},
        {"{\"a\":1,}", 1, 8, "{\"a\":1,}"},    // comma before "}"
        {"[1,,2]", 1, 4, "[1,,2]"},            // two commas
        {"{\"a\":1,,\"b\":2}", 1, 8, "{\"a\":1,,\"b\":2}"},
        {"[1,,]", 1, 4, "[1,,]"},
        {"[,]", 1, 2, "[,]"},                  // a comma with no element before it
        {"[1]//c", 1, 4, "[1]//c"},            // comments
        {"/*c*/[1]", 1, 1, "/*c*/[1]"},
        {"['a']", 1, 2, "['a']"},              // single quotes
        {"{'a':1}", 1, 2, "{'a':1}"},
        {"{a:1}", 1, 2, "{a:1}"},              // a name without quotes
        {"{\"a\" 1}", 1, 6, "{\"a\" 1}"},
        {"{\"a\":1 \"b\":2}", 1, 8, "{\"a\":1 \"b\":2}"},
        {"[1 2]", 1, 4, "[1 2]"},
        {"[1] x", 1, 5, "[1] x"},              // anything after the value
        {"{}{}", 1, 3, "{}{}"},
        {"truex", 1, 5, "truex"},
        {"nul", 1, 4, "nul"},
        {"True", 1, 1, "True"},
        {"undefined", 1, 1, "undefined"},
        {"NaN", 1, 1, "NaN"},
        {"-", 1, 2, "-"},                      // a lone minus
        {"[-]", 1, 3, "[-]"},
        {"01", 1, 2, "01"},                    // leading zeros
        {"[-01]", 1, 4, "[-01]"},
        {"00", 1, 2, "00"},
        {"1.", 1, 3, "1."},
        {".5", 1, 1, ".5"},
        {"1e", 1, 3, "1e"},
        {"1e+", 1, 4, "1e+"},
        {"+1", 1, 1, "+1"},
        {"0x10", 1, 2, "0x10"},
        {"[\"\\x\"]", 1, 3, "[\"\\x\"]"},      // bad escapes
        {"[\"\\'\"]", 1, 3, "[\"\\'\"]"},
        {"[\"\\u12G4\"]", 1, 3, "[\"\\u12G4\"]"},
        {"[\"\\u12\"]", 1, 3, "[\"\\u12\"]"},
        {"[\"ab\\", 1, 6, "[\"ab\\"},
        {"[\"a\tb\"]", 1, 4, "[\"a\tb\"]"},     // control characters inside a text
        {"[\"a\nb\"]", 1, 4, "[\"a"},
        {"[\"a\x01\"]", 1, 4, "[\"a\x01\"]"},
        {"[\"abc", 1, 6, "[\"abc"},            // a text without its closing quote
        {"[1,2", 1, 5, "[1,2"},
        {"{\"a\":", 1, 6, "{\"a\":"},
        {"{\r\n  \"a\": 1,\r\n  \"b\": tru\r\n}", 3, 11, "  \"b\": tru"},
        {"[1,\n2,\n,]", 3, 1, ",]"},
        {"[1,\r2,\r,]", 3, 1, ",]"},
        {"[\r\n\r\n]]", 3, 2, "]]"},
        {"[\"中文\",,]", 1, 7, "[\"中文\",,]"},  // columns count characters
        // Faults of the second reading are placed where they stand in the outer text.
        {"\"[1,,]\"", 1, 5, "\"[1,,]\""},
        {"\"abc\"", 1, 2, "\"abc\""},
        {"\"\"", 1, 2, "\"\""},
        {"\"\\\"x\"", 1, 5, "\"\\\"x\""},
        {"\"[\\u0031,\\t,]\"", 1, 12, "\"[\\u0031,\\t,]\""},
        {"\"\\r\\n[1,,]\"", 1, 9, "\"\\r\\n[1,,]\""},
        {"\r\n  \"[1,\\n,]\"", 2, 9, "  \"[1,\\n,]\""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.json_text);
        JsonObject json;
        json.json_init();
        ScriptError error;
        EXPECT_FALSE(json.json_parse(c.json_text, {}, &error));
        // Every refusal leaves the document null, whatever the text held before the fault.
        EXPECT_EQ(json.json_get_text("", true), "null");
        EXPECT_EQ(error.number, kJsonReadError);
        EXPECT_FALSE(error.description.empty());
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.text, c.line_text);
        EXPECT_EQ(error.help_file, "");
        EXPECT_EQ(error.help_context, 0);
    }
}

// Nesting 100000 levels deep must be refused rather than exhaust the stack.
TEST(JsonObject, DeepNestingIsRefusedWithoutACrash) {
    struct Case {
        Text open, close;
    };
    const Case cases[] = {{"[", "]"}, {"{\"a\":", "}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Text deep;
        for (int k = 0; k < 100000; ++k) deep += c.open;
        for (int k = 0; k < 100000; ++k) deep += c.close;
        JsonObject json;
        json.json_init();
        ScriptError error;
        EXPECT_FALSE(json.json_parse(deep, {}, &error));
        EXPECT_EQ(error.line, 1);
        // The fault lands on the first opener beyond the bound. For "{\"a\":" each opener is 5
        // characters, so the column is kJsonMaxDepth * 5 + 1.
        EXPECT_EQ(error.column, static_cast<int>(kJsonMaxDepth * c.open.size() + 1));
        EXPECT_EQ(json.json_get_text("", true), "null");
        // The same nesting wrapped in a JSON text is also refused, so the second reading applies
        // the bound too.
        EXPECT_FALSE(json.json_parse("\"" + text_replace(deep, "\"", "\\\"") + "\"", {}, &error));

        // The deepest nesting accepted.
        Text deepest;
        for (int k = 0; k < kJsonMaxDepth; ++k) deepest += c.open;
        deepest += "0";
        for (int k = 0; k < kJsonMaxDepth; ++k) deepest += c.close;
        EXPECT_TRUE(json.json_parse(deepest));
        // Exactly kJsonMaxDepth levels around a 0 parse and write back unchanged.
        EXPECT_EQ(json.json_get_text("", true), deepest);
    }
}

// Large inputs must parse and read back in full: 200000 elements, 100000 members, and a
// 2,000,000-byte text.
TEST(JsonObject, LongInputs) {
    Text many = "[";
    for (int k = 0; k < 200000; ++k) many += to_text(k) + ",";
    many += "]";
    JsonObject json = parsed(many);
    EXPECT_EQ(json.json_get_count(""), 200000);
    EXPECT_EQ(json.json_get_text("[199999]"), "199999");

    Text members = "{";
    for (int k = 0; k < 100000; ++k) members += (k ? ",\"m" : "\"m") + to_text(k) + "\":" + to_text(k);
    // m5 repeats an earlier name, so its value -5 replaces 5 while the member keeps its first
    // place.
    members += ",\"m5\":-5}";
    JsonObject object = parsed(members);
    EXPECT_EQ(object.json_get_text("m99999"), "99999");
    EXPECT_EQ(object.json_get_text("m5"), "-5");

    const Text long_text(2000000, 'x');
    EXPECT_EQ(parsed("[\"" + long_text + "\"]").json_get_text("[0]"), long_text);
}

// Without json_init every call returns false, empty or 0, and json_destroy is allowed. After
// json_destroy an initialised object behaves the same way.
TEST(JsonObject, WithoutAnEngine) {
    JsonObject json;  // built, never initialised
    ScriptError error;
    error.number = 77;
    EXPECT_FALSE(json.json_parse("{\"a\":1}", {}, &error));
    // Unlike a parse on an initialised object, this refusal does not reset the error record, so 77
    // stays.
    EXPECT_EQ(error.number, 77);  // left as it was
    EXPECT_EQ(json.json_get_text("a"), "");
    EXPECT_EQ(json.json_get_text("", true), "");
    EXPECT_EQ(json.json_get_count(""), 0);
    Text path = "a";
    EXPECT_FALSE(json.json_resolve_path(path));
    json.json_destroy();

    JsonObject destroyed = parsed("[1,2]");
    destroyed.json_destroy();
    EXPECT_FALSE(destroyed.json_parse("[1]"));
    EXPECT_EQ(destroyed.json_get_count(""), 0);
    EXPECT_EQ(destroyed.json_get_text("[0]"), "");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Further operations

TEST(JsonObject, SetValuePlainText) {
    // Plain values are stored as JSON strings. A "da." prefix, new member names, and indexes past
    // the end of an array all work, and json_get_item_text on the missing arr2 reads "".
    JsonObject json = parsed("{\"arr\":[1,2],\"z\":null,\"s\":\"t\"}");
    const Text awkward = "C:\\dir 'a' \"b\"\r\n中";
    EXPECT_TRUE(json.json_set_value("a", awkward));
    EXPECT_EQ(json.json_get_text("a"), awkward);
    EXPECT_EQ(json.json_get_item_text(0, "arr2"), "");
    // In JSON text the stored backslash stands bare.
    EXPECT_EQ(json.json_get_json_text("a"), "\"C:\\dir 'a' \\\"b\\\"\\r\\n中\"");
    EXPECT_TRUE(json.json_set_value("da.a", "again"));
    EXPECT_EQ(json.json_get_text("a"), "again");
    EXPECT_TRUE(json.json_set_value("arr[1]", "x"));
    // arr has two elements here, so writing arr[3] pads arr[2] with null and the count becomes 4.
    EXPECT_TRUE(json.json_set_value("arr[3]", "y"));
    EXPECT_EQ(json.json_get_json_text("arr"), "[1,\"x\",null,\"y\"]");
    EXPECT_EQ(json.json_get_count("arr"), 4);
    EXPECT_TRUE(json.json_set_value("new", "n"));
    EXPECT_EQ(json.json_to_text(), "{\"arr\":[1,\"x\",null,\"y\"],\"z\":null,\"s\":\"t\",\"a\":\"again\",\"new\":\"n\"}");
    // A member of a missing, null or scalar parent cannot be made.
    for (const Text path : {"missing.x", "z.x", "s.x", "arr.x", "arr[-1]", "a[", "arr[99999999]"}) {
        SCOPED_TRACE(path);
        // None of these paths can be written: the parent is missing, null or a scalar, the index
        // is negative or too far past the end, or the path is malformed. The check after the loop
        // shows that no attempt changed the document.
        EXPECT_FALSE(json.json_set_value(path, "v"));
    }
    EXPECT_EQ(json.json_to_text(), "{\"arr\":[1,\"x\",null,\"y\"],\"z\":null,\"s\":\"t\",\"a\":\"again\",\"new\":\"n\"}");
    // The empty path is the document itself.
    EXPECT_TRUE(json.json_set_value("", "whole"));
    EXPECT_EQ(json.json_to_text(), "\"whole\"");
}

// value is JSON text written with the json flag set. expected is the call's result, and after is
// the serialised document, checked even when the call fails.
struct SetJsonCase {
    Text document, path, value;
    bool expected;
    Text after;
};

// Worked through the first row: in o, l:[1] merged with [2,3] becomes [1,2,3], n:{k:1} merged with
// {j:2} becomes {k:1,j:2}, t and b take the new values, and the new member add goes after keep.
TEST(JsonObject, SetValueJson) {
    const Text object = "{\"o\":{\"t\":\"old\",\"b\":true,\"n\":{\"k\":1},\"l\":[1],\"keep\":\"k\"},\"arr\":[1],\"s\":\"x\"}";
    const SetJsonCase cases[] = {
        // Merged into an object: texts and booleans replaced, objects merged, arrays lengthened.
        {object, "o", "{\"t\":\"new\",\"b\":false,\"n\":{\"j\":2},\"l\":[2,3],\"add\":\"x\"}", true,
         "{\"o\":{\"t\":\"new\",\"b\":false,\"n\":{\"k\":1,\"j\":2},\"l\":[1,2,3],\"keep\":\"k\",\"add\":\"x\"},"
         "\"arr\":[1],\"s\":\"x\"}"},
        {object, "", "{\"s\":\"y\",\"arr\":[2]}", true,
         "{\"o\":{\"t\":\"old\",\"b\":true,\"n\":{\"k\":1},\"l\":[1],\"keep\":\"k\"},\"arr\":[1,2],\"s\":\"y\"}"},
        {object, "o", "", true, object},                       // an empty value merges nothing
        {object, "o", "\"[1,2]\"", true, object},              // merged as it stands: a text has no members
        {object, "o", "{bad", false, object},
        // Anything else is replaced; a wrapped document is read once more.
        {object, "arr", "{\"a\":1}", true,
         "{\"o\":{\"t\":\"old\",\"b\":true,\"n\":{\"k\":1},\"l\":[1],\"keep\":\"k\"},\"arr\":{\"a\":1},\"s\":\"x\"}"},
        {object, "s", "\"[1,2,]\"", true,
         "{\"o\":{\"t\":\"old\",\"b\":true,\"n\":{\"k\":1},\"l\":[1],\"keep\":\"k\"},\"arr\":[1],\"s\":[1,2]}"},
        {object, "s", "\"abc\"", false, object},
        {object, "s", "null", true,
         "{\"o\":{\"t\":\"old\",\"b\":true,\"n\":{\"k\":1},\"l\":[1],\"keep\":\"k\"},\"arr\":[1],\"s\":null}"},
        {"{}", "m", "[true]", true, "{\"m\":[true]}"},
        {"{}", "m.x", "[true]", false, "{}"},
        // An empty value leaves the member without a value: left out of JSON text.
        {object, "arr", "", true,
         "{\"o\":{\"t\":\"old\",\"b\":true,\"n\":{\"k\":1},\"l\":[1],\"keep\":\"k\"},\"s\":\"x\"}"},
        {"{}", "m", "", true, "{}"},
        // What cannot be merged: a number or null member, an array meeting a non-array. The
        // merging stops there; members merged before stay merged.
        {"{\"o\":{\"a\":\"s\",\"n\":5,\"c\":\"t\"}}", "o", "{\"a\":\"A\",\"n\":6,\"c\":\"C\"}", false,
         "{\"o\":{\"a\":\"A\",\"n\":5,\"c\":\"t\"}}"},
        {"{\"o\":{\"z\":null}}", "o", "{\"z\":1}", false, "{\"o\":{\"z\":null}}"},
        {"{\"o\":{\"l\":[1],\"t\":\"x\"}}", "o", "{\"l\":{\"a\":1},\"t\":\"y\"}", false,
         "{\"o\":{\"l\":[1],\"t\":\"x\"}}"},
        {"{\"o\":{\"l\":[1]}}", "o", "{\"l\":5}", false, "{\"o\":{\"l\":[1]}}"},
        // An object member meeting a scalar takes nothing; meeting an array, its elements by index.
        {"{\"o\":{\"p\":{\"a\":1}}}", "o", "{\"p\":5}", true, "{\"o\":{\"p\":{\"a\":1}}}"},
        {"{\"o\":{\"p\":{\"a\":1}}}", "o", "{\"p\":[\"x\",\"y\"]}", true,
         "{\"o\":{\"p\":{\"a\":1,\"0\":\"x\",\"1\":\"y\"}}}"},
    };
    for (const SetJsonCase& c : cases) {
        SCOPED_TRACE(c.path + " <- " + c.value);
        JsonObject json = parsed(c.document);
        // Result and document are both checked, so a merge that stops part way is seen as a false
        // result with the earlier members already changed.
        EXPECT_EQ(json.json_set_value(c.path, c.value, true), c.expected);
        EXPECT_EQ(json.json_to_text(), c.after);
    }

    // A member left without a value reads as missing but is still a member.
    JsonObject json = parsed("{\"a\":1,\"b\":2}");
    EXPECT_TRUE(json.json_set_value("a", "", true));
    // A member without a value does not exist and reads kJsonTypeNull, a path through it reads
    // kJsonTypeOther as through a missing member, and json_get_member_names still counts it.
    EXPECT_FALSE(json.json_exists("a"));
    EXPECT_EQ(json.json_get_type("a"), kJsonTypeNull);
    EXPECT_EQ(json.json_get_type("a.x"), kJsonTypeOther);
    TextArray names;
    EXPECT_EQ(json.json_get_member_names(names, ""), 2);
    // The whole document left without a value.
    JsonObject array = parsed("[1]");
    EXPECT_TRUE(array.json_set_value("", "", true));
    // Emptying the whole document makes json_to_text return "", not "null".
    EXPECT_EQ(array.json_to_text(), "");
    EXPECT_FALSE(array.json_exists(""));
}

// The expression is read as JSON text or as a path starting with da. A bare name such as src, a
// quoted script text or a call is refused and stores nothing. A text that the expression yields is
// read once more, which is how "\"da.src.k\"" stores [1] and da.s stores [9].
TEST(JsonObject, SetExpression) {
    struct Case {
        Text expression;
        bool expected;
        Text stored;  // JSON text of member a afterwards
    };
    const Case cases[] = {
        {"[1,2,]", true, "[1,2]"},
        {" 12 ", true, "12"},
        {"\"[3]\"", true, "[3]"},                 // a text yielded is read once more
        {"\"\\\"abc\\\"\"", true, "\"abc\""},       // ...and its value taken as it is
        {"\"abc\"", false, ""},
        {"da.src", true, "{\"k\":[1]}"},          // full paths
        {"\"da.src.k\"", true, "[1]"},
        {"da.s", true, "[9]"},                    // the text "[9]" read once more
        {"da.missing", true, ""},                 // a member without a value
        {"da.missing.x", false, ""},
        {"'x'", false, ""},                       // nothing is run
        {"alert(1)", false, ""},
        {"src", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        JsonObject json = parsed("{\"src\":{\"k\":[1]},\"s\":\"[9]\"}");
        EXPECT_EQ(json.json_set_expression("a", c.expression), c.expected);
        EXPECT_EQ(json.json_get_json_text("a"), c.stored);
    }
    JsonObject json = parsed("{\"src\":{\"k\":[1]}}");
    EXPECT_TRUE(json.json_set_expression("", "[\"whole\"]"));
    EXPECT_EQ(json.json_to_text(), "[\"whole\"]");
    // x.y has no parent x to hold y, so nothing can be stored.
    EXPECT_FALSE(json.json_set_expression("x.y", "1"));
}

// json_exists is true only for a non-null value. A null, a null element, an index past the end and
// a missing member read kJsonTypeNull. A path through a missing or null parent, or a malformed
// index, reads kJsonTypeOther, while a path through the number n reads kJsonTypeNull.
TEST(JsonObject, ExistsAndTypes) {
    JsonObject json = parsed("{\"n\":1,\"b\":false,\"o\":{},\"a\":[null],\"s\":\"\",\"z\":null}");
    const std::tuple<Text, bool, int> cases[] = {
        {"", true, kJsonTypeObject},       {"n", true, kJsonTypeNumber},     {"b", true, kJsonTypeBoolean},
        {"o", true, kJsonTypeObject},      {"a", true, kJsonTypeArray},      {"s", true, kJsonTypeText},
        {"z", false, kJsonTypeNull},       {"a[0]", false, kJsonTypeNull},   {"a[1]", false, kJsonTypeNull},
        {"missing", false, kJsonTypeNull}, {"missing.x", false, kJsonTypeOther}, {"z.x", false, kJsonTypeOther},
        {"a[x]", false, kJsonTypeOther},   {"n.x", false, kJsonTypeNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::get<0>(c));
        EXPECT_EQ(json.json_exists(std::get<0>(c)), std::get<1>(c));
        EXPECT_EQ(json.json_get_type(std::get<0>(c)), std::get<2>(c));
    }
    JsonObject none;
    EXPECT_FALSE(none.json_exists(""));
    // Without an engine even the empty path is kJsonTypeOther.
    EXPECT_EQ(none.json_get_type(""), kJsonTypeOther);
}

// Names come in document order and replace the array's old content. An empty name in the middle is
// kept, one in last place is dropped, and a name holding CR LF comes back as two names.
TEST(JsonObject, MemberNames) {
    struct Case {
        Text document, path;
        TextArray names;
    };
    const Case cases[] = {
        {"{\"o\":{\"a\":1,\"b\":{\"c\":2}}}", "o", {"a", "b"}},
        {"{\"b\":1,\"a\":2,\"中\":3}", "", {"b", "a", "中"}},
        {"{\"a\":1,\"\":2,\"b\":3}", "", {"a", "", "b"}},
        {"{\"a\":1,\"\":2}", "", {"a"}},  // an empty name at the end is dropped
        {"{\"x\\r\\ny\":1}", "", {"x", "y"}},
        {"{}", "", {}},
        {"{\"l\":[1,2]}", "l", {}},
        {"{\"s\":\"ab\"}", "s", {}},
        {"{}", "missing", {}},
        {"{}", "missing.x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        JsonObject json = parsed(c.document);
        // The stale entry checks that the array is emptied first, even when no names are found.
        TextArray names = {"old"};
        EXPECT_EQ(json.json_get_member_names(names, c.path), static_cast<int>(c.names.size()));
        EXPECT_EQ(names, c.names);
    }
}

// json_get_object builds a separate object from the JSON text of the value at the path, so edits
// on either side do not reach the other. A text value is read once more as a document, and
// anything that does not read as one gives null.
TEST(JsonObject, CopiesThroughText) {
    JsonObject json = parsed("{\"o\":{\"k\":\"v\"},\"l\":[{\"i\":0},\"t\",[1]],\"s\":\"[1,2]\",\"w\":\"abc\"}");
    JsonObject part = json.json_get_object("o");
    EXPECT_EQ(part.json_to_text(), "{\"k\":\"v\"}");
    // Independent both ways.
    EXPECT_TRUE(part.json_set_value("k", "changed"));
    EXPECT_TRUE(json.json_set_value("o.x", "added"));
    EXPECT_EQ(part.json_to_text(), "{\"k\":\"changed\"}");
    EXPECT_EQ(json.json_get_json_text("o"), "{\"k\":\"v\",\"x\":\"added\"}");

    const std::pair<Text, Text> object_cases[] = {
        {"", json.json_to_text()}, {"l", "[{\"i\":0},\"t\",[1]]"}, {"s", "[1,2]"},  // a text is read again
        {"w", "null"}, {"missing", "null"}, {"missing.x", "null"},
    };
    for (const auto& c : object_cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(json.json_get_object(c.first).json_to_text(), c.second);
    }
    // The index is 0-based. The text element "t", an index past the end and a negative index each
    // give null.
    const std::pair<int, Text> item_cases[] = {{0, "{\"i\":0}"}, {2, "[1]"}, {1, "null"}, {3, "null"}, {-1, "null"}};
    for (const auto& c : item_cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(json.json_get_item_object(c.first, "l").json_to_text(), c.second);
    }

    // A stored backslash reaches the JSON text bare and is read as the start of an escape.
    EXPECT_TRUE(json.json_set_value("o.p", "C:\\new"));
    EXPECT_EQ(json.json_get_object("o").json_get_text("p"), "C:\new");
    EXPECT_TRUE(json.json_set_value("o.p", "C:\\x"));
    EXPECT_EQ(json.json_get_object("o").json_to_text(), "null");

    // From an object without an engine: a new engine, a null document.
    JsonObject none;
    // Even from an object without an engine, json_get_object returns an object with its own engine
    // and a null document, and that object accepts writes.
    JsonObject from_none = none.json_get_object("");
    EXPECT_EQ(from_none.json_to_text(), "null");
    EXPECT_TRUE(from_none.json_set_value("", "x"));
}

// With the third argument true the value is parsed as JSON, trailing comma allowed, and with the
// fourth true it goes to the front, as "b" before "a" shows. A plain value is stored character for
// character, so c\d keeps its backslash.
TEST(JsonObject, AddItem) {
    JsonObject json = parsed("{\"s\":\"t\",\"n\":1,\"o\":{\"a\":1},\"z\":null}");
    EXPECT_TRUE(json.json_add_item("a", "m"));
    EXPECT_TRUE(json.json_add_item("b", "m", {}, true));
    EXPECT_TRUE(json.json_add_item("c\\d", "m", false, false));  // every character kept
    EXPECT_TRUE(json.json_add_item("{\"k\":[1,]}", "m", true));
    EXPECT_EQ(json.json_get_json_text("m"), "[\"b\",\"a\",\"c\\\\d\",{\"k\":[1]}]");
    EXPECT_EQ(json.json_get_item_text(2, "m"), "c\\d");
    EXPECT_FALSE(json.json_add_item("{bad", "m", true));
    EXPECT_FALSE(json.json_add_item("1", "missing.x"));
    EXPECT_EQ(json.json_get_count("m"), 4);
    // Anything that is not an array becomes one first; an empty JSON value adds nothing.
    const std::pair<Text, Text> cases[] = {{"s", "[1]"}, {"n", "[1]"}, {"o", "[1]"}, {"z", "[1]"}, {"new", "[1]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_TRUE(json.json_add_item("1", c.first, true));
        EXPECT_EQ(json.json_get_json_text(c.first), c.second);
    }
    // An empty JSON value still turns "empty" into an array, but adds no element.
    EXPECT_TRUE(json.json_add_item("", "empty", true));
    EXPECT_EQ(json.json_get_json_text("empty"), "[]");
    EXPECT_EQ(json.json_get_type("empty"), kJsonTypeArray);
    // The empty path with plain text turns the whole object document into an array holding the
    // empty text.
    EXPECT_TRUE(json.json_add_item("", "", false));
    EXPECT_EQ(json.json_to_text(), "[\"\"]");
}

// The index is 0-based. Plain text is non-empty only for text elements, where U+2400 reads as a
// backslash, while the JSON form writes any element. On an object the index names the member
// spelled as that number.
TEST(JsonObject, ItemTexts) {
    JsonObject json = parsed("{\"l\":[1,\"a\\u2400b\",true,null,{\"k\":\"v\"},[1,2],\"x\\\\y\"],\"o\":{\"0\":\"zero\"}}");
    const std::tuple<int, Text, Text, Text> cases[] = {
        {0, "l", "", "1"},
        {1, "l", "a\\b", "\"a\\b\""},
        {2, "l", "", "true"},
        {3, "l", "", "null"},
        {4, "l", "", "{\"k\":\"v\"}"},
        {5, "l", "", "[1,2]"},
        {6, "l", "x\\y", "\"x\\\\y\""},
        {7, "l", "", ""},
        {-1, "l", "", ""},
        {0, "o", "zero", "\"zero\""},
        {0, "missing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::get<0>(c));
        EXPECT_EQ(json.json_get_item_text(std::get<0>(c), std::get<1>(c)), std::get<2>(c));
        EXPECT_EQ(json.json_get_item_text(std::get<0>(c), std::get<1>(c), true), std::get<3>(c));
    }
}

// Writing index 4 into a three-element list pads the two places between. JSON text writes them as
// null, yet json_get_item_text with the JSON flag returns "" for them.
TEST(JsonObject, SetItem) {
    JsonObject json = parsed("{\"l\":[1,2],\"o\":{},\"z\":null,\"s\":\"t\"}");
    EXPECT_TRUE(json.json_set_item(0, "l", "a\\b"));
    EXPECT_TRUE(json.json_set_item(4, "l", "y"));  // lengthens; the places between hold no value
    EXPECT_TRUE(json.json_set_item(1, "l", "[3,]", true));
    EXPECT_EQ(json.json_get_json_text("l"), "[\"a\\\\b\",[3],null,null,\"y\"]");
    EXPECT_EQ(json.json_get_count("l"), 5);
    EXPECT_EQ(json.json_get_type("l[2]"), kJsonTypeNull);
    EXPECT_EQ(json.json_get_item_text(2, "l", true), "");
    EXPECT_EQ(json.json_get_text("l"), "a\\b,3,,,y");
    EXPECT_TRUE(json.json_set_item(7, "o", "seven"));  // on an object: the member named 7
    EXPECT_EQ(json.json_get_json_text("o"), "{\"7\":\"seven\"}");
    EXPECT_FALSE(json.json_set_item(0, "missing", "v"));
    // Refused cases: a missing, null or text target, a negative index, a bad or empty JSON value,
    // and index 2000000000. The final check shows none of them changed the list.
    EXPECT_FALSE(json.json_set_item(0, "z", "v"));
    EXPECT_FALSE(json.json_set_item(0, "s", "v"));
    EXPECT_FALSE(json.json_set_item(-1, "l", "v"));
    EXPECT_FALSE(json.json_set_item(0, "l", "{bad", true));
    EXPECT_FALSE(json.json_set_item(0, "l", "", true));
    EXPECT_FALSE(json.json_set_item(2000000000, "l", "v"));  // too far beyond the end
    EXPECT_EQ(json.json_get_json_text("l"), "[\"a\\\\b\",[3],null,null,\"y\"]");
}

// A negative index counts from the end, -1 being the last and -4 the first, and one before the
// start, such as -9, removes the first element. An index past the end still returns true and
// changes nothing.
TEST(JsonObject, RemoveItemAndDeleteMember) {
    const std::tuple<int, bool, Text> removals[] = {
        {-1, true, "[1,2,3]"}, {0, true, "[2,3,4]"}, {2, true, "[1,2,4]"},
        {4, true, "[1,2,3,4]"}, {-4, true, "[2,3,4]"}, {-9, true, "[2,3,4]"},
    };
    for (const auto& c : removals) {
        SCOPED_TRACE(std::get<0>(c));
        JsonObject json = parsed("{\"l\":[1,2,3,4],\"o\":{\"a\":1}}");
        EXPECT_EQ(json.json_remove_item(std::get<0>(c), "l"), std::get<1>(c));
        EXPECT_EQ(json.json_get_json_text("l"), std::get<2>(c));
    }
    JsonObject json = parsed("{\"l\":[1,2,3],\"o\":{\"a\":1,\"b\":2},\"s\":\"t\"}");
    // An object is not an array, so no item can be removed from it.
    EXPECT_FALSE(json.json_remove_item(0, "o"));
    EXPECT_FALSE(json.json_remove_item(0, "missing"));

    EXPECT_TRUE(json.json_delete_member("o.a"));
    EXPECT_EQ(json.json_get_json_text("o"), "{\"b\":2}");
    EXPECT_TRUE(json.json_delete_member("l[0]"));  // leaves a hole; the length stays
    EXPECT_EQ(json.json_get_count("l"), 3);
    EXPECT_EQ(json.json_get_json_text("l"), "[null,2,3]");
    EXPECT_EQ(json.json_get_type("l[0]"), kJsonTypeNull);
    // Deleting a missing member succeeds. A path through a missing parent or a scalar, or the
    // empty path, does not.
    EXPECT_TRUE(json.json_delete_member("missing"));
    EXPECT_FALSE(json.json_delete_member("missing.x"));
    EXPECT_FALSE(json.json_delete_member("s.x"));
    EXPECT_FALSE(json.json_delete_member(""));
    EXPECT_TRUE(json.json_delete_member("o"));
    EXPECT_EQ(json.json_to_text(), "{\"l\":[null,2,3],\"s\":\"t\"}");
}

TEST(JsonObject, Numbers) {
    JsonObject json = parsed("{\"t\":\"12\",\"f\":\"1.5\",\"x\":\"abc\",\"e\":\"\",\"yes\":true,\"no\":false,"
                             "\"z\":null,\"o\":{},\"n\":2.5}");
    const std::pair<double, Text> writes[] = {
        {0.1, "0.1"},          {1.234567890123456, "1.234567890123"}, {-2, "-2"},
        {1e21, "1e+21"},       {123456789012345678.0, "123456789012300000"}, {1e-7, "1e-7"},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.second);
        EXPECT_TRUE(json.json_set_number("w", c.first));
        EXPECT_EQ(json.json_get_json_text("w"), c.second);
    }
    EXPECT_EQ(json.json_get_number("w"), 1e-7);
    EXPECT_FALSE(json.json_set_number("w", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(json.json_set_number("w", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(json.json_set_number("missing.x", 1));
    EXPECT_EQ(json.json_get_json_text("w"), "1e-7");

    // Numeric text converts and true reads -1. Every other value in the table, whether false, text
    // that is not a number, empty text, null, an object or a missing path, reads 0.
    const std::pair<Text, double> reads[] = {
        {"t", 12}, {"f", 1.5}, {"x", 0}, {"e", 0}, {"yes", -1}, {"no", 0},
        {"z", 0},  {"o", 0},   {"n", 2.5}, {"missing", 0}, {"missing.x", 0},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(json.json_get_number(c.first), c.second);
    }
}

// json_copy shares the engine, so a write through one copy shows through the other and json_clear
// on one empties both to {}. Either may be destroyed first and the other keeps working.
TEST(JsonObject, CopiesShareTheDocument) {
    JsonObject json = parsed("{\"a\":1}");
    JsonObject copy = json.json_copy();
    EXPECT_TRUE(copy.json_set_value("b", "2"));
    EXPECT_EQ(json.json_get_text("b"), "2");
    EXPECT_EQ(json.json_get_engine(), copy.json_get_engine());
    EXPECT_NE(json.json_get_engine(), nullptr);
    EXPECT_TRUE(json.json_clear());
    EXPECT_EQ(copy.json_to_text(), "{}");
    // Either may go first.
    json.json_destroy();
    EXPECT_TRUE(copy.json_set_value("c", "3"));
    EXPECT_EQ(copy.json_to_text(), "{\"c\":\"3\"}");
    // A parse gives the parsing object a fresh engine; the copy keeps the old document.
    JsonObject second = copy.json_copy();
    // A parse switches only the parsing object to a fresh engine and leaves the copy's document
    // untouched.
    EXPECT_TRUE(second.json_parse("[1]"));
    EXPECT_EQ(copy.json_to_text(), "{\"c\":\"3\"}");
    EXPECT_NE(second.json_get_engine(), copy.json_get_engine());

    // Copying an object without an engine gives another without one, on which every operation
    // fails or returns empty.
    JsonObject none;
    EXPECT_EQ(none.json_get_engine(), nullptr);
    JsonObject none_copy = none.json_copy();
    EXPECT_FALSE(none_copy.json_clear());
    EXPECT_EQ(none_copy.json_to_text(), "");
    EXPECT_FALSE(none_copy.json_set_value("a", "1"));
    EXPECT_FALSE(none_copy.json_add_item("1", "a"));
    EXPECT_EQ(none_copy.json_get_number("a"), 0);
}

// Values are the plain text of scalars in document order, with null skipped. Nested objects and
// arrays are entered only when recursive is true. An empty value in last place is dropped, one in
// the middle is kept, and a text or a missing path yields nothing.
TEST(JsonObject, AllValues) {
    struct Case {
        Text document, path;
        bool recursive;
        TextArray values;
    };
    const Text nested = "{\"x\":\"t\",\"o\":{\"n\":1},\"a\":[true,null,[0.5]]}";
    const Case cases[] = {
        {nested, "", false, {"t"}},
        {nested, "", true, {"t", "1", "true", "0.5"}},
        {nested, "a", true, {"true", "0.5"}},
        {"{\"s\":\"a[2020年7月20日20时0分0秒]b\"}", "", false, {"a", "b"}},
        {"{\"a\":\"x\",\"b\":\"\"}", "", false, {"x"}},  // an empty value at the end is dropped
        {"{\"a\":\"\",\"b\":\"x\"}", "", false, {"", "x"}},
        {"{\"u\":\"\\u2400\",\"n\":1e21}", "", false, {"?", "1e+21"}},  // U+2400 as it is
        {"{}", "", true, {}},
        {"{\"s\":\"abc\"}", "s", true, {}},
        {"{}", "missing.x", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        JsonObject json = parsed(c.document);
        TextArray values = {"old"};
        EXPECT_EQ(json.json_get_all_values(values, c.path, c.recursive), static_cast<int>(c.values.size()));
        EXPECT_EQ(values, c.values);
    }
}

// Builds a document through each kind of write and checks that its JSON text parses back to the
// same text. set_item(4) pads list with nulls, the second merge adds z beside y, gone has no value
// and so is absent, and deleting list[0] leaves null in its place.
TEST(JsonObject, RoundTrip) {
    JsonObject json;
    json.json_init();
    EXPECT_TRUE(json.json_set_value("name", "清理 \"quoted\" 'x'\r\n/"));
    EXPECT_TRUE(json.json_set_number("size", 1.5e-7));
    EXPECT_TRUE(json.json_add_item("a", "list"));
    EXPECT_TRUE(json.json_add_item("{\"k\":[true,false,null]}", "list", true));
    EXPECT_TRUE(json.json_set_item(4, "list", "e"));
    EXPECT_TRUE(json.json_set_value("obj", "{\"x\":{\"y\":[]},\"t\":\"\\u0001\\u200c\"}", true));
    EXPECT_TRUE(json.json_set_value("obj", "{\"x\":{\"z\":1e300}}", true));
    EXPECT_TRUE(json.json_set_value("gone", "", true));
    EXPECT_TRUE(json.json_set_expression("copy", "da.obj.x"));
    EXPECT_TRUE(json.json_delete_member("list[0]"));
    const Text written = json.json_to_text();
    EXPECT_EQ(written,
              "{\"name\":\"清理 \\\"quoted\\\" 'x'\\r\\n/\",\"size\":1.5e-7,\"list\":[null,{\"k\":[true,false,null]},"
              "null,null,\"e\"],\"obj\":{\"x\":{\"y\":[],\"z\":1e+300},\"t\":\"\\u0001\\u200c\"},"
              "\"copy\":{\"y\":[],\"z\":1e+300}}");
    JsonObject read_back;
    read_back.json_init();
    EXPECT_TRUE(read_back.json_parse(written));
    EXPECT_EQ(read_back.json_to_text(), written);
}

// A kJsonMaxDepth-deep array fits only at the root. Under member a it would go one level too deep,
// and so would adding it as an item of the root.
TEST(JsonObject, WritesKeepTheNestingBound) {
    Text deepest;
    for (int k = 0; k < kJsonMaxDepth; ++k) deepest += "[";
    for (int k = 0; k < kJsonMaxDepth; ++k) deepest += "]";
    JsonObject json;
    json.json_init();
    EXPECT_FALSE(json.json_set_value("a", deepest, true));
    EXPECT_FALSE(json.json_add_item(deepest, "a", true));
    EXPECT_TRUE(json.json_set_value("", deepest, true));
    EXPECT_FALSE(json.json_add_item(deepest, "", true));
    Text innermost;
    for (int k = 1; k < kJsonMaxDepth; ++k) innermost += "[0]";
    // innermost has kJsonMaxDepth - 1 steps and reaches the deepest array, which takes a scalar
    // but not another array.
    EXPECT_FALSE(json.json_set_item(0, innermost, "[]", true));
    EXPECT_TRUE(json.json_set_item(0, innermost, "1", true));
    EXPECT_TRUE(json.json_add_item("[]", "", true));
    // A document that wraps itself again and again stops growing at the bound.
    EXPECT_TRUE(json.json_clear());
    int wrapped = 0;
    // Each call stores the whole document as its own member a, one level deeper. After
    // kJsonMaxDepth - 1 successes the next wrap would pass the bound, and each later call fails.
    for (int k = 0; k < 3000; ++k) wrapped += json.json_set_expression("a", "da") ? 1 : 0;
    EXPECT_EQ(wrapped, kJsonMaxDepth - 1);
    JsonObject read_back;
    read_back.json_init();
    // The grown document still parses, so these writes never yield a text the reader refuses.
    EXPECT_TRUE(read_back.json_parse(json.json_to_text()));
}
