# Sanitizer settings for running the sanitizer and fuzz builds: any report fails the run.
# Source it: . scripts/sanitizer-env.sh
_ox_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# AddressSanitizer: stop at the first error; LeakSanitizer runs at exit.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
# UndefinedBehaviorSanitizer: a stack for every report, and stop at the first one (the
# code is also built with -fno-sanitize-recover=all).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks that belong to Qt, fontconfig or the platform plugin, never to our code.
export LSAN_OPTIONS="suppressions=$_ox_root/tests/sanitizer/lsan.supp:print_suppressions=0"
# ThreadSanitizer: stop at the first report. Qt, glib and the C library are not built
# with it, and synchronise inside themselves in ways it cannot see (Qt's own thread pool
# that scales and converts pictures, the C library's time zone lock): a memory or
# allocation call that they make is not checked (ignore_noninstrumented_modules), while
# every access made by our own code still is. The tests start poppler's tools from a
# process that has threads; the child only runs exec, so forking there is allowed.
export TSAN_OPTIONS="halt_on_error=1:ignore_noninstrumented_modules=1:die_after_fork=0"
unset _ox_root
