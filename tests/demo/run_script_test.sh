#!/usr/bin/env bash
# scripts/run keeps ./demo as the pilot left it and makes it afresh with --fresh. Runs the real
# script in a copy of the tree, with the installer, cmake and the program stood in for: the
# program only notes the folder it was started in.
#   run_script_test.sh <source folder>
set -euo pipefail
source=$1
tree=$(mktemp -d /tmp/kestrune-run-test.XXXXXX)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/scripts" "$tree/bin" "$tree/build/src/app"
cp "$source/scripts/run" "$tree/scripts/run"
cp -R "$source/demo-data" "$tree/demo-data"
printf '#!/bin/sh\n' > "$tree/scripts/install-deps"
printf '#!/bin/sh\n' > "$tree/bin/cmake"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$tree" > "$tree/build/src/app/kestrune"
chmod +x "$tree/scripts/install-deps" "$tree/bin/cmake" "$tree/build/src/app/kestrune"
export PATH="$tree/bin:$PATH"

fail() { echo "FAILED: $*" >&2; exit 1; }
flights="$tree/demo/Flight Simulator Files"
run() { "$tree/scripts/run" "$@" >/dev/null; }

run
[ "$(cat "$tree/started-in")" = "$tree/demo" ] || fail "the program did not start in ./demo"
[ "$(cat "$tree/demo/veltrana.ini")" = $'none\r' ] || fail "a new demo's veltrana.ini is not \"none\""
cmp -s "$tree/demo-data/lib/veltrana.abl" "$tree/demo/lib/veltrana.abl" || fail "no template head"
cmp -s "$tree/demo-data/Flight Simulator Files/veltrana.FLT" "$flights/veltrana.FLT" || fail "no sample flight"

# What a pilot does between two starts: sets the folder, copies another flight over the sample.
printf 'C:\\demo\\Flight Simulator Files\\\r\n' > "$tree/demo/veltrana.ini"
cp "$flights/MD-80 Madrid to Lisbon.FLT" "$flights/veltrana.FLT"
run
[ "$(cat "$tree/demo/veltrana.ini")" = $'C:\\demo\\Flight Simulator Files\\\r' ] || fail "the folder set was lost"
cmp -s "$flights/MD-80 Madrid to Lisbon.FLT" "$flights/veltrana.FLT" || fail "the copied flight was lost"

run --fresh
[ "$(cat "$tree/demo/veltrana.ini")" = $'none\r' ] || fail "--fresh kept veltrana.ini"
cmp -s "$tree/demo-data/Flight Simulator Files/veltrana.FLT" "$flights/veltrana.FLT" || fail "--fresh kept the flight"
[ ! -e "$tree/demo.new" ] || fail "the demo's making left demo.new behind"

if "$tree/scripts/run" --wipe >/dev/null 2>&1; then fail "an unknown option was taken"; fi
echo "scripts/run keeps ./demo and makes it afresh with --fresh"
