#!/usr/bin/env bash
# Like run.sh without a display: plants the demo disk, starts the program from
# C:\Program Files\Vask under a private Xvfb, presses its button once (a scan) and saves a
# screenshot of the window with the rows and the total to .scratch/scan-screenshot.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/demo.sh"

screenshot="$VASK_SCRATCH/scan-screenshot.png"
VASK_XVFB=1 wine_session_start
"$VASK_WINE" "$demo_program" &
"$VASK_WINE" "$VASK_BUILD/tests/press_button.exe"
sleep 1
demo_screenshot "$screenshot"
echo "demo-scan: screenshot saved to $screenshot"
