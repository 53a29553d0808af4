#!/usr/bin/env bash
# Installs what is missing, makes a Release build and starts Quorvale4 with the given arguments.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
# The compiler cache keys objects by paths relative to the checkout, so that every clone of a
# commit shares them (CMakeLists.txt writes those paths relative too).
export CCACHE_BASEDIR="$PWD"
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
program="$build/app/Quorvale4"
if [ ! -x "$program" ]; then
  echo "Everything is built, but the main program Quorvale4 is not built yet."
  exit 0
fi
exec "$program" "$@"
