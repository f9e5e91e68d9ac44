#!/usr/bin/env bash
# Starts or stops the loopback web server of the test suite (CTest fixture set-up and clean-up).
#   loopback.sh start <test_ca.exe>   makes a test CA and certificates for "localhost", starts the
#                                     server and trusts the CA in the scratch prefix only
#   loopback.sh stop <test_ca.exe>    stops the server and removes the CA from the prefix again
# The state folder is C:\vask-loopback of the scratch prefix; nothing outside the scratch
# folder is touched, and the host's own trust store never sees the test CA.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
action=$1
ca_tool=$2
dir="$WINEPREFIX/drive_c/vask-loopback"
win_dir='C:\vask-loopback'
server="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/loopback_server.py"

stop_server() {
  [ -f "$dir/pid" ] || return 0
  local pid
  pid=$(cat "$dir/pid")
  # Only our own server: the pid file may be left over from a run cut short.
  if grep -qF "loopback_server.py" "/proc/$pid/cmdline" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$dir/pid"
}

untrust_ca() {
  if [ -f "$dir/ca.der" ]; then
    "$VASK_WINE" "$ca_tool" remove "$win_dir\\ca.der" </dev/null
  fi
}

case "$action" in
start)
  stop_server
  untrust_ca || true
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  # The trusted CA, a second CA that nobody trusts, and one key for both server certificates.
  cat >leaf.ext <<'EOF'
basicConstraints=CA:FALSE
keyUsage=digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost
EOF
  for ca in ca untrusted-ca; do
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$ca.key" -out "$ca.pem" -days 2 \
      -subj "/CN=Vask test $ca" -addext basicConstraints=critical,CA:TRUE \
      -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
  done
  openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=localhost" 2>/dev/null
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile leaf.ext -out server.pem 2>/dev/null
  openssl x509 -req -in server.csr -CA untrusted-ca.pem -CAkey untrusted-ca.key -CAcreateserial \
    -days 2 -extfile leaf.ext -out untrusted.pem 2>/dev/null
  openssl x509 -in ca.pem -outform der -out ca.der
  # VASK_LOOPBACK_FIXED_HTTPS: the port a test build of the program has built in.
  setsid python3 "$server" "$dir" ${VASK_LOOPBACK_FIXED_HTTPS:+--fixed-https "$VASK_LOOPBACK_FIXED_HTTPS"} </dev/null >"$dir/server.log" 2>&1 &
  echo $! >"$dir/pid"
  for _ in $(seq 100); do [ -f "$dir/ports" ] && break; sleep 0.05; done
  if [ ! -f "$dir/ports" ]; then
    echo "loopback server did not start:" >&2
    cat "$dir/server.log" >&2
    stop_server
    exit 1
  fi
  "$VASK_WINE" "$ca_tool" add "$win_dir\\ca.der" </dev/null
  cat "$dir/ports"
  ;;
stop)
  stop_server
  untrust_ca
  ;;
*)
  echo "usage: $0 start|stop <test_ca.exe>" >&2
  exit 2
  ;;
esac
