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
rm -f wine-starts.log
status=0
ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
# Test processes that Wine failed to start and that were started once more (scripts/wine-run).
if [ -s wine-starts.log ]; then
  echo "test: Wine failed to start these test processes at first:"
  cat wine-starts.log
fi
exit "$status"
