#!/bin/sh
# CUPS backend of the tests: a queue whose device is capture:/NAME writes each job to the
# folder $OX_CAPTURE_DIR/NAME (the scheduler sets OX_CAPTURE_DIR), as a printer would
# receive it:
#   <job-id, six digits>.doc   the document, byte for byte (the file in argument 6, or stdin)
#   <job-id, six digits>.job   lines key=value: job-id, user, title, copies, options (as
#                              cupsd hands them to the backend), content-type, printer
# The .job file appears last and whole (renamed into place), so a reader that sees it may
# read both. Called with no arguments, it lists its device as backends do.
#
# Arguments: job-id user title copies options [file]; the device URI is in DEVICE_URI.

umask 022

if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "Test capture backend"'
    exit 0
fi
if [ $# -lt 5 ] || [ $# -gt 6 ]; then
    echo "ERROR: usage: capture job-id user title copies options [file]" >&2
    exit 1
fi

queue=${DEVICE_URI#capture:/}
case "$queue" in
    "$DEVICE_URI" | "" | .* | */*)
        echo "ERROR: device URI is not capture:/NAME: $DEVICE_URI" >&2; exit 1 ;;
esac
if [ -z "${OX_CAPTURE_DIR:-}" ]; then
    echo "ERROR: OX_CAPTURE_DIR is not set (SetEnv in cupsd.conf)" >&2
    exit 1
fi
folder=$OX_CAPTURE_DIR/$queue

fail() {
    echo "ERROR: capture: $1" >&2
    exit 1
}

mkdir -p "$folder" || fail "cannot make $folder"
name=$(printf '%06d' "$1") || fail "job id $1 is not a number"
tmp="$folder/.$name.tmp"

if [ $# -eq 6 ]; then
    cat -- "$6" >"$tmp.doc" || fail "cannot copy $6"
else
    cat >"$tmp.doc" || fail "cannot copy standard input"
fi

one_line() { printf '%s' "$1" | tr '\n\r' '  '; }
{
    echo "job-id=$1"
    echo "user=$(one_line "$2")"
    echo "title=$(one_line "$3")"
    echo "copies=$4"
    echo "options=$(one_line "$5")"
    echo "content-type=${CONTENT_TYPE:-}"
    echo "printer=${PRINTER:-}"
} >"$tmp.job" || fail "cannot write the job's options"

mv -f "$tmp.doc" "$folder/$name.doc" && mv -f "$tmp.job" "$folder/$name.job" ||
    fail "cannot move the job into $folder"
echo "INFO: capture: job $1 written to $folder/$name.doc" >&2
exit 0
