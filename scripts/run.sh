#!/usr/bin/env bash
# Sets up, builds, plants a demo disk and starts the program in the scratch Wine world, installed
# as a user would have it at C:\Program Files\Vask. With a display the window shows there until
# it is closed; without one it runs under a private Xvfb and a screenshot of the window is saved
# to .scratch/screenshot.png.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/setup.sh"
bash "$here/build.sh"
source "$here/env.sh"
source "$here/wine-session.sh"
bash "$here/demo-disk.sh"

if [ "$VASK_ARCH" != i686 ]; then
  echo "run: this machine cannot run 32-bit Wine; starting the 64-bit build of the same sources"
fi
install="$WINEPREFIX/drive_c/Program Files/Vask"
rm -rf "$install"
cp -r "$VASK_BUILD/app" "$install"
program='C:\Program Files\Vask\vask.exe'

screenshot=""
[ -z "${DISPLAY:-}" ] && screenshot="$VASK_SCRATCH/screenshot.png"
wine_session_start
if [ -z "$screenshot" ]; then
  echo "run: starting $program on $DISPLAY (close the window to end)"
  "$VASK_WINE" "$program"
  exit 0
fi

echo "run: no display; starting $program under Xvfb $DISPLAY"
"$VASK_WINE" "$program" &
sleep "${VASK_RUN_SECONDS:-8}"
# The window's place is 50,50 and its size 349 x 441 (no frame without a window manager).
import -window root png:- | convert - -crop 349x441+50+50 +repage "$screenshot"
echo "run: screenshot saved to $screenshot"
