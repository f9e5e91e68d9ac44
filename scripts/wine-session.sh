# Sourced: starts a persistent wineserver (each wine call then costs tens of ms, not seconds)
# and a private X display, and stops both when the calling script exits.
wine_session_start() {
  if [ -z "${DISPLAY:-}" ] || [ "${VASK_XVFB:-0}" = 1 ]; then
    local n
    for n in $(seq 91 120); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    VASK_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  "$VASK_WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
  trap wine_session_stop EXIT
}
wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${VASK_XVFB_PID:-}" ] && kill "$VASK_XVFB_PID" 2>/dev/null || true
}
