#!/usr/bin/env bash
# A private CUPS scheduler for the print queue tests.
#
#   cups_scheduler.sh start DIR   stops what an earlier run left in DIR, lays out DIR anew and
#                                 starts cupsd on the socket DIR/cups.sock; returns once it
#                                 answers
#   cups_scheduler.sh stop DIR    stops that cupsd (its logs and captured jobs stay in DIR)
#   cups_scheduler.sh restart DIR stops that cupsd and starts it again on DIR as it is (its
#                                 queues and jobs stay); returns once it answers
#
# Everything the scheduler reads or writes is in DIR: its two configuration files, printers,
# PPDs, spool, cache, state, logs and a ServerBin whose only backend is the tests' capture
# backend (it writes each job's document and options to DIR/capture/<queue>/), beside the
# machine's own filters, so that a queue may have a real driver. It listens on
# the socket alone; clients find it through CUPS_SERVER=DIR/cups.sock. The machine's own CUPS
# configuration, queues and /run/cups are never read or written.
#
# cupsd will not run its backends as root: when started by root it runs them as lp, which is
# given the folders they write. Started by another user, cupsd and its backends run as that
# user. When the scheduler cannot run at all (cupsd missing, or refused for a user that is
# not root), `start` still succeeds but writes the reason to DIR/unavailable, and the tests
# skip with that reason; as root a scheduler that does not start fails the run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cmd=${1:?usage: cups_scheduler.sh start|stop|restart DIR}
dir=${2:?usage: cups_scheduler.sh start|stop|restart DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

conf=$dir/conf/cupsd.conf
files_conf=$dir/conf/cups-files.conf
sock=$dir/cups.sock
pidfile=$dir/cupsd.pid
cupsd=${OX_CUPSD:-$(command -v cupsd || echo /usr/sbin/cupsd)}

# The cupsd processes running on this folder's configuration: the one started last, and any
# that an earlier run stopped half-way left. Only processes whose command line names this
# exact cupsd.conf are matched (cupsd.pid is for people reading the folder).
our_cupsd_pids() {
  local p args
  for p in /proc/[0-9]*; do
    { mapfile -d '' args <"$p/cmdline"; } 2>/dev/null || continue
    case " ${args[*]} " in
      *cupsd*" -c $conf "*) alive "${p#/proc/}" && echo "${p#/proc/}" ;;
    esac
  done
}

