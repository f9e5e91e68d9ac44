# Sourced by the other scripts: where the build and the scratch Wine world live.
# Everything Wine touches (prefix, HOME, the Trash under XDG_DATA_HOME) stays under $VASK_SCRATCH,
# so no real home folder or recycle bin can ever be emptied by a test or a demo run.
VASK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${VASK_SCRATCH:=$VASK_ROOT/.scratch}"
export VASK_ROOT VASK_SCRATCH

# The product is a 32-bit program. It is tested as such where this machine can run 32-bit Wine;
# a kernel booted without IA-32 emulation cannot, and then the same sources are tested as a
# 64-bit build under 64-bit Wine (the 32-bit product is still built).
vask_detect_arch() {
  if [ -z "${VASK_FORCE_ARCH:-}" ]; then
    if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
      VASK_ARCH=i686
    else
      VASK_ARCH=x86_64
    fi
  else
    VASK_ARCH=$VASK_FORCE_ARCH
  fi
  if [ "$VASK_ARCH" = i686 ]; then
    export WINEARCH=win32 VASK_WINE=/usr/lib/wine/wine
    unset WINELOADER
  else
    export WINEARCH=win64 VASK_WINE=/usr/lib/wine/wine64 WINELOADER=/usr/lib/wine/wine64
  fi
  export VASK_ARCH
  export VASK_BUILD="$VASK_ROOT/build/$VASK_ARCH"
  export VASK_PRODUCT_BUILD="$VASK_ROOT/build/i686"
  export WINEPREFIX="$VASK_SCRATCH/prefix-$WINEARCH"
}
vask_detect_arch

export HOME="$VASK_SCRATCH/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export WINEDEBUG=-all
# Code page 936 and locale 0x0804, as on the users' machines.
export LC_ALL=zh_CN.UTF-8
export LANG=zh_CN.UTF-8
