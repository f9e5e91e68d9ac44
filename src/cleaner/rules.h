// The rule list: read into junk_rules at start-up.
#pragma once

#include "support/text.h"

// Replaces junk_rules with the rules of the current rule list: the downloaded one when the
// update source applies, otherwise the built-in one. Tells the user when there is no usable list.
void load_junk_rules();

// The update source: the downloaded rule text (possibly empty) when it applies, nothing when
// the built-in list is to be used. It applies when `update_host` is set and the Internet is
// reachable.
Optional<Text> fetch_rule_update();

// What reading a rule text came to.
enum class RuleRead {
    loaded,      // junk_rules holds the rules of "create" (possibly none)
    empty_text,  // nothing to read: junk_rules as it was
    unreadable,  // no JSON, or no array "create": junk_rules emptied
    stopped,     // the program is quitting: junk_rules holds the rules read so far
};

// Reads every element of the document's "create", in order, into a new junk_rules.
RuleRead read_junk_rules(const Text& rule_text);
