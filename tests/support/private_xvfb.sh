# Sourced by the scripts that run the program, or a test program, on a real X server of
# their own (tests and benchmarks).

# start_private_xvfb WORK: starts Xvfb on a free display (it writes the display's number to
# WORK/display), sets xvfb_pid, and exports DISPLAY and QT_QPA_PLATFORM=xcb. Fails, with
# Xvfb's log on standard error, when it does not start. The caller stops it.
start_private_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
}

# use_private_home WORK: a home of its own in WORK/home, with a Documents folder (where the
# vendor data file goes), and a runtime folder.
use_private_home() {
  export HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_RUNTIME_DIR="$1/runtime"
  mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset XDG_DOCUMENTS_DIR
}
