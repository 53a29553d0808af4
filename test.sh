#!/usr/bin/env bash
# Installs what is missing, checks the includes, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
# The compiler cache keys objects by paths relative to the checkout, so that every clone of a
# commit shares them (CMakeLists.txt writes those paths relative too).
export CCACHE_BASEDIR="$PWD"
# Each library includes only what its folder and targets declare (README.md, CMakeLists.txt).
scripts/check_includes.py
# No two folders define a class of one name (the linker would keep one's inline members).
scripts/check_class_names.py
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_TESTS=ON
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
