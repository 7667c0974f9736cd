#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and starts it on the bundled
# two-way example.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure-packages.sh $(cat tools/packages.txt)
cmake --preset release
cmake --build --preset release
example="$PWD/examples/TwoWay.dxo"
if [ -x build/release/src/app/vorn ]; then
    exec build/release/src/app/vorn "$example" "$@"
fi
exec build/release/src/cli/vorn-cli simulate "$example" --graph spl --curve System "$@"
