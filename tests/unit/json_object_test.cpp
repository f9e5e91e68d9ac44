#include <gtest/gtest.h>

#include "support/json_object.h"

namespace {

JsonObject parsed(const Text& json_text, Optional<bool> literal = {}) {
    JsonObject json;
    json.json_init();
    json.json_parse(json_text, literal);
    return json;
}

TEST(JsonObject, InitHoldsAnEmptyObject) {
    JsonObject json;
    json.json_init();
    EXPECT_EQ(json.json_get_text("", true), "{}");
    EXPECT_EQ(json.json_get_text(""), "[object Object]");
    EXPECT_EQ(json.json_get_count(""), 0);
}

struct ParseCase {
    Text json_text;
    Optional<bool> literal;
    bool expected;
    Text document;  // the whole document as JSON text afterwards
};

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

struct TextCase {
    Text path, plain, as_json;
};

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
    EXPECT_EQ(json.json_get_text("", true),
              "{\"n\":12,\"h\":0.5,\"t\":true,\"f\":false,\"a\":[\"a\",\"b\"],"
              "\"mix\":[1,null,[2,3],{\"x\":1},\"z\",true],\"o\":{\"k\":\"v\",\"e\":{}},\"z\":null,"
              "\"s\":\"必应天气日志文件\",\"big\":1e+21,\"small\":-1e-7,\"7\":\"seven\",\"名称\":\"值\"}");
    // A character code page 936 lacks comes out as its default character; a pair is one.
    EXPECT_EQ(parsed("[\"\\ud83d\\ude00\"]").json_get_count(""), 1);
    EXPECT_EQ(parsed("[\"a\\u0e01b\"]").json_get_text("[0]"), "a?b");
}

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

struct ResolveCase {
    Text path, full_path;
    bool names_value;
};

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
    EXPECT_EQ(json.json_get_text("da", true), json.json_get_text("", true));
    EXPECT_EQ(json.json_get_text("da.x"), "2");
    EXPECT_EQ(json.json_get_text("da.da.x"), "1");
    EXPECT_EQ(json.json_get_text("da.da", true), "{\"x\":1}");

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
    EXPECT_EQ(json.json_get_text("l"), "\\,x\\");
    EXPECT_EQ(json.json_get_text("u", true), "\"a\\b\"");
    EXPECT_EQ(json.json_get_text("", true), "{\"p\":\"C:\\\\dir\",\"u\":\"a\\b\",\"l\":[\"\\\",\"x\\\\\"]}");
}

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
    broken.replace(broken.find("\"a/b\"}"), 6, "\"a/b\",}");
    ScriptError error;
    EXPECT_FALSE(json.json_parse(broken, {}, &error));
    EXPECT_EQ(json.json_get_count("create"), 0);
    EXPECT_EQ(json.json_get_text("create[0].gj"), "");
    EXPECT_EQ(json.json_get_text(""), "");
    EXPECT_EQ(json.json_get_text("", true), "null");
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.column, 70);
    EXPECT_EQ(error.text,
              "  {\"gj\":\"WeChat Files\",\"lx\":\"微信\",\"ew\":\"\",\"th\":\"\",\"wj\":\"0\",\"ml\":\"a/b\",},");
}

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
        {"[\"\\ud800\"]", 1, 3, "[\"\\ud800\"]"},  // lone surrogates
        {"[\"\\udc00\"]", 1, 3, "[\"\\udc00\"]"},
        {"[\"\\ud800\\u0041\"]", 1, 3, "[\"\\ud800\\u0041\"]"},
        {"[\"\\ud800\\ud800\"]", 1, 3, "[\"\\ud800\\ud800\"]"},
        {"[\"x\\ude00\\ud83d\"]", 1, 4, "[\"x\\ude00\\ud83d\"]"},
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
        EXPECT_EQ(error.column, static_cast<int>(kJsonMaxDepth * c.open.size() + 1));
        EXPECT_EQ(json.json_get_text("", true), "null");
        EXPECT_FALSE(json.json_parse("\"" + text_replace(deep, "\"", "\\\"") + "\"", {}, &error));

        // The deepest nesting accepted.
        Text deepest;
        for (int k = 0; k < kJsonMaxDepth; ++k) deepest += c.open;
        deepest += "0";
        for (int k = 0; k < kJsonMaxDepth; ++k) deepest += c.close;
        EXPECT_TRUE(json.json_parse(deepest));
        EXPECT_EQ(json.json_get_text("", true), deepest);
    }
}

TEST(JsonObject, LongInputs) {
    Text many = "[";
    for (int k = 0; k < 200000; ++k) many += to_text(k) + ",";
    many += "]";
    JsonObject json = parsed(many);
    EXPECT_EQ(json.json_get_count(""), 200000);
    EXPECT_EQ(json.json_get_text("[199999]"), "199999");

    Text members = "{";
    for (int k = 0; k < 100000; ++k) members += (k ? ",\"m" : "\"m") + to_text(k) + "\":" + to_text(k);
    members += ",\"m5\":-5}";
    JsonObject object = parsed(members);
    EXPECT_EQ(object.json_get_text("m99999"), "99999");
    EXPECT_EQ(object.json_get_text("m5"), "-5");

    const Text long_text(2000000, 'x');
    EXPECT_EQ(parsed("[\"" + long_text + "\"]").json_get_text("[0]"), long_text);
}

TEST(JsonObject, WithoutAnEngine) {
    JsonObject json;  // built, never initialised
    ScriptError error;
    error.number = 77;
    EXPECT_FALSE(json.json_parse("{\"a\":1}", {}, &error));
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
