#!/usr/bin/env bash
# The real program under a real X server, with a file size limit smaller than a label's PDF
# file: "Text Only" then "Print Label" to a PDF file through Qt's own dialogs. The program
# must live on, say why the file was not written in a message box, leave nothing in the
# folder, and end with exit code 0. A program that does not ignore SIGXFSZ is ended by the
# system at its first write past the limit.
# Usage: file_size_limit_program_test.sh OXTRELL OX_XPROBE
set -uo pipefail
oxtrell=$(realpath "$1")
probe=$(realpath "$2")
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../app" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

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
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/oxtrell.log" ] && cat "$work/oxtrell.log" >&2
  exit 1
}

# shellcheck source=tests/support/private_xvfb.sh
. "$(dirname "$0")/../support/private_xvfb.sh"
start_private_xvfb "$work" || fail "Xvfb did not start"
# A home of its own, which is also the working folder: the print dialog proposes the file
# "Corvanta Oxtrell.pdf" there. No print queue is reachable, so the dialog's only printer
# is "Print to File (PDF)".
use_private_home "$work"
export CUPS_SERVER="$work/no-scheduler.sock"
cd "$HOME" || fail "no home folder"
pdf="$HOME/Corvanta Oxtrell.pdf"

bar=$("$probe" menubar-height 2>/dev/null | tail -n1)
[[ "$bar" =~ ^[0-9]+$ ]] || fail "no menu bar height from the probe: '$bar'"

# The program with a file size limit of 4 KiB, SIGXFSZ as the system has it by default
# (whatever this script was given), so that only the program itself can ignore it.
(
  ulimit -S -f 4 || exit 99
  exec perl -e '$SIG{XFSZ} = "DEFAULT"; exec @ARGV or die "cannot start $ARGV[0]: $!\n"' \
    "$oxtrell"
) >"$work/oxtrell.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --class oxtrell | head -n1)
[ -n "$window" ] || fail "no main window appeared"
xdotool windowfocus --sync "$window"
sleep 0.5

alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended during: $1 ($(wait "$app_pid"; echo "exit code $?"))"; }
# Clicks a button of the main window at its place in the layout (x, y of its centre in
# the content area below the menu bar).
click() {
  xdotool mousemove --window "$window" "$1" $(($2 + bar)) click 1
  sleep 0.2
}
# Waits (bounded) for a visible window of the program named `$1`; prints its id.
window_named() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# The windows of the program other than the main window.
other_windows() {
  xdotool search --all --onlyvisible --pid "$app_pid" --class oxtrell 2>/dev/null | grep -vx "$window"
}
press_return_in() {
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers Return
}

click 413 570  # "Test Data"
click 554 529  # "Calculate"

for command in "Text Only:554:570" "Print Label:554:613"; do
  IFS=: read -r name x y <<<"$command"
  click "$x" "$y"
  if [ "$name" = "Text Only" ]; then  # the first print of the run asks for the page setup
    setup=$(window_named "Page Setup") || { alive "$name"; fail "no page setup dialog for $name"; }
    press_return_in "$setup"
  fi
  dialog=$(window_named "Print") || { alive "$name"; fail "no print dialog for $name"; }
  press_return_in "$dialog"
  # The message box saying why the file was not written.
  box=""
  for _ in $(seq 100); do
    alive "$name"
    box=$(other_windows | head -n1)
    [ -n "$box" ] && [ "$box" != "$dialog" ] && break
    box=""
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message after $name"
  alive "$name"
  [ -e "$pdf" ] && fail "a file was left after $name: $(ls -l "$pdf")"
  left=$(ls -A "$HOME" | grep -v -e '^Documents$' -e '^\.config$' -e '^\.cache$' -e '^\.local$')
  [ -z "$left" ] || fail "left in the folder after $name: $left"
  press_return_in "$box"
  for _ in $(seq 50); do [ -z "$(other_windows)" ] && break; sleep 0.1; done
  echo "ok: $name under a 4 KiB file size limit: the program lives on, the file is not there"
done

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after Ctrl+Q"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q"
echo "ok: exit code 0"
