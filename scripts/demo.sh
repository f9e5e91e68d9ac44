# Sourced by run.sh and demo-scan.sh: sets up, builds, plants the demo disk and installs the
# program as a user would have it, at C:\Program Files\Vask.
here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/setup.sh"
bash "$here/build.sh"
source "$here/env.sh"
source "$here/wine-session.sh"
bash "$here/demo-disk.sh"

if [ "$VASK_ARCH" != i686 ]; then
  echo "this machine cannot run 32-bit Wine: the demo runs the 64-bit build of the same sources"
fi
demo_install="$WINEPREFIX/drive_c/Program Files/Vask"
rm -rf "$demo_install"
cp -r "$VASK_BUILD/app" "$demo_install"
demo_program='C:\Program Files\Vask\vask.exe'

# The window's place is 50,50 and its size 349 x 441 (no frame without a window manager).
demo_screenshot() {
  import -window root png:- | convert - -crop 349x441+50+50 +repage "$1"
}