# Running: a process that has exited but not been reaped yet (a zombie, waiting for
# whoever inherited it) counts as stopped.
alive() {
  local stat
  stat=$({ cat "/proc/$1/stat"; } 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Stops the given processes: TERM, then KILL after five seconds.
stop_pids() {
  local pid i
  [ $# -gt 0 ] || return 0
  kill -TERM "$@" 2>/dev/null || true
  for ((i = 0; i < 250; ++i)); do
    local left=0
    for pid in "$@"; do alive "$pid" && left=1; done
    [ $left -eq 0 ] && return 0
    sleep 0.02
  done
  echo "cupsd did not stop within 5 s: killing $*" >&2
  kill -KILL "$@" 2>/dev/null || true
}

stop_scheduler() {
  local pids
  mapfile -t pids < <(our_cupsd_pids)
  stop_pids "${pids[@]}"
  rm -f "$pidfile"
}

unavailable() {
  echo "$1" >"$dir/unavailable"
  echo "CUPS queue tests will be skipped: $1"
  exit 0
}

# Fails the start: as root the tests must run, elsewhere they are skipped with the reason.
start_failed() {
  if [ "$(id -u)" -eq 0 ]; then
    echo "cups_scheduler: $1" >&2
    [ -f "$dir/log/error_log" ] && tail -n 30 "$dir/log/error_log" >&2
    [ -f "$dir/log/cupsd.out" ] && tail -n 30 "$dir/log/cupsd.out" >&2
    exit 1
  fi
  unavailable "$1"
}

write_config() {
  local user group system_group
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp system_group=root
  else
    user=$(id -un) group=$(id -gn) system_group=$(id -gn)
  fi

  mkdir -p "$dir"/{conf,conf/ppd,spool,spool/tmp,cache,state,log,capture,bin/backend,bin/filter}
  # The standard helpers cupsd runs its children through (cups-exec).
  ln -s /usr/lib/cups/daemon "$dir/bin/daemon"
  install -m 0755 "$here/capture_backend.sh" "$dir/bin/backend/capture"
  # The filters of real drivers (cups, cups-filters), for queues with such a driver.
  local filter
  for filter in /usr/lib/cups/filter/*; do
    [ -e "$filter" ] && ln -s "$filter" "$dir/bin/filter/"
  done

  cat >"$files_conf" <<EOF
# Private scheduler for the tests: every path inside $dir.
User $user
Group $group
SystemGroup $system_group
ServerRoot $dir/conf
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
# Where the capture backend writes: capture:/NAME to $dir/capture/NAME.
SetEnv OX_CAPTURE_DIR $dir/capture
FileDevice No
Sandboxing Relaxed
EOF

  cat >"$conf" <<EOF
# Private scheduler for the tests: a local socket only, no browsing, no authentication.
Listen $sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
DefaultAuthType None
DefaultEncryption Never
LogLevel info
MaxLogSize 0
AccessLogLevel all
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
MaxJobsPerPrinter 0
MaxJobsPerUser 0
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

  if [ "$(id -u)" -eq 0 ]; then
    # lp runs the backends and writes jobs, cache and state.
    chown -R lp:lp "$dir/spool" "$dir/cache" "$dir/state" "$dir/capture"
    chmod 0755 "$dir/capture"
  fi
}

start_scheduler() {
  stop_scheduler
  # The folder is emptied: only one this script made, or an empty one.
  if [ -n "$(ls -A "$dir")" ] && [ ! -f "$dir/.ox-cups-scheduler" ] &&
    ! head -n 1 "$conf" 2>/dev/null | grep -q '^# Private scheduler for the tests'; then
    echo "cups_scheduler: $dir holds files this script did not make: not emptying it" >&2
    exit 1
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  touch "$dir/.ox-cups-scheduler"

  [ -x "$cupsd" ] || start_failed "cupsd is not installed (Debian package cups-daemon)"
  command -v lpstat >/dev/null || start_failed "lpstat is not installed (Debian package cups-client)"
  # A Unix socket path holds at most 107 bytes.
  [ ${#sock} -le 100 ] || start_failed "the socket path $sock is too long for a Unix socket"

  write_config
  run_cupsd
}

# Starts cupsd on the configuration in DIR and returns once it answers.
run_cupsd() {
  "$cupsd" -f -c "$conf" -s "$files_conf" </dev/null >>"$dir/log/cupsd.out" 2>&1 &
  local pid=$!
  echo "$pid" >"$pidfile"

  # Ready once it answers on its socket; polled, gives up after 10 s.
  local i
  for ((i = 0; i < 500; ++i)); do
    if ! alive "$pid"; then
      wait "$pid" || true
      start_failed "cupsd exited at start ($(tail -n 3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' '))"
    fi
    if [ -S "$sock" ] &&
      [ "$(CUPS_SERVER=$sock LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; then
      echo "private cupsd $pid answering on $sock"
      return 0
    fi
    sleep 0.02
  done
  stop_scheduler
  start_failed "cupsd did not answer on $sock within 10 s"
}

restart_scheduler() {
  [ -f "$dir/.ox-cups-scheduler" ] && [ -f "$conf" ] ||
    { echo "cups_scheduler: no scheduler was started in $dir" >&2; exit 1; }
  stop_scheduler
  run_cupsd
}

case "$cmd" in
  start) start_scheduler ;;
  stop) stop_scheduler ;;
  restart) restart_scheduler ;;
  *) echo "usage: cups_scheduler.sh start|stop|restart DIR" >&2; exit 2 ;;
esac
