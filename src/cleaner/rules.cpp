#include "cleaner/rules.h"

#include "cleaner/app.h"

void load_junk_rules() {}
