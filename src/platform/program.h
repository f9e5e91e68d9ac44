// The program's own file and folder.
#pragma once

#include "support/text.h"

// The folder of the program file, without a trailing "\".
Text program_directory();
