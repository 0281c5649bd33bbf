#!/usr/bin/env bash
# Builds the network decoders' fuzz target with clang's libFuzzer and runs it for a bounded time.
# Usage: fuzz/run-net-fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
seconds=${3:-20}
mkdir -p "$work/net-corpus"
printf '\x00\x03\x00ab' > "$work/net-corpus/string"
printf '\x55\x01\x02\x03\x04\x05\x06\x07\x08' > "$work/net-corpus/ints"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "$src/fuzz/NetFuzz.cpp" "$src/engine/net/NetCodec.cpp" "$src/engine/core/Utf8.cpp" -o "$work/net_fuzz"

"$work/net_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
  -malloc_limit_mb=16 -print_final_stats=1 -artifact_prefix="$work/net-" "$work/net-corpus"
