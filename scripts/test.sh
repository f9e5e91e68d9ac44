#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under Wine. Exits non-zero when any test fails.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/setup.sh"
bash "$here/build.sh"
source "$here/env.sh"
source "$here/wine-session.sh"
VASK_XVFB=1 wine_session_start
cd "$VASK_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
