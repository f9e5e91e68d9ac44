#!/usr/bin/env bash
# Sets up, builds, plants a demo disk and starts the program in the scratch Wine world, installed
# as a user would have it at C:\Program Files\Vask. With a display the window shows there until
# it is closed; without one it runs under a private Xvfb and a screenshot of the window is saved
# to .scratch/screenshot.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/demo.sh"

screenshot=""
[ -z "${DISPLAY:-}" ] && screenshot="$VASK_SCRATCH/screenshot.png"
wine_session_start
if [ -z "$screenshot" ]; then
  echo "run: starting $demo_program on $DISPLAY (close the window to end)"
  "$VASK_WINE" "$demo_program"
  exit 0
fi

echo "run: no display; starting $demo_program under Xvfb $DISPLAY"
"$VASK_WINE" "$demo_program" &
sleep "${VASK_RUN_SECONDS:-8}"
demo_screenshot "$screenshot"
echo "run: screenshot saved to $screenshot"
