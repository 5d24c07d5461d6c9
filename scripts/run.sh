#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ -x "$root/build/app/oxtrell" ]; then
  exec "$root/build/app/oxtrell" "$@"
else
  echo "Built. The application window is not part of this build yet." >&2
fi
