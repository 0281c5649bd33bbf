#!/usr/bin/env bash
# Builds the host's message-dispatch fuzz target with clang's libFuzzer and runs it for a bounded
# time. Usage: fuzz/run-host-fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
seconds=${3:-20}
mkdir -p "$work/host-corpus"
# Ready, a frame, then the peer's player (object 3) renames itself.
printf '\x01\x0a\x00\x0b\x0b\x03\x00\x00\x00\x01\x00\x03\x00ab\x00' > "$work/host-corpus/ready-and-label"
# Ready, then a forged command on the host's player (object 2).
printf '\x01\x0a\x00\x0b\x0b\x02\x00\x00\x00\x01\x00\x03\x00ab' > "$work/host-corpus/forged"

# The engine's objects and the networking library, without the ENet glue the host never reaches.
sources=$(ls "$src"/engine/core/*.cpp "$src"/engine/net/*.cpp | grep -v '/Enet\.cpp$')
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "$src/fuzz/HostFuzz.cpp" $sources -o "$work/host_fuzz"

"$work/host_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/host-" "$work/host-corpus"
