#!/usr/bin/env bash
# A short soak: 30 s of game time of the endless battle mode, headless with the
# autoplay bot; the memory must stay flat and (in a sanitizer build) nothing may
# leak.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}" "${SOURCE_DIR:?}"
"$SOURCE_DIR/scripts/soak" 30 --no-asan
