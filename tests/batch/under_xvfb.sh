#!/usr/bin/env bash
# Runs a test program on a real X server of its own: a private Xvfb, the xcb platform.
# Usage: under_xvfb.sh PROGRAM [ARGS...]
set -uo pipefail
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/private_xvfb.sh
. "$(dirname "$0")/../support/private_xvfb.sh"
start_private_xvfb "$work" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$@"
