#!/usr/bin/env bash
# Start-up benchmark: time from process start to the main window shown, under Xvfb.
# Usage: bench/app/startup_bench.sh [BUILD_DIR] [RUNS]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
runs=${2:-15}
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/private_xvfb.sh
. "$root/tests/support/private_xvfb.sh"
start_private_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }
# A home of its own, with a vendor data file, so that start-up reads one as a user's does.
use_private_home "$work"
printf 'VendorID:,732515\nMade_In:,US MO\n' >"$HOME/Documents/Viv512Vendor.txt"

timeout 300 "$build/bench/app/startup_bench" "$build/app/oxtrell" "$runs"
