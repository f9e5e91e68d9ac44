// The rule list: read into junk_rules at start-up.
#pragma once

// Replaces junk_rules with the rules of the current rule list.
void load_junk_rules();
