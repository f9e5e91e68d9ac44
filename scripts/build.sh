#!/usr/bin/env bash
# Configures and builds everything (product, stand-ins, tests) into $VASK_BUILD, and the
# 32-bit product into $VASK_PRODUCT_BUILD when the tests run as a 64-bit build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
build_tree() {  # arch, folder
  cmake -S "$VASK_ROOT" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$VASK_ROOT/cmake/mingw-$1.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$2" -j "$(nproc)"
}
build_tree "$VASK_ARCH" "$VASK_BUILD"
if [ "$VASK_BUILD" != "$VASK_PRODUCT_BUILD" ]; then
  build_tree i686 "$VASK_PRODUCT_BUILD"
fi
