#!/usr/bin/env bash
# Builds the progress-file reader's fuzz target with clang's libFuzzer and runs it for a bounded
# time over a corpus seeded with the platform-written fixtures.
# Usage: fuzz/run-nrbf-fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
seconds=${3:-20}
fixtures="$src/tests/fixtures/progress"

mkdir -p "$work"
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
cp "$fixtures"/*.bin "$work/corpus/"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "$src/fuzz/NrbfFuzz.cpp" "$src"/engine/nrbf/*.cpp "$src/core/PlayerProgressFile.cpp" \
  -o "$work/nrbf_fuzz"

# -malloc_limit_mb catches any allocation far beyond what an input of -max_len can justify.
"$work/nrbf_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=5 -rss_limit_mb=2048 \
  -malloc_limit_mb=16 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
