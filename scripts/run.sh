#!/usr/bin/env bash
# Builds the program and starts it on the demo database, creating that database when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ ! -f Database/DEMODorvana.db ]; then
  build/src/app/dorvana --create-database Database/DEMODorvana.db --demo
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/src/app/dorvana "$@"
fi
exec build/src/app/dorvana "$@"
