#!/usr/bin/env bash
# Like run.sh without a display: plants the demo disk, starts the program from
# C:\Program Files\Vask under a private Xvfb, presses its button once (a scan) and saves a
# screenshot of the window with the rows and the total to .scratch/scan-screenshot.png.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/setup.sh"
bash "$here/build.sh"
source "$here/env.sh"
source "$here/wine-session.sh"
bash "$here/demo-disk.sh"

install="$WINEPREFIX/drive_c/Program Files/Vask"
rm -rf "$install"
cp -r "$VASK_BUILD/app" "$install"
screenshot="$VASK_SCRATCH/scan-screenshot.png"
VASK_XVFB=1 wine_session_start
"$VASK_WINE" 'C:\Program Files\Vask\vask.exe' &
"$VASK_WINE" "$VASK_BUILD/tests/press_button.exe"
sleep 1
# The window's place is 50,50 and its size 349 x 441 (no frame without a window manager).
import -window root png:- | convert - -crop 349x441+50+50 +repage "$screenshot"
echo "demo-scan: screenshot saved to $screenshot"
