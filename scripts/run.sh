#!/usr/bin/env bash
# Sets up, builds and starts the program in the scratch Wine world.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/setup.sh"
bash "$here/build.sh"
source "$here/env.sh"
echo "Built $VASK_PRODUCT_BUILD/vask.exe (32-bit). The window is not built yet: nothing to start."
