#include "cleaner/rules.h"

#include <windows.h>

#include "cleaner/builtin_rules.h"
#include "cleaner/settings.h"
#include "cleaner/state.h"
#include "platform/window.h"
#include "support/encoding.h"
#include "support/json_object.h"
#include "web/http_winhttp.h"
#include "web/probe.h"

Optional<Text> fetch_rule_update() {
    if (update_host.empty() || is_internet_reachable() != true) return {};
    // The list travels percent-encoded in UTF-8. A failed or empty download gives an empty text,
    // which the caller reports; the built-in list is not taken then.
    return url_decode(http_request_winhttp("https://" + update_host + "/update/Garbage.Config"), true);
}

RuleRead read_junk_rules(const Text& rule_text) {
    if (rule_text.empty()) return RuleRead::empty_text;
    JsonObject json;
    json.json_init();
    json.json_parse(rule_text);
    const bool readable = json.json_get_type("create") == kJsonTypeArray;
    const int count = json.json_get_count("create");

    std::vector<JunkRule>(count).swap(junk_rules);
    for (int k = 0; k < count; ++k) {
        const Text member = "create[" + to_text(k) + "].";
        JunkRule& rule = junk_rules[k];
        rule.search_name = json.json_get_text(member + "gj");
        rule.category = json.json_get_text(member + "lx");
        rule.path_filter = json.json_get_text(member + "ew");
        rule.cut_text = json.json_get_text(member + "th");
        rule.is_file = json.json_get_text(member + "wj") == "1" ? 1 : 0;
        rule.extra_path = json.json_get_text(member + "ml");
        // A close during loading: keep what was read and let the program end.
        if (!pump_messages()) {
            junk_rules.resize(k + 1);
            return RuleRead::stopped;
        }
    }
    return readable ? RuleRead::loaded : RuleRead::unreadable;
}

void load_junk_rules() {
    const Optional<Text> update = fetch_rule_update();
    const RuleRead read = read_junk_rules(update ? *update : builtin_rule_text());
    // A list that is empty, not JSON or without "create" is as useless as a failed download:
    // the user is told the same way.
    if (read == RuleRead::empty_text || read == RuleRead::unreadable)
        message_box("数据获取失败!", MB_OK | MB_ICONERROR);
}
