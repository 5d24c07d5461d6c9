#!/usr/bin/env bash
# The real program under a real X server: it starts, shows its main window at its size,
# saves the vendor data with Ctrl+I, and ends with exit code 0 when its window is closed
# (the close button's WM_DELETE_WINDOW) and when "&Quit" is chosen with Ctrl+Q.
# Usage: xvfb_oxtrell_test.sh OXTRELL OX_XPROBE
set -uo pipefail
oxtrell=$1
probe=$2
# In a sanitizer build, leaks of the system's libraries are not the program's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (Debian package ${tool,,})"
done

# shellcheck source=tests/support/private_xvfb.sh
. "$(dirname "$0")/../support/private_xvfb.sh"
start_private_xvfb "$work" || fail "Xvfb did not start"
# A home of its own: the vendor data file goes to its Documents folder.
use_private_home "$work"

# Starts the program and sets `window` to its main window, once that is shown.
start() {
  "$oxtrell" >"$work/oxtrell.log" 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --class oxtrell | head -n1)
  [ -n "$window" ] || { cat "$work/oxtrell.log" >&2; fail "no main window appeared"; }
}

# Waits (bounded) for the program to end; fails unless its exit code is 0.
expect_exit_0() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after: $1"
  wait "$app_pid"
  local code=$?
  app_pid=""
  [ "$code" -eq 0 ] || { cat "$work/oxtrell.log" >&2; fail "exit code $code after: $1"; }
  echo "ok: exit code 0 after $1"
}

# A hand-edited vendor data file: CRLF line endings, blanks around the values.
printf 'VendorID:, 7325 \r\nMade_In:,US MO\r\n' >"$HOME/Documents/Viv512Vendor.txt"

start
# On Linux the menu bar lies inside the X window, above the content area whose size the
# layout fixes at 648 x 670. The window's height is therefore 670 plus the menu bar's height,
# which the probe asks Qt for on this same X server (same fonts, same style), so the check
# holds whatever height the menu bar gets.
eval "$(xdotool getwindowgeometry --shell "$window")"
bar=$("$probe" menubar-height 2>/dev/null | tail -n1)
[[ "$bar" =~ ^[0-9]+$ ]] && [ "$bar" -gt 0 ] || fail "no menu bar height from the probe: '$bar'"
[ "$WIDTH" -eq 648 ] || fail "window width $WIDTH, expected 648"
[ "$HEIGHT" -eq $((670 + bar)) ] || fail "window height $HEIGHT, expected 670 + menu bar $bar"
echo "ok: window ${WIDTH}x${HEIGHT}: content 648x670 under a menu bar of $bar"
# Fixed size: the minimum and the maximum are the size.
hints=$("$probe" hints "$window")
[ "$hints" = "648x${HEIGHT} 648x${HEIGHT}" ] || fail "size hints '$hints', expected fixed 648x${HEIGHT}"
title=$(xdotool getwindowname "$window")
[ "$title" = "  " ] || fail "title '$title', expected two blanks"
echo "ok: fixed size, title of two blanks"

# Edit > Save Vendor Data by its shortcut writes back what Open loaded (trimmed, LF endings).
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+i
expected=$'VendorID:,7325\nMade_In:,US MO'
for _ in $(seq 50); do
  [ "$(cat "$HOME/Documents/Viv512Vendor.txt")" = "$expected" ] && break
  sleep 0.1
done
[ "$(cat "$HOME/Documents/Viv512Vendor.txt")" = "$expected" ] ||
  fail "vendor data file after Ctrl+I: $(od -c "$HOME/Documents/Viv512Vendor.txt")"
echo "ok: Ctrl+I saved the vendor data loaded at start"

"$probe" close "$window"
expect_exit_0 "the close button"

start
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
expect_exit_0 "Ctrl+Q"
