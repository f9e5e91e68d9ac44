#!/usr/bin/env bash
# Installs what the build, the tests and the program need (only what is missing) and makes the
# scratch Wine prefix. Safe to run again: seconds when everything is present.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix cmake googletest
  wine wine32:i386 wine64 libgnutls30:i386 fonts-wine
  libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386
  libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386 xvfb xauth
  fonts-wqy-microhei locales ca-certificates openssl python3 x11-apps imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo "setup: generating the zh_CN.UTF-8 locale"
  # Listed in locale.gen too, so that a later libc upgrade regenerates it.
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi

vask_detect_arch  # Wine may have just been installed

mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: making the scratch Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  "$VASK_WINE" wineboot -i >/dev/null 2>&1
  wineserver -w
  # By default Z: is the whole Linux root and counts as a fixed drive: a scan would walk the host.
  rm -f "$WINEPREFIX/dosdevices/z:"
  # The build tree as drive Y:, typed as a network drive so that nothing treats it as a local
  # disk to scan. A program started from an unmapped Unix path sees a broken own path.
  mkdir -p "$VASK_ROOT/build"
  ln -sfn "$VASK_ROOT/build" "$WINEPREFIX/dosdevices/y:"
  "$VASK_WINE" reg add 'HKLM\Software\Wine\Drives' /v y: /d network /f >/dev/null 2>&1
  wineserver -w
fi
